#pragma once
// PlatformFacade: the one way the game reaches the phone's native layer. It selects the bridge at start-up,
// applies the version gates and the once-per-install rule of the start-up funnel events, and handles the
// native answers that the login needs.
//
// Sections
//   Start-up      platfomInit (the bridge and its answer callback), getAPKVerName
//   Calls         onLoginSDK, removeImgView, CountlyInfo, GotoGooglePlay, recordEvent
//   Answers       the "login" answer: the login values, the device record, then "platform_login"
//
// Without a bridge every call does nothing or gives its fixed default ("0" for the app version). On a
// desktop the host hands over its DesktopNativeBridge, the account stand-in, and the login answers from it.
// The raw answer is never logged whole: it carries the login key.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "game/core/ErrorHook.h"
#include "game/core/LogHook.h"
#include "game/core/OtherHandler.h"
#include "game/core/TargetPlatform.h"
#include "game/core/Value.h"
#include "game/login/LoginFields.h"

namespace eng {
class KeyValueStore;
class NativeBridge;
}  // namespace eng

namespace zq {

// An app version text read as a decimal number, so 1.4 equals 1.40; nullopt when it does not read as one.
std::optional<double> appVersionNumber(std::string_view text);

class PlatformFacade {
public:
    struct Deps {
        eng::NativeBridge* bridge = nullptr;  // none: no native layer
        TargetPlatform platform = TargetPlatform::Linux;
        eng::KeyValueStore* settings = nullptr;  // the device-wide settings (funnel events)
        LoginFields* fields = nullptr;
        std::optional<DeviceRecord>* device = nullptr;  // the runtime's InfoDevice
        OtherHandler* otherHandler = nullptr;
        std::function<void(const std::string& text)> toast = {};
        std::function<void(std::string_view panel, const Value& params)> openPanel = {};
        std::function<Value()> notice = {};  // the announcement list downloaded at start
        std::string accountServiceUrl;       // passed to the native login
        LogHook log = {};
    };

    explicit PlatformFacade(Deps deps) : d_(std::move(deps)) {}
    ~PlatformFacade();  // the answer callback goes with the facade
    PlatformFacade(const PlatformFacade&) = delete;
    PlatformFacade& operator=(const PlatformFacade&) = delete;

    // ---- Start-up ------------------------------------------------------------------------------------
    // Selects the bridge and registers the answer callback; the Android build flavour (2 Huawei, 1 Google),
    // nothing elsewhere.
    std::optional<int> platfomInit();
    bool hasBridge() const { return selected_ != nullptr; }
    std::string getAPKVerName() const;

    // ---- Calls ---------------------------------------------------------------------------------------
    void onLoginSDK(const std::string& gameVersion);
    // With the flag from app version 1.4 on, without it below.
    void removeImgView(int show);
    void CountlyInfo(int64_t userId, int64_t level, const std::string& gameVersion);
    // Only above app version 1.33.
    void GotoGooglePlay();
    // Once per installation, on Android only: the integer setting named after the key turns 0 -> 1.
    void recordEvent(const std::string& key);

    // ---- Answers -------------------------------------------------------------------------------------
    // One native answer (a JSON text), as the bridge delivers it.
    void callBack(const std::string& json);
    // Stays across the soft restart: a binding step has ended.
    bool isBind = false;

private:
    void onLoginAnswer(const nlohmann::json& answer, bool success);

    Deps d_;
    eng::NativeBridge* selected_ = nullptr;
    std::optional<int> flavour_;
};

}  // namespace zq
