// The championship's data side: the bracket derivation over the stored ids (padding, walkovers, a decided
// final), the own bracket and the out test across the rounds, the titles of both tabs, fight ids, and the
// round clock's decision each second.

#include <gtest/gtest.h>

#include "game/arena/ChampionshipRules.h"

namespace zq {
namespace {

// Fills from the front and leaves the remaining slots at zero, which stands for nobody. The array
// index is one below the slot number, so ids({7, 8}) puts 7 in slot 1 and 8 in slot 2. The loop
// has no bound check, so a caller must not pass more ids than the array holds.
BracketIds ids(std::initializer_list<int64_t> first) {
    BracketIds out{};
    size_t k = 0;
    for (int64_t id : first) out[k++] = id;
    return out;
}

// A group after round 1: 1 beat 2, 4 beat 3, 5 beat 6, 8 beat 7.
const BracketIds kAfterRound1 = ids({1, 2, 3, 4, 5, 6, 7, 8, 1, 4, 5, 8});
// The same group decided: 1 beat 4 and then 8, who had beaten 5.
const BracketIds kDecided = ids({1, 2, 3, 4, 5, 6, 7, 8, 1, 4, 5, 8, 1, 8, 1});

// Turns the fifteen isOut flags into one string, so a failed comparison shows at once which slots
// differ. Slots count from 1: the character at position 0 belongs to slot 1.
std::string outs(const ChampionshipBracket& br) {
    std::string s;
    for (int k = 1; k <= kBracketSlots; ++k) s += br.slot(k).isOut ? 'x' : '.';
    return s;
}
std::string videos(const ChampionshipBracket& br) {
    std::string s;
    for (int k = 1; k <= kBracketSlots; ++k) s += br.slot(k).isShowVideo ? 'v' : '.';
    return s;
}
// Stops at 14 because slot 15 is the final winner and feeds no further connector. The digit
// arithmetic needs states from 0 to 9; the cases below use 0, 1 and 2.
std::string lights(const ChampionshipBracket& br) {
    std::string s;
    for (int f = 1; f <= 14; ++f) s += static_cast<char>('0' + br.light(f).state);
    return s;
}

TEST(ChampionshipBracket, Derivation) {
    struct Case {
        const char* label;
        BracketIds ids;
        const char* outs;    // slots 1..15, x out
        const char* videos;  // slots 1..15, v replay
        const char* lights;  // connectors from slots 1..14
    };
    // A light is 2 where the slot's player went through, 1 where a player still waits for the
    // result, and 0 for a loser or an empty slot. Being out is judged over the whole bracket
    // instead: in "decided", player 4 won slot 4, so its light is 2, but lost in slot 10, so slots
    // 4 and 10 are both out. An empty slot counts as out once its opponent has gone through, as
    // slot 1 does in "walkover"; in the last case slots 5 to 8 stay in, since nobody followed
    // them.
    const Case cases[] = {
        {"all empty", BracketIds{}, "...............", "...............", "00000000000000"},
        {"entrants only", ids({1, 2, 3, 4, 5, 6, 7, 8}), "...............", "...............", "11111111000000"},
        {"after round 1", kAfterRound1, ".xx..xx........", "........vvvv...", "20022002111100"},
        {"decided", kDecided, ".xxxxxxx.xxx.x.", "........vvvvvvv", "20022002200220"},
        // 2 had no opponent: slot 9 filled without a replay.
        {"walkover", ids({0, 2, 3, 4, 5, 6, 7, 8, 2, 4, 5, 8}), "x.x..xx........", ".........vvv...",
         "02022002111100"},
        // The half of 5 to 8 never filled: slot 15 replays whenever it holds a player, 14 does not.
        {"final by walkover", ids({1, 2, 3, 4, 0, 0, 0, 0, 1, 4, 0, 0, 1, 0, 1}), ".xxx.....x...x.",
         "........vv..v.v", "20020000200020"},
    };
    for (const Case& c : cases) {
        const ChampionshipBracket br = deriveBracket(c.ids);
        EXPECT_EQ(outs(br), c.outs) << c.label;
        EXPECT_EQ(videos(br), c.videos) << c.label;
        EXPECT_EQ(lights(br), c.lights) << c.label;
    }
}

TEST(ChampionshipBracket, ConnectorKeysAndScales) {
    const ChampionshipBracket br = deriveBracket(BracketIds{});
    // A key joins the feeding slot with the slot it leads to: 1 and 2 lead to 9, 13 and 14 to 15.
    // Slots 2, 8 and 14 are mirrored vertically, but 10 and 12 are not, so an even number alone
    // does not decide the scale. An empty bracket is enough here because the scales do not depend
    // on who plays.
    const std::tuple<int, const char*, float> cases[] = {{1, "01_09", 1},  {2, "02_09", -1}, {8, "08_12", -1},
                                                         {9, "09_13", 1},  {10, "10_13", 1}, {12, "12_14", 1},
                                                         {13, "13_15", 1}, {14, "14_15", -1}};
    for (auto [feed, key, scaleY] : cases) {
        EXPECT_EQ(connectorKey(feed), key);
        EXPECT_EQ(br.light(feed).scaleY, scaleY) << key;
        EXPECT_EQ(br.light(feed).scaleX, 1) << key;
    }
}

TEST(ChampionshipBracket, StoredListsArePaddedOrCut) {
    Value shortList = Value::list({Value(int64_t{7}), Value(int64_t{8})});
    EXPECT_EQ(bracketIdsOf(shortList), ids({7, 8}));
    Value longList = Value::list({});
    for (int64_t k = 1; k <= 20; ++k) longList.push(Value(k));
    // Twenty ids go in and fifteen fit, so the last index holds 15 and the ids 16 to 20 are
    // dropped.
    EXPECT_EQ(bracketIdsOf(longList)[14], 15);
    EXPECT_EQ(bracketIdsOf(Value("nonsense")), BracketIds{});
    EXPECT_EQ(bracketIdsOf(Value()), BracketIds{});

    // Brackets are looked up by their integer key, not by position: the only entry has key 3 and
    // lands in all[3].
    Value groups = Value::record({});
    groups.set(KeyRef(int64_t{3}), shortList);
    const ChampionshipIds all = championshipIdsOf(groups);
    EXPECT_EQ(all[3], ids({7, 8}));
    EXPECT_EQ(all[0], BracketIds{}) << "a missing bracket is all empty";
}

TEST(ChampionshipBracket, FightIds) {
    // The id is the bracket times 1000 plus the slot, so 3 and 13 give 3013, and the finals,
    // bracket 0, give the bare slot number. Only brackets 0 to 6 and slots 9 to 15 give an id.
    EXPECT_EQ(championshipFightId(3, 13), 3013);
    EXPECT_EQ(championshipFightId(0, 15), 15);
    EXPECT_EQ(championshipFightId(6, 9), 6009);
    EXPECT_EQ(championshipFightId(3, 8), std::nullopt) << "entrant slots have no fight";
    EXPECT_EQ(championshipFightId(7, 9), std::nullopt);
    EXPECT_EQ(championshipFightId(-1, 9), std::nullopt);
}

TEST(ChampionshipOwn, BracketAndOutAcrossRounds) {
    ChampionshipIds all{};
    all[0] = ids({101, 1, 0, 0, 0, 0, 0, 102});  // group A's winner 1 and seeds 101, 102 in the finals
    all[1] = kDecided;                             // group A decided for 1
    const auto brackets = deriveBrackets(all);
    struct Case {
        const char* label;
        int64_t self, round;
        OwnBracket own;
        bool out;
    };
    // Player 1 stands in brackets 0 and 1, and the search returns 0, so the finals take precedence
    // over the group. The tab follows the round alone: groups up to round 3, finals from round 4,
    // even for a player found nowhere. Such a player gets bracket -1, a third value of 1, and
    // counts as out.
    const Case cases[] = {
        {"nowhere", 999, 2, {false, -1, 1, kTabGroups}, true},
        {"nowhere, finals", 999, 5, {false, -1, 1, kTabFinals}, true},
        {"finalist: bracket 0 first", 1, 3, {true, 0, 0, kTabGroups}, false},
        {"seed before the finals", 101, 2, {true, 0, 0, kTabGroups}, false},
        {"seed in the finals", 101, 4, {true, 0, 0, kTabFinals}, false},
        {"group loser", 8, 3, {true, 1, 1, kTabGroups}, true},
        {"group player absent from the finals", 4, 4, {true, 1, 1, kTabFinals}, true},
    };
    for (const Case& c : cases) {
        const OwnBracket own = findOwnBracket(all, c.self, c.round);
        EXPECT_EQ(own, c.own) << c.label;
        EXPECT_EQ(isSelfOut(brackets, own, c.self, c.round), c.out) << c.label;
    }

    // A group player still in before the finals; the seed out once the finals' round of eight is decided.
    ChampionshipIds mid{};
    // Player 4 beat 3 in bracket 2, so 4 is still in and 3 is out. In the finals 1 beat seed 101
    // for slot 9, while seed 102 moved to slot 12 with no opponent in slot 7.
    mid[2] = kAfterRound1;
    mid[0] = ids({101, 1, 0, 0, 0, 0, 0, 102, 1, 0, 0, 102});
    const auto midBrackets = deriveBrackets(mid);
    EXPECT_FALSE(isSelfOut(midBrackets, findOwnBracket(mid, 4, 2), 4, 2));
    EXPECT_TRUE(isSelfOut(midBrackets, findOwnBracket(mid, 3, 2), 3, 2));
    EXPECT_TRUE(isSelfOut(midBrackets, findOwnBracket(mid, 101, 5), 101, 5));
    EXPECT_FALSE(isSelfOut(midBrackets, findOwnBracket(mid, 102, 5), 102, 5));
}

TEST(ChampionshipTitles, RoundsOnBothTabs) {
    // The finals number is the count of players left: 4 in round 4 and 2 in round 5. Round 6 has
    // its own wording without a number, and from round 4 the groups tab reads as finished.
    const std::tuple<int64_t, RoundTitle, RoundTitle> cases[] = {
        {0, {"晋级赛第{1}轮", 1}, {"决赛", {}}},  // an absent round counts as 1
        {1, {"晋级赛第{1}轮", 1}, {"决赛", {}}},
        {2, {"晋级赛第{1}轮", 2}, {"决赛", {}}},
        {3, {"晋级赛第{1}轮", 3}, {"决赛", {}}},
        {4, {"比赛结束", {}}, {"{1}强争夺赛", 4}},
        {5, {"比赛结束", {}}, {"{1}强争夺赛", 2}},
        {6, {"比赛结束", {}}, {"冠军争夺赛", {}}},
        {7, {"比赛结束", {}}, {"比赛结束", {}}},
    };
    for (const auto& [round, groups, finals] : cases) {
        EXPECT_EQ(roundTitle(kTabGroups, round), groups) << round;
        EXPECT_EQ(roundTitle(kTabFinals, round), finals) << round;
    }
    EXPECT_EQ(roundTitle(kTabHonor, 3), std::nullopt);
}

TEST(ChampionshipClock, DecisionEachSecond) {
    constexpr int64_t now = 1000, roundEnd = 1060, groupEnd = 5000;
    struct Case {
        const char* label;
        int tab;
        int64_t round, now;
        ClockTick tick;
    };
    // The groups tab counts to the round's end, 1060 - 1000 = 60, while the finals tab before
    // round 4 counts to the end of the group stage, 5000 - 1000 = 4000. Thirty seconds past the
    // end the remainder would be -30, yet the tick still carries 0. Round 0 and the honour tab
    // yield the default tick.
    const Case cases[] = {
        {"groups: the round", kTabGroups, 2, now, {ClockAction::Show, 60}},
        {"finals before: the group stage", kTabFinals, 2, now, {ClockAction::Show, 4000}},
        {"finals in: the round", kTabFinals, 5, now, {ClockAction::Show, 60}},
        {"groups in finals time", kTabGroups, 4, now, {ClockAction::Hide, 0}},
        {"zero: one re-query", kTabGroups, 1, roundEnd, {ClockAction::Requery, 0}},
        {"past: still zero", kTabFinals, 6, roundEnd + 30, {ClockAction::Requery, 0}},
        {"over", kTabFinals, 7, now, {ClockAction::Stop, 0}},
        {"over, groups", kTabGroups, 7, now, {ClockAction::Stop, 0}},
        {"no timetable", kTabGroups, 0, now, {}},
        {"honour tab", kTabHonor, 2, now, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(clockTick(c.tab, c.round, roundEnd, groupEnd, c.now), c.tick) << c.label;
    EXPECT_FALSE(requeryRederives(2, 2)) << "an unchanged round stays silent";
    EXPECT_TRUE(requeryRederives(2, 3));
    EXPECT_TRUE(requeryRederives(6, 0)) << "a reply without a round is a change";
}

TEST(ChampionshipIds, RoundOfTheStore) {
    Value champ = Value::record({{"match", Value::record({{"round", Value(int64_t{5})}})}});
    // The second argument is returned when the store has no match record or is no table at all, so
    // each caller picks its own fallback.
    EXPECT_EQ(championshipRoundOf(champ, 1), 5);
    EXPECT_EQ(championshipRoundOf(Value::record({}), 1), 1);
    EXPECT_EQ(championshipRoundOf(Value(), 0), 0);
}

}  // namespace
}  // namespace zq
