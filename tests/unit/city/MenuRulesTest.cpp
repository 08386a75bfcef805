// Menu 1's countdown lines from the tip events, the phase names and the championship tile's tap.

#include <gtest/gtest.h>

#include "game/city/MenuRules.h"
#include "unit/data/ValueJson.h"
#include "unit/hero/RuleWorld.h"

namespace zq {
namespace {

// Feeds number lists to menu1Lines, matchPhaseName and matchTileTap and compares the texts that
// come back. kNow is handed in as the current time, so each countdown is a list entry minus kNow
// and the real clock plays no part. An arena list needs four entries and a championship list five;
// a shorter one gives no line, and its tile ignores the tap.
constexpr double kNow = 1'000'000;
constexpr double kDay = 86400;

Value params(std::initializer_list<double> list) {
    // The rules read entries by position, so the order of the list matters. The cast drops
    // fractions: times are whole seconds.
    Value v = Value::newTable();
    for (double d : list) v.push(Value(static_cast<int64_t>(d)));
    return v;
}

std::string line(const std::optional<MenuLine>& l) {
    // The text keeps its {1} unfilled, with the value for it after the bar; "none" lets an absent
    // line be compared like a present one.
    return l ? l->text + "|" + l->value : "none";
}

TEST(Menu1Lines, ArenaAndChampionshipByCase) {
    test::RuleWorld w;
    struct Case {
        const char* name;
        Value arena, match;
        std::string arenaLine, matchLine, phaseLine;
        std::optional<std::string> rank, power;
    };
    // 86400 + 3600 + 60 + 1 = 90061 seconds, one of each unit, so a unit mixed up shows in the
    // text.
    const double oneOfEach = kDay + 3600 + 60 + 1;
    // Arena entries are start, end, rank and power. Between start and end the line counts to the
    // end, otherwise to the start, and a start already past reads 00:00:00. Rank and power show
    // only in season and not for rank -1; 1234567 becomes 1234K, cut and not rounded.
    const Case cases[] = {
        {"arena in season, not signed up", params({kNow - 10, kNow + oneOfEach, -1, 5}), Value(),
         "赛季结束倒计时: {1}|1d 01:01:01", "none", "none", std::nullopt, std::nullopt},
        {"arena in season with a rank", params({kNow - 10, kNow + 5, 12345, 1234567}), Value(),
         "赛季结束倒计时: {1}|00:00:05", "none", "none", "12,345", "1234K"},
        {"arena before its season", params({kNow + 65, kNow + 100, 3, 4}), Value(),
         "赛季开始倒计时: {1}|00:01:05", "none", "none", std::nullopt, std::nullopt},
        {"arena after its season reads zero", params({kNow - 100, kNow - 1, 3, 4}), Value(),
         "赛季开始倒计时: {1}|00:00:00", "none", "none", std::nullopt, std::nullopt},
        {"arena short of a parameter", params({kNow - 100, kNow + 1, 3}), Value(), "none", "none", "none",
         std::nullopt, std::nullopt},
        {"championship at phase 3", Value(), params({kNow - 1, kNow + kDay, 3, kNow + 30, 3}), "none",
         "战斗开始倒计时: {1}|00:00:30", "{1} 进行中|晋级赛第3轮", std::nullopt, std::nullopt},
        {"championship at phase 5", Value(), params({kNow - 1, kNow + kDay, 5, kNow + 30, 3}), "none",
         "战斗开始倒计时: {1}|00:00:30", "{1} 进行中|2强争夺赛", std::nullopt, std::nullopt},
        {"championship at phase 7", Value(), params({kNow - 1, kNow + kDay, 7, kNow + 30, 3}), "none",
         "赛季开始倒计时: {1}|00:00:30", "none", std::nullopt, std::nullopt},
        {"championship at a phase without a name", Value(), params({kNow - 1, kNow + kDay, 8, kNow + 30, 3}),
         "none", "none", "none", std::nullopt, std::nullopt},
        {"championship out of season: no blank", Value(), params({kNow + 20, kNow + kDay, 1, kNow + 30, 0}),
         "none", "赛季开始倒计时:{1}|00:00:20", "none", std::nullopt, std::nullopt},
        {"championship short of a parameter", Value(), params({kNow - 1, kNow + kDay, 1, kNow + 30}), "none",
         "none", "none", std::nullopt, std::nullopt},
    };
    // In the championship cases above, entry 3 is the phase and entry 4 the time counted to in
    // season; before the season the count goes to entry 1.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Menu1Lines l = menu1Lines(w.text, c.arena, c.match, kNow);
        EXPECT_EQ(line(l.arena), c.arenaLine);
        EXPECT_EQ(line(l.match), c.matchLine);
        EXPECT_EQ(line(l.phase), c.phaseLine);
        EXPECT_EQ(l.rank, c.rank);
        EXPECT_EQ(l.power, c.power);
    }
}

TEST(Menu1Lines, PhaseNamesAndTheChampionshipTile) {
    test::RuleWorld w;
    EXPECT_EQ(matchPhaseName(w.text, 4), "4强争夺赛");
    EXPECT_EQ(matchPhaseName(w.text, 6), "冠军争夺赛");
    // Empty and nullopt differ: phase 7 has an empty name and keeps its countdown above, while a
    // phase without a name loses both lines.
    EXPECT_EQ(matchPhaseName(w.text, 7), "");
    EXPECT_EQ(matchPhaseName(w.text, 0), std::nullopt);

    EXPECT_EQ(matchTileTap(w.text, Value(), kNow).kind, MatchTileTap::Kind::Ignore);
    EXPECT_EQ(matchTileTap(w.text, params({kNow - 1, kNow + 9, 1, 2}), kNow).kind,
              MatchTileTap::Kind::Ignore);
    EXPECT_EQ(matchTileTap(w.text, params({kNow - 1, kNow + 9, 1, 2, 1}), kNow).kind,
              MatchTileTap::Kind::Open);
    // 61 seconds before the start the toast reads 00:01:01; after the end it stops at zero.
    const MatchTileTap early = matchTileTap(w.text, params({kNow + 61, kNow + 99, 1, 2, 1}), kNow);
    EXPECT_EQ(early.kind, MatchTileTap::Kind::Toast);
    EXPECT_EQ(early.toast, "赛季开始倒计时:00:01:01");
    EXPECT_EQ(matchTileTap(w.text, params({kNow - 99, kNow - 1, 1, 2, 1}), kNow).toast,
              "赛季开始倒计时:00:00:00");
}

}  // namespace
}  // namespace zq
