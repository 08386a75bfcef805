#pragma once
// The rules of the two hero pickers.
//   Training slot: every own hero that is in no trainer slot and no trainee slot, by level, star and power
//   descending, then configuration order ascending; the choice holds up to needNum seqnos.
//   Free select: the heroes a free-select card offers under a faction filter (freeHeroPick), and the
//   filter a tab tag stands for.

#include <cstdint>
#include <vector>

#include "game/data/RuleContext.h"

namespace zq {

struct TrainCandidate {
    int64_t seqno = 0;
    int64_t gid = 0;
    int64_t level = 0;
    int64_t star = 0;
    int64_t order = 0;
    int64_t power = 0;
    bool operator==(const TrainCandidate&) const = default;
};

// Kept between calls until the heroes or a slot are written to.
std::vector<TrainCandidate> trainCandidates(const RuleContext& ctx);

// A tap on hero `seqno`: a chosen hero leaves the choice; else, with the choice full, the hero alone
// (replaced = true); else the hero joins it.
struct PickTap {
    std::vector<int64_t> choice;
    bool replaced = false;
};
PickTap tapTrainChoice(const std::vector<int64_t>& choice, int64_t seqno, size_t needNum);

// Tab tags 1 to 6 are the factions in the order of ForceTypeTable; 0 (no tab) and any other every faction.
int64_t freeSelectFilter(int tag);
// The hero ids offered under the filter, by Select.
std::vector<int64_t> freeSelectHeroes(const RuleContext& ctx, int64_t filter);

}  // namespace zq
