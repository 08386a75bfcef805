#pragma once
// city_main: the city overlay, bottom page 1, over the street map: the chat ticker and its channel choice,
// the friends and mail buttons, the start-up requests of each city entry, the level-up chain, the late
// push token, the trigger-line checks, the lock message and the touch lock during a forced building guide.

#include <cstdint>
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
class PushTokens;
class FuncDispatcher;
class GuideLines;
struct RuleContext;

// What the overlay reads and calls of the rest of the game, implemented by registerCityFeature over the
// Game's services. NoCityOverlayHooks answers for a registry without them: nothing found, nothing done.
class CityOverlayHooks {
public:
    virtual ~CityOverlayHooks() = default;
    // The chat cache and fetch; null: no ticker and no fetch.
    virtual ChatMgr* chat() const = 0;
    // The unlock rule and the function buttons' taps; null: nothing unlocked, no tap.
    virtual FuncDispatcher* funcs() const = 0;
    // The tutorial driver and the rules its trigger checks read; either null: no check.
    virtual GuideLines* guideLines() const = 0;
    virtual const RuleContext* rules() const = 0;
    // The login's device services (the chat language, the user info and the start-up funnel's events) and
    // its push tokens, looked up when used; null: none.
    virtual const DeviceServices* device() const = 0;
    virtual const PushTokens* pushTokens() const = 0;
    // Where the overlay announces its start-up requests; null: nobody hears.
    virtual CityEvents* events() const = 0;
    // A hero's shown name; nullopt: none.
    virtual std::optional<std::string> heroName(int64_t heroId) const = 0;
    // The friend button's sources: an unseen application, a friendship point to send or take, a new
    // borrowed hero or loan application.
    virtual bool friendNews() const = 0;
    virtual int64_t unreadMails() const = 0;
    // The bottom-bar and corner red points, then the loan expiry check.
    virtual void refreshBarDots() const = 0;
    virtual void refreshGift(const Value& params) const = 0;
};

class NoCityOverlayHooks final : public CityOverlayHooks {
public:
    ChatMgr* chat() const override { return nullptr; }
    FuncDispatcher* funcs() const override { return nullptr; }
    GuideLines* guideLines() const override { return nullptr; }
    const RuleContext* rules() const override { return nullptr; }
    const DeviceServices* device() const override { return nullptr; }
    const PushTokens* pushTokens() const override { return nullptr; }
    CityEvents* events() const override { return nullptr; }
    std::optional<std::string> heroName(int64_t) const override { return std::nullopt; }
    bool friendNews() const override { return false; }
    int64_t unreadMails() const override { return 0; }
    void refreshBarDots() const override {}
    void refreshGift(const Value&) const override {}
};

class city_main final : public BottomPage {
public:
    city_main(PanelContext& ctx, std::shared_ptr<const CityOverlayHooks> hooks);
    explicit city_main(PanelContext& ctx) : city_main(ctx, std::make_shared<NoCityOverlayHooks>()) {}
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
