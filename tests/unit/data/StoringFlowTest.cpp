/*
 * Feeds server messages, written as JSON, into dataIndexMgr and checks what ends up in the store.
 * A message passes through setData or storeMessage, which writes its fields, collects red-dot
 * events and then runs them together with their hooks; dealData and apply write a single field and
 * leave the collected events waiting. The fixture records hook calls and event runs, so a test can
 * check order and counts as well as values. Tests that need another hook build a second
 * dataIndexMgr over the same store, because hooks are handed over at construction.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "game/data/DataViews.h"
#include "game/data/StoreSpecialCases.h"
#include "game/data/dataIndexMgr.h"
#include "tests/unit/data/ValueJson.h"

namespace zq {
namespace {

using test::V;

// A store with recording hooks: settings prefix, hero marks, otherHandler keys and red-dot runs.
struct Flow : ::testing::Test {
    // Declaration order matters here: the store and the listeners are built on ids, and data comes
    // last because it takes references to both and hooks that write into the vectors above it.
    // Moving data up would let it refer to members that are not yet built.
    handleMgr ids;
    globalListenMgr listen{ids};
    dataMgr store{ids};
    std::vector<int64_t> prefixes;
    std::vector<int64_t> newHeroes, oldHeroes;
    std::vector<std::string> hooksCalled;
    std::map<int, int> eventRuns;
    dataIndexMgr data{store, listen, makeHooks()};

    StoreHooks makeHooks() {
        StoreHooks h;
        h.resetPath = [this](int64_t id) { prefixes.push_back(id); };
        h.addNewHero = [this](int64_t s) { newHeroes.push_back(s); };
        h.addOldHero = [this](int64_t s) { oldHeroes.push_back(s); };
        h.callHook = [this](std::string_view key) { hooksCalled.emplace_back(key); };
        return h;
    }
    // Registers a counter for each id of the range, which relies on the ids between the two names
    // being consecutive. An entry of eventRuns appears when its event first runs, so an empty map
    // means that nothing ran, and comparing the whole map also catches events that should have
    // stayed quiet. The counters belong to data; another dataIndexMgr needs its own.
    void countEventRuns() {
        for (int id = eventId_redPoint_taskDaily; id <= eventId_redPoint_arenaFightLog; ++id)
            data.redDots().addAction(id, [this, id] { ++eventRuns[id]; });
    }
    int hookCount(std::string_view key) const {
        return static_cast<int>(std::count(hooksCalled.begin(), hooksCalled.end(), key));
    }
};

// Builds a login body whose values can be worked out from the index: hero 42 has gid 10042, level
// 43 and hero_power 1042, and wears equipment 42 if that many pieces exist. The user id is fixed
// at 7.
Value loginReply(int heroes, int equips, int items, int64_t gold) {
    Value body = Value::newTable();
    // Heroes first and equipment last on the wire: the store must still take equipment first.
    Value heroList = Value::newTable(heroes, 0);
    for (int i = 1; i <= heroes; ++i)
        heroList.push(Value::record({{"uuid", Value(i)},
                                     {"gid", Value(10000 + i)},
                                     {"level", Value(i % 100 + 1)},
                                     {"equip_1", Value(i <= equips ? i : 0)},
                                     {"hero_power", Value(1000 + i)}}));
    body.set("my_hero", heroList);
    body.set("user", V(R"({"user_id":7,"name":"Tony","usr_lvl":12,"vip_lvl":2,"born_srvr":3})"));
    Value itemList = Value::newTable(items, 0);
    // The gold record counts as the first item and the loop starts at 2, so 500 items means this
    // one and 499 others, with gids from 2002 to 2500 that cannot clash with 1001.
    itemList.push(Value::record({{"gid", Value(1001)}, {"cur", Value(gold)}}));
    for (int i = 2; i <= items; ++i)
        itemList.push(Value::record({{"gid", Value(2000 + i)}, {"cur", Value(i)}}));
    body.set("items", itemList);
    body.set("power", V(R"(["100", 250, 50])"));
    body.set("diamond", Value(88));
    body.set("server_time", V(R"({"now":1700000000,"zone":8})"));
    body.set("not_described", Value(5));
    Value equipList = Value::newTable(equips, 0);
    for (int i = 1; i <= equips; ++i)
        equipList.push(
            Value::record({{"seqno", Value(i)}, {"gid", Value(500 + i % 7)}, {"level", Value(1)}}));
    body.set("my_equip", equipList);
    return body;
}

// -- The login reply --------------------------------------------------------------------------------------

TEST_F(Flow, LoginReplyStoresTheUserIdFirstThenEquipmentThenHeroesThenTheRest) {
    // The value 99 means that the callback has not run yet. A later 0 therefore proves that it ran
    // and found no heroes, which a start value of 0 could not tell apart from a callback that was
    // never called.
    size_t heroesWhenPrefixSet = 99, heroesWhenEquipStored = 99, equipWhenHeroesDone = 0,
           heroesWhenItemsStored = 0;
    dataIndexMgr custom(store, listen, [&] {
        StoreHooks h = makeHooks();
        h.resetPath = [&](int64_t id) {
            prefixes.push_back(id);
            heroesWhenPrefixSet = store.get("my_hero").size();
        };
        return h;
    }());
    // countEventRuns would register on the fixture's data, which gets no message in this test, so
    // the counters are added to custom here.
    for (int id = eventId_redPoint_taskDaily; id <= eventId_redPoint_arenaFightLog; ++id)
        custom.redDots().addAction(id, [this, id] { ++eventRuns[id]; });
    Subscription equip = store.reg("my_equip", [&](const Value&, bool) {
        // Only the first notification is kept, since that one shows whether equipment came before
        // heroes. The equipment count below is overwritten each time and ends with the count at
        // the last notification.
        if (heroesWhenEquipStored == 99) heroesWhenEquipStored = store.get("my_hero").size();
        equipWhenHeroesDone = store.get("my_equip").size();
    });
    Subscription items =
        store.reg("items", [&](const Value&, bool) { heroesWhenItemsStored = store.get("my_hero").size(); });
    int gold = 0, power = 0;
    Subscription g = listen.addListenEvent(kListenRefreshGold, [&] { ++gold; });
    Subscription p = listen.addListenEvent(kListenRefreshPower, [&] { ++power; });

    // The sizes are large so that work repeated per record would show: 300 heroes and 500 items
    // must still lead to one gold refresh, one power refresh and one run of the hero event.
    custom.setData("ReqUserLogin", loginReply(300, 300, 500, 9000));

    EXPECT_EQ(prefixes, std::vector<int64_t>{7});
    EXPECT_EQ(heroesWhenPrefixSet, 0u) << "the settings prefix must be set before any hero is stored";
    EXPECT_EQ(heroesWhenEquipStored, 0u) << "equipment goes in before heroes";
    EXPECT_EQ(equipWhenHeroesDone, 300u);
    EXPECT_EQ(heroesWhenItemsStored, 300u) << "heroes go in before every other field of the reply";

    EXPECT_EQ(getUserId(store), 7);
    EXPECT_EQ(getUserName(store), "Tony");
    EXPECT_EQ(getUserLevel(store), 12);
    EXPECT_EQ(getUserDiamond(store), 88);
    EXPECT_EQ(getUserPower(store), 400) << "the power list is summed, numeric texts included";
    EXPECT_EQ(getUserGold(store), 9000);
    EXPECT_EQ(store.get("items").size(), 500u);
    EXPECT_EQ(store.get("server_time", "now").asInt(), 1700000000);
    EXPECT_FALSE(store.hasField("not_described"));
    EXPECT_EQ(store.get("user", "not_described").asInt(), 0);
    EXPECT_EQ(gold, 1);
    EXPECT_EQ(power, 1);

    EXPECT_EQ(eventRuns, (std::map<int, int>{{eventId_redPoint_city_hero, 1}}))
        << "300 new heroes, one recomputation";
    EXPECT_EQ(hookCount("city_main_refreshRedPoint"), 1);
    EXPECT_TRUE(newHeroes.empty()) << "heroes of the login reply are not marked new";

    const auto hero = findHero(store, 42);
    ASSERT_TRUE(hero);
    EXPECT_EQ(hero->seqno(), 42);
    EXPECT_EQ(hero->hero_power(), 1042);
    EXPECT_EQ(hero->equips(), (std::array<int64_t, 4>{42, 0, 0, 0}));
}

TEST_F(Flow, LoginReplyWithoutUserIdKeepsTheStoredIdAndPrefix) {
    // The id is seeded with 3, then two replies follow: one with a user record but no user_id, and
    // one with no user record at all. Neither may replace the id with 0 or call resetPath, as that
    // would move later settings to another account's keys.
    store.set("user", "user_id", Value(3));
    data.setData("ReqUserLogin", V(R"({"user":{"name":"x"}})"));
    data.setData("ReqUserLogin", V(R"({"diamond":1})"));
    EXPECT_TRUE(prefixes.empty());
    EXPECT_EQ(getUserId(store), 3);
}

// -- Messages that store little or nothing ----------------------------------------------------------------

TEST_F(Flow, LoginReplyStoresTheTipsEventsItCarries) {
    countEventRuns();
    data.setData("ReqUserLogin", V(R"({"user":{"user_id":7},
        "tips_event":[{"reason":2,"params":[5,6]},{"reason":3,"params":[1]}]})"));
    // Each record is stored under its reason, and the sizes are those of its params: two for
    // reason 2, one for reason 3.
    EXPECT_EQ(store.get("tipsEvent", 2).size(), 2u);
    EXPECT_EQ(store.get("tipsEvent", 3).size(), 1u);
    EXPECT_EQ(eventRuns[eventId_redPoint_mathTeam], 1);
    EXPECT_EQ(eventRuns[eventId_redPoint_arenaFightLog], 1);
}

TEST_F(Flow, SocialAndReportRepliesAreNeverStoredButTheirPushesAre) {
    countEventRuns();
    const Value body = V(R"({"diamond":5})");
    // The number decides before the name does. Both names are ones that the calls further down
    // accept with the same body, so the refusal here can only come from the number. A refused
    // message stores nothing, runs no event and calls no hook.
    EXPECT_FALSE(data.storeMessage(0x0A000001, "ReqRouletteNewAction", body));
    EXPECT_FALSE(data.storeMessage(0x0FFFFFFF, "NtfTopupLists", body));
    EXPECT_EQ(getUserDiamond(store), 0);
    EXPECT_TRUE(eventRuns.empty());
    EXPECT_TRUE(hooksCalled.empty());

    EXPECT_TRUE(data.storeMessage(0x0A000000, "ReqRouletteNewAction", body)) << "the range is exclusive";
    EXPECT_EQ(getUserDiamond(store), 5);
    EXPECT_TRUE(data.storeMessage(0x1A00F000, "NtfTopupLists", body));
}

TEST_F(Flow, AMessageWithoutRowStillRunsTheEventsItCollected) {
    countEventRuns();
    data.setData("NtfTopupLists", V(R"({"topup":[{"topup_gid":3}]})"));
    EXPECT_EQ(eventRuns, (std::map<int, int>{{eventId_redPoint_topupItem, 1}}));
    EXPECT_EQ(hookCount("city_main_refreshRedPoint"), 1);
    EXPECT_FALSE(store.hasField("topup"));

    // The push above has already called the city hook, so the record is emptied; otherwise the
    // check below would fail on that older call.
    hooksCalled.clear();
    data.setData("NtfNobodyKnows", V(R"({"diamond":3})"));
    EXPECT_EQ(getUserDiamond(store), 0);
    EXPECT_TRUE(hooksCalled.empty()) << "a message that collects nothing calls no hook";
}

TEST_F(Flow, APushedDropSetsTheTotalsItCarriesWhateverItsReason) {
    countEventRuns();
    for (int reason : {0, 1, 2}) {
        // The stored total is cur and not num: for reason 0 the diamonds become 100 and the gold
        // 700, and the 5 and 7 gained are not added on top. Each round carries new totals, so a
        // reason that was skipped would leave the values of the round before and fail.
        data.setData("NtfDrop",
                     V(fmt::format(R"({{"drops":{{"reason":{},"details":[{{"cat":2,"num":5,"cur":{}}},)"
                                   R"({{"cat":1,"gid":1001,"num":7,"cur":{}}}]}}}})",
                                   reason, 100 + reason, 700 + reason)));
        EXPECT_EQ(getUserDiamond(store), 100 + reason) << reason;
        EXPECT_EQ(getUserGold(store), 700 + reason) << reason;
    }
    EXPECT_EQ(eventRuns[eventId_redPoint_topupItem], 3);
}

TEST_F(Flow, KeepAliveStoresOnlyTheServerTime) {
    data.setData("ReqClientKeepAlive", V(R"({"keep_avlie":60,"server_time":{"now":5}})"));
    EXPECT_EQ(store.get("server_time", "now").asInt(), 5);
    EXPECT_EQ(store.get("user", "keep_avlie").asInt(), 0);
    EXPECT_FALSE(store.hasField("keep_avlie"));
}

TEST_F(Flow, HangupEmptiesTheRewardListBeforeTheRecordRefillsIt) {
    // Copying a record keeps the entries that it does not carry, so without the emptying step a
    // reply that lacks bonuss would leave the old [1,2] in place. The first reply has only last
    // and must bring the length to 0; the second brings one reward and must give 1.
    store.setOneValue("hangup", {KeyRef("bonuss")}, V("[1,2]"));
    data.setData("ReqHangup", V(R"({"hangup":{"last":9}})"));
    EXPECT_EQ(store.get("hangup", "bonuss").len(), 0);
    EXPECT_EQ(store.get("hangup", "last").asInt(), 9);
    data.setData("ReqHangup", V(R"({"hangup":{"bonuss":[[1,1001,5]]}})"));
    EXPECT_EQ(store.get("hangup", "bonuss").len(), 1);
}

// -- Descriptors ------------------------------------------------------------------------------------------

TEST_F(Flow, MessagesHandledByNameHaveNoDescriptorRow) {
    // A message has either its own code or a descriptor row, never both. The pre-steps below are
    // the opposite: they run ahead of a row and so need one. Adding a special case also means
    // raising the count checked here.
    for (const StoreStep& special : storeSpecialCases())
        for (const MessageDescriptors& row : descriptorIndex())
            EXPECT_NE(row.message, special.message) << "a row would bypass the special case";
    EXPECT_EQ(storeSpecialCases().size(), 14u);
    for (const StoreStep& pre : storePreSteps()) {
        bool hasRow = false;
        for (const MessageDescriptors& row : descriptorIndex()) hasRow |= row.message == pre.message;
        EXPECT_TRUE(hasRow) << pre.message << " needs a row for its pre-step to run";
    }
}

TEST_F(Flow, DealDataSkipsFalseStoresZeroAndNeverCopiesTheUserId) {
    // peek is used because it tells a missing entry from a stored 0, while getUserDiamond gives 0
    // for both. The false value must leave no entry, and the 0 must create one.
    EXPECT_FALSE(data.dealData(Descriptor::byName("diamond"), Value(false)));
    EXPECT_EQ(store.peek("user", "diamond"), nullptr);
    EXPECT_TRUE(data.dealData(Descriptor::byName("diamond"), Value(0)));
    ASSERT_NE(store.peek("user", "diamond"), nullptr);
    // The user_id descriptor reports success yet leaves the id at 0. A caller must not take the
    // return value as proof that the id was written.
    EXPECT_TRUE(data.dealData(Descriptor::byName("user_id"), Value(99)));
    EXPECT_EQ(getUserId(store), 0);
    EXPECT_FALSE(data.dealData(Descriptor::ofKind("isNoSuchKind"), Value(1)));
    EXPECT_FALSE(data.dealData(Descriptor{}, Value(1)));
}

TEST_F(Flow, CopyingARecordChangesOnlyTheEntriesItCarries) {
    // Both entries are seeded, but the record carries only free_at. That one goes from 10 to 20,
    // while auto_decompose has to stay true.
    store.setOneValue("recruit", {KeyRef("auto_decompose")}, Value(true));
    store.setOneValue("recruit", {KeyRef("free_at")}, Value(10));
    data.dealData(Descriptor::byName("recruit"), V(R"({"free_at":20})"));
    EXPECT_EQ(store.get("recruit", "free_at").asInt(), 20);
    EXPECT_TRUE(isOpenAutoDecompose(store));
    // The records stand at places 1 and 2 of the list but are looked up by gid, so the second one
    // is found under 32.
    data.dealData(Descriptor::byName("tech"), V(R"([{"gid":31,"level":2},{"gid":32,"level":5}])"));
    EXPECT_EQ(store.get("tech", 32).getInt("level"), 5) << "records go under their id field";
}

TEST_F(Flow, DeletingAHeroByDescriptorMarksItOldAndCollectsTheHeroEvent) {
    store.set("my_hero", 4, V(R"({"seqno":4})"));
    store.set("my_hero", 5, V(R"({"seqno":5})"));
    // Hero 6 is not held, yet it still gets an old mark, so marks follow the list that was sent
    // and not what was actually removed. Three ids collect the hero event once, and dealData
    // leaves it waiting without running it.
    EXPECT_TRUE(data.dealData(Descriptor::deletes("my_hero"), V("[4,5,6]")));
    EXPECT_EQ(store.get("my_hero").size(), 0u);
    EXPECT_EQ(oldHeroes, (std::vector<int64_t>{4, 5, 6}));
    EXPECT_EQ(data.redDots().collected(), std::vector<int>{eventId_redPoint_city_hero});

    store.set("my_hero", 8, V(R"({"seqno":8})"));
    // Drops the event left by the deletion above. The last check needs an empty list to show that
    // removing material heroes collects nothing.
    data.clearEvent();
    data.apply("isMaterial_hero", V("[8]"));
    EXPECT_FALSE(findHero(store, 8));
    EXPECT_EQ(oldHeroes.size(), 3u) << "material heroes get no old mark";
    EXPECT_TRUE(data.redDots().collected().empty());
}

TEST_F(Flow, HeroRecordsMergeFieldByField) {
    // The message name passed in msgType takes part in the result: hero 3 is unknown at this point
    // and would count as new, but under ReqUserLogin it gets no mark.
    data.apply("isInfoMyHeroRequired",
               V(R"({"uuid":3,"gid":1,"level":1,"point":7,"equip_1":11,"equip_3":13,"hero_power":90})"),
               DealArgs{.msgType = "ReqUserLogin"});
    EXPECT_TRUE(newHeroes.empty());
    // This record has only a level, so point 7, equipment 11 and 13 and power 90 must come through
    // from the first one. Treating a missing slot as 0 would strip the hero on each level-up.
    data.apply("isInfoMyHeroRequired", V(R"({"uuid":3,"level":20})"), DealArgs{.msgType = "ReqHeroLevelUp"});
    const auto hero = findHero(store, 3);
    EXPECT_EQ(hero->level(), 20);
    EXPECT_EQ(hero->point(), 7);
    EXPECT_EQ(hero->equips(), (std::array<int64_t, 4>{11, 0, 13, 0}))
        << "a partial record keeps the worn equipment";
    EXPECT_EQ(hero->hero_power(), 90);
    EXPECT_TRUE(newHeroes.empty()) << "a held hero is not new";

    // The two records are handled in order: the first creates hero 4 with 22 in slot 2 and marks
    // it, and the second finds it already held and only adds the level.
    data.apply("isInfoMyHero", V(R"([{"uuid":4,"equip_2":22},{"uuid":4,"level":2}])"),
               DealArgs{.msgType = "ReqSummon"});
    EXPECT_EQ(newHeroes, std::vector<int64_t>{4}) << "the second record of the same hero marks nothing";
    EXPECT_EQ(findHero(store, 4)->equips(), (std::array<int64_t, 4>{0, 22, 0, 0}));

    data.apply("isInfoHeroPower", V(R"([{"uuid":99,"hero_power":5}])"));
    EXPECT_FALSE(findHero(store, 99)) << "a power never creates a hero";
}

// -- Special cases ----------------------------------------------------------------------------------------

TEST_F(Flow, EquipmentRepliesWriteSlotsPowerAndTotalPower) {
    store.set("my_hero", 8,
              V(R"({"seqno":8,"equip_1":1,"equip_2":2,"equip_3":3,"equip_4":4,"hero_power":10})"));
    int power = 0;
    Subscription p = listen.addListenEvent(kListenRefreshPower, [&] { ++power; });

    // Without uuid the whole reply is dropped, cur_power included, so the power refresh must not
    // fire either. The later count of 1 comes from the complete reply alone.
    data.setData("ReqHeroSetEquips", V(R"({"equip":[5,0,12,0],"hero_power":77,"cur_power":900})"));
    EXPECT_EQ(findHero(store, 8)->equips(), (std::array<int64_t, 4>{1, 2, 3, 4}))
        << "without uuid nothing is stored";
    EXPECT_EQ(getUserPower(store), 0);

    // The equip list is read by place and a 0 empties its slot: [5,0,12,0] clears slots 2 and 4,
    // which held 2 and 4. This differs from a partial hero record, where a missing slot keeps its
    // piece.
    data.setData("ReqHeroSetEquips", V(R"({"uuid":8,"equip":[5,0,12,0],"hero_power":77,"cur_power":900})"));
    EXPECT_EQ(findHero(store, 8)->equips(), (std::array<int64_t, 4>{5, 0, 12, 0}));
    EXPECT_EQ(findHero(store, 8)->hero_power(), 77);
    EXPECT_EQ(getUserPower(store), 900);
    EXPECT_EQ(power, 1);

    store.set("my_hero", 9, V(R"({"seqno":9,"hero_power":1})"));
    // One reply changes two heroes: uuid_a goes with equip_a and uuid_b with equip_b, while
    // hero_power is a list matched by uuid. Hero 8 loses all its equipment and hero 9 gets piece 5
    // in slot 1.
    data.setData(
        "ReqHeroExchangeEquip",
        V(R"({"uuid_a":8,"equip_a":[0,0,0,0],"uuid_b":9,"equip_b":[5],"hero_power":[{"uuid":9,"hero_power":55}]})"));
    EXPECT_EQ(findHero(store, 8)->equips(), (std::array<int64_t, 4>{0, 0, 0, 0}));
    EXPECT_EQ(findHero(store, 9)->equip(1), 5);
    EXPECT_EQ(findHero(store, 9)->hero_power(), 55);
}

TEST_F(Flow, ThePowerListSumsExactlyAndSaturatesAtTheLimit) {
    const struct {
        const char* name;
        const char* list;
        Value total;
    } cases[] = {
        {"large whole powers keep every digit", "[9007199254740993, 1]", Value(int64_t{9007199254740994})},
        {"a sum past int64 stays at its maximum", "[9223372036854775807, 1, \"5\"]", Value(INT64_MAX)},
        {"and at its minimum below", "[-9223372036854775807, -9]", Value(INT64_MIN)},
        {"fractions join the total", "[1, 0.25, \"0.75\"]", Value(2)},
        {"a fraction that stays one", "[1, 0.5]", Value(1.5)},
    };
    for (const auto& c : cases) {
        data.apply("isRepeatedPower", V(c.list));
        const Value stored = store.get("user", "powers");
        // The kind is compared as well as the number, so a total that is numerically right but
        // held as another kind of value still fails.
        EXPECT_EQ(stored.kind(), c.total.kind()) << c.name;
        EXPECT_EQ(stored.asNumber(), c.total.asNumber()) << c.name;
        EXPECT_EQ(stored.asInt(-1), c.total.asInt(-1)) << c.name;
    }
}

TEST_F(Flow, HeroLockLocksForActionOneAndUnlocksOtherwise) {
    store.set("my_hero", 1, V(R"({"seqno":1})"));
    store.set("my_hero", 2, V(R"({"seqno":2})"));
    data.setData("ReqHeroLock", V(R"({"action":1,"seqno":[1,2]})"));
    EXPECT_TRUE(findHero(store, 1)->is_lock());
    EXPECT_TRUE(findHero(store, 2)->is_lock());
    // Only hero 2 is listed, so hero 1 must keep the lock from the first reply: the action applies
    // to the listed heroes and not to all that are held.
    data.setData("ReqHeroLock", V(R"({"action":2,"seqno":[2]})"));
    EXPECT_TRUE(findHero(store, 1)->is_lock());
    EXPECT_FALSE(findHero(store, 2)->is_lock());
}

TEST_F(Flow, TeamSetStoresTheTeamAndFlagsChampionshipTeams) {
    countEventRuns();
    const DataConstants& c = store.constants();
    // The text is joined from parts because the team number comes from the store's constants.
    // Saving the main team raises numEditMainTeam to 1 and runs no event.
    data.setData("ReqTeamSet", V(R"({"team":)" + std::to_string(c.TeamTypeMain) +
                                 R"(,"team_heros":[{"position":1,"seqno":4}]})"));
    EXPECT_EQ(store.get("teams", c.TeamTypeMain).getTable("team_heros").getTable(1).getInt("seqno"), 4);
    EXPECT_EQ(store.get("user", "numEditMainTeam").asInt(), 1);
    EXPECT_TRUE(eventRuns.empty());

    // The member list is empty on purpose: the event and both hooks depend on which team was set,
    // not on whether anyone is in it.
    data.setData("ReqTeamSet", V(R"({"team":)" + std::to_string(c.TeamTypeMatch2) + R"(,"team_heros":[]})"));
    EXPECT_EQ(eventRuns[eventId_redPoint_mathTeam], 1);
    EXPECT_EQ(hookCount("match_refresh"), 1);
    EXPECT_EQ(hookCount("city_main_refreshRedPoint"), 1);
}

TEST_F(Flow, TopupRemovesTheDoubleGoldOfferAndUpdatesOtherProducts) {
    store.set("topupItem", 10, V(R"({"topup_gid":10,"maj_type":10})"));
    store.set("topupItem", 11, V(R"({"topup_gid":11,"maj_type":3,"limitation":{"left":2}})"));
    data.setData("NtfTopup", V(R"({"topup_gid":10})"));
    EXPECT_TRUE(store.get("topupItem", 10).isNil());
    // The held record is updated in place: left drops from 2 to 1, and cycle_bonus is added
    // although the record did not have it before.
    data.setData("NtfTopup", V(R"({"topup_gid":11,"limitation":{"left":1},"cycle_bonus":{"day":3}})"));
    EXPECT_EQ(store.get("topupItem", 11).getTable("limitation").getInt("left"), 1);
    EXPECT_EQ(store.get("topupItem", 11).getTable("cycle_bonus").getInt("day"), 3);
    data.setData("NtfTopup", V(R"({"topup_gid":12})"));
    EXPECT_EQ(store.peek("topupItem", 12), nullptr) << "a product not held is not created";
}

TEST_F(Flow, DispatchQueryEmptiesTheTaskLists) {
    store.set("taskDispatchUser", 1, V(R"({"seqno":1})"));
    store.set("taskDispatchTeam", 2, V(R"({"seqno":2})"));
    // The reply carries no tasks, and for action 0 that still means that both lists are emptied,
    // so tasks from an earlier query do not stay behind.
    data.setData("ReqTaskDispatchAction", V(R"({"action":0})"));
    EXPECT_EQ(store.get("taskDispatchUser").size(), 0u);
    EXPECT_EQ(store.get("taskDispatchTeam").size(), 0u);

    store.set("taskDispatchUser", 5, V(R"({"seqno":5})"));
    data.setData("ReqTaskDispatchAction", V(R"({"action":2,"category":1,"seqno":5})"));
    EXPECT_EQ(store.peek("taskDispatchUser", 5), nullptr);
}

TEST_F(Flow, DispatchAidHeroesKeepTheirUuidList) {
    // The list goes from [4,6] to [4,6,9] and then to [4,9]. Removal closes the gap, so hero 9
    // moves from place 3 to place 2 and the length stays usable for walking the list.
    data.setData("ReqTaskDispatchHeroAction", V(R"({"action":0,"hero":[{"uuid":4},{"uuid":6}]})"));
    data.setData("ReqTaskDispatchHeroAction", V(R"({"action":1,"hero":[{"uuid":9}]})"));
    data.setData("ReqTaskDispatchHeroAction", V(R"({"action":2,"hero":[{"uuid":6}]})"));
    const Value list = store.get("taskDispatchHeroOther", "heroList");
    ASSERT_EQ(list.len(), 2);
    EXPECT_EQ(list.getTable(1).getInt("uuid"), 4);
    EXPECT_EQ(list.getTable(2).getInt("uuid"), 9);
}

TEST_F(Flow, LendingAHeroVoidsEveryApplicationForIt) {
    store.set("mercenary_apply_me", 1, V(R"({"seqno":1,"hero":{"uuid":70}})"));
    store.set("mercenary_apply_me", 2, V(R"({"seqno":2,"hero":{"uuid":70}})"));
    store.set("mercenary_apply_me", 3, V(R"({"seqno":3,"hero":{"uuid":70}})"));
    store.set("mercenary_apply_me", 4, V(R"({"seqno":4,"hero":{"uuid":71}})"));
    // The reply names application 1 only, but 2 and 3 ask for the same hero, uuid 70, and must go
    // too. Matching by seqno would leave them open for a hero that is already lent; application 4
    // is for uuid 71 and stays.
    data.setData("ReqMercenaryAction", V(R"({"action":3,"my_lend":[{"seqno":1,"hero":{"uuid":70}}]})"));
    const Value left = store.get("mercenary_apply_me");
    EXPECT_EQ(left.size(), 1u);
    EXPECT_TRUE(left.has(4));

    data.setData("ReqMercenaryAction", V(R"({"action":4,"apply_me":[{"seqno":4,"status":2,"op_time":50}]})"));
    EXPECT_EQ(store.get("mercenary_apply_me", 4).getInt("status"), 2);
}

TEST_F(Flow, EveryMercenaryPushRunsBothLoanEvents) {
    countEventRuns();
    // With this reason the apply_me list in the body is not stored, but expired is. Both loan
    // events run all the same, and each one calls the friend list hook and the city hook, which
    // makes two calls of each.
    data.setData("NtfMercenary", V(R"({"reason":6,"expired":1234,"apply_me":[{"seqno":1}]})"));
    EXPECT_EQ(store.get("user", "mercenaryExpired").asInt(), 1234);
    EXPECT_FALSE(store.hasField("mercenary_apply_me"));
    EXPECT_EQ(eventRuns, (std::map<int, int>{{eventId_redPoint_mercenary_apply_me, 1},
                                             {eventId_redPoint_mercenary_lend_me, 1}}));
    EXPECT_EQ(hookCount("friendList_refreshMercenaryRedPoint"), 2);
    EXPECT_EQ(hookCount("city_main_refreshRedPoint"), 2);
}

TEST_F(Flow, AnUpdatedBorrowedHeroGetsAClientComputedRecord) {
    dataIndexMgr custom(store, listen, [&] {
        StoreHooks h = makeHooks();
        // The formula is made up for the test and gives each field its own weight: gid 6, level 3
        // and colour 2 make 6 + 30 + 2 = 38. A wrong or outdated field would show in the sum, as
        // the seeded loan still has gid 5 and level 1.
        h.mercenaryPower = [](const MercenaryHero& hero) {
            return hero.hero_gid + hero.hero_lvl * 10 + hero.sum_equip_color;
        };
        return h;
    }());
    store.set("mercenary_lend_me", 30, V(R"({"seqno":30,"hero":{"uuid":1,"hero_gid":5,"hero_lvl":1}})"));
    custom.setData(
        "NtfMercenary",
        V(R"({"reason":11,"lend_me":[{"seqno":30,"hero":{"uuid":1,"hero_gid":6,"hero_lvl":3,"sum_equip_color":2}},
                                                               {"seqno":31,"hero":{"hero_gid":6}}]})"));
    EXPECT_EQ(store.get("mercenary_lend_me", 30).getTable("hero").getInt("hero_lvl"), 3);
    const auto borrowed = HeroView(store.get("my_mercenary", 30));
    EXPECT_EQ(borrowed.gid(), 6);
    EXPECT_EQ(borrowed.hero_power(), 6 + 30 + 2);
    EXPECT_EQ(store.peek("my_mercenary", 31), nullptr) << "only held loans are updated";
}

TEST_F(Flow, UnionBossFightWritesTheSharedBossRecord) {
    Value boss = V(R"({"slot":1,"has_fight":false})");
    dataIndexMgr custom(store, listen, [&] {
        StoreHooks h = makeHooks();
        // The returned Value shares its table with boss, so what the message writes becomes
        // visible in the local variable. Slot 2 yields a nil Value, and that message must pass
        // without effect.
        h.unionBoss = [&](int64_t slot) { return slot == 1 ? boss : Value(); };
        return h;
    }());
    custom.setData("ReqAllyBossFight", V(R"({"slot":1,"has_fight":true})"));
    custom.setData("ReqAllyBossFight", V(R"({"slot":2,"has_fight":true})"));
    EXPECT_TRUE(boss.getBool("has_fight"));
}

TEST_F(Flow, FirstTopupBonusIsTakenByEventTwo) {
    data.setData("ReqTakeEventBonus", V(R"({"event":1})"));
    // The entry must be absent, not merely false, so peek is compared with null. Event 2 is the
    // one that creates it.
    EXPECT_EQ(store.peek("evt_1st_topup_bonus", "has_taken"), nullptr);
    data.setData("ReqTakeEventBonus", V(R"({"event":2})"));
    ASSERT_NE(store.peek("evt_1st_topup_bonus", "has_taken"), nullptr);
}

// -- Red-dot runs -----------------------------------------------------------------------------------------

TEST_F(Flow, EachCollectedEventRunsOnceFollowedByTheCityHook) {
    std::vector<std::string> order;
    data.redDots().addAction(eventId_redPoint_arenaFightLog, [&] { order.push_back("fightLog"); });
    data.redDots().addAction(eventId_redPoint_mallVip, [&] { order.push_back("vip"); });
    data.clearEvent();
    // Repeated ids count once and keep the place of their first push, which leaves 1012, 1010,
    // 1011 as the running order.
    for (int id : {1012, 1010, 1012, 1010, 1011}) data.pushEvent(id);
    // This action is added after its event was pushed and still runs, so actions are looked up
    // when the events are executed and not when they are collected.
    data.redDots().addAction(eventId_redPoint_mallActivity, [&] { order.push_back("activity"); });
    data.execEvent();
    EXPECT_EQ(order, (std::vector<std::string>{"fightLog", "vip", "activity"}));
    // The first event calls its two own hooks and then the city hook; the other two call just the
    // city hook. The city hook is therefore called once per event and not once for the whole run.
    EXPECT_EQ(hooksCalled,
              (std::vector<std::string>{"menuLayer1_refreshRedPoint", "arena_setArenaFightLogRedPoint",
                                        "city_main_refreshRedPoint", "city_main_refreshRedPoint",
                                        "city_main_refreshRedPoint"}));
}

}  // namespace
}  // namespace zq
