#pragma once
// The client state that the push handlers keep outside the data store: the leaderboard milestones, the
// last new-day push, a few day flags, the camp bonds, the triggered-offer flag and the own union's
// members, war gods and bosses. The game context owns one (through the push table) and the screens and
// red points read it; `init` empties it when the login screen prepares the game data.

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "game/core/Value.h"

namespace zq {

// One leaderboard's milestone state.
struct RankEntry {
    int64_t category = 0;
    std::optional<int64_t> my_score;
    int64_t top_target = 0;
    std::vector<int64_t> bonused;  // milestone targets already claimed; the hub appends after a claim
    bool isCan = false;            // a milestone reward can be claimed
};

// The own union's client state. Records are the wire's own (InfoAllyMember, AllyMars, AllyBoss).
struct MyAlly {
    Value members = Value::newTable();   // list of InfoAllyMember
    Value AllyMars = Value::newTable();  // war-god records by slot number
    Value boss;                          // union bosses by slot; nil while no boss is known
};

// A faction boss's fights of the day, as the boss query or a fight answered.
struct BossFights {
    int64_t has_fight = 0;
    int64_t max_fight = 0;
};

struct PushState {
    std::map<int64_t, RankEntry> RankData;   // by leaderboard category
    Value NtfNewDay;                         // the last new-day push as received; nil before the first
    std::optional<int> isShowRedPointArena;  // 1 once the arena screen was opened since the last new day
    std::optional<bool> ShowTaskNewDay;      // the dispatch new-day red point, cached; unset: recompute
    Value NtfKingdomPlus;                    // {kingdom_plus = list of bond entries}; nil before the first
    bool isrefreshGift = false;              // a triggered offer waits to be shown
    MyAlly myAlly;
    // The faction bosses' fights by faction value; emptied at login and at a new day.
    std::map<int64_t, BossFights> DATA_BOSS;

    // What the data store's init empties for a new login: leaderboards, new day, camp bonds, boss fights
    // and the union's members, war gods and bosses. The flags belong to the run and stay.
    void init();
};

}  // namespace zq
