#pragma once
// What the defeat screen decides without drawing: the three suggestions to get stronger, chosen over the
// heroes who fought, and where their buttons stand.

#include <cstdint>
#include <functional>
#include <vector>

namespace zq {

class Random;

// The suggestion modes; each belongs to one slot (1: 1 and 2, 2: 3 and 4, 3: 5 and 6).
inline constexpr int64_t kPromoteFillTeam = 1;
inline constexpr int64_t kPromoteAdjustTeam = 2;
inline constexpr int64_t kPromoteLevelUp = 3;
inline constexpr int64_t kPromoteStarUp = 4;
inline constexpr int64_t kPromoteEquip = 5;
inline constexpr int64_t kPromoteStrengthen = 6;

struct Promote {
    int64_t slot = 0;
    int64_t promoteMode = 0;
    bool operator==(const Promote&) const = default;
};

// One member of the line-up sent: {position, seqno, owner}; owner 1 for a labyrinth roster slot.
struct DefeatMember {
    int64_t position = 0, seqno = 0, owner = 0;
};

// Moves a labyrinth roster member's seqno above PillageHeroMinSeqno, once: a seqno already there stays.
void liftRosterSeqnos(std::vector<DefeatMember>& members);

// What the choice asks of the hero rules, each for an own hero's seqno; an absent one answers false.
struct PromoteChecks {
    std::function<bool(int64_t seqno)> canLevelUp;        // one level now, costs considered
    std::function<bool(int64_t seqno)> canStarUp;         // star-up materials held, the hero itself ignored
    std::function<bool(int64_t seqno)> canAutoEquip;      // the one-key proposal changes something
    std::function<bool(int64_t seqno)> canStrengthenAny;  // some worn piece can be strengthened
};

// The three suggestions over the members (seqnos already lifted), in slot order: slot 1 by the count of
// members, slots 2 and 3 by the first own hero (below MercenaryHeroMinSeqno, in line-up order) that
// qualifies, else one of the slot's two modes drawn from `random`. None without members.
std::vector<Promote> choosePromotes(const std::vector<DefeatMember>& members, const PromoteChecks& checks,
                                    Random& random);

inline constexpr int64_t kThreeSuggestionsAfterNode = 1020981;
// The x of the three suggestion buttons: past the node all three on screen, else the third off it.
std::vector<float> promoteButtonXs(int64_t curNode);

}  // namespace zq
