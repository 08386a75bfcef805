#pragma once
// The native host's support object and its debug log window.
//
// Sections: the support object, the log window.
//
// On a phone these are the app's own native classes; on the desktop the host is this process, so the
// desktop versions read packaged files through FileUtils, record a restart request for the main loop to
// act on, and keep the log window's lines in memory.

#include <cstddef>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class FileUtils;

// ---- The support object ----------------------------------------------------------------------------------

class NativeSupport {
public:
    virtual ~NativeSupport() = default;
    // 1 for a release build, 0 for a debug build.
    virtual int IsRelease() const = 0;
    // Cancels every schedule the native side holds.
    virtual void UnScheduleAll() = 0;
    // Asks the host to restart the app.
    virtual void RestartGame() = 0;
    // The bytes of a packaged file, or nullopt.
    virtual std::optional<std::string> GetFileData(std::string_view name) const = 0;
};

class DesktopNativeSupport final : public NativeSupport {
public:
    DesktopNativeSupport(const FileUtils& files, bool release) : files_(files), release_(release) {}

    int IsRelease() const override { return release_ ? 1 : 0; }
    void UnScheduleAll() override;
    void RestartGame() override { restartRequested_ = true; }
    std::optional<std::string> GetFileData(std::string_view name) const override;

    // Whoever holds native-side schedules on the desktop (the game's timer module) registers how to cancel
    // them here.
    void setUnscheduleHandler(std::function<void()> handler) { unschedule_ = std::move(handler); }
    // The main loop reads and clears the restart request once a frame.
    bool takeRestartRequest();

private:
    const FileUtils& files_;
    bool release_;
    bool restartRequested_ = false;
    std::function<void()> unschedule_;
};

// ---- The log window --------------------------------------------------------------------------------------

class NativeLogWindow {
public:
    virtual ~NativeLogWindow() = default;
    virtual void logError(std::string_view line) = 0;
    virtual void writeAllRecordToFile() = 0;
    virtual void showErrorWindow() = 0;
};

// Keeps the last lines in memory; writes them to a file on request; "shows" them by handing them to a
// sink (stderr in the app, a vector in tests).
class DesktopLogWindow final : public NativeLogWindow {
public:
    using Sink = std::function<void(const std::vector<std::string>& lines)>;
    DesktopLogWindow(std::string recordPath, Sink show, size_t maxLines = 2000)
        : recordPath_(std::move(recordPath)), show_(std::move(show)), maxLines_(maxLines) {}

    void logError(std::string_view line) override;
    void writeAllRecordToFile() override;
    void showErrorWindow() override;
    std::vector<std::string> lines() const { return {lines_.begin(), lines_.end()}; }

private:
    std::string recordPath_;
    Sink show_;
    size_t maxLines_;
    std::deque<std::string> lines_;
};

}  // namespace eng
