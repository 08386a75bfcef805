#pragma once
// The global error hook (__G__TRACKBACK__ of the original runtime; a leading double underscore is
// reserved in C++, hence the name trackback) and the protected calls that feed it.
//
// Sections
//   Crash report     DeviceRecord, crashLogRequest: the "ReqClientLog" body
//   ErrorHook        trackback, the report sink, pcall / xpcall / sys_pcall, the engine's hook
//
// Every error is printed and sent as its own crash report: two identical errors send two reports. Two
// bounds keep a failure from feeding itself: an error raised while the hook runs (inside the report
// path, say) is printed and goes no further, and at most maxQueuedReports reports wait at once (not yet
// handed to the network layer, or handed and not yet answered); beyond that a report is dropped with a
// console line, so an error every frame cannot grow a queue without end.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Guard.h"
#include "game/core/Base.h"
#include "game/core/OwnerHandle.h"
#include "game/core/TargetPlatform.h"
#include "game/core/Value.h"

namespace eng {
class NativeLogWindow;
}

namespace zq {

// ---------------------------------------------------------------------------------------------------------
// Crash report
// ---------------------------------------------------------------------------------------------------------

// The device record of the native login answer (InfoDevice).
struct DeviceRecord {
    std::string country;
    std::string app_version;
    std::string carrier;
    std::string deviceType;
    std::string device_id;
    std::string language;
    std::string os_version;
    std::string platform;
    std::string resolution;
};

// {log, script_version, device}: without a device record, device is empty and script_version absent.
Value crashLogRequest(std::string_view log, const DeviceRecord* device);
inline constexpr std::string_view kCrashLogRequest = "ReqClientLog";

// ---------------------------------------------------------------------------------------------------------
// ErrorHook
// ---------------------------------------------------------------------------------------------------------

class ErrorHook {
public:
    struct Options {
        int release = 0;  // the build flavour: 1 release, 0 debug
        TargetPlatform platform = TargetPlatform::Linux;
        PrintSink console{};
        eng::NativeLogWindow* logWindow = nullptr;              // debug builds show errors there
        std::function<void(const std::string&)> messageShow{};  // the native message window (Android)
        size_t maxQueuedReports = 16;
    };
    static constexpr std::string_view kErrorLinePrefix = "[SCRIPT ERROR] ";

    // Sends one report; the network layer calls `answered` once the report's answer came back.
    using ReportSink = std::function<void(Value request, std::function<void()> answered)>;

    // `device` is the runtime's device record; it must outlive the hook.
    ErrorHook(Options options, const std::optional<DeviceRecord>& device);

    // The hook: prints, sends the crash report, shows the error as the build flavour says, returns.
    // `where` names the failing call's place; it stands for the call stack of the traceback.
    void trackback(std::string_view message, std::string_view where = {});

    // Installs the report path (the network layer's request entry); reports that waited for one go out
    // now, in order. Dropping the handle uninstalls it and forgets the reports it had not answered.
    OwnerHandle setReportSink(ReportSink sink);
    // The reports handed to the network layer will never be answered (its queues were emptied).
    void forgetOutstanding();
    size_t queuedReports() const { return pending_.size() + outstanding_; }
    uint64_t reportsSent() const { return sent_; }
    uint64_t reportsDropped() const { return dropped_; }
    // Every error the hook was given, reported or not, and the message of the latest.
    uint64_t errorsSeen() const { return seen_; }
    const std::string& lastError() const { return lastError_; }

    // Protected calls. pcall reports a failure through the hook and answers false; sys_pcall answers
    // false and reports nothing. Both return true when `fn` completed.
    template <class F>
    bool pcall(F&& fn, std::string_view where = "pcall") {
        return eng::guardedCall([this](std::string_view w, std::string_view what) { trackback(what, w); },
                                where, std::forward<F>(fn));
    }
    template <class F>
    bool xpcall(F&& fn, const std::function<void(std::string_view)>& handler) {
        return eng::guardedCall(
            [&](std::string_view, std::string_view what) {
                if (handler) handler(what);
            },
            "xpcall", std::forward<F>(fn));
    }
    template <class F>
    static bool sys_pcall(F&& fn) {
        return eng::guardedCall(eng::ErrorHook{}, "sys_pcall", std::forward<F>(fn));
    }
    // The handler of the protected calls: the hook, then the error handed back.
    std::string vxxpcall_error(std::string_view err) {
        trackback(err);
        return std::string(err);
    }
    // For the director and scheduler: every callback they run reports here.
    eng::ErrorHook engineHook() {
        return [this](std::string_view where, std::string_view what) { trackback(what, where); };
    }

    int release() const { return options_.release; }

private:
    void submit(Value request);
    void send(Value request);

    Options options_;
    const std::optional<DeviceRecord>& device_;
    std::shared_ptr<int> sinkToken_;  // identifies the installed sink; answers of an older one are ignored
    ReportSink sink_;
    std::deque<Value> pending_;
    size_t outstanding_ = 0;
    uint64_t generation_ = 0;
    uint64_t sent_ = 0;
    uint64_t dropped_ = 0;
    uint64_t seen_ = 0;
    std::string lastError_;
    bool inHook_ = false;
};

}  // namespace zq
