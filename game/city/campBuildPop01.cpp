// campBuildPop01: puts a hero into one fetter slot. Open parameters {slot, plus_id, heroCode, activeNum}
// and, from a slot's head, {seqno, user_id} of the hero in it (0 and 0 for none). The list holds every own
// hero and every hero of a lender online within 7 days of the slot's code, five to a row; a hero is the
// pair {user_id, seqno}, so an own and a lent hero of equal seqno are told apart. Confirm: unchanged
// closes; a lender already filling 3 slots (the slot being changed counted) toasts the limit; otherwise
// "ReqKingdomPlusAction" {1, plus_id, slot, hero}. An OK reply with kingdom_plus merges the record (the
// progress toast when its level rose above activeNum) and closes; without it the popup stays open.

#include "engine/ui/Text.h"
#include "game/city/CampHub.h"
#include "game/city/CampRules.h"
#include "game/core/keys/CityKeys.h"
#include "game/data/DataViews.h"
#include "game/net/api/GameApis.h"
#include "game/net/push/PushState.h"
#include "game/popups/HeroPickGrid.h"
#include "game/rules/HeroSort.h"
#include "game/rules/UnionRules.h"
#include "game/ui/Panel.h"

namespace zq {

namespace {

class campBuildPop01 final : public Panel {
public:
    campBuildPop01(PanelContext& ctx, std::shared_ptr<const CampHubHooks> hooks)
        : Panel(ctx), hooks_(std::move(hooks)) {}

    void init() override {
        grid_ = std::make_unique<HeroPickGrid>(
            ctx(), [this](int number) { onTapHero(number); },
            HeroPickGrid::Style{.rowHeight = 160, .scale = 0.75f});
        pnlList_ = bind("pnlList");
        lblEmpty_ = bind<eng::Text>("lblEmpty");
        onTap("imgShade", [this] { close(); });
        onTap("btnClose", [this] { close(); });
        onTap("btnCancel", [this] { close(); });
        onTap("btnConfirm", [this] { confirm(); });
    }

    void onEnter() override {
        slot_ = params().getInt("slot");
        plusId_ = params().getInt("plus_id");
        heroCode_ = params().getInt("heroCode");
        activeNum_ = params().getInt("activeNum");
        first_.reset();
        if (params().getInt("seqno") > 0) {
            int64_t user = params().getInt("user_id");
            if (hooks_->rules() && user == getUserId(hooks_->rules()->store)) user = 0;
            first_ = HeroPick{user, params().getInt("seqno")};
        }
        selected_ = first_;
        candidates_ = hooks_->rules() ? fetterCandidates(*hooks_->rules(), hooks_->chat(), heroCode_)
                                      : std::vector<FetterCandidate>{};
        if (pnlList_)
            grid_->create(*pnlList_, pnlList_->getContentSize().width, pnlList_->getContentSize().height);
        const bool empty = candidates_.empty();
        if (pnlList_) pnlList_->setVisible(!empty);
        if (lblEmpty_) {
            lblEmpty_->setVisible(empty);
            if (empty && hooks_->rules()) {
                const auto* row =
                    ctx().cfg
                        ? ctx().cfg->get_t_kd_cfg_hero_by(getRandomHeroGidByCode(*hooks_->rules(), heroCode_))
                        : nullptr;
                lblEmpty_->setString(ctx().lan(kFetterNoHero) + (row ? ctx().text.lan(row->Name) : ""));
            }
        }
        redraw(false);
    }

    void onReturn() override { close(); }

private:
    void redraw(bool keepOffset) {
        std::vector<HeadParams> heads;
        heads.reserve(candidates_.size());
        for (const FetterCandidate& c : candidates_)
            heads.push_back(HeadParams{.gid = c.gid,
                                       .star = c.star,
                                       .numLevel = c.level,
                                       .userName = c.userName,
                                       .isSelected = selected_ == c.pick});
        grid_->reload(std::move(heads), keepOffset);
    }

    void onTapHero(int number) {
        const FetterCandidate& c = candidates_[static_cast<size_t>(number - 1)];
        if (selected_ == c.pick) {
            if (ctx().hooks.showToast) ctx().hooks.showToast(ctx().lan(kFetterToastSelected), 1);
            return;
        }
        selected_ = c.pick;
        redraw(true);
    }

    void confirm() {
        if (!hooks_->rules()) return close();
        switch (fetterConfirm(*hooks_->rules(), first_, selected_)) {
            case FetterConfirm::Close:
                return close();
            case FetterConfirm::LenderLimit:
                if (ctx().hooks.showToast) ctx().hooks.showToast(ctx().lan(kFetterToastLimit), 1);
                return;
            case FetterConfirm::Send:
                break;
        }
        if (!ctx().apis) return;
        const KingdomPlusHero hero{selected_ ? selected_->userId : 0, selected_ ? selected_->seqno : 0};
        ctx().apis->UserApi.KingdomPlusAction(
            whileShown([this](const RpcRet& ret, const Value& body) {
                if (ret.retcode != WCODE::OK) return;
                const Value record = body.getTable("kingdom_plus");
                if (!record.isTable()) return;
                if (record.getInt("plus_id") > 0 && record.getInt("plus_id") == plusId_ &&
                    record.getInt("level") > activeNum_ && ctx().hooks.showToast)
                    ctx().hooks.showToast(ctx().lan(kFetterToastProgress), 1);
                if (PushState* push = hooks_->push())
                    updateInfoKingdomPlus(push->NtfKingdomPlus, record, "update", false);
                const OtherHandler& handlers = ctx().otherHandler;
                close();
                handlers.call(keys::campBuild_refreshFetterUI);
            }),
            1, plusId_, slot_, hero);
    }

    std::shared_ptr<const CampHubHooks> hooks_;
    std::unique_ptr<HeroPickGrid> grid_;
    std::vector<FetterCandidate> candidates_;
    std::optional<HeroPick> first_, selected_;
    int64_t slot_ = 0, plusId_ = 0, heroCode_ = 0, activeNum_ = 0;
    eng::Node* pnlList_ = nullptr;
    eng::Text* lblEmpty_ = nullptr;
};

}  // namespace

void registerCampBuildPop01(PanelFactory& panels, std::shared_ptr<const CampHubHooks> hooks) {
    panels.add("campBuildPop01", [hooks](PanelContext& ctx) -> std::shared_ptr<Panel> {
        return std::make_shared<campBuildPop01>(ctx, hooks);
    });
}

}  // namespace zq
