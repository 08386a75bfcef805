#pragma once
// Step targets: which control of an open screen a hand step points at, which picture cuts its hole in the
// dimming mask and how large the hole is. A fixed table keyed by (line, step): each row names an open panel
// (reached by name through the panel manager) and a node inside it, reached by a path of named children
// or, for a grid item, through what the panel publishes (GuideTargetSource).
//
// Nodes are resolved at the moment of the call; the overlay asks when it enters the scene.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "game/core/LogHook.h"

namespace eng {
class Node;
}

namespace zq {

class pnlMgr;

// What a screen publishes for the target table while it is open: the grid item the tutorial points at
// and the scales of its slots, grid and cards.
class GuideTargetSource {
public:
    virtual ~GuideTargetSource() = default;
    // The item the tutorial points at in grid `which` (1: guide_cellTable1 at guide_cell_index and
    // guide_cell_i; 2: the first cell of guide_cellTable2, child "item" + place); null when not built.
    // A screen whose pointed item cannot be picked gives the first item that can.
    virtual eng::Node* guideGridItem(int which, int64_t place) const = 0;
    // A published scale ("s1", "s2", "guide_s1"); 1 when the screen publishes none.
    virtual float guideScale(std::string_view) const { return 1; }
};

struct GuideTarget {
    eng::Node* targetNode = nullptr;
    std::string filename = {};
    int loadType = 0;
    std::optional<eng::Size> size = std::nullopt;
};

// The entries of (line, step): one, or two for the step that has a second target; nothing when the table
// has no row (a debug log), when the row's panel is not open, or when neither its node nor a stand-in
// for it can be tapped (hidden, disabled, greyed or off-screen; logged).
std::optional<std::vector<GuideTarget>> getTargetNode(const pnlMgr& panels, int64_t guideLineId,
                                                      int64_t lineOrder, const LogHook& log = {});
// Whether a player can tap the node: shown with every parent, its centre on screen and in the view of
// every list holding it and, for a widget, enabled and not greyed.
bool guideTargetUsable(const eng::Node* node);
// Scrolls every list holding the node whose view its centre lies outside, so that the centre stands as
// near the view's middle as the list's content allows. Under a forced step the player cannot scroll: a
// target left outside its list's view could never be tapped.
void bringGuideTargetIntoView(eng::Node* node);
// Whether the table holds a row for (line, step).
bool hasGuideTargetRow(int64_t guideLineId, int64_t lineOrder);
// The panel the row of (line, step) points into; empty when the table has no row.
std::string guideTargetPanel(int64_t guideLineId, int64_t lineOrder);
// The row's control: the last named child of its path, or "item" for a published grid item; empty when
// the table has no row.
std::string guideTargetControl(int64_t guideLineId, int64_t lineOrder);

// Step 4 of GUIDE_LINE_TRIGGER_HERO_MEIJINBUZU: the cell "item" + column of the bag row built under `row`
// (the bag's guide_cellTable1, guide_cell_index, guide_cell_i). Null when that row is not built (it lies
// outside the rows the grid made): the step then has no highlight.
eng::Node* bagGoldCellTarget(const std::map<int64_t, eng::Node*>& rows, int64_t row, int64_t column);

// The highlight's frame of that step: "BlackBlock", 167 x 0.7 by 166 x 0.7.
inline constexpr float kBagGoldHighlightWidth = 167 * 0.7f;
inline constexpr float kBagGoldHighlightHeight = 166 * 0.7f;

}  // namespace zq
