#pragma once
// What the friend and loan screens compute before they draw: the friend order, the take-and-send-all
// lists, the hero grid of the mercenary tab, the hire rows of one hero, the rows of the applications to the
// player with their heights and button numbers, and the return countdown. Pure functions over their
// inputs (and, where named, the design tables and the store).

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/core/Value.h"
#include "game/data/RuleContext.h"
#include "game/friends/Mercenary.h"

namespace zq {

struct FriendPointState;

// ---- Friends --------------------------------------------------------------------------------------------

// Deep copies of the friend records, online (or timeless) friends first by level descending, then offline
// friends from the most recently seen. The manager's records are never touched.
std::vector<Value> sortFriends(const std::vector<Value>& friends, double serverTime);

// A friend's point counts as waiting while the id is in pend and not in recv.
bool isFriendPointWaiting(const FriendPointState& state, int64_t userId);

// The ids take-and-send-all asks for, in list order: every friend not yet sent to, every waiting point.
struct FriendPointBatch {
    std::vector<int64_t> sent;
    std::vector<int64_t> recv;
};
FriendPointBatch friendPointBatch(const std::vector<Value>& sortedFriends, const FriendPointState& state);
// The button may act while either daily limit has room.
bool canFriendPointBatch(const FriendPointState& state);

// ---- The mercenary tab's grid ---------------------------------------------------------------------------

struct MercenaryGridEntry {
    int64_t heroGid = 0;  // the offered hero, as the server listed it (the hire list is asked by the shown id)
    int64_t gid = 0;      // the tier shown
    int64_t star = 0;     // 0: shown grey
    int64_t order = 0;
    bool is_my_apply = false;
};
// From the action 1 reply {hero_gid, top_hero_gid}: 0 ids skipped, a missing top_hero_gid read as 0, ids
// without a hero row logged and skipped; only the camp `force` unless it is ForceTypeAll. Star descending
// then order ascending, the grey ones last.
std::vector<MercenaryGridEntry> mercenaryGrid(const RuleContext& ctx, const Value& reply, int64_t force);

// The countdown to the end of every loan, in whole days and the hours left over; never below 0.
std::pair<int64_t, int64_t> mercenaryReturnLeft(int64_t expired, double serverTime);

// ---- The hire list --------------------------------------------------------------------------------------

struct MercenaryHireRow {
    int64_t seqno = 0, owner = 0, uuid = 0, gid = 0, star = 0, power = 0;
    int64_t numLend = 0, numApplyNum = 0, num_my_apply = 0, level = 0;
    MercenaryEquipSlots equipTable{};
    Value leaser;
};
// The offers of an action 2 reply, my applications first, free before lent, then star and power
// descending, owner ascending. `power` rates a tier at a level wearing the slots (none: 0).
using MercenaryPowerFn = std::function<int64_t(int64_t gid, int64_t level, const MercenaryEquipSlots& equip)>;
std::vector<MercenaryHireRow> mercenaryHireRows(const RuleContext& ctx, const Value& reply,
                                                const MercenaryPowerFn& power);

// ---- Applications to the player -------------------------------------------------------------------------

inline constexpr float kApplyFrameHeight = 60;
inline constexpr float kApplyRowHeight = 125;
inline constexpr int kApplyUnfoldedBase = 10000;
inline constexpr int64_t kApplyButtonStride = 20000;

struct MercenaryApplyRow {
    int cellType = 1;  // 1 one application, 2 folded, 10000 + n unfolded over n applications
    size_t index = 0;  // the group's place
    float height = 0;
};
// One row per group, folded where `folded` says (missing entries count as folded).
std::vector<MercenaryApplyRow> mercenaryApplyRows(const std::vector<MercenaryApplyGroup>& groups,
                                                  const std::vector<bool>& folded);
// The number an applicant row's buttons carry (row and applicant counted from 1): the row alone in a one-
// application row, row * 20000 + k in an unfolded one; read back as (row, k), k 1 for a bare row number.
int64_t applyButtonId(int cellType, size_t row, size_t k);
std::pair<size_t, size_t> applyButtonRowAndIndex(int64_t id);

// How the friend list fits a usable screen height: the popup and the friends list take the difference
// from the design height 1280; the loan grid takes it too but shrinks by `gridShrinkMax` at most, and what
// is still missing is taken from the area above the grid (`upperHeight` high at the design height), which
// is scaled down for it.
struct FriendListFit {
    float delta = 0;
    float gridDelta = 0;
    float upperScale = 1;
};
FriendListFit friendListFit(float usableHeight, float gridShrinkMax, float upperHeight);

}  // namespace zq
