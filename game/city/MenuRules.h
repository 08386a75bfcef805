#pragma once
// The hub menus' words: the arena and championship lines of menu 1 from the tip events, the
// championship phase names, and when the championship tile may open its screen.
//
// A line is a localised sentence with one "{1}" and the value that replaces it (a countdown or a phase
// name); the menu draws the value in green. Tip event parameters are read by position from 1.

#include <cstdint>
#include <optional>
#include <string>

#include "game/core/Lang.h"
#include "game/core/Value.h"

namespace zq {

struct MenuLine {
    std::string text;   // with "{1}"
    std::string value;  // what stands for "{1}"
    bool operator==(const MenuLine&) const = default;
};

struct Menu1Lines {
    std::optional<MenuLine> arena;    // line 1
    std::optional<MenuLine> match;    // line 2
    std::optional<MenuLine> phase;    // line 3
    std::optional<std::string> rank;  // shown with the power only in season with a rank other than -1
    std::optional<std::string> power;
};

// The name of a championship phase 1 to 7 (phase 7's is empty); none outside that range.
std::optional<std::string> matchPhaseName(const TextLookup& text, int64_t phase);

// arena: tip event 1's parameters (start, end, rank, power); match: tip event 2's (start, end, phase,
// phase end, participation). A list missing one of its parameters gives no lines for it.
Menu1Lines menu1Lines(const TextLookup& text, const Value& arena, const Value& match, double now);

// The championship tile's tap while the function is open. Open: run the function; Toast: show `toast`;
// Ignore: tip event 2 is missing or short.
struct MatchTileTap {
    enum class Kind { Ignore, Open, Toast } kind = Kind::Ignore;
    std::string toast = {};
};
MatchTileTap matchTileTap(const TextLookup& text, const Value& match, double now);

}  // namespace zq
