// Standing teams and the hero trial against the stand-in: an arena defence team saved through the hero
// requests reaches the store, the team queries and the world file; a refused save changes none of them;
// a trial reply reads as a report of two parties.

#include <gtest/gtest.h>

#include "game/app/Game.h"
#include "game/battle/BattleReport.h"
#include "game/core/Define.h"
#include "game/rules/TeamPos.h"
#include "tests/e2e/support/SeededGame.h"
#include "tools/standin/Handlers.h"

namespace e2e {
namespace {

constexpr int64_t kArenaDef = zq::num(zq::TeamType::TeamTypeArenaDef);

// GoogleTest builds a new fixture object for each test, so the two tests don't share a SeededGame.
struct TeamSet : ::testing::Test {
    SeededGame g{"teamset-"};

    // A fatal failure here keeps the test body from running against a game that did not start.
    void SetUp() override { ASSERT_TRUE(g.start()); }

    // The world's stored team of that type, null when there is none.
    nlohmann::json worldTeam(int64_t type) {
        // Kept in a local because items() only refers to the json it walks. On a const json,
        // operator[] needs the key to exist, hence value() with an empty array for a player
        // without teams.
        const nlohmann::json world = g.harness.server().world();
        for (const auto& [id, player] : world["players"].items())
            if (player["user"]["user_id"] == 10010001)
                for (const auto& t : player.value("teams", nlohmann::json::array()))
                    if (t["team"] == type) return t;
        return nullptr;
    }
    std::optional<int64_t> save(const zq::TeamHeros& heros) {
        std::optional<int64_t> code;
        g.game().apis.HeroApi.TeamSet([&](const zq::RpcRet& ret, const zq::Value&) { code = ret.retcode; },
                                      kArenaDef, heros);
        // EXPECT, since ASSERT can't be used in a function that returns a value. Without a reply
        // the result stays empty, which equals neither 0 nor 4504, so the caller's check fails
        // too.
        EXPECT_TRUE(g.pump([&] { return code.has_value(); }));
        return code;
    }
    zq::TeamPosMap stored() {
        return zq::getTeamPosDataByTeamType(g.game().rules, g.game().runtime.userDefault, kArenaDef);
    }
};

TEST_F(TeamSet, ArenaDefenceSavedAndRefused) {
    // Given with position 2 first, while the world's list is compared below in position order.
    const zq::TeamHeros heros{{.position = 2, .seqno = 3, .owner = {}},
                              {.position = 1, .seqno = 2, .owner = {}}};
    ASSERT_EQ(save(heros), 0) << g.harness.logTail();
    // Keyed by position with the seqno as value: position 2 with seqno 3 becomes {2, 3}.
    const zq::TeamPosMap expected{{1, 2}, {2, 3}};
    EXPECT_EQ(stored(), expected);
    EXPECT_EQ(zq::getHeroNumByTeamType(g.game().rules, g.game().runtime.userDefault, kArenaDef), 2);
    const nlohmann::json team = worldTeam(kArenaDef);
    ASSERT_FALSE(team.is_null());
    EXPECT_EQ(team["team_heros"],
              nlohmann::json::parse(R"([{"position": 1, "seqno": 2}, {"position": 2, "seqno": 3}])"));
    EXPECT_EQ(team["captain"], 1) << "what the request does not name is kept";

    // The first entry is valid and repeats what is saved; only seqno 999 is wrong. A partly
    // applied save would show as position 2 lost or position 3 added.
    const auto refused =
        save({{.position = 1, .seqno = 2, .owner = {}}, {.position = 3, .seqno = 999, .owner = {}}});
    EXPECT_EQ(refused, 4504) << "a hero not held";
    EXPECT_EQ(stored(), expected);
    EXPECT_EQ(worldTeam(kArenaDef), team);
}

TEST_F(TeamSet, HeroTrialReplyReadsAsAReport) {
    std::optional<zq::Value> reply;
    std::optional<int64_t> code;
    g.game().apis.HeroApi.ReqHeroTrial(
        [&](const zq::RpcRet& ret, const zq::Value& msg) {
            code = ret.retcode;
            reply = msg;
        },
        101);
    ASSERT_TRUE(g.pump([&] { return code.has_value(); }));
    ASSERT_EQ(code, 0) << g.harness.logTail();
    // The callback sets code and reply together, so reply holds a value once code does.
    const auto report = zq::readBattleReport(reply->get("report"), zq::LogHook{});
    ASSERT_TRUE(report);
    EXPECT_EQ(report->party.size(), 2u);
    EXPECT_EQ(zq::sideFighters(*report, 0).size(), 1u);
    EXPECT_FALSE(zq::sideFighters(*report, 1).empty());
    EXPECT_EQ(zq::playbackEnd(*report, zq::BattleType::BattleTypeForShow, 10010001),
              zq::PlaybackEnd::CallbackOnly);

    // Without the reset the pump would end at once on the first reply's 0.
    code.reset();
    g.game().apis.HeroApi.ReqHeroTrial([&](const zq::RpcRet& ret, const zq::Value&) { code = ret.retcode; },
                                       424242);
    ASSERT_TRUE(g.pump([&] { return code.has_value(); }));
    EXPECT_EQ(code, standin::result::kNotFound) << "an unknown code is refused";
}

}  // namespace
}  // namespace e2e
