#pragma once
// Runtime: what lives for the whole process and survives the full restart, when the Game is destroyed
// and built anew: the build flavour, the console and log module, the error hook with its crash reports,
// the per-user settings prefix, otherHandler, the native entry registry, the device record, the back-key
// guard counter and the pause state. One per process; tests make their own.
//
// Nothing in here may point into a Game: a Game registers what it needs through owner handles and drops
// them when it is destroyed.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "game/core/AppUserDefault.h"
#include "game/core/Base.h"
#include "game/core/ErrorHook.h"
#include "game/core/GameLog.h"
#include "game/core/NativeEntry.h"
#include "game/core/OtherHandler.h"
#include "game/core/ProtobufLog.h"
#include "game/core/ReturnKeyGuard.h"
#include "game/core/TargetPlatform.h"

namespace eng {
class KeyValueStore;
class NativeLogWindow;
}  // namespace eng

namespace zq {

struct RuntimeOptions {
    TargetPlatform platform = buildPlatform();
    int release = 0;                      // IsRelease of the native support object: 1 release, 0 debug
    bool debugMode = false;               // DebugMode: the debug log functions print
    PrintSink console{};                  // empty: standard output
    std::function<double()> wallClock{};  // seconds since the epoch, for log stamps and the pause rule
    eng::NativeLogWindow* logWindow = nullptr;
    std::function<void(const std::string&)> messageShow{};
    size_t maxQueuedReports = 16;
};

class Runtime {
public:
    static constexpr int64_t kResumeRestartSeconds = 180;

    // `settings` (the device's key-value store) and the log window must outlive the runtime.
    Runtime(eng::KeyValueStore& settings, RuntimeOptions options);
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    TargetPlatform platform() const { return options_.platform; }
    bool isWindows() const { return options_.platform == TargetPlatform::Windows; }
    int _CPP_RELEASE() const { return options_.release; }
    // Set (1) in debug builds only.
    std::optional<int> _DEBUG() const { return options_.release == 0 ? std::optional<int>(1) : std::nullopt; }
    double wallSeconds() const { return options_.wallClock ? options_.wallClock() : 0.0; }
    eng::KeyValueStore& settings() { return settings_; }

    // The pause rule: pause records the local clock in whole seconds; a resume more than 180 s later
    // forgets the pause and answers true (the soft restart is due). Never on Windows. A shorter pause
    // stays recorded until the next pause overwrites it.
    void gevent_onpause();
    bool resumeRestartDue();
    bool pauseNow = false;
    int64_t pauseTime = 0;

private:
    RuntimeOptions options_;
    eng::KeyValueStore& settings_;

public:
    PrintSink console;
    DebugLog debug;
    Log log;
    // The protobuf library's own lines, into the log at debug level and rate-limited on the log's clock.
    ProtobufLogRoute protobufLog;
    std::optional<DeviceRecord> InfoDevice;
    ErrorHook errors;
    AppUserDefault userDefault;
    OtherHandler otherHandler;
    NativeEntries native;
    ReturnKeyGuard returnKey;
};

}  // namespace zq
