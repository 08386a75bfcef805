// The Game's request builders, push table and design-data neighbours over the shipped resources: every
// builder table reaches the Game's route, the route reaches a recorder or the network layer, a push goes
// through the dispatcher into the store and then its handler, the soft restart rebuilds the indexes as they
// were, and the full restart leaves nothing of the old Game running.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "AppFixture.h"
#include "game/app/GameWiring.h"
#include "game/data/DataViews.h"
#include "game/net/api/RecordingSink.h"

namespace zq {
namespace {

using test::kFrame;

void ignore(const RpcRet&, const Value&) {}

struct GameFixture : test::HostedGame {
    GameFixture() : HostedGame("apis-") {}
    NetStack& net() { return game().wiring()->net(); }
    // Every request the request client took numbers a session, connected or not.
    uint32_t sessions() { return net().netRpc.lastSesid(); }
};

// -- Requests ---------------------------------------------------------------------------------------------

TEST_F(GameFixture, EveryBuilderTableSendsThroughTheGamesRoute) {
    start({});
    RecordingRequestSink recorder;
    game().requestRoute.setSink(recorder.sink());

    struct Case {
        const char* table;
        std::function<void(const GameApis&)> send;
        std::string_view mod;
        const char* message;
    };
    const Case cases[] = {
        {"PlayerApi", [](const GameApis& a) { a.PlayerApi.GetUserProfile(ignore); }, PlayerApi::kLabels.mod,
         "ReqGetUserProfile"},
        {"UserApi", [](const GameApis& a) { a.UserApi.UserKeyValue(ignore); }, UserApi::kLabels.mod,
         "ReqUserKeyValue"},
        {"HeroApi", [](const GameApis& a) { a.HeroApi.HeroTrain(ignore); }, HeroApi::kLabels.mod,
         "ReqHeroTrain"},
        {"ItemApi", [](const GameApis& a) { a.ItemApi.ItemUse(ignore); }, ItemApi::kLabels.mod, "ReqItemUse"},
        {"BlockApi", [](const GameApis& a) { a.BlockApi.BlockAction(ignore); }, BlockApi::kLabels.mod,
         "ReqBlockAction"},
        {"TowerApi", [](const GameApis& a) { a.TowerApi.TowerAction(ignore, 1); }, TowerApi::kLabels.mod,
         "ReqTowerAction"},
        {"ArenaApi", [](const GameApis& a) { a.ArenaApi.ArenaUserAction(ignore); }, ArenaApi::kLabels.mod,
         "ReqArenaUserAction"},
        {"LabyrinthApi", [](const GameApis& a) { a.LabyrinthApi.LabyrinthAction(ignore); },
         LabyrinthApi::kLabels.mod, "ReqLabyrinthAction"},
        {"ChatApi", [](const GameApis& a) { a.ChatApi.GetFriends(ignore); }, ChatApi::kFriend,
         "ReqGetFriends"},
        {"MailApi", [](const GameApis& a) { a.MailApi.GetRpt(ignore); }, MailApi::kRpt, "ReqGetRpt"},
        {"MercenaryApi", [](const GameApis& a) { a.MercenaryApi.GetMercenaryLists(ignore); },
         MercenaryApi::kLabels.mod, "ReqGetMercenaryLists"},
        {"UnionApi", [](const GameApis& a) { a.UnionApi.getAllyDetail(ignore); }, UnionApi::kLabels.mod,
         "ReqGetAllyDetail"},
        {"ActivityApi", [](const GameApis& a) { a.ActivityApi.TaskDailyAction(ignore); },
         ActivityApi::kLabels.mod, "ReqTaskDailyAction"},
        {"ShopApi", [](const GameApis& a) { a.ShopApi.MallBuy(ignore); }, ShopApi::kLabels.mod, "ReqMallBuy"},
        {"VipApi", [](const GameApis& a) { a.VipApi.TakeVIPBonus(ignore); }, VipApi::kLabels.mod,
         "ReqTakeVIPBonus"},
    };
    for (const Case& c : cases) {
        recorder.sent.clear();
        c.send(game().apis);
        ASSERT_EQ(recorder.sent.size(), 1u) << c.table;
        EXPECT_EQ(recorder.sent[0].mod, c.mod) << c.table;
        EXPECT_EQ(recorder.sent[0].name, c.message) << c.table;
    }
}

TEST_F(GameFixture, TheBuildersReadTheDeviceRecordAndTheLastChatNumberOfTheRun) {
    start({});
    RecordingRequestSink recorder;
    game().requestRoute.setSink(recorder.sink());

    game().apis.ChatApi.GetChat(ignore);
    host.store->setIntegerForKey("ChatLastSeqno", 812);
    game().apis.ChatApi.GetChat(ignore);
    game().apis.ChatApi.GetChat(ignore, 5);
    ASSERT_EQ(recorder.sent.size(), 3u);
    EXPECT_EQ(recorder.sent[0].msg.getInt("last_seqno", -1), 0) << "an unset number reads 0";
    EXPECT_EQ(recorder.sent[1].msg.getInt("last_seqno", -1), 812)
        << "the device-wide setting, no user prefix";
    EXPECT_EQ(recorder.sent[2].msg.getInt("last_seqno", -1), 5) << "a given number wins";

    game().apis.UserApi.SendCrashLog("before the login answer");
    DeviceRecord device;
    device.app_version = "1.39";
    device.device_id = "dev-7";
    host.runtime.InfoDevice = device;
    game().apis.UserApi.SendCrashLog("after it");
    ASSERT_EQ(recorder.sent.size(), 5u);
    EXPECT_FALSE(recorder.sent[3].msg.has("script_version")) << "no device record yet";
    EXPECT_EQ(recorder.sent[4].msg.getTable("device").getString("sn"), "dev-7");
    EXPECT_EQ(recorder.sent[4].msg.getString("script_version"), "1.39");

    EXPECT_FALSE(game().apis.call.tutorialKeyValue().has_value()) << "no tutorial step plays";
}

TEST_F(GameFixture, TheRouteSendsThroughTheNetworkLayerAndDropsWithoutOne) {
    start({});
    game().apis.HeroApi.HeroTrain(ignore);
    EXPECT_TRUE(host.consoleHas("request hero._hero dropped: no network layer"))
        << "an unwired game loses the request and says so";

    test::TestHost wiredHost("apis-route-wired");
    GameHost wired(wiredHost.services(), gameWiring());
    ASSERT_TRUE(wired.start());
    Game& g = *wired.game();
    NetRpc& rpc = g.wiring()->net().netRpc;
    const uint32_t before = rpc.lastSesid();
    g.apis.HeroApi.HeroTrain(ignore, 1, 2, 3);
    EXPECT_EQ(rpc.lastSesid(), before + 1) << "the request client took the request";

    RecordingRequestSink recorder;
    g.requestRoute.setSink(recorder.sink());
    g.apis.HeroApi.HeroTrain(ignore);
    EXPECT_EQ(recorder.sent.size(), 1u);
    EXPECT_EQ(rpc.lastSesid(), before + 1) << "a set sink takes the network layer's place";
    g.requestRoute.setSink({});
    g.apis.HeroApi.HeroTrain(ignore);
    EXPECT_EQ(rpc.lastSesid(), before + 2) << "an empty sink gives the network layer back";
}

// -- Pushes -----------------------------------------------------------------------------------------------

TEST_F(GameFixture, APushThroughTheDispatcherIsStoredThenHandled) {
    start(gameWiring());
    std::vector<int64_t> heldWhenHandled;
    OwnerHandle close = host.runtime.otherHandler.set("monthCardPope_close", [&](const Value&) {
        heldWhenHandled.push_back(getItemNum(game().data, 3002));
        return Value();
    });

    net().dataDeal.DoNoticeMessage(json(R"({"drops":{"details":[{"cat":1,"gid":3002,"cur":7,"chg":7}]}})"),
                                   "NtfTopup");
    EXPECT_EQ(getItemNum(game().data, 3002), 7) << "the push's drops are stored";
    EXPECT_EQ(heldWhenHandled, std::vector<int64_t>{7}) << "its handler runs once, after storing";

    // A handler writes through the store: the event windows the push leaves out have ended.
    game().data.set("activity", "exchange", json(R"({"id":3})"));
    net().dataDeal.DoNoticeMessage(json(R"({"theme":{"id":9}})"), "NtfThemeEvents");
    EXPECT_EQ(game().data.get("activity", "theme").getInt("id"), 9);
    EXPECT_EQ(game().data.peek("activity", "exchange"), nullptr);

    // The push table's own state goes with the store's at the next login.
    net().dataDeal.DoNoticeMessage(json(R"({"day":3})"), "NtfNewDay");
    net().dataDeal.DoNoticeMessage(json(R"({"reason":1,"kingdom_plus":[{"plus_id":4}]})"), "NtfKingdomPlus");
    PushState& state = net().noticeApi.state();
    EXPECT_EQ(state.NtfNewDay.getInt("day"), 3);
    EXPECT_TRUE(state.NtfKingdomPlus.isTable());
    game().data.init();
    EXPECT_TRUE(state.NtfNewDay.isNil());
    EXPECT_TRUE(state.NtfKingdomPlus.isNil());
    EXPECT_EQ(game().data.peek("items", 3002), nullptr);
}

// -- Design data ------------------------------------------------------------------------------------------

TEST_F(GameFixture, TheSoftRestartRebuildsTheIndexesAsTheyWere) {
    start(gameWiring());
    const CfgIndexes& ix = game().cfgMgr.indexes();
    // Copies of what load built; each must be there for the comparison to mean anything.
    const auto mainLines = ix.getAllMainTaskIdList();
    const auto noviceLines = ix.getAllNoviceTaskIdList();
    const auto towerFloors = ix.getTowerHaveRewardFloorList();
    const auto monuments = ix.getCfgMonument();
    const auto techTrees = ix.getCurTechTreeByForceType();
    const auto bonds = ix.getCfgRelationByForce();
    ASSERT_FALSE(game().cfgMgr.t_kd_cfg_daily_task().empty()) << "fixture: the shipped daily tasks";
    const int64_t level = game().cfgMgr.t_kd_cfg_daily_task().begin()->MinLev;
    const TaskList* daily = ix.getTaskDailyListByManorLevel(level);
    ASSERT_NE(daily, nullptr) << "a daily task row's own first level";
    const TaskList dailyAt = *daily;
    for (const auto& [name, empty] : {std::pair{"main lines", mainLines.empty()},
                                      {"novice lines", noviceLines.empty()},
                                      {"tower floors", towerFloors.empty()},
                                      {"monuments", monuments.empty()},
                                      {"tech trees", techTrees.empty()},
                                      {"bonds", bonds.empty()},
                                      {"daily tasks", dailyAt.empty()}})
        EXPECT_FALSE(empty) << "fixture: the shipped tables give " << name;

    const HelpPage* help = game().helpPages.pageFor(std::nullopt);
    ASSERT_NE(help, nullptr) << "fixture: the shipped help pages have the default page";

    game().app.restartSoft();
    gameHost->frame(kFrame);
    EXPECT_EQ(ix.getAllMainTaskIdList(), mainLines);
    EXPECT_EQ(ix.getAllNoviceTaskIdList(), noviceLines);
    EXPECT_EQ(ix.getTowerHaveRewardFloorList(), towerFloors);
    EXPECT_EQ(ix.getCfgMonument(), monuments);
    EXPECT_EQ(ix.getCurTechTreeByForceType(), techTrees);
    EXPECT_EQ(ix.getCfgRelationByForce(), bonds);
    ASSERT_NE(ix.getTaskDailyListByManorLevel(level), nullptr);
    EXPECT_EQ(*ix.getTaskDailyListByManorLevel(level), dailyAt) << "each row once, not once per build";
    EXPECT_EQ(game().helpPages.pageFor(std::nullopt), help) << "the help pages are not read again";
}

TEST_F(GameFixture, StoredMallRecordsRebuildTheShopBuyLists) {
    start({});
    const conf::t_kd_cfg_props_row* sold = nullptr;
    const conf::t_kd_cfg_props_row* unsold = nullptr;
    for (const auto& row : game().cfgMgr.t_kd_cfg_props()) {
        if (row.Param4.empty()) continue;
        (sold ? unsold : sold) = &row;
        if (unsold) break;
    }
    ASSERT_TRUE(sold && unsold) << "fixture: two shipped props rows are sold under a resource type";
    EXPECT_TRUE(game().cfgMgr.indexes().shopBuyList().empty()) << "load builds no mall lists";

    game().dataIndex.setData(
        "ReqUserLogin",
        Value::record({{"mall", Value::list({Value::record({{"item_gid", Value(sold->Id)}})})}}));
    const auto& lists = game().cfgMgr.indexes().shopBuyList();
    for (int64_t type : sold->Param4) {
        ASSERT_EQ(lists.count(type), 1u) << type;
        const auto& goods = lists.at(type);
        EXPECT_NE(std::find(goods.begin(), goods.end(), ShopBuyEntry{sold->Id, sold->Order}), goods.end())
            << type;
    }
    for (const auto& [type, goods] : lists)
        for (const ShopBuyEntry& e : goods) EXPECT_NE(e.gid, unsold->Id) << "no mall record, not listed";
}

// -- Full restart -----------------------------------------------------------------------------------------

TEST_F(GameFixture, NothingOfTheOldGameRunsAfterTheFullRestart) {
    start(gameWiring());
    gameHost->frame(kFrame);
    const size_t baseEntries = host.director.getScheduler().size();
    // A reset timer's firing ends in the red-dot hook, which reaches the keys the restart keeps.
    int dots = 0;
    OwnerHandle dot = host.runtime.otherHandler.set("city_main_refreshRedPoint", [&](const Value&) {
        ++dots;
        return Value();
    });
    const int64_t next = static_cast<int64_t>(game().getServerTime() + 10);
    game().dataIndex.apply("isInfoTaskDailyRequired", Value::record({{"next_refresh", Value(next)}}));
    ASSERT_TRUE(game().wiring()->specialHandlers().isArmed("taskDaily"));

    host.director.getScheduler().scheduleOnce([&](float) { gameHost->game()->app.restartReload(); }, 0);
    gameHost->frame(kFrame);
    ASSERT_EQ(gameHost->starts(), 2);
    ASSERT_NE(gameHost->game(), nullptr);
    gameHost->frame(kFrame);
    EXPECT_EQ(host.director.getScheduler().size(), baseEntries) << "only the new game's loop and timers";
    dots = 0;
    advance(12);
    EXPECT_EQ(dots, 0) << "the old game's reset timer went with it";

    // The error hook and the builders reach the new game's network layer only.
    const uint32_t before = sessions();
    host.runtime.errors.trackback("after the restart", "test");
    game().apis.VipApi.TakeVIPBonus(ignore, 2);
    EXPECT_EQ(sessions(), before + 2);
}

}  // namespace
}  // namespace zq
