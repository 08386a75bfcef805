/*
 * Turns plain values from a profile and a union into buttons, a verdict and texts for the card,
 * keeping no state between calls. The order of tests carries meaning: playerCardButtons settles
 * the war-god pair before it returns for the own card, and appointGate reports the first reason
 * that holds.
 */
#include "game/friends/PlayerCard.h"

#include <limits>

#include "game/core/Define.h"
#include "game/core/Lang.h"

namespace zq {

PlayerCardButtons playerCardButtons(const PlayerCardView& view) {
    PlayerCardButtons out;
    if (view.setMar && view.viewerRank == UnionRangeCfg.MAR) {
        out.revoke = view.godWar;
        out.appoint = !view.godWar;
    }
    if (view.own) return out;
    out.lineup = view.layer == "match";
    out.row = {CardButton::Black, CardButton::Friend, CardButton::Message};
    // A playerRank of 0 or less gives no management buttons, though it is below the viewer's.
    if (view.layer == "union" && view.playerRank > 0 && view.viewerRank > view.playerRank) {
        if (view.viewerRank >= UnionRangeCfg.UPJOB) out.row.push_back(CardButton::Job);
        if (view.viewerRank >= UnionRangeCfg.KICK) out.row.push_back(CardButton::Kick);
    }
    return out;
}

AppointCheck appointGate(int64_t unlockNode, int64_t curNode, const AppointAnswer& slots) {
    // With unlock node 30, a player at 30 is Locked and one at 31 passes.
    if (unlockNode > 0 && curNode <= unlockNode) return {.gate = AppointGate::Locked};
    if (slots.allowed) return {};
    if (slots.secondsLeft && *slots.secondsLeft > 0) return {.gate = AppointGate::Waiting, .seconds = *slots.secondsLeft};
    return {.gate = AppointGate::Full};
}

int64_t cardPower(const Value& power) {
    const Table* t = power.table();
    if (!t) return 0;
    int64_t sum = 0;
    for (auto [k, v] : *t) {
        if (!v.isNumber()) continue;
        int64_t n = 0;
        if (v.isInt()) {
            n = v.asInt();
        } else {
            const double d = v.asNumber();
            // Just under 2^63: casting a double past the 64-bit range is undefined.
            constexpr double kMax = 9.2e18;
            n = d >= kMax ? std::numeric_limits<int64_t>::max()
                : d <= -kMax ? std::numeric_limits<int64_t>::min()
                             : static_cast<int64_t>(d);
        }
        // Overflow needs two operands of the same sign, so the sign of n picks the bound.
        if (__builtin_add_overflow(sum, n, &sum))
            sum = n > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
    }
    return sum;
}

int64_t cardServer(const Value& user) {
    if (const int64_t born = user.getInt("born_srvr"); born > 0) return born;
    if (const int64_t id = user.getInt("srvr_id"); id > 0) return id;
    return 1;
}

std::string cardPosition(const TextLookup& text, int64_t unionRank, bool godWar) {
    std::string out;
    if (unionRank > 0)
        if (const std::string_view title = unionRankTitle(unionRank); !title.empty()) out = text.lan(title);
    if (godWar) out += (out.empty() ? "" : "  ") + text.lan("战神");
    return out;
}

}  // namespace zq
