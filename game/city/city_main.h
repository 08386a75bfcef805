#pragma once
// city_main: the city overlay, bottom page 1, over the street map: the chat ticker and its channel choice,
// the friends and mail buttons, the start-up requests of each city entry, the level-up chain, the late
// push token, the trigger-line checks, the lock message and the touch lock during a forced building guide.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "game/data/handleMgr.h"
#include "game/ui/BottomPage.h"
#include "game/ui/PanelFactory.h"

namespace zq {

class ChatMgr;
struct CityEvents;
class DeviceServices;
class FeatureOffers;
class PushTokens;
class FuncDispatcher;
class GuideLines;
struct RuleContext;

// What the overlay reads and calls of the rest of the game; an empty hook gives nothing or does nothing.
struct CityOverlayHooks {
    ChatMgr* chat = nullptr;
    FuncDispatcher* funcs = nullptr;
    GuideLines* guideLines = nullptr;
    const RuleContext* rules = nullptr;
    // The login's device services (the chat language, the user info and the start-up funnel's events) and
    // its push tokens, looked up when used.
    const FeatureOffers* offers = nullptr;
    CityEvents* events = nullptr;  // announced: the start-up requests
    std::function<std::optional<std::string>(int64_t heroId)> heroName = {};
    // The friend button's sources: an unseen application, a friendship point to send or take, a new
    // borrowed hero or loan application.
    std::function<bool()> friendNews = {};
    std::function<int64_t()> unreadMails = {};
    // The bottom-bar and corner red points, then the loan expiry check.
    std::function<void()> refreshBarDots = {};
    std::function<void(const Value& params)> refreshGift = {};

    const DeviceServices* device() const;
    const PushTokens* pushTokens() const;
};

class city_main final : public BottomPage {
public:
    city_main(PanelContext& ctx, std::shared_ptr<const CityOverlayHooks> hooks);
    explicit city_main(PanelContext& ctx) : city_main(ctx, std::make_shared<CityOverlayHooks>()) {}
    bool hasOnReturn() const override { return false; }
    // Page 1 never closes through the bar: the other pages open over it.
    void btnEvent_bottomClose() override {}
    void init() override;
    void onEnter() override;
    void onStart() override;
    void onExit() override;

    // Flashes the locked-area message.
    void showLockMsg();
    // Whether the overlay's controls take touches.
    void setGuide(bool enabled);
    bool guideEnabled() const { return guideEnabled_; }
    bool lockMsgPlaying() const { return lockMsg_; }
    // Redraws the ticker from the chat cache.
    void showMsg();
    int chat_index = 1;

private:
    void refreshChat();
    void refreshRedPoint();
    void setChannel(int chatIndex);
    void toggleChannelBox();
    void checkGuideLines();
    void showPlayerUp(const Value& params);
    void setGoogleFcm();
    void sendStartRequests();

    std::shared_ptr<const CityOverlayHooks> hooks_;
    bool guideEnabled_ = true;
    bool lockMsg_ = false;
    bool levelUp_ = false;
    int64_t lastLevel_ = 0;
    Subscription levelSub_;
};

// Registers city_main over these hooks (the first registration of the name wins).
void registerCityOverlay(PanelFactory& panels, std::shared_ptr<const CityOverlayHooks> hooks);

}  // namespace zq
