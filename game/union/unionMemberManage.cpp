// unionMemberManage with the positional entries 2 = the member's user id, 3 = the present rank, 4 = the
// name, and the callback "1" (the player card's close), called once at opening: one member's rank as a
// choice of three. A lower or higher rank than the present one is sent at once; the leader rank hands the
// union over after a confirmation; the present rank closes without a request. Success reports to the member screen through UnionMgr and closes; an error keeps the choice.
//
// The name goes into the handover question as it is, never looked up. A reply that comes after the popup
// closed still reaches the member screen through UnionMgr.

#include "engine/ui/Controls.h"
#include "game/chat/ChatRules.h"
#include "game/net/NetUi.h"
#include "game/net/api/GameApis.h"
#include "game/ui/Panel.h"
#include "game/ui/UserLabels.h"
#include "game/union/UnionFeature.h"
#include "game/union/UnionMgr.h"

namespace zq {
namespace {

std::string_view rankName(int64_t rank) {
    switch (rank) {
        case 1: return "成员";
        case 2: return "理事";
        case 3: return "盟主";
        default: return "";
    }
}

class unionMemberManage final : public Panel {
public:
    unionMemberManage(PanelContext& ctx, UnionPanelHooksPtr hooks) : Panel(ctx), hooks_(std::move(hooks)) {}

    void init() override {
        onTap("btnClose", [this] { close(); });
        onTap("shadow", [this] { close(); });
        onTap("btnConfirm", [this] { confirm(); });
        for (int64_t rank = 1; rank <= 3; ++rank) {
            boxes_[static_cast<size_t>(rank - 1)] = bind<eng::CheckBox>("cb" + std::to_string(rank));
            if (eng::CheckBox* box = boxes_[static_cast<size_t>(rank - 1)])
                box->addEventListener([this, rank](eng::CheckBox&, eng::CheckBoxEvent) { choose(rank); });
        }
    }

    void onEnter() override {
        if (PanelCallback opened = callback("1")) opened(Value());
        userId_ = params().get(2).asInt(0);
        rank_ = params().get(3).asInt(0);
        name_ = params().get(4).asString();
        choose(rank_);
    }

    int64_t chosen() const { return chosen_; }

private:
    // One box is always chosen: tapping the chosen one leaves it chosen.
    void choose(int64_t rank) {
        chosen_ = rank;
        for (int64_t r = 1; r <= 3; ++r)
            if (eng::CheckBox* box = boxes_[static_cast<size_t>(r - 1)]) box->setSelected(r == rank);
    }

    void confirm() {
        if (chosen_ == rank_) return close();
        if (chosen_ == kUnionRankLeader) {
            if (!ctx().hooks.showConfirmTips) return;
            const std::string name = plainUtf8(getOtherUserName(ctx().text, name_));
            ctx().hooks.showConfirmTips(
                ConfirmTipsParams{.strTitle = ctx().lan("转让联盟"),
                                  .strContent = fillLiteral(ctx().lan("是否转让联盟给{1}"), {name}),
                                  .strConfirm = ctx().lan("确定"),
                                  .strCancel = ctx().lan("否"),
                                  .confirmCallback = whileShown([this] { send(kUnionActionHandOver, 0); }),
                                  .cancelCallback = {}});
            return;
        }
        send(kUnionActionSetRank, chosen_);
    }

    void send(int64_t action, int64_t newRank) {
        if (!ctx().apis) return;
        const int64_t present = rank_;
        // The member screen hears of the change even when this popup closed before the reply came.
        auto shown = whileShown([this, action, newRank, present] {
            std::string text;
            if (action == kUnionActionHandOver)
                text = ctx().lan("转让成功");
            else
                text = fillLiteral(ctx().lan(newRank > present ? "成功升职到{1}" : "成功降职到{1}"),
                                   {ctx().lan(rankName(newRank))});
            if (ctx().hooks.showToast) ctx().hooks.showToast(text, 1);
            close();
        });
        ctx().apis->UnionApi.allyMemberAction(
            [hooks = hooks_, present, shown](const RpcRet& ret, const Value& reply) {
                if (ret.retcode != WCODE::OK) return;
                if (hooks->mgr) hooks->mgr->RefreshUnionMemberList(reply, present);
                shown();
            },
            action, userId_, newRank);
    }

    UnionPanelHooksPtr hooks_;
    std::array<eng::CheckBox*, 3> boxes_{};
    int64_t userId_ = 0;
    int64_t rank_ = 0;
    int64_t chosen_ = 0;
    std::string name_;
};

}  // namespace

void registerUnionMemberManage(PanelFactory& panels, UnionPanelHooksPtr hooks) {
    panels.add("unionMemberManage", [hooks](PanelContext& ctx) -> std::shared_ptr<Panel> {
        return std::make_shared<unionMemberManage>(ctx, hooks);
    });
}

}  // namespace zq
