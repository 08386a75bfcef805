#pragma once
// What the login feature offers the others of the native layer and the languages it sets
// (FeatureOffers.h); registerLoginFeature provides both.

#include <cstdint>
#include <optional>
#include <string>

#include "game/ui/FeatureOffers.h"

namespace zq {

// The UI language (0, 1 or 20), the chat language (0 en, 1 cn, 20 tw, 21 other), the device's language
// code a translation asks for; the installed app version, the clipboard, the browser and the community
// page (a setting); the account's user info and an event of the start-up funnel.
class DeviceServices {
public:
    virtual ~DeviceServices() = default;
    virtual int64_t uiLan() const = 0;
    virtual int64_t chatLan() const = 0;
    virtual std::string deviceLang() const = 0;
    virtual std::string apkVersion() const = 0;
    virtual void copyToClipboard(const std::string& text) const = 0;
    virtual void openUrl(const std::string& url) const = 0;
    virtual std::string communityUrl() const = 0;
    virtual void getUserInfo() const = 0;
    virtual void recordEvent(const std::string& key) const = 0;
};

// The native login's push-token flag (nullopt: no answer yet), its token, and the token's way to the game
// server (nothing without a network layer).
class PushTokens {
public:
    virtual ~PushTokens() = default;
    virtual std::optional<bool> haveGoogleFcm() const = 0;
    virtual void setHaveGoogleFcm(bool have) const = 0;
    virtual std::string googlefcm() const = 0;
    virtual void sendPushToken(const std::string& token) const = 0;
};

// The login's offers in a table, null without the table or without the offer.
inline const DeviceServices* deviceServicesOf(const FeatureOffers* offers) {
    return offers ? offers->find<DeviceServices>() : nullptr;
}
inline const PushTokens* pushTokensOf(const FeatureOffers* offers) {
    return offers ? offers->find<PushTokens>() : nullptr;
}

}  // namespace zq
