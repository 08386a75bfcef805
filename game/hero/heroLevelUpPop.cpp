// heroLevelUpPop: confirms a level-up the detail page does not send on its own.
//   {seqno}               one level whose step costs dust; shows the skill the step opens or improves
//   {seqno, targetLevel}  the quick level-up: the summed costs of every step up to the target
// Confirm checks and sends one level, or sends the target unchecked (the server decides); an OK reply
// closes the popup and then has the detail page redraw with its level-up effects. A step without a cost
// row hides its cost lines: nothing is priced as free.

#include <fmt/format.h>

#include "engine/ui/Text.h"
#include "game/config/HeroCfg.h"
#include "game/core/Formats.h"
#include "game/core/GSound.h"
#include "game/core/keys/HeroKeys.h"
#include "game/data/DataViews.h"
#include "game/hero/HeroFeature.h"
#include "game/hero/HeroLevelHold.h"
#include "game/hero/HeroLevelUp.h"
#include "game/hero/HeroSkills.h"
#include "game/net/api/GameApis.h"
#include "game/rules/GiftOps.h"
#include "game/ui/HeroCells.h"
#include "game/ui/Panel.h"
#include "game/ui/PnlMgr.h"
#include "game/ui/ResLoaders.h"
#include "game/ui/StarRows.h"

namespace zq {

namespace {

// Shows what a level-up of one hero costs against what the player holds, and sends it on
// confirmation. onEnter reads the hero and an optional target level, then refresh redraws
// everything from the store; the refresh key runs the same redraw while the popup is open. Whether
// target_ is set decides the view, the source of the costs and the form of the request in confirm.
class heroLevelUpPop final : public Panel {
public:
    using Panel::Panel;

    void init() override {
        // The labels are numbered in the order gold, exp, dust, which the arrays in refresh must
        // keep.
        for (int i = 0; i < 3; ++i) {
            cost_[i] = bind<eng::Text>(fmt::format("lblCost{}", i + 1));
            have_[i] = bind<eng::Text>(fmt::format("lblHave{}", i + 1));
        }
        pnl1_ = bind("pnl1");
        pnl2_ = bind("pnl2");
        pnlTips_ = bind("pnlTips");
        pnlLvUp_ = bind("pnlLvUp");
        nowLv_ = bind<eng::Text>("nowLv");
        nextLv_ = bind<eng::Text>("nextLv");
        power_ = bind<eng::Text>("lblPowerNum");
        nowSkill_ = placeSkill("nodeNowSkill");
        nextSkill_ = placeSkill("nodeNextSkill");
        newSkill_ = placeSkill("nodeNewSkill");
        // head_ stays null when the holder or its layout is absent, and refresh then leaves the
        // head out.
        if (eng::Node* at = bind("hero")) {
            eng::LayoutLoad load = createWidget(ctx().layouts, "headBag04");
            if (load) {
                at->addChild(load.root);
                head_ = load.root->findChildByName("pnl01Hd04");
            }
        }
        onTap("shadow", [this] { close(); });
        onTap("btnClose", [this] { close(); });
        onTap("btnCancel", [this] { close(); });
        onTap("btnConfirm", [this] { confirm(); });
    }

    void onEnter() override {
        seqno_ = params().getInt("seqno", 0);
        const Value target = params().get("targetLevel");
        // An empty optional selects the one-level view; any given target, even 0, selects the
        // quick level-up.
        target_ = target.isNil() ? std::nullopt : std::optional<int64_t>(target.asInt(0));
        pnlLvUp_->setVisible(false);
        refresh();
        setHandler(keys::heroLevelUpPop_refresh, [this](const Value&) {
            refresh();
            return Value();
        });
    }

    void onReturn() override { close(); }

private:
    eng::Node* placeSkill(std::string_view name) {
        return placeWidget(ctx().layouts, bind(name), "skillItem", "pnlSkillItem");
    }

    void fillSkill(eng::Node* cell, int64_t skillId) {
        if (!ctx().cells || !cell) return;
        fillSkillCell(*ctx().cells, cell,
                      SkillCellParams{
                          .skillId = skillId, .isShowName = false, .isShowLevel = true, .isShowLock = false});
    }

    // Hides the optional panels first, so a redraw keeps nothing from an earlier level, and a hero
    // no longer in the store leaves them all hidden.
    void refresh() {
        pnl1_->setVisible(false);
        pnl2_->setVisible(false);
        pnlTips_->setVisible(false);
        power_->setVisible(false);
        pnlLvUp_->setVisible(false);
        const RuleContext& rules = *ctx().rules;
        const auto hero = findHero(ctx().data, seqno_);
        if (!hero) return;
        const int64_t level = hero->level();
        const LevelStock held = heldLevelStock(rules);
        const std::optional<HeroLevelCost> need = target_
                                                      ? heroLevelUpCost(rules.cfg, rules.log, level, *target_)
                                                      : getHeroLevelUpNeed(rules, level);
        // The zeros for a missing cost only keep the loop uniform: the parent of each cost label
        // is hidden in that case.
        const int64_t needs[3] = {need ? need->gold : 0, need ? need->exp : 0, need ? need->dust : 0};
        const int64_t haves[3] = {held.gold, held.exp, held.dust};
        for (int i = 0; i < 3; ++i) {
            cost_[i]->getParent()->setVisible(need.has_value());
            cost_[i]->setString(getFormatUnit(needs[i]) + "/");
            have_[i]->setString(getFormatUnit(haves[i]));
            // Holding exactly the needed amount is enough: with 500 needed, 500 held takes
            // kLevelCostEnough and 499 takes kLevelCostShort.
            have_[i]->setTextColor(needs[i] > haves[i] ? kLevelCostShort : kLevelCostEnough);
            adaptLabelByParent(have_[i]);
        }
        // The quick level-up ends here, because the skill comparison below covers a single step.
        if (target_) {
            pnlLvUp_->setVisible(true);
            if (ctx().cells && head_) fillNestedHeroHead(*ctx().cells, head_, HeadParams{.seqno = seqno_});
            nowLv_->setString("Lv." + std::to_string(level));
            nextLv_->setString("Lv." + std::to_string(*target_));
            return;
        }
        // The tips are the default and are hidden again once the loop finds a skill change.
        pnlTips_->setVisible(true);
        const HeroSkillRecord now = getSkillInfoByHeroGidAndLevel(rules, hero->gid(), level);
        const HeroSkillRecord next = getSkillInfoByHeroGidAndLevel(rules, hero->gid(), level + 1);
        for (size_t i = 0; i < now.slots.size(); ++i) {
            const SkillSlotState& a = now.slots[i];
            const SkillSlotState& b = next.slots[i];
            // A skill opens with this step when its slot's state names the level being reached and
            // is 0 afterwards. Going from level 40 to 41, a state of 41 matches, while 61 does not
            // and the slot is passed over.
            if (a.skillId == b.skillId && a.state == level + 1 && b.state == 0) {
                pnl2_->setVisible(true);
                pnlTips_->setVisible(false);
                fillSkill(newSkill_, b.skillId);
                break;
            }
            // A skill improves when its slot is at state 0 on both levels but the id changes. The
            // first slot to meet either test ends the loop, so one change at most is shown.
            if (a.skillId > 0 && b.skillId > 0 && a.skillId != b.skillId && a.state == 0 && b.state == 0) {
                pnl1_->setVisible(true);
                pnlTips_->setVisible(false);
                fillSkill(nowSkill_, a.skillId);
                fillSkill(nextSkill_, b.skillId);
                break;
            }
        }
    }

    // The hook is optional; without it the text is dropped.
    void toast(const std::string& text) {
        if (ctx().hooks.showToast) ctx().hooks.showToast(text, 1);
    }

    void confirm() {
        if (!ctx().apis) return;
        auto done = whileShown([this](const RpcRet& ret, const Value&) {
            // A failed reply leaves the popup open, so the player can confirm again or cancel.
            if (ret.retcode != WCODE::OK) return;
            if (ctx().sound) ctx().sound->playEffect(Value("32004"));
            // Taken before close, so that the lines after it work from this local reference and
            // not through the panel.
            OtherHandler& handlers = ctx().otherHandler;
            close();
            if (handlers.has(keys::heroInfo_refresh))
                handlers.call(keys::heroInfo_refresh,
                              Value::record({{"isShowAm", Value(true)}, {"isShowLevelUpAm", Value(true)}}));
        });
        if (target_) {
            ctx().apis->HeroApi.HeroLevelUp(done, seqno_, *target_);
            return;
        }
        const auto [ok, code] = isCanLevelUp_hero(*ctx().rules, seqno_, true);
        if (!ok) {
            // levelUpRefusal may have no text for a code; the request is then still held back, but
            // without a message.
            if (auto text = levelUpRefusal(*ctx().rules, code, seqno_)) toast(*text);
            return;
        }
        ctx().apis->HeroApi.HeroLevelUp(done, seqno_);
    }

    int64_t seqno_ = 0;
    std::optional<int64_t> target_;
    eng::Text* cost_[3] = {};
    eng::Text* have_[3] = {};
    // pnl1_ is shown with nowSkill_ and nextSkill_ when a skill improves, pnl2_ with newSkill_
    // when one opens; never both.
    eng::Node* pnl1_ = nullptr;
    eng::Node* pnl2_ = nullptr;
    eng::Node* pnlTips_ = nullptr;
    eng::Node* pnlLvUp_ = nullptr;
    eng::Text* nowLv_ = nullptr;
    eng::Text* nextLv_ = nullptr;
    eng::Text* power_ = nullptr;
    eng::Node* nowSkill_ = nullptr;
    eng::Node* nextSkill_ = nullptr;
    eng::Node* newSkill_ = nullptr;
    eng::Node* head_ = nullptr;
};

}  // namespace

void registerHeroLevelUpPopPanel(FeatureRegistry& registry) {
    registry.panels.add<heroLevelUpPop>("heroLevelUpPop");
}

}  // namespace zq
