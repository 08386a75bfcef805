#pragma once
// The login folder's registration and what its screen needs of the Game: the platform facade, the
// downloader, the HTTP client and the resource host, the request builders' login, and the steps of the
// entry into the game that belong to other subsystems.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "game/config/PriceCfg.h"
#include "game/core/ErrorHook.h"
#include "game/core/TargetPlatform.h"
#include "game/core/Value.h"
#include "game/login/LoginFields.h"
#include "game/ui/PanelFactory.h"

namespace eng {
class HttpClient;
class KeyValueStore;
}  // namespace eng

namespace zq {

class HttpFileDownLoad;
class LoginApi;
class PlatformFacade;
class AppUserDefault;

// What the staged loading publishes for the rest of the game, and the announcement list.
struct LoginGlobals {
    PublishedPrices prices;  // a price whose row is missing stays unset: never free
    bool IS_OPEN_GUIDE = true;
    Value notice;  // the announcement list, as readNoticeList gives it
};

// The resource host and the account service: settings, so a build or a run points them elsewhere.
struct LoginSettings {
    static constexpr std::string_view kResourceHostKey = "resourceHost";
    static constexpr std::string_view kAccountServiceKey = "accountServiceUrl";
    static constexpr std::string_view kCaFileKey = "caFile";
    std::string resourceHost;       // the root the "remote-assets/" files are under; empty: none
    std::string accountServiceUrl;  // passed to the native login
    std::string caFile;             // certificates trusted for the resource host; empty: the system's
    // The resource host may speak plain http: only where the command line says so (a test host on this
    // machine), never from the settings store.
    bool allowPlainHttp = false;
    // Each value not given here is read from the settings store (empty when unset there).
    LoginSettings withDefaultsFrom(const eng::KeyValueStore& settings) const;
};

// What the login screen and the settings pages ask of the Game beyond its managers: the steps of the entry
// into the game that belong to other subsystems, the restarts and the app's language and power settings.
// The Game implements it for its whole life.
class LoginHost {
public:
    virtual ~LoginHost() = default;
    // What the native bridge answered when it was set up (the Android build flavour), nullopt elsewhere.
    virtual std::optional<int> platformLogin() const = 0;
    // The login requests of the game connection; null while the Game has no connection to a server.
    virtual LoginApi* loginApi() const = 0;
    // The game connection exists (connected or dialling); false once a dial has failed.
    virtual bool connectionUp() const = 0;
    virtual void restartReload() = 0;
    virtual void exitGame() = 0;
    virtual void switchScene(std::string_view scene) = 0;
    // The entry's steps of the tutorial and the chat.
    virtual void restartGameGuideData() = 0;
    virtual void chatCreate() = 0;
    // One group of the staged loading: those components set up.
    virtual void loadComponent(std::string_view component) = 0;
    virtual int64_t userLevel() = 0;
    // The app's interface and chat languages, and a change of the interface language (restarting with it).
    virtual int64_t getLan() const = 0;
    virtual int64_t getChatLan() const = 0;
    virtual void setLan(int64_t code, bool restart) = 0;
    // The app's power saving.
    virtual void setSaveElectricity(bool on) = 0;
    virtual bool isSaveElectricity() const = 0;
};

struct LoginServices {
    eng::HttpClient* http = nullptr;
    PlatformFacade* platform = nullptr;
    HttpFileDownLoad* downloader = nullptr;
    LoginFields* fields = nullptr;
    LoginGlobals* globals = nullptr;
    eng::KeyValueStore* settings = nullptr;  // device-wide
    const PriceCfg* prices = nullptr;
    TargetPlatform target = TargetPlatform::Linux;
    const std::optional<DeviceRecord>* device = nullptr;  // the native login's device record
    bool debugMode = false;
    LoginSettings resource;
    // None: each step does nothing and each question has its neutral answer (none, null, false, 0).
    LoginHost* host = nullptr;
    // The settings pages: the device's sound switches.
    AppUserDefault* userDefault = nullptr;
};

// The addresses the settings and community pages open: settings, each with its default.
struct ProfileLinks {
    static constexpr std::string_view kTermsKey = "termsUrl";
    static constexpr std::string_view kPrivacyKey = "privacyUrl";
    static constexpr std::string_view kCommunityKey = "communityUrl";  // + "1" to "5"
    static std::string terms(const eng::KeyValueStore* settings);
    static std::string privacy(const eng::KeyValueStore* settings);
    // Button 1 to 5 of the community page; "" for any other.
    static std::string community(const eng::KeyValueStore* settings, int button);
};

// The settings menu, its pages and the player's profile popups.
void registerProfilePanels(FeatureRegistry& registry, LoginServices& services);

// Registers the panel "login" over the Game's services, which outlive every panel; with the registry's
// services also the login scene.
void registerLoginFeature(FeatureRegistry& registry, LoginServices& services);

}  // namespace zq
