#pragma once
// The layout check of a drawn panel: what a player would see as a defect of fit, found on the node tree
// with the installed text metrics (the headless measure in tests, the font's under a renderer).
//
// Faults, each naming the node by its path under the panel's root:
// - "cut"       a label with a box of its own (a text area) whose lines are wider or taller than it;
// - "overhang"  a label (what its box shows of its lines) or a button's title, wider or taller than the
//               drawn holder it sits in (a button, check box, picture or painted layout under its anchor);
// - "overlap"   two visible labels of the panel whose drawn texts intersect beyond kSlack;
// - "offscreen" a visible node with an area, outside every clip, wholly outside the screen;
// - "edge"      a clipping widget (a list, a sliding window) or a scrolled view, outside every clip, whose
//               view reaches past the screen;
// - "flat"      a control (a button, check box or tab, a widget named as one, or a small widget that takes
//               taps) drawn as a plain box of colour, or not drawn at all, with no picture on it or under it;
// - "glyph"     a text that is only a close cross, an arrow or a help mark (on a control, a plus or minus
//               too): typed where the game's drawn close, back, help or arrow picture belongs;
// - "tight"     a button's or control's centred title closer than kTitleRoom to the control's edge;
// - "effect"    a glowing (additive) part of a skeleton, as posed when checked, over a drawn text;
// - "sparse"    a popup's frame (the largest drawn box under the node that pops, smaller than the screen)
//               whose drawn content leaves more than kSparseShare of its height or width empty: the bands
//               with nothing in them across the frame, or down it, added up.
// Nodes under a clipping list are checked against the list's view, not the screen: a row scrolled out of
// view is not drawn. Known exceptions are matched by panel, kind and a part of the node's path.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Node.h"

namespace zq {

struct LayoutFault {
    // "cut", "overhang", "overlap", "offscreen", "edge", "flat", "glyph", "tight", "effect", "sparse"
    std::string kind;
    std::string path;  // the node; for an overlap "first & second"
    std::string detail;
};

struct LayoutException {
    std::string_view panel;  // "*" for every panel
    std::string_view kind;
    std::string_view pathPart;  // found in the fault's path
    std::string_view reason;
};

// The exceptions every caller shares, each with its reason.
const std::vector<LayoutException>& layoutExceptions();

// Drawn rectangles may touch: outlines and rounding reach a pixel or two past a box.
inline constexpr float kLayoutSlack = 2.f;
// The least room a title leaves to its button's edges.
inline constexpr float kTitleRoom = 4.f;
// The most of a popup's frame, across or down, that may stay empty, counting the bands between what is
// drawn that are at least kSparseBand wide (narrower ones are margins and spacing).
inline constexpr float kSparseShare = 1.f / 3;
inline constexpr float kSparseBand = 40.f;

// The faults of the tree under `root` on a screen of `screen` (world coordinates from the origin), known
// exceptions of `panel` left out. `popup`, when given, is the node under `root` that pops (a popup's
// animation child): its frame is checked for empty bands.
std::vector<LayoutFault> checkLayout(const eng::Node& root, std::string_view panel, eng::Size screen,
                                     const eng::Node* popup = nullptr);

std::string describe(const LayoutFault& fault);

}  // namespace zq
