#pragma once
// The six faction tabs the hero pages share (the star-up, dismiss and formation pages): which faction each
// tab stands for and its label, named from the faction table.

#include <cstdint>

#include "game/ui/PanelContext.h"

namespace eng {
class Node;
}

namespace zq {

// The factions of the tabs tab1..tab6 of a page's menu.
inline constexpr int64_t kTabFactions[6] = {1, 2, 4, 8, 16, 32};

// The faction tab `tag` stands for; `none` for any other tag (the all-factions tab, no tab).
inline int64_t factionOfTab(int tag, int64_t none) {
    return tag >= 1 && tag <= 6 ? kTabFactions[tag - 1] : none;
}

// Names tab k's label (menu/tabK/lblName) after faction kTabFactions[k - 1]; a faction without a row keeps
// the layout's label.
void nameFactionTabs(PanelContext& ctx, eng::Node& menu);

}  // namespace zq
