#include "game/mall/MallFeature.h"

#include "game/core/FeatureStates.h"
#include "game/mall/MallRedDots.h"
#include "game/mall/RechargeGifts.h"
#include "game/ui/FeatureServices.h"
#include "game/ui/Router.h"
#include "game/ui/ScreenBars.h"

namespace zq {

// The panels of this folder, each registered from its own file.
void registerMallGiftTime(PanelFactory& panels, std::shared_ptr<const MallHooks> hooks);
void registerMallActivity(PanelFactory& panels, std::shared_ptr<const MallHooks> hooks);
void registerMallGold(PanelFactory& panels, std::shared_ptr<const MallHooks> hooks);
void registerMallVip(PanelFactory& panels, std::shared_ptr<const MallHooks> hooks);
void registerCumulative(PanelFactory& panels);
void registerMallUnlockPop(PanelFactory& panels);
void registerRechargeGiftPop(PanelFactory& panels);
void registerGiftFirstRecharge(PanelFactory& panels);
void registerGiftMorePop(PanelFactory& panels);
void registerMonthCardPop(PanelFactory& panels);
void registerVipUp(PanelFactory& panels);
void registerGiftNovice(PanelFactory& panels);
void registerGiftTrigger(PanelFactory& panels);

void registerMallPanels(PanelFactory& panels, std::shared_ptr<const MallHooks> hooks) {
    registerMallGiftTime(panels, hooks);
    registerMallActivity(panels, hooks);
    registerMallGold(panels, hooks);
    registerMallVip(panels, std::move(hooks));
    registerCumulative(panels);
    registerMallUnlockPop(panels);
    registerRechargeGiftPop(panels);
    registerGiftFirstRecharge(panels);
    registerGiftMorePop(panels);
    registerMonthCardPop(panels);
    registerVipUp(panels);
    registerGiftNovice(panels);
    registerGiftTrigger(panels);
}

namespace {

class NoMallHooks final : public MallHooks {
public:
    bool tabDot(MallType) const override { return false; }
    void refreshTopRedPoint() const override {}
    void openPnl(std::string_view, const Value&) const override {}
};

// Over the Game's services, which outlive it.
class GameMallHooks final : public MallHooks {
public:
    explicit GameMallHooks(const FeatureServices& s) : s_(s) {}
    bool tabDot(MallType tab) const override {
        return isShowRedPoint_mallByType(s_.states.get<MallRedDots>(), tab);
    }
    void refreshTopRedPoint() const override { s_.bars.refrseshTopRedPoint(true); }
    void openPnl(std::string_view name, const Value& params) const override {
        s_.router.openPnl(name, params);
    }

private:
    const FeatureServices& s_;
};

}  // namespace

void registerMallFeature(FeatureRegistry& registry) {
    registerMallEntries(registry);
    if (!registry.services) {
        registerMallPanels(registry.panels, std::make_shared<NoMallHooks>());
        return;
    }
    const FeatureServices& s = *registry.services;
    registerMallPanels(registry.panels, std::make_shared<GameMallHooks>(s));

    // The tabs' dots are recomputed on the store's events; the corner menus show them as one.
    wireMallRedDots(s.redDotEvents, s.rules, s.states.get<MallRedDots>(),
                    [&s] { s.bars.refrseshTopRedPoint(true); });
    BarHooks& bars = s.bars.hooks();
    bars.isShowRedPoint_mall = [&s] { return isShowRedPoint_mall(s.states.get<MallRedDots>()); };
    // The corner lists' first top-up and recharge gift entries.
    bars.isTakenGiftFirstRecharge = [&store = s.rules.store] { return isTakenGiftFirstRecharge(store); };
    bars.isCanTakenGiftFirstRecharge = [&store = s.rules.store] {
        return isCanTakenGiftFirstRecharge(store);
    };
    bars.rechargeGroupSize = [&rules = s.rules](int group) -> size_t {
        const auto groups = getRechargeGiftData(rules);
        auto it = groups.find(group);
        return it == groups.end() ? 0 : it->second.size();
    };
    registry.owned.emplace_back([&bars] {
        bars.isShowRedPoint_mall = {};
        bars.isTakenGiftFirstRecharge = {};
        bars.isCanTakenGiftFirstRecharge = {};
        bars.rechargeGroupSize = {};
    });
}

}  // namespace zq
