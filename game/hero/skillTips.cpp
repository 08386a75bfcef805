// skillTips: the hold tooltip of one skill, opened while a finger rests on a skill icon.
//   {skillInfo {skillId, state}, key (the slot's field name), heroGid, heroLevel, pos {x, y}}
// With a hero and a level it shows the skill's level, the next level and the hero level that reaches it
// (or MAX), or the level that unlocks it; without, the plain description. The box grows upward from
// `pos`, centred on it. Openers close it only through "skillTips_close". A skill without a row leaves the
// layout as loaded (logged).

#include <fmt/format.h>

#include "engine/ui/Text.h"
#include "game/core/keys/HeroKeys.h"
#include "game/hero/HeroFeature.h"
#include "game/hero/HeroSkillTips.h"
#include "game/hero/SkillTipsOpen.h"
#include "game/ui/Panel.h"
#include "game/ui/PnlMgr.h"
#include "game/ui/widget/RichTextEx.h"

namespace zq {

namespace {

constexpr std::string_view kRichName = "_richText";

class skillTips final : public Panel {
public:
    using Panel::Panel;

    void init() override {
        bg_ = bind<eng::Widget>("imgTipsBg");
        name_ = bind<eng::Text>("lblSkillName");
        line1_ = bind("imgLine1");
        line2_ = bind("imgLine2");
        details1_ = bind<eng::Text>("lblSkillDetails1");
        details2_ = bind<eng::Text>("lblSkillDetails2");
    }

    void onEnter() override {
        setHandler(keys::skillTips_close, [this](const Value&) {
            close();
            return Value();
        });
        const Value info = params().get("skillInfo");
        SkillTipParams p{.skillInfo = {info.getInt("skillId", 0), info.getInt("state", -1)},
                         .key = params().getString("key"),
                         .heroGid = params().getInt("heroGid", 0),
                         .heroLevel = params().getInt("heroLevel", 0)};
        const SkillTipContent content = skillTipContent(*ctx().rules, p);
        if (!content.filled) return;
        layout(content);
    }

private:
    float addRich(eng::Text* at, std::vector<RichRun> runs) {
        auto rich = RichTextEx::create(ctx().ui, RichTextEx::Record{.size = {kSkillTipTextWidth, 0}});
        rich->addMany(runs, true);
        rich->setName(std::string(kRichName));
        rich->setAnchorPoint({0, 1});
        at->getParent()->addChild(rich, at->getLocalZOrder());
        rich->setPositionX(at->getPositionX());
        rich_.push_back(rich.get());
        return rich->getVirtualRendererSize().height;
    }

    void layout(const SkillTipContent& content) {
        name_->setString(content.name);
        line1_->setVisible(true);
        line2_->setVisible(false);
        details1_->setVisible(false);
        details2_->setVisible(false);
        while (eng::Node* old = details1_->getParent()->getChildByName(std::string(kRichName)))
            old->removeFromParent();
        rich_.clear();
        if (content.body1.empty()) return;
        const float h1 = addRich(details1_, content.body1);
        std::optional<float> h2;
        if (!content.body2.empty()) {
            line2_->setVisible(true);
            h2 = addRich(details2_, content.body2);
        }
        const float hN = name_->getContentSize().height;
        const SkillTipBox box = skillTipBox(hN, h1, h2);
        bg_->setContentSize({kSkillTipWidth, box.bgHeight});
        name_->setPosition({kSkillTipWidth / 2, box.nameY});
        line1_->setPositionY(box.line1Y);
        rich_[0]->setPositionY(box.rich1Top);
        if (h2) {
            line2_->setPositionY(*box.line2Y);
            rich_[1]->setPositionY(*box.rich2Top);
        }
        const Value pos = params().get("pos");
        if (pos.isTable())
            root()->setPosition({static_cast<float>(pos.getNumber("x", 0)) - kSkillTipWidth / 2,
                                 static_cast<float>(pos.getNumber("y", 0))});
    }

    eng::Widget* bg_ = nullptr;
    eng::Text* name_ = nullptr;
    eng::Node* line1_ = nullptr;
    eng::Node* line2_ = nullptr;
    eng::Text* details1_ = nullptr;
    eng::Text* details2_ = nullptr;
    std::vector<eng::Node*> rich_;
};

}  // namespace

void openSkillTips(PanelContext& ctx, const SkillSlotState& skill, eng::Vec2 pos, std::string_view key,
                   int64_t heroGid, int64_t heroLevel) {
    if (skill.skillId == 0 || !ctx.cfg->get_t_kd_cfg_skill_by(skill.skillId)) return;
    ctx.panels->open(
        "skillTips",
        PanelParams(Value::record(
            {{"skillInfo", Value::record({{"skillId", Value(skill.skillId)}, {"state", Value(skill.state)}})},
             {"pos", Value::record({{"x", Value(double(pos.x))}, {"y", Value(double(pos.y))}})},
             {"key", Value(std::string(key))},
             {"heroGid", Value(heroGid)},
             {"heroLevel", Value(heroLevel)}})));
}

void closeSkillTips(PanelContext& ctx) {
    if (ctx.otherHandler.has(keys::skillTips_close)) ctx.otherHandler.call(keys::skillTips_close);
}

void registerSkillTipsPanel(FeatureRegistry& registry) {
    registry.panels.add<skillTips>("skillTips");
}

}  // namespace zq
