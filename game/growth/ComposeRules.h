#pragma once
// The star-up screen's rules: which owned heroes it lists and in what order, the marks of a cell, what a
// tap on a cell does to the selection, and what the star-up button checks and asks before the
// confirmation opens. Pure over the design tables and the hero store; nothing here sends a request.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/data/RuleContext.h"

namespace zq {

// The smaller, the earlier in the list.
inline constexpr int kComposeStateRecommended = 1;  // can star up now, red point
inline constexpr int kComposeStateCanStarUp = 2;    // can star up now, a lone or outranked Star-6 copy
inline constexpr int kComposeStateLacking = 3;      // below its maximum, materials missing
inline constexpr int kComposeStateMaxStar = 4;      // at its line's maximum

struct ComposeCandidate {
    int64_t seqno = 0;
    int64_t gid = 0;
    int64_t level = 0;
    int64_t force = 0;
    int64_t star = 0;
    int64_t order = 0;
    int64_t power = 0;
    int state1 = kComposeStateLacking;
    int state2 = 0;  // 1: a trainee of the training base
};

// Every owned hero of three stars or more, sorted: state1, star down, level down, power down, order,
// trainees last. Heroes without a row are left out.
std::vector<ComposeCandidate> getComposeCandidates(const RuleContext& ctx);
// The candidates of one faction, or all of them for 0, in their order.
std::vector<ComposeCandidate> filterComposeCandidates(const std::vector<ComposeCandidate>& list,
                                                      int64_t forceType);

// The main hero and the materials chosen: slot 1 or 2 to a seqno (a slot may be empty while the other
// is filled).
struct ComposeSelection {
    std::optional<ComposeCandidate> main;
    std::map<int, int64_t> selectedList;
    bool isSelected(int64_t seqno) const;
    void clear() {
        main.reset();
        selectedList.clear();
    }
};

// No1 + No2 of the main hero's recipe; 0 with no main hero or no recipe.
int64_t composeNeedMaterialNum(const RuleContext& ctx, const ComposeSelection& sel);
// A main hero is chosen, the cell is not selected, and its tier does not fit the main hero's recipe.
bool isComposeCellLocked(const RuleContext& ctx, const ComposeSelection& sel, const ComposeCandidate& cell);

// What a tap on a list cell did: the toast to show (empty for none) and whether the whole screen must be
// redrawn (a change of main hero) rather than the cell and the slots only.
struct ComposeTapResult {
    std::string toast = {};
    bool redraw = false;
};
ComposeTapResult tapComposeCandidate(const RuleContext& ctx, ComposeSelection& sel,
                                     const ComposeCandidate& cell);

// The star-up button's checks. With a toast the press stops there; else the material lists go to the
// confirmation after the warnings, asked in this order, are confirmed.
struct ComposeStarUpCheck {
    std::string toast = {};
    std::vector<int64_t> material1;
    std::vector<int64_t> material2;
    // The main hero's name when a copy of it stands at a higher star (main heroes of Star 6 and up).
    std::optional<std::string> higherCopyName;
    // The names, joined by ",", of the faction materials whose line reaches ten stars; empty for none.
    std::string legendaryNames;
};
ComposeStarUpCheck checkComposeStarUp(const RuleContext& ctx, const ComposeSelection& sel);

}  // namespace zq

namespace zq {

// The star display's skeleton animations. Idle at star s: "103" to "110" for stars 3 to 10, "111" above;
// the upgrade from star s: "204" to "211", "212" above. Below 3 stars both read "103".
std::string composeStarIdleAnim(int64_t star);
std::string composeStarUpgradeAnim(int64_t fromStar);
// The extra marks above star 11 (n = star - 11): idle n then "2", the upgrade to that star n then "1";
// none (the skeleton hidden) at 11 and below.
std::optional<std::string> composeStarExtraIdleAnim(int64_t star);
std::optional<std::string> composeStarExtraUpgradeAnim(int64_t toStar);

}  // namespace zq
