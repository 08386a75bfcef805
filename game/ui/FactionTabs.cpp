/*
 * Labels a menu's six tabs with their factions' configured names, skipping a tab whose row or
 * label is missing.
 */
#include "game/ui/FactionTabs.h"

#include <fmt/format.h>

#include "engine/ui/Text.h"

namespace zq {

void nameFactionTabs(PanelContext& ctx, eng::Node& menu) {
    if (!ctx.cfg) return;
    for (int k = 1; k <= 6; ++k) {
        // Tabs count from 1: tab4 reads kTabFactions[3], faction 8.
        const auto* row = ctx.cfg->get_t_kd_cfg_force_by(kTabFactions[k - 1]);
        eng::Node* tab = menu.findChildByName(fmt::format("tab{}", k));
        auto* label = tab ? dynamic_cast<eng::Text*>(tab->findChildByName("lblName")) : nullptr;
        if (row && label) label->setString(ctx.text.lan(row->Name));
    }
}

}  // namespace zq
