#pragma once
// The championship's brackets and round clock: the seven knockout brackets derived from the stored ids, the
// own bracket and the out test, the round titles, the fight ids of the replays, and the countdown's decision
// each second. Pure functions over the stored ids, the timetable record and the server time; panel `match`
// keeps their results.
//
// Sections
//   Ids        BracketIds, bracketIdsOf, championshipIdsOf, championshipRoundOf
//   Brackets   ChampionshipBracket, deriveBracket, deriveBrackets, championshipFightId
//   Own        OwnBracket, findOwnBracket, isSelfOut
//   Titles     roundTitle
//   Clock      clockTick, requeryRederives

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "game/core/Value.h"

namespace zq {

// ---------------------------------------------------------------------------------------------------------
// Ids
// ---------------------------------------------------------------------------------------------------------

inline constexpr int kBracketSlots = 15;
inline constexpr int kBracketCount = 7;  // 0 the finals, 1 to 6 the groups A to F
inline constexpr int kFinalsBracket = 0;
inline constexpr int kFinalsRound = 4;
inline constexpr int kLastRound = 7;

// Slot 1 at index 0; 0 is no player.
using BracketIds = std::array<int64_t, kBracketSlots>;
using ChampionshipIds = std::array<BracketIds, kBracketCount>;

// A stored list of ids as exactly 15: a shorter one padded with 0, a longer one cut, anything but a list
// all 0, so the derivation never reads past a list.
BracketIds bracketIdsOf(const Value& list);
// The seven brackets from the store entry `championshipGroup` (indexed by bracket number).
ChampionshipIds championshipIdsOf(const Value& groups);
// `round` of the timetable record `match` inside the store entry `championship`; `absent` when there is none.
int64_t championshipRoundOf(const Value& championship, int64_t absent);
constexpr bool isFinalsRound(int64_t round) {
    return round >= kFinalsRound;
}

// ---------------------------------------------------------------------------------------------------------
// Brackets
// ---------------------------------------------------------------------------------------------------------

struct ChampionshipSlot {
    int64_t user_id = 0;
    bool isOut = true;
    bool isShowVideo = false;
    bool operator==(const ChampionshipSlot&) const = default;
};

// A connector from a feeding slot up into the slot its match fills.
struct ChampionshipLight {
    int feed = 0;   // 1 to 14
    int upper = 0;  // 9 to 15
    int state = 0;  // 0 nothing, 1 pending, 2 won
    float scaleX = 1;
    float scaleY = 1;
};

struct ChampionshipBracket {
    std::array<ChampionshipSlot, kBracketSlots> slots;  // slot s at s - 1
    std::array<ChampionshipLight, 14> lights;           // the connector from feeding slot f at f - 1
    const ChampionshipSlot& slot(int s) const { return slots[static_cast<size_t>(s - 1)]; }
    const ChampionshipLight& light(int feed) const { return lights[static_cast<size_t>(feed - 1)]; }
};

// The upper slot a feeding slot plays into (9 to 15), 0 for slot 15 or anything outside 1 to 14.
int upperSlotOf(int feed);
// The connector's key, "%02d_%02d" of the feeding and the upper slot.
std::string connectorKey(int feed);

ChampionshipBracket deriveBracket(const BracketIds& ids);
std::array<ChampionshipBracket, kBracketCount> deriveBrackets(const ChampionshipIds& ids);

// The fight whose result stands in slot 9 to 15 of a bracket; nullopt outside the brackets.
std::optional<int64_t> championshipFightId(int bracket, int slot);

// ---------------------------------------------------------------------------------------------------------
// Own bracket and out test
// ---------------------------------------------------------------------------------------------------------

inline constexpr int kTabHonor = 1;
inline constexpr int kTabGroups = 2;
inline constexpr int kTabFinals = 3;

struct OwnBracket {
    bool isSelfInGame = false;
    int defaultGroup = -1;
    int showIndex = 1;
    int showAreaTag = kTabGroups;
    bool operator==(const OwnBracket&) const = default;
};

// The finals bracket is searched first: a finalist's and a seed's own bracket is 0.
OwnBracket findOwnBracket(const ChampionshipIds& ids, int64_t self, int64_t round);
bool isSelfOut(const std::array<ChampionshipBracket, kBracketCount>& brackets, const OwnBracket& own, int64_t self,
               int64_t round);

// ---------------------------------------------------------------------------------------------------------
// Titles
// ---------------------------------------------------------------------------------------------------------

// The source text (for lan) and the number filling its {1}, if any; the honour tab has none.
struct RoundTitle {
    std::string_view text;
    std::optional<int64_t> arg;
    bool operator==(const RoundTitle&) const = default;
};
std::optional<RoundTitle> roundTitle(int tab, int64_t round);

// ---------------------------------------------------------------------------------------------------------
// Clock
// ---------------------------------------------------------------------------------------------------------

enum class ClockAction {
    Nothing,    // leave everything as it is
    Hide,       // hide the countdown, keep ticking (the groups tab in finals time)
    Show,       // show the countdown with `left`
    Requery,    // hide, stop the timer and ask once, shortly, for the whole championship
    Stop,       // hide and stop the timer (the championship is over)
};
struct ClockTick {
    ClockAction action = ClockAction::Nothing;
    int64_t left = 0;
    bool operator==(const ClockTick&) const = default;
};
// One second of the round clock; `round` is 0 when the timetable or its round is absent.
ClockTick clockTick(int tab, int64_t round, int64_t roundEnd, int64_t groupEnd, int64_t now);
// After an OK re-query: whether the brackets are re-derived and the pagers re-paged (a new round only).
constexpr bool requeryRederives(int64_t roundBefore, int64_t roundAfter) {
    return roundBefore != roundAfter;
}

}  // namespace zq
