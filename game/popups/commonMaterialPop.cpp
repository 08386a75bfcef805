// commonMaterialPop: picks one of the player's heroes for a training slot.
//   {mode 1 (the only one), param1 (the trainee slot), needNum (heroes the choice holds, default 1)}
// Heroes that teach or train are not listed; the first listed is chosen at the start. Confirm sends
// "ReqHeroTrain" {action 2, slot, uuid}; an OK reply closes the picker (the training base redraws from the
// stored reply). The shade, the close button and the back key close it without sending.

#include "engine/ui/Text.h"
#include "game/net/api/GameApis.h"
#include "game/popups/HeroPickGrid.h"
#include "game/popups/HeroPickers.h"
#include "game/popups/PopupsFeature.h"
#include "game/ui/Panel.h"
#include "game/ui/PnlMgr.h"

namespace zq {

namespace {

class commonMaterialPop final : public Panel {
public:
    using Panel::Panel;

    void init() override {
        // The game's rules keep their candidate list between openings; without them the picker reads
        // through its own.
        if (!ctx().rules)
            ownRules_ =
                std::make_unique<RuleContext>(*ctx().cfg, ctx().data, ctx().text, std::function<double()>{},
                                              std::function<const PushState*()>{}, ctx().log);
        rules_ = ctx().rules ? ctx().rules : ownRules_.get();
        grid_ = std::make_unique<HeroPickGrid>(ctx(), [this](int number) { onTapHero(number); });
        lblTitle_ = bind<eng::Text>("lblTitle");
        lblCount1_ = bind("lblCount1");
        lblCount2_ = bind("lblCount2");
        pnlList_ = bind("pnlList");
        empty_ = bind("lblEmpty");
        onTap("imgShade", [this] { close(); });
        onTap("btnClose", [this] { close(); });
        onTap("btnConfirm", [this] { confirm(); });
    }

    void onEnter() override {
        slot_ = params().getInt("param1");
        needNum_ = static_cast<size_t>(std::max<int64_t>(1, params().getInt("needNum", 1)));
        lblTitle_->setString(ctx().lan("选择头目"));
        lblCount1_->setVisible(false);
        lblCount2_->setVisible(false);
        choice_.clear();
        grid_->create(*pnlList_, 720, 375);
        rebuild(false);
    }

    void onReturn() override { close(); }

private:
    void rebuild(bool keepOffset) {
        candidates_ = trainCandidates(*rules_);
        if (empty_) empty_->setVisible(candidates_.empty());
        if (!candidates_.empty() && choice_.empty()) choice_.push_back(candidates_.front().seqno);
        reloadGrid(keepOffset);
    }

    // Heads are made as their rows come into view, so a long roster costs what the list shows.
    void reloadGrid(bool keepOffset) {
        grid_->reload(
            candidates_.size(),
            [this](int number) { return head(candidates_[static_cast<size_t>(number - 1)]); }, keepOffset);
    }

    HeadParams head(const TrainCandidate& c) const {
        return HeadParams{.seqno = c.seqno, .isSelected = isChosen(c.seqno)};
    }
    bool isChosen(int64_t seqno) const {
        return std::find(choice_.begin(), choice_.end(), seqno) != choice_.end();
    }

    void onTapHero(int number) {
        const TrainCandidate& c = candidates_[static_cast<size_t>(number - 1)];
        PickTap tap = tapTrainChoice(choice_, c.seqno, needNum_);
        choice_ = std::move(tap.choice);
        if (tap.replaced) {
            rebuild(true);
            return;
        }
        // Only the tapped cell changes.
        reloadGrid(true);
    }

    void confirm() {
        if (choice_.empty()) {
            if (ctx().hooks.showToast) ctx().hooks.showToast(ctx().lan("请先选择头目"), 1);
            return;
        }
        if (!ctx().apis) return;
        ctx().apis->HeroApi.HeroTrain(whileShown([this](const RpcRet& ret, const Value&) {
                                          if (ret.retcode == WCODE::OK) close();
                                      }),
                                      2, slot_, choice_.front());
    }

    std::unique_ptr<RuleContext> ownRules_;
    const RuleContext* rules_ = nullptr;
    std::unique_ptr<HeroPickGrid> grid_;
    std::vector<TrainCandidate> candidates_;
    std::vector<int64_t> choice_;
    int64_t slot_ = 0;
    size_t needNum_ = 1;
    eng::Text* lblTitle_ = nullptr;
    eng::Node* lblCount1_ = nullptr;
    eng::Node* lblCount2_ = nullptr;
    eng::Node* pnlList_ = nullptr;
    eng::Node* empty_ = nullptr;
};

}  // namespace

void registerCommonMaterialPop(FeatureRegistry& registry) {
    registry.panels.add<commonMaterialPop>("commonMaterialPop");
}

}  // namespace zq
