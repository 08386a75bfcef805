#pragma once
// What dismissing, resetting or rolling back heroes would give, as gift lists for the preview popup, and
// the top tier of a hero's line. The server computes the real yield; these only preview it.

#include <cstdint>
#include <optional>
#include <vector>

#include "game/core/Gift.h"
#include "game/data/RuleContext.h"

namespace zq {

inline constexpr int kRecycleDismiss = 1;
inline constexpr int kRecycleReset = 2;

// Dismiss (mode 1): level refund, the tier's own Recycle and the worn equipment. Reset (mode 2): the hero
// itself, the level refund and the worn equipment. Heroes first, then equipment in slot order, then one
// entry per item with its sum. A seqno without a record, or whose tier or level has no row, is left out
// with a log line; the rest is previewed.
GiftList getHeroRecycleBySeqnoTable(const RuleContext& ctx, const std::vector<int64_t>& seqnoTable,
                                    int mode = kRecycleDismiss);
// The rollback of one hero: its revert rows' copies of the line's 6-star tier and their rewards; empty
// for a faction and star without a row (any hero below 7 stars) and, logged, for a hero not held.
GiftList getHeroReturnBySeqno(const RuleContext& ctx, int64_t seqno);
// The highest tier of the line of gid; none (logged) when the line has a loop or names a tier without a
// row.
std::optional<int64_t> getHeroMaxStarGidByGid(const RuleContext& ctx, int64_t gid);

}  // namespace zq
