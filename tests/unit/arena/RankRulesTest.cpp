// The leaderboards' rules: the exchange of board numbers, each board's score text, the chest clip, the
// claimable flag after a claim, the scroll to the first claimable step, the own-rank texts of the boards and
// of the arena top 50, and the band labels over the championship's rows.

#include <gtest/gtest.h>

#include "game/arena/RankRules.h"
#include "game/config/RankCfg.h"
#include "game/core/Formats.h"
#include "unit/hero/RuleWorld.h"

namespace zq {
namespace {

// Board 1 with three steps, board 6 with one; two stage nodes carrying totals 1 and 2.
RankEntry board(int64_t category, int64_t top, std::vector<int64_t> bonused, bool isCan = false) {
    // The cases vary the category, the reached top, the claimed steps and the flag; my_score stays
    // empty throughout.
    return RankEntry{.category = category, .my_score = {}, .top_target = top, .bonused = std::move(bonused), .isCan = isCan};
}

// Each test gets its own RuleWorld, filled anew, so a test may change its data without touching
// the next one.
struct Boards : ::testing::Test {
    test::RuleWorld w;
    void SetUp() override {
        // Param is the value a claim names and the one compared with top_target: with a top of
        // 200, steps 100 and 200 are reached and 300 is not.
        w.rows("t_kd_cfg_monument", {{{"Id", 601001}, {"Type", 1}, {"Param", 100}, {"Order", 1}},
                                     {{"Id", 601002}, {"Type", 1}, {"Param", 200}, {"Order", 2}},
                                     {{"Id", 601003}, {"Type", 1}, {"Param", 300}, {"Order", 3}},
                                     {{"Id", 606001}, {"Type", 6}, {"Param", 2}, {"Order", 1}}});
        // A node's text is built from Name and Order, so total 2 reads "1-2". The third node
        // carries Total 0 on purpose: a score of 0 must still read "0-0" and not pick up that
        // node.
        w.rows("t_kd_cfg_stage_point", {{{"Id", 1010111}, {"Name", 1}, {"Order", 1}, {"Total", 1}},
                                        {{"Id", 1010212}, {"Name", 1}, {"Order", 2}, {"Total", 2}},
                                        {{"Id", 1020131}, {"Name", 2}, {"Order", 1}, {"Total", 0}}});
        // Indexing comes after both tables are filled, because steps() and the score texts look
        // rows up through the indexes.
        w.index();
    }
    // The span only views the index's own list, so it must not outlive the fixture's world. A
    // board without rows has a null list, which becomes an empty span.
    std::span<const conf::t_kd_cfg_monument_row* const> steps(int64_t board) {
        const auto* rows = w.cfg.indexes().getCfgMonument(board);
        return rows ? std::span<const conf::t_kd_cfg_monument_row* const>(*rows)
                    : std::span<const conf::t_kd_cfg_monument_row* const>();
    }
};

TEST(RankNumbers, CategoryAndClientConstantTradeOneAndThree) {
    // Server categories and client constants agree except for 1 and 3, which change places. The
    // swap is its own inverse, which is why the round trip below has to end at the category it
    // began with.
    const std::pair<int64_t, RankType> cases[] = {{1, RankType::RANK_XJD},    {2, RankType::RANK_HSD},
                                                  {3, RankType::RANK_XDH},    {4, RankType::RANK_JT},
                                                  {5, RankType::RANK_WJ_SL}, {6, RankType::RANK_CK}};
    for (auto [category, client] : cases) {
        EXPECT_EQ(rankClientOf(category), client) << category;
        EXPECT_EQ(rankCategoryOf(client), category) << category;
        EXPECT_EQ(rankCategoryOf(rankClientOf(category)), category) << "the exchange undoes itself";
    }
}

TEST_F(Boards, ScoreTextOfEachBoard) {
    struct Case {
        int64_t category, score;
        std::string text;
    };
    // The tower texts fit six floors to a group: floor 7 is the first of group 2, "2-1", and floor
    // 12 its sixth, "2-6". Zero and negative floors give "0-0" instead of going through that
    // arithmetic.
    const Case cases[] = {
        {5, 0, "0-0"},    {5, -2, "0-0"},   {5, 7, "2-1"},  {5, 12, "2-6"},  // tower floors
        {6, 2, "1-2"},    {6, 0, "0-0"},    {6, 99, "0-0"},                  // a total no node carries
        {1, 12345, getPowerShow(12345)},    {3, 0, getPowerShow(0)},         // faction points
    };
    for (const Case& c : cases)
        EXPECT_EQ(rankScoreText(&w.cfg, c.category, c.score), c.text) << c.category << " " << c.score;
    // Unlike rankScoreText, this function has no special case for floor 0. The hub's vacant tower
    // tile relies on "1-0", so moving the zero check in here would change that tile.
    EXPECT_EQ(towerScoreText(0), "1-0") << "the hub's tile shows the checkpoint of floor 0 as it stands";
}

TEST_F(Boards, ChestClip) {
    struct Case {
        const char* label;
        std::optional<RankEntry> entry;
        const char* clip;
    };
    // The glow needs either the flag or a reached step that is not in bonused. With top 300 and
    // only 300 claimed, steps 100 and 200 still wait, so the chest glows although isCan is false.
    // Open needs the whole list claimed; having claimed just the reached steps leaves it closed.
    const Case cases[] = {
        {"no entry", std::nullopt, kChestClosed},
        {"a step to claim", board(1, 200, {100}, true), kChestGlow},
        {"a step below the top unclaimed", board(1, 300, {300}), kChestGlow},
        {"every step claimed", board(1, 300, {100, 200, 300}), kChestOpen},
        {"nothing reached", board(1, 0, {}), kChestClosed},
        {"reached ones claimed, more to come", board(1, 200, {100, 200}),
         kChestClosed},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(chestClip(c.entry ? &*c.entry : nullptr, steps(1)), c.clip) << c.label;
    // SetUp gives board 2 no steps. A plain "all steps claimed" check would hold for an empty list
    // and open the chest, so the empty list has to be handled apart.
    const RankEntry none = board(2, 5, {});
    EXPECT_STREQ(chestClip(&none, steps(2)), kChestClosed) << "a board without steps";
}

TEST_F(Boards, AClaimTicksItsStepAndKeepsTheDotWhileAReachedStepWaits) {
    std::map<int64_t, RankEntry> data;
    data[1] = board(1, 200, {}, true);
    // The top is 200, so claiming 200 first leaves step 100 waiting. The flag is worked out again
    // from the steps and is not simply cleared by a claim.
    applyMilestoneClaim(data, &w.cfg, 1, 200);
    EXPECT_TRUE(data[1].isCan) << "step 100 is reached and unclaimed";
    EXPECT_EQ(data[1].bonused, (std::vector<int64_t>{200}));
    // Now 100 and 200 are both claimed and 300 lies above the top, so nothing is left to claim and
    // the flag goes out.
    applyMilestoneClaim(data, &w.cfg, 1, 100);
    EXPECT_FALSE(data[1].isCan);
    applyMilestoneClaim(data, &w.cfg, 1, 100);
    EXPECT_EQ(data[1].bonused, (std::vector<int64_t>{200, 100})) << "a claim counts once";

    // No push brought the board: the claim makes its entry, so the claimed step never glows again.
    applyMilestoneClaim(data, &w.cfg, 6, 2);
    // The count is checked before data[6] is read, because operator[] on a map would itself insert
    // an entry and hide a missing one.
    ASSERT_EQ(data.count(6), 1u);
    EXPECT_EQ(data[6].bonused, (std::vector<int64_t>{2}));
    // The claimed target becomes the new entry's top. Step 2 is therefore both reached and
    // claimed, and as board 6 has no other step the chest is open.
    EXPECT_EQ(data[6].top_target, 2);
    EXPECT_FALSE(data[6].isCan);
    EXPECT_STREQ(chestClip(&data[6], steps(6)), kChestOpen);
}

TEST(RankScroll, FirstClaimableStepAtTheTop) {
    struct Case {
        int row;
        float content, view, offset;
    };
    // A row counts from 1 and is 205 high, so row 4 starts at 3 * 205 = 615. The offset may not
    // pass the end of the content: 1000 - 800 caps it at 200. Content shorter than the view gives
    // 0, not a negative offset, and row 0 stays at the top.
    const Case cases[] = {{4, 2050, 800, 615}, {4, 1000, 800, 200}, {1, 2050, 800, 0},
                          {0, 2050, 800, 0},   {3, 600, 800, 0}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(firstClaimableOffset(c.row, 205, c.content, c.view), c.offset) << c.row << " " << c.content;
}

TEST(RankOwn, BoardAndArenaTexts) {
    // Ranks of 0 and below are unranked, 2 is shown as a medal and 4 as a number; exactly one
    // field of OwnRank is set in each case.
    EXPECT_EQ(boardOwnRank(-1), (OwnRank{.unranked = true}));
    EXPECT_EQ(boardOwnRank(0), (OwnRank{.unranked = true}));
    EXPECT_EQ(boardOwnRank(2), (OwnRank{.medal = 2}));
    EXPECT_EQ(boardOwnRank(4), (OwnRank{.number = "4"}));

    struct Case {
        std::optional<int64_t> rank;
        size_t rows;
        const char* text;
    };
    // An unknown rank of -1 means "50+" only when the list holds its full 50 rows. With 49 rows
    // the list has room left, so the text is "--". Rank 0 and a missing rank give "--" even beside
    // a full list.
    const Case cases[] = {{7, 50, "7"},   {50, 50, "50"},  {-1, 50, "50+"}, {-1, 49, "--"},
                          {-1, 0, "--"},  {51, 50, "50+"}, {0, 50, "--"},   {std::nullopt, 50, "--"}};
    for (const Case& c : cases)
        EXPECT_EQ(arenaOwnRankText(c.rank, c.rows), c.text) << (c.rank ? *c.rank : -99) << " of " << c.rows;
}

TEST(RankBands, ChampionshipRowsAndTheirLabels) {
    test::RuleWorld w;
    // The last row belongs to another event and must not reach the championship's bands, which
    // leaves five of the six.
    w.rows("t_kd_cfg_ranking", {{{"Id", 12001}, {"EventId", 12}, {"Type", 0}, {"Bottom", 1}, {"Top", 1}, {"Total", 5}},
                                {{"Id", 12002}, {"EventId", 12}, {"Type", 0}, {"Bottom", 2}, {"Top", 2}},
                                {{"Id", 12003}, {"EventId", 12}, {"Type", 0}, {"Bottom", 4}, {"Top", 4}},
                                {{"Id", 12004}, {"EventId", 12}, {"Type", 0}, {"Bottom", 5}, {"Top", 10}},
                                {{"Id", 12005}, {"EventId", 12}, {"Type", 0}, {"Bottom", 11}, {"Top", -1}},
                                {{"Id", 11101}, {"EventId", 11}, {"Type", 1}, {"Bottom", 1}, {"Top", 1}}});
    w.index();
    const auto& bands = w.cfg.indexes().getRankRewardData(kRankEventChampionship, 0);
    // A fatal check, since the loop below uses the band's index on an array of five labels.
    ASSERT_EQ(bands.size(), 5u);
    // A label is a medal number and a text. Equal ends collapse to one number, "4". A Top of -1
    // marks the open band, whose text counts from the place before it: Bottom 11 gives "10+".
    const RankBandLabel labels[] = {{1, ""}, {2, ""}, {0, "4"}, {0, "5-10"}, {0, "10+"}};
    for (size_t i = 0; i < bands.size(); ++i) EXPECT_EQ(rankBandLabel(*bands[i]), labels[i]) << bands[i]->Id;
}

}  // namespace
}  // namespace zq
