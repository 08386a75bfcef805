/*
 * Chooses one suggestion for each of three slots from the line-up that lost, and places the
 * buttons. liftRosterSeqnos has to run before choosePromotes, because anyOwn tells own heroes by
 * seqno alone and never reads owner.
 */
#include "game/battle/DefeatRules.h"

#include "game/core/Define.h"
#include "game/core/Random.h"

namespace zq {

namespace {

bool anyOwn(const std::vector<DefeatMember>& members, const std::function<bool(int64_t)>& test) {
    if (!test) return false;
    for (const DefeatMember& m : members)
        if (m.seqno < MercenaryHeroMinSeqno && test(m.seqno)) return true;
    return false;
}

}  // namespace

void liftRosterSeqnos(std::vector<DefeatMember>& members) {
    for (DefeatMember& m : members)
        if (m.owner == 1 && m.seqno < PillageHeroMinSeqno) m.seqno += PillageHeroMinSeqno;
}

std::vector<Promote> choosePromotes(const std::vector<DefeatMember>& members, const PromoteChecks& checks,
                                    Random& random) {
    if (members.empty()) return {};
    std::vector<Promote> out;
    out.push_back(
        {1, members.size() < static_cast<size_t>(TeamPosMaxNum) ? kPromoteFillTeam : kPromoteAdjustTeam});

    // Each slot's first test runs over every own hero before its second one does.
    int64_t second = 0;
    // If the first hero can only star up and the second can level up, the slot shows level up. The
    // random draw is made just when no own hero passes either test, so a decided slot leaves the
    // generator untouched.
    if (anyOwn(members, checks.canLevelUp))
        second = kPromoteLevelUp;
    else if (anyOwn(members, checks.canStarUp))
        second = kPromoteStarUp;
    else
        second = random.range(kPromoteLevelUp, kPromoteStarUp);
    out.push_back({2, second});

    int64_t third = 0;
    if (anyOwn(members, checks.canAutoEquip))
        third = kPromoteEquip;
    else if (anyOwn(members, checks.canStrengthenAny))
        third = kPromoteStrengthen;
    else
        third = random.range(kPromoteEquip, kPromoteStrengthen);
    out.push_back({3, third});
    return out;
}

// The comparison is strict: node 1020981 itself still gets 980 for the third button, and 1020982
// gets 580.
std::vector<float> promoteButtonXs(int64_t curNode) {
    if (curNode > kThreeSuggestionsAfterNode) return {140, 360, 580};
    return {230, 490, 980};
}

}  // namespace zq
