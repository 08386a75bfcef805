// unionMember {data = [memberLimit, members, memRankLimit]} and the callback "callback" (count, power):
// the own union's members in three folding rank groups, and for a viewer who may approve, the pending
// applications with accept and refuse. Four otherHandler hooks keep it current while open; the log button
// opens unionEvent with the newest page.
//
// The expanded flags outlive the panel (they are the player's choice for the run); every opening of the
// members tab also expands the viewer's own group. The viewer's rank is read at opening only.

#include "game/core/Define.h"
#include "game/core/Language.h"
#include "game/core/keys/UnionKeys.h"
#include "game/data/RuleContext.h"
#include "game/net/api/GameApis.h"
#include "game/net/push/PushState.h"
#include "game/rules/UnionRules.h"
#include "game/ui/Panel.h"
#include "game/ui/PanelRows.h"
#include "game/ui/PnlMgr.h"
#include "game/union/MemberList.h"
#include "game/union/UnionFeature.h"
#include "game/union/UnionLog.h"

namespace zq {
namespace {

using rows::setText;
using rows::show;

// Keeps two sets of data, the grouped members and the list of applications, and lets a MemberList
// draw whichever belongs to the open tab. Taps in the list come back through the MemberListHooks
// overrides, and messages from elsewhere arrive through the handlers set in onEnter. Both paths
// change the data first and then call redraw, which keeps the scroll position unless a tab was
// just selected. Changes in membership also go through writeCount, which renews the tab label and
// tells the opener the new count and total power.
constexpr int kMembersTab = 1, kApplicationsTab = 2;
// Sent as the action of a request and compared with the action named in the reply.
constexpr int64_t kQuery = 0, kApprove = 1, kRefuse = 2;

class unionMember final : public Panel, private MemberListHooks {
public:
    unionMember(PanelContext& ctx, UnionPanelHooksPtr hooks) : Panel(ctx), hooks_(std::move(hooks)) {}

    void init() override {
        onTap("btnClose", [this] { close(); });
        onTap("tab1", [this] { selectTab(kMembersTab); });
        onTap("tab2", [this] { selectTab(kApplicationsTab); });
        onTap("btnLog", [this] { openLog(); });
        // The panel itself receives the list's taps. The hook base is private, so this conversion
        // works only inside the class.
        list_ = std::make_unique<MemberList>(ctx(), child("pnlList"), static_cast<MemberListHooks&>(*this));
    }

    void onEnter() override {
        const Value data = params().getTable("data");
        memberLimit_ = data.get(1).asInt(0);
        // Must precede the first mayApprove call below, which decides on this value whether the
        // second tab is shown.
        viewerRank_ = getUnionRank(ctx().data);
        show(root(), "tab2", mayApprove());
        groups_ = groupMembers(data.get(2), now());
        applications_.clear();
        setHandler(keys::unionMemberManage_refreshList, [this](const Value& v) {
            onMemberAction(v.getTable("msg"), v.getInt("oldRank"));
            return Value();
        });
        setHandler(keys::unionMemberManage_Mar, [this](const Value& ids) {
            if (tab_ == kMembersTab) applyWarGods(groups_, ids, mars());
            redraw(false);
            return Value();
        });
        setHandler(keys::unionMemberManage_onLineStatus, [this](const Value& msg) {
            if (tab_ == kMembersTab)
                applyOnlineStatus(groups_, msg, now());
            else
                applyApplicationOnline(applications_, msg);
            redraw(false);
            return Value();
        });
        // The badge can be redrawn without waiting for the query, because it shows the reminder
        // count and not the length of the list.
        setHandler(keys::unionMember_updateReminds, [this](const Value&) {
            queryApplications();
            drawBadge();
            return Value();
        });
        // Writes the labels only: the opener has just supplied these members, so there is no
        // change to report to it.
        writeCount(false);
        tab_ = 0;
        selectTab(kMembersTab);
    }

    void onExit() override {
        groups_ = {};
        applications_.clear();
    }

    // For tests and the benchmark.
    const MemberGroups& groups() const { return groups_; }
    const std::vector<Value>& applications() const { return applications_; }
    MemberList* list() const { return list_.get(); }
    int tab() const { return tab_; }

private:
    double now() const { return ctx().rules ? ctx().rules->now() : 0; }
    GroupFlags& expanded() const { return *hooks_->memberGroupsExpanded; }
    bool mayApprove() const { return viewerRank_ >= UnionRangeCfg.APPROVE; }
    // The list's controls.
    void onArrow(int64_t titleRow) override { toggle(titleRow); }
    void onHead(const Value& record) override { openCard(record); }
    void onAccept(int64_t userId) override { answer(kApprove, userId); }
    void onRefuse(int64_t userId) override { answer(kRefuse, userId); }
    Value mars() const override {
        const MyAlly* ally = hooks_->ally();
        return ally ? ally->AllyMars : Value();
    }

    // A viewer below the approval rank stays on the present tab. Otherwise the tab is stored
    // first, since the badge and the redraw both choose by it.
    void selectTab(int tab) {
        if (tab == kApplicationsTab && !mayApprove()) return;
        tab_ = tab;
        for (int i : {1, 2}) {
            show(root(), "on" + std::to_string(i), tab_ == i);
            show(root(), "off" + std::to_string(i), tab_ != i);
        }
        drawBadge();
        if (tab_ == kMembersTab) {
            // Groups run from the highest rank down, so rank 3 gives index 4 - 3 - 1 = 0 and rank
            // 1 gives 2. The clamp keeps the index inside the three flags: rank 0 is treated as 1
            // and opens the last group.
            expanded()[static_cast<size_t>(4 - std::clamp<int64_t>(viewerRank_, 1, 3) - 1)] = true;
            redraw(true);
        } else {
            // Shows the applications already held at once; the reply to the query then replaces
            // them.
            redraw(true);
            queryApplications();
        }
    }

    void redraw(bool fromTop) {
        if (!list_) return;
        if (tab_ == kMembersTab)
            list_->showMembers(groups_, expanded(), fromTop);
        else
            list_->showApplications(applications_, fromTop);
    }

    // Title rows count from 1 and the flags from 0; other rows are ignored. The reference leads
    // into the shared hooks, so the flip is what outlives the panel.
    void toggle(int64_t titleRow) {
        if (titleRow < 1 || titleRow > 3) return;
        bool& flag = expanded()[static_cast<size_t>(titleRow - 1)];
        flag = !flag;
        redraw(false);
    }

    // Missing reminder data counts as no applications. The badge has one look for each open tab,
    // so a tab change has to come through here as well.
    void drawBadge() {
        const int64_t apply = hooks_->reminds ? hooks_->reminds->APPLY : 0;
        const bool on = mayApprove() && apply > 0;
        show(root(), "badge", on);
        if (!on) return;
        setText(root(), "lblBadge", std::to_string(apply));
        show(root(), "badgeLook1", tab_ == kMembersTab);
        show(root(), "badgeLook2", tab_ == kApplicationsTab);
    }

    // Both looks of the first tab carry the same text. The callback runs only for a real change
    // and, when unionMain opened this panel, updates the member figure there.
    void writeCount(bool changed) {
        const int64_t count = memberCount(groups_);
        const std::string label = ctx().lan("联盟成员") + "(" + std::to_string(count) + "/" +
                                  std::to_string(memberLimit_) + ")";
        setText(root(), "lblTab1", label);
        setText(root(), "lblTab1On", label);
        if (!changed) return;
        if (PanelCallback cb = callback("callback"))
            cb(Value::record({{"count", Value(count)}, {"power", Value(totalPower(groups_))}}));
    }

    // The old rank tells the grouping where the member stood before the change. With the
    // applications open, the reply's target is taken off that list instead.
    void onMemberAction(const Value& reply, int64_t oldRank) {
        if (tab_ == kMembersTab) {
            const bool changed = applyMemberAction(groups_, reply, oldRank);
            writeCount(changed);
        } else {
            removeApplication(applications_, reply.getInt("target"));
        }
        redraw(false);
    }

    void queryApplications() {
        if (!ctx().apis) return;
        ctx().apis->UnionApi.allyAllyApplyAction(
            whileShown([this](const RpcRet& ret, const Value& reply) { onApplyReply(ret, reply, 0); }), kQuery, 0);
    }

    // The user id travels with the reply handler, so the right application is found without
    // relying on the reply to name it.
    void answer(int64_t action, int64_t userId) {
        if (!mayApprove() || !ctx().apis) return;
        ctx().apis->UnionApi.allyAllyApplyAction(
            whileShown([this, userId](const RpcRet& ret, const Value& reply) { onApplyReply(ret, reply, userId); }),
            action, userId);
    }

    // What happens follows the action in the reply, not the one requested; anything but an
    // approval or a refusal is read as a fresh list. A failed request changes nothing.
    void onApplyReply(const RpcRet& ret, const Value& reply, int64_t userId) {
        if (ret.retcode != WCODE::OK) return;
        switch (reply.getInt("action")) {
            case kApprove: {
                toast("入盟成功");
                // The application must be looked up before it is removed, as its record is what
                // becomes the new member. If it is no longer listed, no member is added here, but
                // the count is still written and reported.
                const auto it = std::find_if(applications_.begin(), applications_.end(), [userId](const Value& a) {
                    return a.getTable("user").getInt("user_id") == userId;
                });
                if (it != applications_.end()) addApprovedMember(groups_, *it, now());
                writeCount(true);
                removeApplication(applications_, userId);
                break;
            }
            case kRefuse:
                removeApplication(applications_, userId);
                toast("拒绝入盟");
                break;
            default:
                applications_ = sortedApplications(reply.get("apply"));
                break;
        }
        if (tab_ == kApplicationsTab) redraw(false);
    }

    void toast(std::string_view text) {
        if (ctx().hooks.showToast) ctx().hooks.showToast(ctx().lan(text), 1);
    }

    void openCard(const Value& record) {
        ctx().panels->open("friendInfo2", Value::record({{"user", record.getTable("user")},
                                                         {"layer", Value("union")},
                                                         {"setMar", Value(true)}}));
    }

    void openLog() {
        if (!ctx().apis) return;
        ctx().apis->UnionApi.getAllyLog(whileShown([this](const RpcRet& ret, const Value& reply) {
                                            // Unlike the other requests here, a failed one still
                                            // opens its panel, with an empty log.
                                            Value log = ret.retcode == WCODE::OK ? reply.getTable("log") : Value();
                                            if (!log.isTable()) log = Value::newTable();
                                            ctx().panels->open("unionEvent", Value::record({{"log", log}}));
                                        }),
                                        0, kUnionLogRequestCount);
    }

    UnionPanelHooksPtr hooks_;
    std::unique_ptr<MemberList> list_;
    MemberGroups groups_;
    std::vector<Value> applications_;
    int64_t memberLimit_ = 0;
    int64_t viewerRank_ = 0;
    int tab_ = 0;
};

}  // namespace

void registerUnionMember(PanelFactory& panels, UnionPanelHooksPtr hooks) {
    panels.add("unionMember", [hooks](PanelContext& ctx) -> std::shared_ptr<Panel> {
        return std::make_shared<unionMember>(ctx, hooks);
    });
}

}  // namespace zq
