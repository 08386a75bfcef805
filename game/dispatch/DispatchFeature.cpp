/*
 * Connects the dispatch screens to the rest of the game and holds the helpers their panels share.
 * Registration adds the routes first, then gives one shared set of hooks to the panels, and ends
 * there when the registry has no services. With services it goes on to the hub dot, the offers and
 * the event subscriptions. The callbacks and offers keep references to the services instead of
 * copies, so the services must outlive them. The push state is looked up at each use, because it
 * can be missing.
 */
#include "game/dispatch/DispatchFeature.h"

#include <fmt/format.h>

#include "game/chat/ChatMgr.h"
#include "game/city/CampHub.h"
#include "game/city/CityEvents.h"
#include "game/city/CityRedDots.h"
#include "game/core/Define.h"
#include "game/core/FeatureStates.h"
#include "game/core/OtherHandler.h"
#include "game/dispatch/DispatchAidDrops.h"
#include "game/dispatch/DispatchKeys.h"
#include "game/dispatch/DispatchMissions.h"
#include "game/dispatch/DispatchPanel.h"
#include "game/dispatch/DispatchRules.h"
#include "game/net/api/GameApis.h"
#include "game/net/push/PushContext.h"
#include "game/net/push/PushState.h"
#include "game/popups/CostConfirm.h"
#include "game/tutorial/GuideLines.h"
#include "game/tutorial/TutorialService.h"
#include "game/ui/FeatureServices.h"
#include "game/ui/HostOffers.h"
#include "game/ui/ResLoaders.h"
#include "game/ui/Router.h"
#include "game/ui/UserLabels.h"
#include "game/ui/widget/WidgetEnv.h"
#include "game/union/UnionMgr.h"

namespace zq {

std::string DispatchPanel::lenderName(int64_t userId) const {
    std::string name;
    // Both hooks may be unset. Without chat the name stays empty and getOtherUserName decides what
    // to show; without a push state the friend lookup still runs, with an empty Value in place of
    // the union members.
    if (hooks_->chat) {
        const PushState* push = hooks_->push ? hooks_->push() : nullptr;
        name = hooks_->chat->getFriendName(userId, push ? push->myAlly.members : Value()).first;
    }
    return getOtherUserName(ctx().text, name);
}

// Fills the labels prefix1 to prefix4 with the qualities a level unlocks, in the order
// dispatchUnlockedStars gives. With three stars unlocked, labels 1 to 3 show and label 4 is
// hidden; a level without a config row hides all four.
void DispatchPanel::fillQualityColumn(std::string_view prefix, int64_t level) const {
    const auto* row = ctx().cfg ? ctx().cfg->get_t_kd_cfg_send_level_by(level) : nullptr;
    const std::vector<int64_t> stars = row ? dispatchUnlockedStars(*row) : std::vector<int64_t>{};
    for (size_t i = 1; i <= 4; ++i) {
        auto* label = dynamic_cast<eng::Text*>(child(fmt::format("{}{}", prefix, i)));
        if (!label) continue;
        label->setVisible(i <= stars.size());
        if (i > stars.size()) continue;
        // Stars count from 1 and the table from 0, so star 3 reads entry 2. Each star must lie
        // between 1 and the table's size.
        const TaskDispatchQualityLevel& q =
            TaskDispatchQualityLevelTable[static_cast<size_t>(stars[i - 1] - 1)];
        label->setString(ctx().lan(q.name));
        label->setTextColor({q.color.r, q.color.g, q.color.b, 255});
    }
}

std::shared_ptr<TableViewWithBar> DispatchPanel::makeRowList(
    eng::Widget& holder, TableViewConfigPtr& config, eng::Size view, float rowHeight,
    std::function<eng::TableViewCellPtr(AnimatedTableView&, int)> rowAt) {
    // The caller's pointer and the list share this one object, so what the caller later changes
    // through config, such as NUM, is changed for the list too.
    config = std::make_shared<TableViewConfig>(
        TableViewConfig{.TABLE_VIEW_WIDTH = view.width, .TABLE_VIEW_HEIGHT = view.height});
    config->NUM = 1;
    // Copied out so that the size callback holds plain values; view is a parameter and may be gone
    // when the list asks for a row's size.
    const float width = view.width;
    return TableViewWithBar::create(WidgetEnv::of(ctx()),
                                    {.TableViewConfig = config,
                                     .parent = &holder,
                                     .name = "myTableView",
                                     .direction = eng::ScrollDirection::Vertical,
                                     .tableCellAtIndex = std::move(rowAt),
                                     .tableCellSizeForIndex = [width, rowHeight](AnimatedTableView&, int) {
                                         return eng::Size{width, rowHeight};
                                     }});
}

// Gives the row widget of a reused or new cell, and the cell itself through the reference. wire
// runs once per created cell, not once per row shown, so handlers set there must not hold on to
// the data of the row the cell first stood for.
eng::Widget* DispatchPanel::rowCell(AnimatedTableView& view, eng::TableViewCellPtr& cell,
                                    std::string_view layout, std::string_view root,
                                    const std::function<void(eng::Widget&)>& wire) {
    cell = view.dequeueCell(1);
    if (!cell) {
        cell = eng::TableViewCell::create(1);
        eng::LayoutLoad load = createWidget(ctx().layouts, layout);
        if (auto* item = load ? dynamic_cast<eng::Widget*>(load.root->findChildByName(root)) : nullptr) {
            // Holds the item while it has no parent. Without this reference, removing it from the
            // loaded layout could destroy it before the cell takes it over.
            auto keep = item->shared_from_this();
            item->removeFromParent(false);
            cell->addChild(keep);
            wire(*item);
        }
    }
    // Found by name for new and reused cells alike. The result is null when the layout did not
    // load or has no such child, so callers must test it even though cell is set.
    return dynamic_cast<eng::Widget*>(cell->getChildByName(root));
}

// The panels of this folder, each registered from its own file.
void registerTaskDispatch(PanelFactory& panels, std::shared_ptr<const DispatchHooks> hooks);
void registerTaskDispatchTaskPop(PanelFactory& panels, std::shared_ptr<const DispatchHooks> hooks);
void registerTaskDispatchAidHeroPop(PanelFactory& panels, std::shared_ptr<const DispatchHooks> hooks);
void registerTaskDispatchAidHeroSelect(PanelFactory& panels, std::shared_ptr<const DispatchHooks> hooks);
void registerTaskDispatchLevelInfo(PanelFactory& panels, std::shared_ptr<const DispatchHooks> hooks);
void registerTaskDispatchUp(PanelFactory& panels, std::shared_ptr<const DispatchHooks> hooks);

namespace {

// Null when no NetState is offered or when it has no push state yet, so callers test the result or
// pass it on as a pointer that may be null.
PushState* pushOf(const FeatureServices& s) {
    const NetState* net = s.offers.find<NetState>();
    return net ? net->push() : nullptr;
}

// The chat manager is fetched here once, so SocialManagers must be on offer before the feature
// registers. The push state is fetched inside the callbacks and may appear later.
std::shared_ptr<const DispatchHooks> dispatchHooksOver(const FeatureServices& s) {
    auto hooks = std::make_shared<DispatchHooks>();
    hooks->chat = &s.offers.find<SocialManagers>()->chat();
    hooks->push = [&s] { return pushOf(s); };
    hooks->openPnl = [&router = s.router](std::string_view name, const Value& params) {
        router.openPnl(name, params);
    };
    hooks->markNewDaySeen = [&s] {
        // ShowTaskNewDay goes in by reference, so the cached answer in the push state is cleared
        // together with the saved setting. Without a push state neither is touched.
        if (PushState* push = pushOf(s)) markTaskNewDaySeen(s.rules, s.settings, push->ShowTaskNewDay);
    };
    hooks->checkBoardGuide = [&tutorial = s.tutorial] {
        tutorial.checkGuideLine(GUIDE_LINE_TRIGGER_DISPATCH, 5, [] {});
    };
    return hooks;
}

// The hub tile's dot: a personal mission done and waiting, a team one, or a new day not yet looked at.
bool dispatchTileLit(const FeatureServices& s) {
    // The new-day test comes last and runs only when neither mission test is true; it is also the
    // one that needs the settings and the push state.
    return isShowTaskUserRed(s.rules) || isShowTaskTeamRed(s.rules) ||
           isShowTaskNewDay(s.rules, &s.settings, pushOf(s));
}

// The board's paid refresh, confirmed through the cost confirmation; the board then redraws as on opening.
class DispatchRefresh final : public PaidActionOffer {
public:
    int64_t mode() const override { return kBuyNumberDispatchRefresh; }
    std::optional<Gift> price(const RuleContext& ctx) const override {
        return getTaskDispatchRefreshCost(ctx);
    }
    void send(GameApis& apis, RpcCallback done) const override {
        apis.ActivityApi.TaskDispatchAction(std::move(done), 3);
    }
    void afterOk(const OtherHandler& handlers) const override {
        handlers.call(keys::taskDispatch_refresh, Value::record({{"isFirst", Value(true)}}));
    }
};

// The camp's lending button: the lending page of this folder, while the missions are open.
class DispatchLending final : public CampLendingOffer {
public:
    explicit DispatchLending(const FeatureServices& s) : s_(s) {}
    bool lendingOpen() const override {
        // Asked anew on each call, so an unlock during play counts at once. Without a gate on
        // offer, lending stays closed.
        const FunctionGate* gate = s_.offers.find<FunctionGate>();
        return gate && gate->isUnlocked(num(FuncType::FuncType_TaskDispatch));
    }
    // Does not check the gate itself; the caller asks lendingOpen first.
    void openLending() const override { s_.router.openPnl("taskDispatchAidHeroPop", Value()); }

private:
    const FeatureServices& s_;
};

// The task board building's bubble on the city map.
class DispatchStreetDot final : public StreetDotOffer {
public:
    explicit DispatchStreetDot(const FeatureServices& s) : s_(s) {}
    std::optional<std::string> streetDot(int64_t streetId) const override {
        return dispatchStreetDot(s_.rules, &s_.settings, pushOf(s_), streetId);
    }

private:
    const FeatureServices& s_;
};

}  // namespace

void registerDispatchFeature(FeatureRegistry& registry) {
    registerDispatchEntries(registry);
    PanelFactory& panels = registry.panels;
    const FeatureServices* services = registry.services;
    // Without services the hooks are left empty, chat null and the functions unset, so panels must
    // test each one before using it, as lenderName does.
    std::shared_ptr<const DispatchHooks> hooks =
        services ? dispatchHooksOver(*services) : std::make_shared<DispatchHooks>();
    registerTaskDispatch(panels, hooks);
    registerTaskDispatchTaskPop(panels, hooks);
    registerTaskDispatchAidHeroPop(panels, hooks);
    registerTaskDispatchAidHeroSelect(panels, hooks);
    registerTaskDispatchLevelInfo(panels, hooks);
    // The last use of hooks, which is why it is moved. A registration added below this line would
    // receive a null pointer; put it above.
    registerTaskDispatchUp(panels, std::move(hooks));
    if (!services) return;
    const FeatureServices& s = *services;

    registry.redDots.push_back(
        {.funcType = num(FuncType::FuncType_TaskDispatch), .lit = [&s] { return dispatchTileLit(s); }});
    // The handles of the offers and subscriptions go to registry.owned, so their lifetime follows
    // the registry's list and not this function.
    registry.owned.push_back(s.offers.provide<StreetDotOffer>(std::make_shared<DispatchStreetDot>(s)));
    registry.owned.push_back(s.offers.provide<PaidActionOffer>(std::make_shared<DispatchRefresh>()));
    registry.owned.push_back(s.offers.provide<CampLendingOffer>(std::make_shared<DispatchLending>(s)));
    // Every city entry re-reads the missions once the function is open.
    registry.owned.push_back(s.states.get<CityEvents>().startRequests.subscribe([&s] {
        // The gate is read at each city entry and not at registration, so a function unlocked
        // during play is fetched from the next entry on.
        const FunctionGate* gate = s.offers.find<FunctionGate>();
        if (gate && gate->isUnlocked(num(FuncType::FuncType_TaskDispatch)))
            s.requests.ActivityApi.TaskDispatchAction([](const RpcRet&, const Value&) {}, 0);
    }));
    // Heroes lent by players who are neither friends nor union members any more go: a member leaving, the
    // player leaving the union, a friend removed who is no union member.
    const SocialManagers& social = *s.offers.find<SocialManagers>();
    ChatMgr& chat = social.chat();
    registry.pushHooks.push_back(
        [&s, &chat](PushEvents& events, PushState& state, std::vector<OwnerHandle>& keep) {
            // This handle goes to keep and not to registry.owned, because the callback refers to
            // the push state handed to this hook and must not outlive it.
            keep.push_back(events.unionMemberLeaving.subscribe([&s, &chat, &state](int64_t userId) {
                delDispatchQuitUnion(s.rules.store, chat, state.myAlly.members, userId);
            }));
        });
    // Here the members come with the event and no user is named, so the call covers the whole
    // list; the push hook above names the one member who leaves.
    registry.owned.push_back(social.unionMgr().leavingUnion.subscribe(
        [&s, &chat](const Value& members) { delDispatchQuitUnion(s.rules.store, chat, members); }));
    registry.owned.push_back(chat.friendRemoved.subscribe([&s, &chat](int64_t userId) {
        if (!chat.isUnionfriend(userId)) delDispatchHeroData(s.rules.store, userId);
    }));
}

}  // namespace zq
