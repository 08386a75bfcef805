// Hero growth against the stand-in as the seeded player with more heroes: a star-up through its confirmation
// and a batch through its popup (the materials gone on both sides, the worn piece back in the bag), a
// dismissal, a reset, a rollback, a training slot opened, a hero placed and taken out; the store follows each
// reply and everything is still there after the client logs in again.

#include <gtest/gtest.h>

#include "game/data/DataViews.h"
#include "tests/e2e/support/SeededGame.h"
#include "tests/e2e/support/SeededWorld.h"

namespace e2e {
namespace {

using nlohmann::json;

// The seeded player with heroes of three to nine stars with copies, fifteen below three stars, training
// coins and a training base whose trainers are its five best heroes.
void growthSeed(json& w) {
    json& me = w["players"][std::to_string(kMe)];
    auto add = [&](std::int64_t seqno, std::int64_t gid, std::int64_t level) {
        me["my_hero"].push_back(
            {{"uuid", seqno}, {"seqno", seqno}, {"gid", gid}, {"level", level}, {"point", 0}});
    };
    add(101, 1010202, 14);
    add(102, 1010202, 1);
    add(103, 1010202, 1);
    add(104, 1010404, 13);
    add(105, 1010404, 1);
    add(106, 1010303, 1);
    add(107, 1010303, 1);
    add(108, 1010403, 1);
    add(109, 1010206, 1);
    add(110, 1010206, 1);
    add(111, 1010408, 11);
    for (std::int64_t i = 0; i < 8; ++i) add(112 + i, 1019700, 1);
    for (std::int64_t i = 0; i < 7; ++i) add(120 + i, 1019701, 1);
    me["items"].push_back({{"gid", 1011}, {"cur", 600}});
    json trainers = json::array();
    std::int64_t slot = 0;
    for (std::int64_t uuid : {1, 101, 104, 2, 111}) trainers.push_back({{"slot", ++slot}, {"uuid", uuid}});
    me["hero_train"] = {{"trainer", trainers}, {"trainee", json::array()}, {"level", 11}, {"slots", 3}};
}

struct Growth : ::testing::Test {
    json world() { return playerOf(g.harness.server().world()); }
    zq::Game& game() { return g.game(); }
    const zq::Value* stored(std::int64_t seqno) {
        const zq::Value* h = game().data.peek("my_hero", seqno);
        return h && h->isTable() ? h : nullptr;
    }
    zq::Value ids(std::initializer_list<std::int64_t> seqnos) {
        zq::Value v = zq::Value::newTable();
        for (std::int64_t s : seqnos) v.push(zq::Value(s));
        return v;
    }
    // Sends through `send` and pumps until the answer; the result code.
    std::optional<std::uint32_t> ask(const std::function<void(zq::RpcCallback)>& send) {
        std::optional<std::uint32_t> code;
        send([&](const zq::RpcRet& r, const zq::Value&) { code = r.retcode; });
        g.pump([&] { return code.has_value(); });
        return code;
    }
    SeededGame g{"e2e-growth"};
};

TEST_F(Growth, StarUpsThroughTheirPopupsKeepBothSidesInStep) {
    ASSERT_TRUE(g.start([](json& w) {
        growthSeed(w);
        json& me = w["players"][std::to_string(kMe)];
        me["my_equip"].push_back({{"seqno", 5}, {"gid", 2021101}, {"level", 2}, {"point", 0}});
        for (json& h : me["my_hero"])
            if (h["seqno"] == 105) h["equip_1"] = 5;
    }));
    ASSERT_TRUE(g.settle());

    g.driver().open("heroStarUp", zq::PanelParams(zq::Value::record({{"seqno", zq::Value(101)},
                                                                     {"material1", ids({102, 103})},
                                                                     {"material2", ids({})}})));
    g.driver().wait(0.5);
    ASSERT_TRUE(g.driver().tap("heroStarUp/btn01"));
    ASSERT_TRUE(g.pump([&] { return !game().pnlMgr.isShow("heroStarUp"); })) << g.harness.logTail();
    ASSERT_NE(stored(101), nullptr);
    EXPECT_EQ(stored(101)->getInt("gid"), 1010203);
    EXPECT_EQ(stored(102), nullptr);
    EXPECT_EQ(stored(103), nullptr);
    json me = world();
    EXPECT_EQ((*heroIn(me, 101))["gid"], 1010203);
    EXPECT_EQ(heroIn(me, 102), nullptr);

    zq::Value plan = zq::Value::newTable();
    plan.push(zq::Value::record({{"uuid", zq::Value(104)}, {"maj_uuid", ids({105})}}));
    g.driver().open("autoComposePop",
                    zq::PanelParams(zq::Value::record({{"autoType", zq::Value(1)}, {"costHeroList", plan}})));
    g.driver().wait(0.5);
    ASSERT_TRUE(g.driver().tap("autoComposePop/btnAction1"));
    ASSERT_TRUE(g.pump([&] { return game().pnlMgr.isShow("commonGet"); })) << g.harness.logTail();
    EXPECT_FALSE(game().pnlMgr.isShow("autoComposePop"));
    const zq::GiftList shown =
        zq::giftsFromValue(game().pnlMgr.get("commonGet")->params().getTable("showList"));
    EXPECT_NE(std::find(shown.begin(), shown.end(),
                        zq::Gift{.category = 8, .id = 2021101, .count = 2, .extra = {}}),
              shown.end())
        << "the consumed hero's piece is shown back";
    EXPECT_EQ(stored(104)->getInt("gid"), 1010405);
    EXPECT_EQ(stored(105), nullptr);
    EXPECT_NE(game().data.peek("my_equip", 5), nullptr) << "the piece is in the bag";
    me = world();
    EXPECT_EQ(heroIn(me, 105), nullptr);
    EXPECT_EQ((*heroIn(me, 104))["gid"], 1010405);

    ASSERT_TRUE(g.restartClient());
    EXPECT_EQ(stored(101)->getInt("gid"), 1010203);
    EXPECT_EQ(stored(104)->getInt("gid"), 1010405);
    EXPECT_EQ(stored(102), nullptr);
    EXPECT_EQ(stored(105), nullptr);
}

TEST_F(Growth, DismissResetRollbackAndTrainingAreStoredAndKept) {
    ASSERT_TRUE(g.start(growthSeed));
    ASSERT_TRUE(g.settle());
    zq::HeroApi& api = game().apis.HeroApi;
    const std::int64_t diamonds = zq::getUserDiamond(game().data);

    EXPECT_EQ(ask([&](zq::RpcCallback cb) { api.HeroDecompose(cb, std::vector<int64_t>{112, 113}); }), 0u);
    EXPECT_EQ(stored(112), nullptr);
    EXPECT_EQ(stored(113), nullptr);

    EXPECT_EQ(ask([&](zq::RpcCallback cb) { api.HeroReset(cb, std::vector<int64_t>{3}); }), 0u);
    EXPECT_EQ(stored(3)->getInt("level"), 1);
    EXPECT_EQ(stored(3)->getInt("equip_4"), 0) << "its piece came off";
    EXPECT_EQ(zq::getUserDiamond(game().data), diamonds - 20);

    EXPECT_EQ(ask([&](zq::RpcCallback cb) { api.HeroRollback(cb, 109); }), 0u);
    EXPECT_EQ(stored(109), nullptr);
    EXPECT_EQ(zq::getUserDiamond(game().data), diamonds - 20 - 500);

    // A fourth slot for 100 training coins, hero 3 placed in it at the trainers' lowest level, then out.
    EXPECT_EQ(ask([&](zq::RpcCallback cb) { api.HeroTrain(cb, 1, 0, 0); }), 0u);
    EXPECT_EQ(game().data.get("heroTrain", "slots").asInt(), 4);
    EXPECT_EQ(ask([&](zq::RpcCallback cb) { api.HeroTrain(cb, 2, 4, 3); }), 0u);
    EXPECT_EQ(game().data.peek("heroTrainee", 4)->getInt("uuid"), 3);
    EXPECT_EQ(stored(3)->getInt("level"), world()["hero_train"]["level"].get<int64_t>());
    EXPECT_GT(stored(3)->getInt("level"), 1);
    EXPECT_EQ(ask([&](zq::RpcCallback cb) { api.HeroTrain(cb, 2, 6, 0); }), 1u) << "a slot not open";
    EXPECT_EQ(ask([&](zq::RpcCallback cb) { api.HeroTrain(cb, 2, 4, 0); }), 0u);
    EXPECT_EQ(game().data.peek("heroTrainee", 4)->getInt("uuid"), 0);
    EXPECT_EQ(stored(3)->getInt("level"), 1) << "its own level back";

    const json me = world();
    ASSERT_TRUE(g.restartClient());
    EXPECT_EQ(stored(112), nullptr);
    EXPECT_EQ(stored(109), nullptr);
    EXPECT_EQ(stored(3)->getInt("level"), 1);
    EXPECT_EQ(game().data.get("heroTrain", "slots").asInt(), 4);
    EXPECT_EQ(zq::getUserDiamond(game().data), me["diamond"].get<int64_t>());
    EXPECT_EQ(world(), me);
}

// The seeded player's three heroes, all of three stars or more, from the hub's dismiss-or-reset building once
// it is open: it opens on reset, where they are listed; on the dismiss tab the empty list stands beside the
// count, which names itself the heroes held against the capacity.
TEST(GrowthOnTheStandin, TheDismissScreenFromTheHubCountsTheHeroesHeld) {
    SeededGame g{"e2e-decompose-count"};
    ASSERT_TRUE(g.start([](json& w) { w["players"][std::to_string(kMe)]["block"]["clr_node"] = kAllOpen; }));
    zq::Game& game = g.game();
    zq::ScreenDriver& s = g.driver();
    ASSERT_TRUE(g.settle());
    game.funcs.clickFuncTypeButton(zq::FuncType::FuncType_HeroReset_Or_HeroDecompose);
    ASSERT_TRUE(g.pump([&] { return game.pnlMgr.isShow("decompose"); }));
    s.wait(0.5);
    EXPECT_EQ(s.text("decompose/nodeTitle"), game.text.lan("头目重置")) << "no hero below three stars";
    EXPECT_FALSE(s.visible("decompose/pnlBlankTips"));

    ASSERT_TRUE(s.tap("decompose/btmArea/btmM2"));
    s.wait(0.3);
    EXPECT_EQ(s.text("decompose/nodeTitle"), game.text.lan("头目遣散"));
    EXPECT_TRUE(s.visible("decompose/pnlBlankTips"));
    EXPECT_EQ(s.text("decompose/lblHeroNum"), "3/80");
    EXPECT_TRUE(s.visible("decompose/lblHeroNumTitle"));
    EXPECT_EQ(s.text("decompose/lblHeroNumTitle"), game.text.lan("头目数量"));
}

}  // namespace
}  // namespace e2e
