#pragma once
// PlatformFacade: the one way the game reaches the phone's native layer. It selects the bridge at start-up,
// applies the version gates and the once-per-install rule of the start-up funnel events, and handles the
// native answers that the login needs.
//
// Sections
//   Start-up      platfomInit (the bridge and its answer callback), getAPKVerName
//   Calls         the members the screens call; version gates and the once-per-install rule
//   Answers       callBack (JSON texts): login, getuserinfo, bind, switch, exchange_fb, server_select,
//                 getserver; callBackIos (key-value records): login
//
// Without a bridge every call does nothing or gives its fixed default ("0" for the app version). On a
// desktop the host hands over its DesktopNativeBridge, the account stand-in, and the login answers from it;
// the store page, customer service and browser are not there and only log so. On iOS only the login goes
// through the bridge; every other member acts as without one.
// Answers are logged by action and result code only: they carry the login key and the push token.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "game/core/ErrorHook.h"
#include "game/core/Lang.h"
#include "game/core/LogHook.h"
#include "game/core/OtherHandler.h"
#include "game/core/TargetPlatform.h"
#include "game/core/Value.h"
#include "game/login/LoginFields.h"
#include "game/net/NetUi.h"

namespace eng {
class KeyValueStore;
class NativeBridge;
}  // namespace eng

namespace zq {

// An app version text read as a decimal number, so 1.4 equals 1.40; nullopt when it does not read as one.
std::optional<double> appVersionNumber(std::string_view text);

// What the facade asks of the game around it: the screens its answers show, the restart a switch of
// account needs, the player, and where the store's answer goes. The Game implements it.
class PlatformHost {
public:
    virtual ~PlatformHost() = default;
    virtual void toast(const std::string& text) = 0;  // the text as shown
    // A source text in the player's language with {1}..{n} filled.
    virtual std::string lan(std::string_view text, const LanParams& params) const = 0;
    virtual void showConfirmTips(ConfirmTipsParams params) = 0;
    virtual void closeWaiting() = 0;  // panel "networkTips", when shown
    virtual void restartSoft() = 0;
    virtual int64_t userId() = 0;  // 0 before the game login
    virtual void openPanel(std::string_view panel, const Value& params) = 0;
    virtual Value notice() const = 0;  // the announcement list downloaded at start
    // The store's answer to pay(): "accepted", "cancelled", "failed" or "unavailable".
    virtual void onPay(std::string_view result) = 0;
};

class PlatformFacade {
public:
    struct Deps {
        eng::NativeBridge* bridge = nullptr;  // none: no native layer
        TargetPlatform platform = TargetPlatform::Linux;
        eng::KeyValueStore* settings = nullptr;  // the device-wide settings (funnel events)
        LoginFields* fields = nullptr;
        std::optional<DeviceRecord>* device = nullptr;  // the runtime's InfoDevice
        OtherHandler* otherHandler = nullptr;
        // None: nothing is shown, opened, restarted or told, the player is 0 and a text is its source
        // text filled.
        PlatformHost* host = nullptr;
        std::string accountServiceUrl;  // passed to the native login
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
    void recordNewTaskEvent(const std::string& text);
    // Only above app version 1.38.
    void copyToClipboard(const std::string& text);
    void platformURL(const std::string& url);
    // A bind or switch code; remembered until the next switch answer.
    void platformBindPlatform(const std::string& code);
    void getServerList();
    void getUserInfo();
    void gameserver_select(const std::string& serverId);
    void lianxi();
    // The store page for a mall product; without a store (no bridge, iOS, a desktop) the answer is
    // "unavailable".
    void pay(int64_t topupGid, int64_t cents);
    void appsFlyerSetLevel(int64_t) {}
    std::string getSdkCountry();
    std::string getSdkLanguage();
    const std::optional<std::string>& plarform() const { return plarform_; }

    // ---- Answers -------------------------------------------------------------------------------------
    // One native answer (a JSON text), as the bridge delivers it.
    void callBack(const std::string& json);
    // The iOS login answer, a key-value record.
    void callBackIos(const Value& answer);
    // Stays across the soft restart: a binding step has ended.
    bool isBind = false;

private:
    void onLoginAnswer(const nlohmann::json& answer, bool success);
    void onUserInfoAnswer(const nlohmann::json& answer);
    void onBindAnswer(const nlohmann::json& answer, std::optional<int64_t> code);
    void onSwitchAnswer(const nlohmann::json& answer, std::optional<int64_t> code);
    void onServerSelectAnswer(bool success);
    void endBindStep();
    void say(std::string_view text, const LanParams& params = {});
    std::string lan(std::string_view text, const LanParams& params = {}) const;
    void confirm(std::string_view content, const LanParams& params, std::function<void()> onConfirm,
                 std::function<void()> onCancel);
    // The bridge for every member but the login: none on iOS.
    eng::NativeBridge* full() const;
    // The installed app version as a number; a text that is no number lies below every gate.
    bool versionAbove(double gate, bool orEqual = false);
    bool isDesktop() const;
    void notAvailable(std::string_view what);

    Deps d_;
    eng::NativeBridge* selected_ = nullptr;
    std::optional<int> flavour_;
    std::optional<std::string> plarform_;
    bool badVersionLogged_ = false;
};

}  // namespace zq
