#pragma once
// The dismiss, reset and rollback screen's rules: the candidates of each mode, the eight-slot selection
// of dismiss and reset with its auto-fill, and the one-hero rollback choice. Pure over the design tables
// and the hero store; the screen calls syncHeroOriLevel before asking for candidates.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/core/Define.h"
#include "game/data/RuleContext.h"

namespace zq {

struct DecomposeCandidate {
    int64_t seqno = 0;
    int64_t gid = 0;
    int64_t level = 0;  // a trainee's actual level
    int64_t force = 0;
    int64_t star = 0;
    int64_t order = 0;
    int64_t power = 0;
};

// The heroes' training levels set from the training slots (dataMgr::resetHeroOriLevel), once per change of
// the heroes or the slots: the screen asks at every opening and every tab, and the walk over every hero is
// needed only when one of them was written since.
void syncHeroOriLevel(const RuleContext& ctx);

// Dismiss: lines of at most two stars. Reset: heroes above level 1. Rollback: heroes of lines reaching
// nine stars, at seven stars or more, whose code holds two or more such heroes, at that code's lowest
// such star. Sorted by level down, star down, power down, order up.
std::vector<DecomposeCandidate> getDecomposeCandidates(const RuleContext& ctx, HeroMode mode);
std::vector<DecomposeCandidate> filterDecomposeCandidates(const std::vector<DecomposeCandidate>& list,
                                                          int64_t forceType);

inline constexpr size_t kDecomposeSlotCount = 8;
struct DecomposeSlot {
    int64_t seqno = 0;
    int64_t level = 0;
};
// Slots 1 to 8; an empty slot holds none.
using DecomposeSlots = std::array<std::optional<DecomposeSlot>, kDecomposeSlotCount>;

// A chosen hero leaves its slot, another takes the lowest empty one; the toast when all eight are taken
// (empty otherwise).
std::string tapDecomposeCandidate(DecomposeSlots& slots, const DecomposeCandidate& cell);
// Fills empty slots from the shown list in order; the toast to show, empty when some hero was added.
// `anyCandidate`: whether the mode has a candidate at all, whatever the faction filter.
std::string autoFillDecompose(DecomposeSlots& slots, const std::vector<DecomposeCandidate>& shown,
                              bool anyCandidate);
std::vector<int64_t> decomposeSlotSeqnos(const DecomposeSlots& slots);

// Why a rollback candidate cannot be chosen: the toast, empty when it can.
std::string rollbackLockToast(const RuleContext& ctx, const DecomposeCandidate& cell);
// The rollback choice after a tap on a cell: the toast to show (empty for none).
std::string tapRollbackCandidate(const RuleContext& ctx, std::optional<int64_t>& chosen,
                                 const DecomposeCandidate& cell);

}  // namespace zq
