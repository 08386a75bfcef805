// The city overlay's social and day state against the stand-in: a blacklist change the client makes about
// the world's other player is saved in the world file and reaches the chat cache; the new-day push lights
// the dispatch building's red point again after the player had seen the day's board.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/assets/FileUtils.h"
#include "game/app/GameWiring.h"
#include "game/chat/ChatMgr.h"
#include "game/city/CityBg.h"
#include "game/city/CityBuild.h"
#include "game/city/CityScene.h"
#include "game/core/Define.h"
#include "tests/e2e/support/SeededGame.h"

namespace e2e {
namespace {

using nlohmann::json;

constexpr int64_t kSeededUser = 10010001;
constexpr int64_t kOtherPlayer = 10010002;  // "Corin", the seed world's second player
constexpr int64_t kDispatchStreet = 14012;

// Enters the city and waits for the start-up requests' answers.
::testing::AssertionResult enterCity(SeededGame& seeded) {
    seeded.game().sceneMgr.switchTo("city");
    seeded.driver().wait(0.2);
    if (!seeded.settle()) return ::testing::AssertionFailure() << seeded.harness.logTail();
    seeded.game().pnlMgr.showLayerByBottomTag(zq::num(zq::BottomTag::BOTTOM_TAG_CITY));
    seeded.driver().wait(0.2);
    return ::testing::AssertionSuccess();
}

// The seeded player's black_list as the world file on disk holds it.
json savedBlackList(StandinHarness& harness) {
    const std::optional<std::string> saved = eng::FileUtils::readFile(harness.dataDir() + "/world.json");
    if (!saved) return "<no world file>";
    const json world = json::parse(*saved, nullptr, false);
    const json player =
        world.is_object() ? world.value("players", json::object()).value(std::to_string(kSeededUser), json())
                          : json();
    return player.is_object() ? player.value("black_list", json::array()) : json("<no player>");
}

TEST(CitySocialOnTheStandin, ABlacklistChangeIsSavedInTheWorldFileAndReachesTheChatCache) {
    SeededGame seeded("e2e-city-blacklist");
    // From an empty blacklist (the seed lists one player).
    ASSERT_TRUE(seeded.start([](json& world) { world["players"][std::to_string(kSeededUser)].erase("black_list"); }));
    zq::Game& game = seeded.game();
    ASSERT_TRUE(enterCity(seeded));
    EXPECT_TRUE(game.chatMgr.blackList().empty()) << "the start-up query found nobody listed";

    // Each action goes the way the chat screen sends it: the reply, on success, updates the cache.
    auto act = [&](int64_t action, int64_t target, zq::Value* reply = nullptr) {
        std::optional<int64_t> code;
        game.apis.ChatApi.BlackListAction(
            [&](const zq::RpcRet& ret, const zq::Value& msg) {
                code = ret.retcode;
                if (ret.retcode == zq::WCODE::OK) game.chatMgr.BlackList(msg);
                if (reply) *reply = msg;
            },
            action, target);
        EXPECT_TRUE(seeded.pump([&] { return code.has_value(); })) << seeded.harness.logTail();
        return code.value_or(-1);
    };

    ASSERT_EQ(act(1, kOtherPlayer), 0) << seeded.harness.logTail();
    EXPECT_EQ(game.chatMgr.blackList(), std::set<int64_t>{kOtherPlayer});
    EXPECT_EQ(savedBlackList(seeded.harness), json::array({kOtherPlayer})) << "saved before the reply";

    zq::Value listed;
    ASSERT_EQ(act(0, 0, &listed), 0);
    ASSERT_EQ(listed.get("user").size(), 1u);
    EXPECT_EQ(listed.get("user").get(1).getString("name"), "Corin") << "named from the player's record";

    EXPECT_NE(act(1, 10019999), 0) << "nobody in the world has that id";
    EXPECT_NE(act(1, kSeededUser), 0) << "the player cannot list itself";
    EXPECT_EQ(savedBlackList(seeded.harness), json::array({kOtherPlayer})) << "refused adds change nothing";

    ASSERT_EQ(act(2, kOtherPlayer), 0);
    EXPECT_TRUE(game.chatMgr.blackList().empty());
    EXPECT_EQ(savedBlackList(seeded.harness), json::array());

    // A new run of the server on the same data folder reads the list back from the file.
    ASSERT_EQ(act(1, kOtherPlayer), 0);
    seeded.harness.stop();
    ASSERT_TRUE(seeded.harness.start());
    const json world = seeded.harness.server().world();
    EXPECT_EQ(world["players"][std::to_string(kSeededUser)].value("black_list", json::array()),
              json::array({kOtherPlayer}));
}

TEST(CitySocialOnTheStandin, TheNewDayPushLightsTheDispatchBuildingAgain) {
    SeededGame seeded("e2e-city-new-day");
    // Far enough in the campaign for the dispatch street and its function to be open.
    ASSERT_TRUE(seeded.start(
        [](json& world) { world["players"][std::to_string(kSeededUser)]["block"]["clr_node"] = 1061882; }));
    zq::Game& game = seeded.game();
    zq::GameWiring* wiring = game.wiring();
    ASSERT_NE(wiring, nullptr);
    const zq::PushState& push = wiring->net().noticeApi.state();
    ASSERT_TRUE(seeded.pump([&] { return push.NtfNewDay.isTable(); })) << "the login's new day";
    ASSERT_TRUE(enterCity(seeded));

    auto* map = dynamic_cast<zq::CityBg*>(zq::getCityBg(game.sceneMgr.get()));
    ASSERT_NE(map, nullptr);
    ASSERT_NE(map->getBuild(), nullptr);
    zq::BuildCity* dispatch = nullptr;
    for (const auto& [pos, b] : map->getBuild()->buildings())
        if (b->streetId() == kDispatchStreet) dispatch = b.get();
    ASSERT_NE(dispatch, nullptr);
    auto fullPass = [&] {
        (void)game.runtime.otherHandler.call("refreshPointforAll", zq::Value());
        return dispatch->redPointShown();
    };
    EXPECT_TRUE(fullPass()) << "the day's board has not been looked at";

    // The dispatch screen, once opened, remembers the day it was seen.
    const int64_t firstEnd = push.NtfNewDay.getInt("today_ends");
    zq::UserDefaultSettings settings(game.runtime.userDefault);
    settings.setStringForKey("ShowTaskNewDay", std::to_string(firstEnd));
    // From Monday to Friday the stand-in's labyrinth season runs and lights the same building once a day
    // until its page is seen: seen too, so the day's board alone decides here.
    settings.setStringForKey("ShowPillageRed", std::to_string(firstEnd));
    EXPECT_FALSE(fullPass()) << "seen today";

    // The server's day ends: its next push carries the new day's end and the point shows again.
    const json moved = seeded.harness.server().control({{"cmd", "clock"}, {"set", firstEnd}});
    ASSERT_TRUE(moved.value("ok", false)) << moved.dump();
    ASSERT_TRUE(seeded.pump([&] { return push.NtfNewDay.getInt("today_ends") > firstEnd; }))
        << seeded.harness.logTail();
    EXPECT_EQ(push.NtfNewDay.getInt("today_ends"), firstEnd + 24 * 3600);
    EXPECT_TRUE(fullPass()) << "a new day's board";
}

}  // namespace
}  // namespace e2e
