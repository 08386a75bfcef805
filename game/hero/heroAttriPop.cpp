// heroAttriPop: the thirteen attributes of the hero the detail page shows, from the attribute record it
// passes ({heroAttribute}). The nine rates read "0%" for a record computed without them. Kept after closing;
// every opening fills it again.

#include <fmt/format.h>

#include <array>

#include "engine/ui/Text.h"
#include "game/hero/HeroFeature.h"
#include "game/ui/Icons.h"
#include "game/ui/Panel.h"

namespace zq {

namespace {

// One attribute line: label is the text handed to lan, field the key in the passed record, icon
// the key for setAttriIconByKey. rate chooses what stands in for a missing field, "0%" or nothing.
struct AttriRow {
    const char* label;
    const char* field;
    const char* icon;
    bool rate;
};
// A row's place decides its widgets: the first fills attri01, attriIc01 and attriNum01. Reordering
// rows moves attributes on screen, and a change in their number must also reach the three widget
// arrays of the panel.
constexpr std::array<AttriRow, 13> kAttriRows = {{
    {"生命", "strHp", "numHp", false},
    {"攻击", "strAtk", "numAtk", false},
    {"防御", "strDef", "numDef", false},
    {"速度", "strSpd", "numSpd", false},
    {"命中", "strDex", "numDex", true},
    {"闪避", "strAgl", "numAgl", true},
    {"暴击", "strCri", "numCri", true},
    {"暴击伤害", "strCriDmg", "numCriDmg", true},
    {"破甲", "strDefBreak", "numDefBreak", true},
    {"免控率", "strResist", "numResist", true},
    {"减伤率", "strDmgReduce", "numDmgReduce", true},
    {"技能伤害率", "strSkillDmg", "numSkillDmg", true},
    {"灵魂伤害率", "strSoulDmg", "numSoulDmg", true},
}};

// Widgets are bound in init and filled in onEnter, so nothing from an earlier record remains in a
// value that is bound.
class heroAttriPop final : public Panel {
public:
    using Panel::Panel;

    void init() override {
        for (size_t i = 0; i < kAttriRows.size(); ++i) {
            label_[i] = bind<eng::Text>(fmt::format("attri{:02}", i + 1));
            icon_[i] = bind<eng::Widget>(fmt::format("attriIc{:02}", i + 1));
            value_[i] = bind<eng::Text>(fmt::format("attriNum{:02}", i + 1));
        }
        onTap("shadow", [this] { close(); });
        onTap("btnClose", [this] { close(); });
    }

    void onEnter() override {
        // A parameter that is not a table is no error: the four plain values are then blank and
        // the nine rates read "0%".
        const Value record = params().get("heroAttribute");
        for (size_t i = 0; i < kAttriRows.size(); ++i) {
            const AttriRow& row = kAttriRows[i];
            if (label_[i]) label_[i]->setString(ctx().lan(row.label));
            setAttriIconByKey(icon_[i], row.icon);
            // Comes after the label and icon are set, so a line without a value widget still shows
            // those two.
            if (!value_[i]) continue;
            const bool has = record.isTable() && record.has(row.field);
            // A field that is present is shown as the record's own string, with no percent sign or
            // rounding added here.
            value_[i]->setString(has ? record.getString(row.field) : std::string(row.rate ? "0%" : ""));
        }
    }

private:
    // Filled by init, index for index with kAttriRows; onEnter tests labels and values for null
    // before using them.
    std::array<eng::Text*, 13> label_{};
    std::array<eng::Widget*, 13> icon_{};
    std::array<eng::Text*, 13> value_{};
};

}  // namespace

void registerHeroAttriPopPanel(FeatureRegistry& registry) {
    registry.panels.add<heroAttriPop>("heroAttriPop");
}

}  // namespace zq
