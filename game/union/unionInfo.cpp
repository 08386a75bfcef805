// unionInfo {info, members, mars, isJoin, callback}: another union as outsiders see it, with its members in
// three folding rank groups. A player without a union applies to it or withdraws; opened from an
// invitation (isJoin) the button accepts it. Name, tag and declaration are the union's own words, shown as
// plain text and never looked up.
//
// `info` is a union-list record; an invitation hands the member query's detail record, which is brought
// to that shape (unionPageRecord). The leader group opens at every opening; the officer and member groups
// keep what the player last chose on this page for the whole run.

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/chat/ChatRules.h"
#include "game/config/LeagueCfg.h"
#include "game/core/Formats.h"
#include "game/core/Language.h"
#include "game/data/DataViews.h"
#include "game/data/RuleContext.h"
#include "game/data/dataMgr.h"
#include "game/net/api/GameApis.h"
#include "game/net/push/PushContext.h"
#include "game/net/push/PushState.h"
#include "game/rules/LoginOffers.h"
#include "game/rules/UnionRules.h"
#include "game/ui/AvatarPics.h"
#include "game/ui/FeatureServices.h"
#include "game/ui/HostOffers.h"
#include "game/ui/Panel.h"
#include "game/ui/PanelRows.h"
#include "game/ui/PnlMgr.h"
#include "game/union/MemberList.h"
#include "game/union/UnionFeature.h"
#include "game/union/UnionHome.h"
#include "game/union/UnionLeave.h"
#include "game/union/UnionMgr.h"

namespace zq {
namespace {

using rows::setText;
using rows::show;

// Shows one union's header and members, sends the player's application, withdrawal or acceptance,
// and wires the union feature together. onEnter brings the params into info_, groups_ and mars_,
// from which the header, the button and the member list are drawn. pending_ decides both the
// button's look and the action that join() sends, and after opening it changes on a server reply
// alone. Below the panel, push and store events are passed on to the union manager and the push
// state, and registerUnionFeature fills one hooks object that several of the panels share.
constexpr int64_t kApply = 1, kWithdraw = 9, kInviteAccept = 1;
constexpr const char* kGreen = "image/btn02Green.png";
constexpr const char* kPurple = "image/btn02Purple.png";
constexpr float kMargin = 20;

// The member list calls back into the panel through MemberListHooks. The base is private, so other
// code can't use the panel as a set of list hooks.
class unionInfo final : public Panel, private MemberListHooks {
public:
    unionInfo(PanelContext& ctx, UnionPanelHooksPtr hooks) : Panel(ctx), hooks_(std::move(hooks)) {}

    void init() override {
        onTap("btnClose", [this] { close(); });
        onTap("shadow", [this] { close(); });
        onTap("btnJoin", [this] { join(); });
        show(root(), "noticeEdit", false);
        holder_ = bind<eng::Widget>("pnlList");
        if (holder_) {
            // The layout's own position and height are kept, because onEnter moves and stretches
            // the holder and must work from these values each time; working from the current ones
            // would add up over openings.
            listBottom_ = holder_->getPositionY();
            listHeight_ = holder_->getContentSize().height;
        }
    }

    void onEnter() override {
        info_ = unionPageRecord(params().get("info"), Value());
        pending_ = info_.get("is_applying").asBool();
        // The button bar is for players without a union; a member of one sees the page without it.
        const bool outside = !isJoinUnion(ctx().data);
        show(root(), "bottomBtnBg", outside);
        if (holder_) {
            // Without the bar the member list runs down to the page's bottom.
            const float extra = outside ? 0 : listBottom_ - kMargin;
            // The top edge stays put while the bottom moves down. With a bottom of 120 and a
            // height of 700, extra is 120 - 20 = 100, so y becomes 20, the height 800, and their
            // sum is still 820.
            holder_->setPositionY(listBottom_ - extra);
            holder_->setContentSize({holder_->getContentSize().width, listHeight_ + extra});
        }
        // Built after the holder has its final size. The cast has to be written inside this class:
        // the base is private, so make_unique could not do the conversion itself.
        if (!list_)
            list_ = std::make_unique<MemberList>(ctx(), holder_, static_cast<MemberListHooks&>(*this));
        drawHeader();
        drawButton();
        // Groups, war-god slots and the leader flag are set before showMembers, since the list
        // draws from the first and the last and can ask for the slots through mars().
        groups_ = groupMembersByLevel(params().get("members"));
        mars_ = warGodSlots();
        expanded()[0] = true;
        list_->showMembers(groups_, expanded(), true);
    }

    void onExit() override {
        // The list goes together with its view, so the next onEnter builds a new one for the
        // holder's height at that time, which depends on whether the player is in a union.
        if (list_ && list_->view()) list_->view()->removeFromParent();
        list_.reset();
        groups_ = {};
        info_ = Value();
        mars_ = Value();
    }

    void onReturn() override { close(); }

    // For the tests.
    const MemberGroups& groups() const { return groups_; }
    MemberList* list() const { return list_.get(); }

private:
    // The flags live in the shared hooks and so outlast this panel. Both hooks_ and
    // pageGroupsExpanded must be set, as neither is tested here.
    GroupFlags& expanded() const { return *hooks_->pageGroupsExpanded; }
    int64_t unionId() const { return info_.get("ally").getInt("ally_id"); }

    // The war-god slots a member row is marked by: the player's own union's and this union's.
    Value warGodSlots() const {
        // Both lists are appended to a new table under new keys, so entries with the same key in
        // each don't overwrite one another and neither source is changed. Without a push state
        // ally() is null and just this union's slots remain.
        Value slots = Value::newTable();
        auto add = [&slots](const Value& list) {
            if (const Table* t = list.table())
                for (auto [k, v] : *t) slots.push(v);
        };
        if (const MyAlly* own = hooks_->ally()) add(own->AllyMars);
        add(params().get("mars"));
        return slots;
    }

    void drawHeader() {
        const Value ally = info_.get("ally");
        const std::string name = unionShownName(ally);
        setText(root(), "lblTitle", name);
        setText(root(), "unionName", name);
        // A record without a level counts as level 1, which also picks the configuration row for
        // the capacity below.
        const int64_t level = ally.getInt("level", 1);
        setText(root(), "unionLv", "Lv." + std::to_string(level));
        setUnionFlagPic(dynamic_cast<eng::Widget*>(child("badge")),
                        unionBadgeShown(ally.getInt("avatar", 1)));
        // The fallback depends on the field being absent, not on its value: a max_member of 0 that
        // was sent is shown as 0. If the field is missing and the level's row says 30, the
        // capacity is 30.
        int64_t capacity = info_.getInt("max_member");
        if (!info_.has("max_member") && ctx().cfg)
            if (const auto* row = ctx().cfg->get_t_kd_cfg_leag_level_by(level)) capacity = row->Member;
        // Same rule for the count: without cur_member the members handed in are counted, so twelve
        // of them and a capacity of 30 read "12/30".
        int64_t count = info_.getInt("cur_member");
        if (!info_.has("cur_member"))
            if (const Table* t = params().get("members").table()) count = static_cast<int64_t>(t->size());
        setText(root(), "personNum", std::to_string(count) + "/" + std::to_string(capacity));
        setText(root(), "activeNum", getFormatNum(info_.getInt("activity")));
        setText(root(), "language", std::string(getLanName(ally.getInt("language", 0))));
        setText(root(), "tit", ctx().lan("对外宣言"));
        const std::string declaration = info_.getString("declaration");
        // The size is in bytes, so a declaration of a single byte is treated as none and gets the
        // default text. One Chinese character takes three bytes in UTF-8 and is shown.
        setText(root(), "noticeDetails",
                declaration.size() > 1 ? plainUtf8(declaration) : ctx().lan("盟主很懒，没都没留下"));
        const Value condition = info_.get("qualification");
        setText(root(), "needLbl2",
                ctx().lan("入盟申请类型") + ": " +
                    ctx().lan(condition.get("auto_approve").asBool() ? "自动审批" : "需要审批"));
        setText(root(), "needLbl",
                ctx().lan("最小入盟等级") + ": " + std::to_string(condition.getInt("level")));
    }

    void drawButton() {
        // An invitation outranks a pending application: the button then stays green and offers to
        // join, matching join(), which tests isJoin first.
        const bool invitation = params().getBool("isJoin");
        if (auto* b = dynamic_cast<eng::Button*>(child("btnJoin")))
            b->loadTextureNormal(!invitation && pending_ ? kPurple : kGreen);
        setText(root(), "applyText", ctx().lan(invitation ? "加入联盟" : pending_ ? "取消申请" : "申请联盟"));
    }

    void toggle(int64_t titleRow) {
        // Title rows count from 1 and the flags from 0, so row 1 is the leader group's flag 0.
        // Other rows are ignored, which keeps the index within the three groups.
        if (titleRow < 1 || titleRow > 3 || !list_) return;
        bool& flag = expanded()[static_cast<size_t>(titleRow - 1)];
        // The flag is a reference into the shared hooks, so the choice is stored there at once and
        // the list is redrawn from it.
        flag = !flag;
        list_->showMembers(groups_, expanded(), false);
    }

    // The list's controls: no applications here.
    void onArrow(int64_t titleRow) override { toggle(titleRow); }
    void onHead(const Value& record) override { openCard(record); }
    void onAccept(int64_t) override {}
    void onRefuse(int64_t) override {}
    Value mars() const override { return mars_; }

    void openCard(const Value& record) {
        const Value user = record.getTable("user");
        // A tap on the player's own head does nothing.
        if (user.getInt("user_id") == getUserId(ctx().data)) return;
        ctx().panels->open("friendInfo2", Value::record({{"user", user}, {"layer", Value("union")}}));
    }

    void toast(std::string_view text) {
        if (ctx().hooks.showToast) ctx().hooks.showToast(ctx().lan(text), 1);
    }

    void join() {
        if (!ctx().apis) return;
        // Accepting an invitation skips the level test below and uses a request of its own.
        if (params().getBool("isJoin")) return acceptInvitation();
        // The level gate stands before applying only: a pending application can always be withdrawn.
        if (!pending_ && info_.get("qualification").getInt("level") > getUserLevel(ctx().data))
            return toast("未达到最小入盟等级要求");
        ctx().apis->UnionApi.userAllyApplyAction(
            whileShown([this](const RpcRet& ret, const Value& reply) {
                if (ret.retcode != WCODE::OK) return;
                // A rank above 0 means that the application was accepted at once. This is tested
                // first because there is then nothing pending: the union's home is fetched, and
                // neither the callback nor the button is touched.
                if (reply.get("my_ally").getInt("ally_rank") > 0) return openJoinedUnion();
                // The opener is told the action and its target, so it can bring its own view of
                // this union up to date.
                if (reply.has("action"))
                    if (auto cb = callback("callback"))
                        cb(Value::record({{"action", reply.get("action")}, {"target", reply.get("target")}}));
                // The state follows the action in the reply, not the one requested: 1 leaves an
                // application pending and turns the button to withdrawing, 9 turns it back to
                // applying.
                pending_ = reply.getInt("action") == kApply;
                drawButton();
            }),
            pending_ ? kWithdraw : kApply, unionId());
    }

    void acceptInvitation() {
        ctx().apis->UnionApi.userAllyInviteAction(whileShown([this](const RpcRet& ret, const Value&) {
                                                      if (ret.retcode != WCODE::OK) return;
                                                      toast("您已成功加入该联盟");
                                                      // The callback gets an empty value here, unlike the
                                                      // action record that join() passes, so a receiver
                                                      // has to cope with both.
                                                      if (auto cb = callback("callback")) cb(Value());
                                                      close();
                                                  }),
                                                  kInviteAccept, unionId());
    }

    // An automatic union took the player at once: its home opens on the union's detail and the list and
    // this page go.
    void openJoinedUnion() {
        ctx().apis->UnionApi.getAllyDetail(whileShown([this](const RpcRet& ret, const Value& reply) {
            if (ret.retcode != WCODE::OK) return;
            // The layers are closed only after the home has opened; if the query or the opening
            // fails, this page stays.
            if (openUnionHome(*ctx().panels, reply, ctx().log) && hooks_->mgr)
                hooks_->mgr->JoinUnionCloseLayer();
        }));
    }

    UnionPanelHooksPtr hooks_;
    eng::Widget* holder_ = nullptr;
    std::unique_ptr<MemberList> list_;
    MemberGroups groups_;
    Value info_;
    Value mars_;
    float listBottom_ = 0;
    float listHeight_ = 0;
    // Whether an application to this union is waiting: taken from the record at opening, then from
    // each reply to join().
    bool pending_ = false;
};

// The union pushes reach the union manager (its reminders and the open union screens); being expelled clears
// the union state outside the store (the reminders stay).
PushHookSetup unionPushSubscriptions(const FeatureServices& s) {
    // The returned function runs later and keeps a reference to s, so the services must outlive it
    // and the subscriptions it makes. SocialManagers must be on offer by then, as the result of
    // find is dereferenced untested.
    return [&s](PushEvents& events, PushState& state, std::vector<OwnerHandle>& keep) {
        const SocialManagers& social = *s.offers.find<SocialManagers>();
        UnionMgr& mgr = social.unionMgr();
        ChatMgr& chat = social.chat();
        // The count is stored before UpdateApplyRemind, which is not handed the number.
        // Invitations below are just stored.
        keep.push_back(events.unionApplicationsCounted.subscribe([&mgr](int64_t count) {
            mgr.reminds.APPLY = count;
            mgr.UpdateApplyRemind();
        }));
        keep.push_back(
            events.unionInvitationsCounted.subscribe([&mgr](int64_t count) { mgr.reminds.INVITE = count; }));
        keep.push_back(events.unionMembersChanged.subscribe([&mgr] { mgr.RefreshUnionMain(); }));
        keep.push_back(events.friendOnlineChanged.subscribe(
            [&mgr](const Value& msg) { mgr.RefreshUnionMemberOnlineStatus(msg); }));
        keep.push_back(events.unionJoined.subscribe([&mgr] { mgr.JoinUnionCloseLayer(); }));
        keep.push_back(events.unionExpelled.subscribe(
            [&s, &chat, &mgr, &state] { clearUnionData(s.rules.store, chat, state.myAlly, mgr); }));
    };
}

// The reminder counters and boss records the storing flow tells belong to a Game that talks to a server:
// without a network layer they are skipped.
void subscribeUnionRecords(const FeatureServices& s, std::vector<OwnerHandle>& keep) {
    StoreEvents& events = s.rules.store.events();
    UnionMgr& mgr = s.offers.find<SocialManagers>()->unionMgr();
    // The push state is looked up at each event and not once at subscription, so a network layer
    // that is offered later is still found. The lambda refers to s.offers, which must outlive the
    // handles in keep.
    auto push = [&offers = s.offers]() -> PushState* {
        const NetState* net = offers.find<NetState>();
        return net ? net->push() : nullptr;
    };
    // "APPLY" sets the application counter; any other name sets the invitation counter, so a third
    // kind of counter would need its own branch here.
    keep.push_back(events.unionRemindCounted.subscribe([push, &mgr](std::string_view counter, int64_t count) {
        if (!push()) return;
        (counter == "APPLY" ? mgr.reminds.APPLY : mgr.reminds.INVITE) = count;
    }));
    keep.push_back(events.unionBossStored.subscribe([push](int64_t slot, const Value& boss) {
        PushState* state = push();
        if (!state) return;
        MyAlly& ally = state->myAlly;
        // The table is made when the first boss record arrives; later records are stored in it
        // under their slot.
        if (!ally.boss.isTable()) ally.boss = Value::newTable();
        ally.boss.set(slot, boss);
    }));
}

}  // namespace

namespace {

// Null if there are no offers, no network layer or no push state, so callers have one test to
// make.
PushState* pushStateOf(const FeatureOffers* offers) {
    const NetState* net = offers ? offers->find<NetState>() : nullptr;
    return net ? net->push() : nullptr;
}

}  // namespace

// Without a push state the members are dropped. The method can be const because the change is made
// in the push state, not in the hooks.
void UnionPanelHooks::setMembers(const Value& members) const {
    if (PushState* state = pushStateOf(offers)) state->myAlly.members = members;
}

// The pointer leads into the push state and is null without one, so callers test it and fetch it
// again when needed instead of storing it.
const MyAlly* UnionPanelHooks::ally() const {
    PushState* state = pushStateOf(offers);
    return state ? &state->myAlly : nullptr;
}

void registerUnionFeature(FeatureRegistry& registry) {
    registerUnionEntries(registry);
    registerUnionList(registry.panels);
    auto hooks = std::make_shared<UnionPanelHooks>();
    // Without services the panels are still registered, but the manager, the reminders and the
    // offers are not filled in and no events are subscribed. Users of the hooks therefore have to
    // test these pointers, as openJoinedUnion does with mgr.
    if (const FeatureServices* s = registry.services) {
        const FeatureOffers& offers = s->offers;
        UnionMgr& mgr = offers.find<SocialManagers>()->unionMgr();
        hooks->reminds = &mgr.reminds;
        hooks->mgr = &mgr;
        // The hooks keep plain addresses of the offers and the manager, so the services have to
        // outlive every panel that holds the hooks.
        hooks->offers = &offers;
        registry.pushHooks.push_back(unionPushSubscriptions(*s));
        subscribeUnionRecords(*s, registry.owned);
    }
    registerUnionPanels(registry.panels, std::move(hooks));
}

void registerUnionInfo(PanelFactory& panels, UnionPanelHooksPtr hooks) {
    panels.add("unionInfo", [hooks](PanelContext& ctx) -> std::shared_ptr<Panel> {
        return std::make_shared<unionInfo>(ctx, hooks);
    });
}

void registerUnionPanels(PanelFactory& panels, UnionPanelHooksPtr hooks) {
    registerUnionInfo(panels, hooks);
    registerUnionMember(panels, hooks);
    registerUnionMemberManage(panels, hooks);
    registerUnionSet(panels, hooks);
    registerUnionNoticeEdit(panels);
    registerUnionBadgeEdit(panels);
    registerUnionApply(panels);
    registerUnionEvent(panels);
    registerUnionCreate(panels, hooks);
    // The last use of hooks moves them away. A registration that needs them must go above this
    // line, or it would receive an empty pointer.
    registerUnionMain(panels, std::move(hooks));
    registerUnionUp(panels);
    registerUnionBoss(panels);
    registerUnionBossFirst(panels);
    registerUnionBossLog(panels);
    registerUnionInvite(panels);
}

}  // namespace zq
