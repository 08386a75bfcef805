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
// client loads from its resources is code. The update speaks https only (plain http where the command line
// allows it on purpose), to the resource host alone.
//
// A failure shows what kind it is on the upper tip line, is logged with its cause, and starts a new
// attempt after a back-off of 1 s, doubling; after kAttempts failed attempts in a row (an attempt that
// brought a file starts the count again) the screen offers the choice: retry, repair (the folder "patch"
// deleted, then a new attempt), or play with the installed files (the staged loading). Repair stays
// reachable after the hand-over: it deletes "patch" and restarts the game on the shipped files. The texts
// of the update's own progress are shown as they stand; those of its failures and its choice are looked up.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Scheduler.h"
#include "engine/platform/AssetsManager.h"
#include "game/core/LogHook.h"

namespace zq {
class TextLookup;
}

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
    // Shows or hides the choice of retry, repair and play with the installed files.
    virtual void showUpdateChoice(bool shown) = 0;
};

// What the hot update asks of the screen that started it.
class HotUpdateOwner {
public:
    virtual ~HotUpdateOwner() = default;
    // The screen to show the progress on, asked anew at each step; null once it has closed.
    virtual HotUpdateScreen* screen() = 0;
    // Reports a start-up funnel event (once per installation).
    virtual void recordEvent(const std::string& key) = 0;
    // Closes the announcement list before the restart that brings in a new version.
    virtual void closeNotice() = 0;
    // The full restart. It may destroy the hot update that calls it, which uses nothing of itself after.
    virtual void restartReload() = 0;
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
    static constexpr long kStallMs = 20'000;
    struct Deps {
        const eng::FileUtils& files;
        eng::HttpClient& http;
        eng::Scheduler& scheduler;
        std::string storage;     // the writable "patch" folder
        std::string remoteBase;  // the resource host
        bool allowPlainHttp = false;  // a resource host on plain http (a test host on this machine)
        HotUpdateOwner* owner = nullptr;   // none: no screen shows the update and no event or restart follows
        const TextLookup* text = nullptr;  // the failures' and the choice's texts; as they stand without
        LogHook log = {};
        long stallTimeoutMs = kStallMs;  // a download that receives no byte for this long fails
    };
    static constexpr int kStallSeconds = 15;
    static constexpr double kFirstRetry = 1.0;
    static constexpr int kAttempts = 4;  // failed attempts in a row before the player chooses

    // Starts the first attempt.
    explicit hotUpdate(Deps deps);
    ~hotUpdate();
    hotUpdate(const hotUpdate&) = delete;
    hotUpdate& operator=(const hotUpdate&) = delete;

    void initHotUpdate();
    // Deletes the whole folder "patch" and starts a new round of attempts at once; once the update has
    // handed over, deletes it and restarts the game, so that the shipped files are what runs.
    void Repair();
    // The choice's other two: a new round of attempts, or the staged loading with the installed files.
    void Retry();
    void Play();

    // For tests and the screen.
    bool attempting() const { return am_ != nullptr; }
    double nextRetryDelay() const { return retryDelay_; }
    bool retryPending() const { return retryId_ != 0; }
    bool choosing() const { return choosing_; }
    bool handedOver() const { return handedOver_; }
    int failures() const { return failures_; }

private:
    void onEvent(const eng::AssetsEvent& event);
    void endAttempt();
    void release();
    // One failed attempt: its message and log line, then the next attempt after the back-off, or the choice.
    // `tips` replaces the kind's message on the upper line.
    void failed(bool cleanUp, eng::AssetsFailure failure, const std::string& cause, std::string tips = {});
    std::string failureText(eng::AssetsFailure failure) const;
    std::string lan(std::string_view source, int64_t number = -1) const;
    void stopWatchdog();
    void watchdog();
    HotUpdateScreen* screen() const { return d_.owner ? d_.owner->screen() : nullptr; }
    void event(const std::string& key) {
        if (d_.owner) d_.owner->recordEvent(key);
    }

    Deps d_;
    std::unique_ptr<eng::AssetsManager> am_;
    bool newVersion_ = false;
    std::optional<int> tick_;  // the watchdog's count; none while it sleeps
    eng::ScheduleId updateHandler_ = 0;
    eng::ScheduleId retryId_ = 0;
    double retryDelay_ = kFirstRetry;
    int failures_ = 0;
    bool progressed_ = false;  // the attempt brought a file
    bool choosing_ = false;
    bool handedOver_ = false;
};

// ---------------------------------------------------------------------------------------------------------
// formatSize
// ---------------------------------------------------------------------------------------------------------

// Above 1024 x 1024 bytes in MB, otherwise in KB, with two decimals ("12.34MB", "512.00KB").
std::string formatSize(size_t bytes);

}  // namespace zq
