/*
 * Joins the mall to the rest of the game at registration. The ways in are added first, then the
 * panels, built over hooks that either reach the Game's services or do nothing. With services
 * present, the tabs' red dots are also wired to their events, and the corner bars are lent an
 * object that answers their questions about the mall. Hooks, bar answers and callbacks hold the
 * services by reference and read them when asked, so the services must stay alive as long as any
 * of these can be called.
 */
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
    // The last page to take the hooks gets them by move, which leaves the local pointer empty. A
    // new panel that needs hooks has to be registered above this line.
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

// What the corner lists ask of the mall: its dot, the first top-up entry and the recharge gift groups.
class MallBars final : public MallBarAnswers {
public:
    explicit MallBars(const FeatureServices& s) : s_(s) {}
    bool isShowRedPoint_mall() const override {
        // The zq:: is needed here and in the two answers below: inside the class the member of the
        // same name hides the free function.
        return zq::isShowRedPoint_mall(s_.states.get<MallRedDots>());
    }
    bool isTakenGiftFirstRecharge() const override { return zq::isTakenGiftFirstRecharge(s_.rules.store); }
    bool isCanTakenGiftFirstRecharge() const override {
        return zq::isCanTakenGiftFirstRecharge(s_.rules.store);
    }
    size_t rechargeGroupSize(int group) const override {
        // The groups are built afresh for each question, so the size follows the current rules
        // data. A group with no entry counts as 0.
        const auto groups = getRechargeGiftData(s_.rules);
        auto it = groups.find(group);
        return it == groups.end() ? 0 : it->second.size();
    }

private:
    const FeatureServices& s_;
};

// Lets the pages call their hooks without testing for null: a tab reads as having no dot, and a
// request to open a panel is dropped.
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
    // This path ends before any dot is wired or bar answer set, since both need the services
    // dereferenced below.
    if (!registry.services) {
        registerMallPanels(registry.panels, std::make_shared<NoMallHooks>());
        return;
    }
    const FeatureServices& s = *registry.services;
    registerMallPanels(registry.panels, std::make_shared<GameMallHooks>(s));

    // The tabs' dots are recomputed on the store's events; the corner menus show them as one.
    wireMallRedDots(s.redDotEvents, s.rules, s.states.get<MallRedDots>(),
                    [&s] { s.bars.refrseshTopRedPoint(true); });
    // The clean-up callback keeps this reference, so the bars' answers must still exist when it
    // runs.
    BarAnswers& bars = s.bars.answers();
    bars.mall = std::make_shared<MallBars>(s);
    // MallBars refers to the services, so its pointer is cleared to keep the bars from asking it
    // afterwards.
    registry.owned.emplace_back([&bars] { bars.mall = nullptr; });
}

}  // namespace zq
