// haloTips: the camp halo of one side of a fight: the rules in words, the bonus of every halo and which
// of them the side lights. {heroGidTable (the side's hero configuration ids), isMine (absent: false)}.
// Lit bonuses are green, unlit white; the icons of unlit halos 1 to 4 are grey, and mirrored for the
// player's own side. The shade and the back key close it.

#include <array>
#include <memory>

#include <fmt/format.h>

#include "engine/ui/Text.h"

#include "game/battle/BattleFeature.h"
#include "game/battle/CampHalo.h"
#include "game/core/ColorEffects.h"
#include "game/data/RuleContext.h"
#include "game/rules/HeroAttribute.h"
#include "game/ui/CellEnv.h"
#include "game/ui/Panel.h"

namespace zq {
namespace {

constexpr eng::Color4B kLit{89, 220, 110, 255};
constexpr eng::Color4B kUnlit{255, 255, 255, 255};
// Configuration rows 1 to 4 are the main halos, each shown with two effects; rows 11 to 15 are the
// shadow halos, each shown with its first effect. Arrays count from 0, so index 2 holds row 3 in
// the main set and row 13 in the shadow set.
constexpr int kMainHalos = 4;
constexpr int kShadowHalos = 5;

class haloTips final : public Panel {
public:
    using Panel::Panel;

    void init() override {
        // The halo helpers take a RuleContext, so the panel builds and owns one. It must exist
        // before refresh() runs, since that dereferences rules_ without a check. Both callbacks
        // are empty std::function objects, and calling one would throw std::bad_function_call, so
        // this context suits only rules that leave them alone.
        rules_ = std::make_unique<RuleContext>(*ctx().cfg, ctx().data, ctx().text, std::function<double()>{},
                                               std::function<const PushState*()>{}, ctx().log);
        for (int i = 1; i <= 6; ++i) details_[i - 1] = bind<eng::Text>(fmt::format("details{}", i));
        for (int i = 1; i <= kMainHalos; ++i) {
            icons_[i - 1] = bind(fmt::format("buffIcon{}", i));
            left_[i - 1] = bind<eng::Text>(fmt::format("buffL{}", i));
            right_[i - 1] = bind<eng::Text>(fmt::format("buffR{}", i));
        }
        // The names run from buffL61 to buffL65: the 6 is part of the fixed prefix and only the
        // last digit counts.
        for (int i = 1; i <= kShadowHalos; ++i) shadow_[i - 1] = bind<eng::Text>(fmt::format("buffL6{}", i));
        setRuleTexts();
        onTap("shadow", [this] { close(); });
    }

    void onEnter() override { refresh(); }
    void onReturn() override { close(); }

private:
    void setRuleTexts() {
        // One template serves three lines, filled with 3, 4 and 5 heroes. The mixed 3 + 2 line has
        // a second placeholder and so needs its own text.
        const std::string_view makeUp = "上阵同阵营的{1}名头目可以获得强大的属性加成";
        setText(details_[0], ctx().text.lan(makeUp, {Value(3)}));
        setText(details_[1],
                ctx().text.lan("上阵同阵营的{1}名头目和另一阵营的{2}名头目可以获得强大的属性加成",
                               {Value(3), Value(2)}));
        setText(details_[2], ctx().text.lan(makeUp, {Value(4)}));
        setText(details_[3], ctx().text.lan(makeUp, {Value(5)}));
        setText(details_[4], ctx().lan("雇佣兵头目可视为除佣兵以外的任意阵营头目用于组成阵型。"));
        setText(details_[5],
                ctx().lan("幽影不会激活阵型。但队伍中的佣兵数量，将使所有友军额外获得对应的增益效果"));
    }

    // Binding may leave a label null; setText and paint skip it, so callers needn't check.
    static void setText(eng::Text* t, const std::string& s) {
        if (t) t->setString(s);
    }
    static void paint(eng::Text* t, bool lit) {
        if (t) t->setTextColor(lit ? kLit : kUnlit);
    }
    // An effect row holds the effect id first and, optionally, its amount; a missing amount counts
    // as 0. at(0) throws on an empty row, so both callers test for that first.
    std::string effectText(const std::vector<int64_t>& effect) const {
        const EffectStr s =
            getOneEffectStr(*rules_, effect.at(0), effect.size() > 1 ? static_cast<double>(effect[1]) : 0);
        return s.name + s.value;
    }

    // Works out the side's halo states once from the hero ids, then writes and colours each halo's
    // labels from its configuration row. A halo whose row is missing or incomplete is skipped and
    // keeps its earlier text and colour.
    void refresh() {
        std::vector<int64_t> gids;
        const Value list = params().getTable("heroGidTable");
        for (int64_t i = 1; i <= list.len(); ++i) gids.push_back(list.get(i).asInt());
        const bool isMine = params().getBool("isMine");
        const HaloTable halo = getHaloStateTable(*rules_, gids);
        // A halo id absent from the state table counts as unlit; the contains test must come first
        // because at() has no fallback.
        auto lit = [&](int64_t id) { return halo.state.contains(id) && halo.state.at(id); };

        for (int i = 1; i <= kMainHalos; ++i) {
            // The scale is set before the row check, so the icon faces the right way even when its
            // halo has no usable row. Both directions are written out, so a second refresh can
            // undo a mirror.
            if (eng::Node* icon = icons_[i - 1]) icon->setScaleX(isMine ? -1.0f : 1.0f);
            const auto* row = ctx().cfg->get_t_kd_cfg_halo_by(i);
            if (!row || row->Effect.size() < 2 || row->Effect[0].empty() || row->Effect[1].empty()) continue;
            setText(left_[i - 1], effectText(row->Effect[0]));
            setText(right_[i - 1], effectText(row->Effect[1]));
            paint(left_[i - 1], lit(i));
            paint(right_[i - 1], lit(i));
            if (icons_[i - 1] && ctx().cells) ctx().cells->colors().turnGray(*icons_[i - 1], !lit(i));
        }
        for (int i = 1; i <= kShadowHalos; ++i) {
            // The loop number is both the hero count in the text and the offset of the row: i = 3
            // reads row 13 and prints "3个以上：" before its effect.
            const auto* row = ctx().cfg->get_t_kd_cfg_halo_by(10 + i);
            if (!row || row->Effect.empty() || row->Effect[0].empty()) continue;
            setText(shadow_[i - 1],
                    ctx().text.lan("{1}个以上：{2}", {Value(i), Value(effectText(row->Effect[0]))}));
            paint(shadow_[i - 1], lit(10 + i));
        }
    }

    std::unique_ptr<RuleContext> rules_;
    std::array<eng::Text*, 6> details_{};
    std::array<eng::Node*, kMainHalos> icons_{};
    std::array<eng::Text*, kMainHalos> left_{}, right_{};
    std::array<eng::Text*, kShadowHalos> shadow_{};
};

}  // namespace

void registerHaloTips(FeatureRegistry& registry) {
    registry.panels.add<haloTips>("haloTips");
}

}  // namespace zq
