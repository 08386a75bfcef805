#pragma once
// The labyrinth run as the map screen holds it while open, and what the screen derives from it.
//
//   Run view      LabyrinthView: the fields the replies fill
//   Merge         mergeLabyrinthReply: one LabyrinthState reply into the view and the roster store
//   Board         the cards for the map's nodes, their display states, reachability, the progress
//
// Pure over the reply, the store and a log; the screen (pillage) does the drawing and the follow-ups.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "game/core/LogHook.h"
#include "game/core/Value.h"

namespace zq {

class dataMgr;

// Calls fn on the entries 1 to len() of a list, in order; on none for a non-table.
template <class F>
void forEachEntry(const Value& list, F fn) {
    for (int64_t i = 1; i <= list.len(); ++i) fn(list.get(i));
}

// ---- Run view -------------------------------------------------------------------------------------------
// The store field of the run's roster, the heroes kept by seqno.
inline constexpr std::string_view kLabyrinthRoster = "my_pillage_hero";
inline constexpr int64_t kLabyrinthLevels = 10;
inline constexpr size_t kLabyrinthCards = 24;  // the start card and 23 nodes
inline constexpr int64_t kLabyrinthReload = -2;

struct LabyrinthLevel {
    int64_t level = 0;
    int64_t path = 0;
    std::vector<int64_t> nodes;
};

struct LabyrinthView {
    int64_t cur_map = 0, cur_level = 0, cur_node = 0, status = 0, hero_lvl = 0;
    int64_t sum_equip_color = 0, sum_equip_level = 0;
    std::vector<LabyrinthLevel> level;
    bool hasLevels = false;  // a load or a map change has been merged
    std::optional<double> expired;
    int64_t action = 0;
    Value lab_shop, npc, lab_pending_hero;
    std::vector<int64_t> buffList, buffListForShow;
    bool fullRedraw = false;

    // The kind of node `index` on `level`; 0 when there is none.
    int64_t kindAt(int64_t lvl, int64_t index) const;
    int64_t pathOf(int64_t lvl) const;
    // The lab_npc entry of a node, or nil.
    Value enemyAt(int64_t lvl, int64_t index) const;
    // The store_item list of the shop of a node, or an empty list.
    Value shopAt(int64_t lvl, int64_t index) const;
};

// ---- Merge ----------------------------------------------------------------------------------------------
enum class LabyrinthThen {
    None,
    Redraw,         // merged; the screen redraws
    FollowUp,       // merged step on the same map: redraw, then the node follow-up while status is 0
    RewardSelect,   // merged fight that brought a treasure offer while status is 1
    ChestOpened,    // merged chest: redraw; the drops popup first, the end test when it closes
    Reload,         // the run changed: load again, nothing merged
};

// Merges one reply into the view and, for the actions that carry the roster, into my_pillage_hero. A reply
// of an action that takes the map's values but carries no map merges nothing (logged). Answers what the
// screen does next.
LabyrinthThen mergeLabyrinthReply(LabyrinthView& view, const Value& reply, dataMgr& store, const LogHook& log = {});

// ---- Board ----------------------------------------------------------------------------------------------
struct LabyrinthCard {
    int64_t level = 0, index = 0, kind = 0;
    float x = 0, y = 0;
    int64_t tag() const { return level * 100 + index; }
    int64_t faceTag() const { return level * 1000 + index * 100 + kind; }
};
// Cards 2 to 24 for the map's nodes in level-list order, left to right; nodes past the 23rd get no card
// and levels outside 1 to 10 none (both logged once per call).
std::vector<LabyrinthCard> labyrinthCards(const LabyrinthView& view, const LogHook& log = {});
// From the node taken on cur_level (index `from`), whether node `index` of level `lvl` = cur_level + 1 can
// be taken.
bool isLabyrinthReachable(int64_t lvl, int64_t index, int64_t from);
// Display state 1 to 10 of a node card.
int64_t labyrinthCardState(const LabyrinthView& view, const LabyrinthCard& card);
// Two of those states, as the node popups get them (BtnState): the node the run stands on, and a node it
// can take next.
inline constexpr int64_t kLabyrinthCardHere = 4;
inline constexpr int64_t kLabyrinthCardNext = 7;
// Levels done over the whole run, 0 to 30.
int64_t labyrinthProgress(const LabyrinthView& view);
// The board's vertical offset that brings a card at board height y into view, for a view of height h.
float labyrinthBoardOffset(float y, float h);

}  // namespace zq
