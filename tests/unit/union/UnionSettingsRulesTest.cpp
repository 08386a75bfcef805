// The union settings' rules: the tiles each rank sees, the notice cut at the width limit, and the strict
// reading of a typed level with the range a save accepts.

#include <gtest/gtest.h>

#include "game/core/Formats.h"
#include "game/union/UnionSettings.h"

namespace zq {
namespace {

// Checks the settings' rules as plain functions, without a game or a screen. Most tests are tables
// of cases that name the failing input in the message. tags() reduces the tiles of a rank to their
// numbers and keeps their order, so the comparison covers the order as well as the choice. The
// level passes through two steps, reading and then saving, and each is tested apart because a
// value can pass the first and fail the second.
std::vector<int> tags(int64_t rank) {
    std::vector<int> out;
    for (const UnionSetTile& t : unionSetTiles(rank)) out.push_back(static_cast<int>(t.tag));
    return out;
}

TEST(UnionSettingsRules, TilesFollowTheRankAndOnlyTheLeaderDissolves) {
    struct Case {
        int64_t rank;
        std::vector<int> tiles;
        bool dissolve;
    };
    // Leaving (7) and dissolving exclude each other in these cases: the leader, who may dissolve,
    // has no tile 7.
    const std::vector<Case> cases = {
        {0, {}, false},
        {1, {2, 7}, false},                   // a member: the ranking and leaving only
        {2, {1, 2, 5, 6, 7}, false},          // an officer: invitations, declaration, approval too
        {3, {1, 2, 3, 4, 5, 6}, true},        // the leader: everything but leaving
    };
    for (const Case& c : cases) {
        EXPECT_EQ(tags(c.rank), c.tiles) << "rank " << c.rank;
        EXPECT_EQ(unionCanDissolve(c.rank), c.dissolve) << "rank " << c.rank;
    }
}

TEST(UnionSettingsRules, TheNoticeIsCutAfterTheCharacterThatReachesTheLimit) {
    // One short of the limit of 200. A wide character counts 2, so adding one gives 201, and it is
    // kept whole instead of being split or dropped.
    const std::string ascii199(199, 'a');
    struct Case {
        const char* what;
        std::string typed;
        std::string kept;
    };
    const std::vector<Case> cases = {
        {"empty stays empty", "", ""},
        {"below the limit", "hello", "hello"},
        {"199 ASCII and a wide character reach 201 whole", ascii199 + "字", ascii199 + "字"},
        {"250 ASCII are cut to 200", std::string(250, 'b'), std::string(200, 'b')},
        {"exactly 200", std::string(200, 'c'), std::string(200, 'c')},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(unionNoticeCut(c.typed), c.kept) << c.what;
    }
    std::string wide;
    // 120 characters of width 2 make 240; the cut leaves 100 of them, exactly 200.
    for (int i = 0; i < 120; ++i) wide += "字";
    const std::string cut = unionNoticeCut(wide);
    EXPECT_EQ(getStringLen(cut), UnionNoticeMaxLength) << "100 wide characters";
    // Uncut this would be 203 wide. The cut keeps 201, so the server's limit must allow for that
    // one extra column.
    EXPECT_LE(getStringLen(unionNoticeCut(ascii199 + "字字")), UnionNoticeServerWidth)
        << "what the editor keeps, the server takes";
    // The gate is the lowest rank that may edit: 1 lets a member change the notice, 2 keeps the
    // declaration for officers and the leader.
    EXPECT_EQ(unionNoticeGate(UnionNoticeKind::Notice), 1);
    EXPECT_EQ(unionNoticeGate(UnionNoticeKind::Declaration), 2);
}

TEST(UnionSettingsRules, TheLevelReadsOnlyPlainNumbersAndSavesWholeOnesFrom0To200) {
    struct Read {
        const char* typed;
        std::optional<double> value;
    };
    // An empty optional means the text is not a number. "-5" does read, but as 0, and "12.5" reads
    // as it stands although it cannot be saved.
    const std::vector<Read> reads = {
        {"0", 0.0},      {"200", 200.0},      {"45", 45.0},        {"-5", 0.0},         {"12.5", 12.5},
        {"007", 7.0},    {"0x10", std::nullopt}, {"1e2", std::nullopt}, {"12abc", std::nullopt},
        {"", std::nullopt}, {"-", std::nullopt}, {" 5", std::nullopt}, {"5 ", std::nullopt},
        {"+5", std::nullopt}, {".5", std::nullopt}, {"abc", std::nullopt},
    };
    for (const Read& r : reads) EXPECT_EQ(readUnionLevel(r.typed), r.value) << '"' << r.typed << '"';

    struct Save {
        double shown;
        std::optional<int64_t> level;
    };
    // Both ends of the range, 0 and 200, are accepted. Nothing is rounded or clamped here: 12.5,
    // 201 and -1 give no level.
    const std::vector<Save> saves = {{0, 0}, {200, 200}, {201, std::nullopt}, {12.5, std::nullopt},
                                     {-1, std::nullopt}, {99, 99}};
    for (const Save& s : saves) EXPECT_EQ(unionLevelToSave(s.shown), s.level) << s.shown;
}

}  // namespace
}  // namespace zq
