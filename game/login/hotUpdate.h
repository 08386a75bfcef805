#pragma once
// hotUpdate: brings the writable folder "patch" up to the resource host's version before the game's
// components load, showing its progress on the login screen.
//
// Sections
//   HotUpdateScreen   what the hot update drives on the login screen (found anew at each attempt)
//   hotUpdate         attempts, events, the watchdog, back-off, repair
//   formatSize        the byte counts of the lower tip line
//
// An attempt checks the remote version and manifest and then either hands over to the staged loading (up
// to date) or downloads the new files and asks for the full restart, so the new data is what runs. The
// engine's asset manager verifies every file against the manifest's digest before it can replace anything
// and swaps a version in only once it is complete; a patch holds data and pictures only, since nothing the
// client loads from its resources is code. Failures start a new attempt after a back-off of 1 s doubling to
// 30 s. Texts are shown as they stand, without text lookup.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Scheduler.h"
#include "engine/platform/AssetsManager.h"
#include "game/core/LogHook.h"

namespace eng {
class FileUtils;
class HttpClient;
}  // namespace eng

namespace zq {

// ---------------------------------------------------------------------------------------------------------
// HotUpdateScreen
// ---------------------------------------------------------------------------------------------------------

class HotUpdateScreen {
public:
    virtual ~HotUpdateScreen() = default;
    virtual void setTips(const std::string& text) = 0;
    virtual void setTipsBottom(const std::string& text) = 0;
    virtual void setPer(double percent) = 0;
    virtual void setVersion(const std::string& version) = 0;
    virtual void hotUpdateEnd() = 0;
};

// ---------------------------------------------------------------------------------------------------------
// hotUpdate
// ---------------------------------------------------------------------------------------------------------

inline constexpr std::string_view kLocalManifest = "manifest/project.manifest";

// The local manifest (the installed update when newer than the packaged one) with the storage folder;
// nullopt when none loads.
std::optional<eng::Manifest> readLocalManifest(const eng::FileUtils& files, eng::HttpClient& http,
                                               const std::string& storage);

class hotUpdate {
public:
    struct Deps {
        const eng::FileUtils& files;
        eng::HttpClient& http;
        eng::Scheduler& scheduler;
        std::string storage;     // the writable "patch" folder
        std::string remoteBase;  // the resource host
        std::function<HotUpdateScreen*()> screen;
        std::function<void(const std::string& key)> recordEvent = {};
        std::function<void()> closeNotice = {};
        std::function<void()> restartReload = {};
        LogHook log = {};
    };
    static constexpr int kStallSeconds = 15;
    static constexpr double kFirstRetry = 1.0;
    static constexpr double kLongestRetry = 30.0;

    // Starts the first attempt.
    explicit hotUpdate(Deps deps);
    ~hotUpdate();
    hotUpdate(const hotUpdate&) = delete;
    hotUpdate& operator=(const hotUpdate&) = delete;

    void initHotUpdate();
    // Deletes the whole folder "patch" and starts again at once; nothing while no attempt holds a manager.
    void Repair();

    // For tests and the screen: whether an attempt holds a manager, and the wait before the next retry.
    bool attempting() const { return am_ != nullptr; }
    double nextRetryDelay() const { return retryDelay_; }
    bool retryPending() const { return retryId_ != 0; }

private:
    void onEvent(const eng::AssetsEvent& event);
    void endAttempt();
    void release();
    void retry(bool cleanUp, const char* why);
    void stopWatchdog();
    void watchdog();
    HotUpdateScreen* screen() const { return d_.screen ? d_.screen() : nullptr; }
    void event(const std::string& key) {
        if (d_.recordEvent) d_.recordEvent(key);
    }

    Deps d_;
    std::unique_ptr<eng::AssetsManager> am_;
    bool newVersion_ = false;
    std::optional<int> tick_;  // the watchdog's count; none while it sleeps
    eng::ScheduleId updateHandler_ = 0;
    eng::ScheduleId retryId_ = 0;
    double retryDelay_ = kFirstRetry;
};

// ---------------------------------------------------------------------------------------------------------
// formatSize
// ---------------------------------------------------------------------------------------------------------

// Above 1024 x 1024 bytes in MB, otherwise in KB, with two decimals ("12.34MB", "512.00KB").
std::string formatSize(size_t bytes);

}  // namespace zq
