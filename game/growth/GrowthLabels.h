#pragma once
// Labels the star-up and dismiss pages share: their six faction tabs named from the faction table, and the
// button titles their layouts write in the source language (a button's title is not translated when its
// layout is bound).

#include <initializer_list>
#include <string_view>

#include "game/ui/Panel.h"

namespace zq {

// The factions of the tabs tab1..tab6 of a page's menu.
inline constexpr int64_t kGrowthFactions[6] = {1, 2, 4, 8, 16, 32};

// Names tab k's label (menu/tabK/lblName) after faction kGrowthFactions[k - 1]; a faction without a row
// keeps the layout's label.
void nameFactionTabs(PanelContext& ctx, eng::Node& menu);
// Translates the titles of the panel's buttons of those names.
void translateButtonTitles(const PanelContext& ctx, Panel& panel,
                           std::initializer_list<std::string_view> buttons);

}  // namespace zq
