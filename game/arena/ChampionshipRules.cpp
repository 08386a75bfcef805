/*
 * Turns the stored id lists into drawn bracket states and answers what the screens ask about them,
 * keeping no state between calls. Ids are first brought to a fixed shape, then one walk from slot
 * 15 down sets the out marks, connector states and replay flags. The out test reads those derived
 * brackets together with the own bracket, so both must come from the same ids. Titles and the
 * clock depend only on the tab, the round and the times passed in.
 */
#include "game/arena/ChampionshipRules.h"

#include <fmt/format.h>

namespace zq {

// ---------------------------------------------------------------------------------------------------------
// Ids
// ---------------------------------------------------------------------------------------------------------

BracketIds bracketIdsOf(const Value& list) {
    BracketIds ids{};
    if (const Table* t = list.table())
        for (int64_t k = 1; k <= kBracketSlots && k <= t->len(); ++k)
            if (const Value* v = t->find(KeyRef(k))) ids[static_cast<size_t>(k - 1)] = v->asInt();
    return ids;
}

ChampionshipIds championshipIdsOf(const Value& groups) {
    ChampionshipIds ids{};
    // A bracket missing from the groups comes out as 15 zeros, so the result has seven full
    // brackets whatever is stored.
    for (int b = 0; b < kBracketCount; ++b) ids[static_cast<size_t>(b)] = bracketIdsOf(groups.get(KeyRef(int64_t{b})));
    return ids;
}

int64_t championshipRoundOf(const Value& championship, int64_t absent) {
    // A round that is present but not a number counts as absent too.
    const Value* round = championship.getTable("match").find(KeyRef("round"));
    return round && round->isNumber() ? round->asInt() : absent;
}

// ---------------------------------------------------------------------------------------------------------
// Brackets
// ---------------------------------------------------------------------------------------------------------

namespace {

// Slots a and b feed upper: 1 and 2 meet for slot 9, 9 and 10 for 13, 13 and 14 for 15.
struct Match {
    int a, b, upper;
};
// Every upper slot before its feeding slots, so an "in" passes down each survivor's path from slot 15.
constexpr Match kMatches[] = {{13, 14, 15}, {9, 10, 13}, {11, 12, 14}, {1, 2, 9}, {3, 4, 10}, {5, 6, 11}, {7, 8, 12}};
// The pending picture is mirrored on the lower feeding slot of each pair, apart from the middle pairs.
constexpr float kScaleY[14] = {1, -1, 1, -1, 1, -1, 1, -1, 1, 1, 1, 1, 1, -1};

}  // namespace

int upperSlotOf(int feed) {
    for (const Match& m : kMatches)
        if (m.a == feed || m.b == feed) return m.upper;
    return 0;
}

std::string connectorKey(int feed) {
    // Feed 9 gives "09_13"; slot 15 feeds nothing, so it would give "15_00".
    return fmt::format("{:02d}_{:02d}", feed, upperSlotOf(feed));
}

// Slots start as out and the walk clears the mark for those still in. With player 7 in slots 1 and
// 9, player 8 in slot 2 and the rest 0, slot 1 stays in with its light won, slot 2 stays out with
// its light off, slot 9 is in with its light pending, and slot 9 alone offers a video.
ChampionshipBracket deriveBracket(const BracketIds& ids) {
    ChampionshipBracket br;
    for (int s = 1; s <= kBracketSlots; ++s) br.slots[static_cast<size_t>(s - 1)].user_id = ids[static_cast<size_t>(s - 1)];
    for (int f = 1; f <= 14; ++f)
        br.lights[static_cast<size_t>(f - 1)] = {.feed = f, .upper = upperSlotOf(f), .state = 0, .scaleX = 1, .scaleY = kScaleY[f - 1]};
    auto slot = [&](int s) -> ChampionshipSlot& { return br.slots[static_cast<size_t>(s - 1)]; };
    auto light = [&](int f) -> ChampionshipLight& { return br.lights[static_cast<size_t>(f - 1)]; };
    slot(15).isOut = false;
    // The top slot offers its video as soon as it has a player, even if a feeding slot is empty.
    slot(15).isShowVideo = slot(15).user_id != 0;
    for (const Match& m : kMatches) {
        ChampionshipSlot& up = slot(m.upper);
        for (int f : {m.a, m.b}) {
            ChampionshipSlot& feed = slot(f);
            if (up.user_id != 0) {
                if (feed.user_id == up.user_id) {
                    light(f).state = 2;
                    // The light stays won for a match that was won, but the out mark comes from
                    // above: a player who took slot 9 and then lost the match for 13 is out in
                    // slot 9 and in slot 1. This needs up.isOut to be final already, hence the
                    // order of kMatches.
                    if (!up.isOut) feed.isOut = false;
                }
            } else {
                // An undecided match eliminates nobody, so both feeding slots stay in, empty ones
                // included; only a filled one gets the pending light.
                feed.isOut = false;
                if (feed.user_id != 0) light(f).state = 1;
            }
        }
        if (slot(m.a).user_id != 0 && slot(m.b).user_id != 0 && up.user_id != 0) up.isShowVideo = true;
    }
    return br;
}

std::array<ChampionshipBracket, kBracketCount> deriveBrackets(const ChampionshipIds& ids) {
    std::array<ChampionshipBracket, kBracketCount> out;
    for (size_t b = 0; b < out.size(); ++b) out[b] = deriveBracket(ids[b]);
    return out;
}

std::optional<int64_t> championshipFightId(int bracket, int slot) {
    if (bracket < 0 || bracket >= kBracketCount || slot < 9 || slot > kBracketSlots) return std::nullopt;
    // Bracket 2, slot 13 gives 2013. Slots 1 to 8 are starting places that no match fills, so they
    // have no fight.
    return int64_t{bracket} * 1000 + slot;
}

// ---------------------------------------------------------------------------------------------------------
// Own bracket and out test
// ---------------------------------------------------------------------------------------------------------

OwnBracket findOwnBracket(const ChampionshipIds& ids, int64_t self, int64_t round) {
    OwnBracket own;
    own.showAreaTag = isFinalsRound(round) ? kTabFinals : kTabGroups;
    // 0 marks an empty slot, so searching for it would match the first gap. The tab is already
    // chosen by then, as it depends on the round alone.
    if (self == 0) return own;
    for (int b = 0; b < kBracketCount; ++b)
        for (int64_t id : ids[static_cast<size_t>(b)])
            if (id == self) {
                own.isSelfInGame = true;
                own.defaultGroup = own.showIndex = b;
                return own;
            }
    return own;
}

bool isSelfOut(const std::array<ChampionshipBracket, kBracketCount>& brackets, const OwnBracket& own, int64_t self,
               int64_t round) {
    if (!own.isSelfInGame || own.defaultGroup < 0 || own.defaultGroup >= kBracketCount) return true;
    // From the finals rounds on only bracket 0 counts, so a group player who did not reach it is
    // out.
    int looked = kFinalsBracket;
    if (!isFinalsRound(round)) {
        if (own.defaultGroup == kFinalsBracket) return false;  // a seed waiting for the finals
        looked = own.defaultGroup;
    }
    const ChampionshipBracket& br = brackets[static_cast<size_t>(looked)];
    // One slot still in is enough. Slot 15 is not looked at itself: its player is found through
    // the feeding slot with the same id.
    for (int s = 14; s >= 1; --s)
        if (br.slot(s).user_id == self && !br.slot(s).isOut) return false;
    return true;
}

// ---------------------------------------------------------------------------------------------------------
// Titles
// ---------------------------------------------------------------------------------------------------------

std::optional<RoundTitle> roundTitle(int tab, int64_t round) {
    constexpr std::string_view kOver = "比赛结束";
    if (tab == kTabGroups) {
        if (round >= kFinalsRound) return RoundTitle{kOver, std::nullopt};
        // Round 0 or less is shown as round 1.
        return RoundTitle{"晋级赛第{1}轮", std::max<int64_t>(round, 1)};
    }
    if (tab != kTabFinals) return std::nullopt;
    switch (round) {
        case 4: return RoundTitle{"{1}强争夺赛", 4};
        case 5: return RoundTitle{"{1}强争夺赛", 2};
        case 6: return RoundTitle{"冠军争夺赛", std::nullopt};
        // Before round 4 the finals tab shows the plain finals title; from round 7 on it reads as
        // over.
        default: return RoundTitle{round >= kLastRound ? kOver : "决赛", std::nullopt};
    }
}

// ---------------------------------------------------------------------------------------------------------
// Clock
// ---------------------------------------------------------------------------------------------------------

ClockTick clockTick(int tab, int64_t round, int64_t roundEnd, int64_t groupEnd, int64_t now) {
    // Tested before the tab, so the last round stops the timer on the honour tab as well.
    if (round == kLastRound) return {ClockAction::Stop, 0};
    if (round < 1 || round > 6 || (tab != kTabGroups && tab != kTabFinals)) return {};
    const bool finals = isFinalsRound(round);
    if (tab == kTabGroups && finals) return {ClockAction::Hide, 0};
    // Before the finals begin, the finals tab counts down to the end of the group stage instead of
    // the current round's end.
    const int64_t end = tab == kTabFinals && !finals ? groupEnd : roundEnd;
    const int64_t left = std::max<int64_t>(0, end - now);
    // With an end of 1000, now 990 shows 10 seconds left; now 1005 is clamped to 0 and asks for a
    // re-query.
    return left > 0 ? ClockTick{ClockAction::Show, left} : ClockTick{ClockAction::Requery, 0};
}

}  // namespace zq
