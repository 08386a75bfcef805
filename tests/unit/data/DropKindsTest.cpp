/*
 * Feeds drop records, and the option, research and key-value kinds, into a data model and checks
 * what lands in the store, which callbacks run and which red-dot events are collected. Input is
 * mostly JSON text parsed on the way into data.apply; a record that needs a value known only at
 * run time is built by hand. Inside one test the store, the counters and the collected events
 * carry over from one apply to the next, so the table-driven tests reset what they compare before
 * each row.
 */
#include <gtest/gtest.h>

#include "game/data/DataViews.h"
#include "game/data/FriendPoint.h"
#include "tests/unit/data/KindsFixture.h"

namespace zq {
namespace {

using test::V;
using Drops = test::Kinds;

// -- Items and currencies ---------------------------------------------------------------------------------

TEST_F(Drops, ItemDetailsSetCountsRemoveEmptiedItemsAndFireTheGoldEventPerDetail) {
    // The gold id comes from the store's constants, so the gold details are pushed in code below
    // instead of being written into the JSON.
    const int64_t gold = store.constants().ItemId_Gold;
    // Four pieces are held at the start, so the detail with cur 0 and chg -4 empties an item that
    // really was in the list.
    store.setType("items", 3001, V(R"({"gid":3001,"cur":4})"));
    int goldEvents = 0;
    Subscription g = listen.addListenEvent(kListenRefreshGold, [&] { ++goldEvents; });

    Value drop =
        V(R"({"details":[{"cat":1,"gid":3001,"cur":0,"chg":-4},{"cat":1,"gid":3002,"cur":7,"chg":7}]})");
    drop.getTable("details").push(
        Value::record({{"cat", Value(1)}, {"gid", Value(gold)}, {"cur", Value(500)}}));
    // This second gold detail sets the total to 0. It makes the final gold 0, not 500, and shows
    // that a zero total still fires the gold event.
    drop.getTable("details").push(
        Value::record({{"cat", Value(1)}, {"gid", Value(gold)}, {"cur", Value(0)}}));
    EXPECT_TRUE(data.apply("isInfoDropRequired", drop));

    EXPECT_EQ(getItemNum(store, 3001), 0);
    EXPECT_EQ(store.peek("items", 3001), nullptr) << "an emptied item leaves the held list";
    EXPECT_EQ(store.get("items", 3002).getInt("chg"), 7);
    EXPECT_EQ(goldEvents, 2) << "one per gold detail, the one emptying the gold included";
    EXPECT_EQ(getUserGold(store), 0);
    // Two details from the JSON and the two pushed gold ones make 4.
    EXPECT_EQ(summonGains, 4)
        << "every item detail lets the summon dot show again";
    // The whole list is compared, so four details in one drop must collect the top-up event once,
    // not four times.
    EXPECT_EQ(collected(), std::vector<int>{eventId_redPoint_topupItem});
}

TEST_F(Drops, FriendPointDetailsKeepTheTotalWithTheChatManager) {
    const struct {
        const char* name;
        const char* detail;
        // Empty means the friend-point callback never ran, which a plain 0 could not tell apart
        // from being told a total of 0.
        std::optional<int64_t> stored;
        bool summonFlag;
    } cases[] = {
        {"below the summon price", R"({"cat":17,"cur":9})", 9, false},
        {"enough for a summon", R"({"cat":17,"cur":10})", 10, true},
        {"zero changes nothing", R"({"cat":17,"cur":0})", std::nullopt, false},
        {"no total changes nothing", R"({"cat":17,"num":5})", std::nullopt, false},
    };
    for (const auto& c : cases) {
        // Without this reset the third row would still see the 10 told in the second row and fail
        // its check for no value.
        friendPoints.reset();
        summonGains = 0;
        apply("isInfoDropRequired", std::string(R"({"details":[)") + c.detail + "]}");
        EXPECT_EQ(friendPoints, c.stored) << c.name;
        EXPECT_EQ(summonGains > 0, c.summonFlag) << c.name;
    }
    // The applied 42 reaches the fixture's friendPoints through the friendPointsCounted event, and
    // getFriendPoint reads it back through the fixture's hook.
    apply("isFriendPoint", "42");
    EXPECT_EQ(getFriendPoint(data), 42);
    setFriendPoint(data, 7);
    EXPECT_EQ(getFriendPoint(data), 7);
    EXPECT_FALSE(store.hasField("user")) << "friend points never go to the store";

    // This index shares the store but is given no hooks, so the 7 set above cannot be seen through
    // it.
    dataIndexMgr bare(store, listen);
    EXPECT_EQ(getFriendPoint(bare), 0) << "no chat manager: none held";
}

TEST_F(Drops, DiamondsAndPlayerValuesAreStoredWithNotification) {
    int diamondWrites = 0;
    Subscription d =
        store.regIndex("user", "diamond", [&](const Value&, const Value&, KeyRef) { ++diamondWrites; });
    // The second diamond detail carries only num 5. The result stays 1500, not 1505 or 1600: cur
    // is taken as the new total and num is not added to it.
    apply(
        "isInfoDropRequired",
        R"({"details":[{"cat":2,"cur":1500,"num":100},{"cat":2,"num":5},{"cat":3,"usr_level":31,"usr_point":9,"vip_point":40}]})");
    EXPECT_EQ(getUserDiamond(store), 1500);
    EXPECT_EQ(diamondWrites, 1) << "a diamond detail without a total leaves the diamonds held";
    EXPECT_EQ(getUserLevel(store), 31);
    EXPECT_EQ(getUserPoint(store), 9);
    EXPECT_EQ(getUserVipPoint(store), 40);
}

TEST_F(Drops, AVipRaiseIsToldOncePerDetailThatRaisesTheLevelAfterStoringIt) {
    // From level 3 the details 4, 4, 5 and 2 give a raise, a repeat, a raise and a drop, so two of
    // the four are told as raises.
    store.setType("user", "vip_level", Value(3));
    std::vector<int64_t> levelWhenOpened;
    // The level is read from the store while the event runs. If the event came before the write,
    // the list would read 3, 4 instead of 4, 5.
    OwnerHandle raised =
        store.events().vipLevelRaised.subscribe([&] { levelWhenOpened.push_back(getUserVipLevel(store)); });
    data.apply(
        "isInfoDropRequired",
        V(R"({"details":[{"cat":5,"vip_level":4},{"cat":5,"vip_level":4},{"cat":5,"vip_level":5},{"cat":5,"vip_level":2}]})"));
    EXPECT_EQ(vipRaises, 2);
    EXPECT_EQ(levelWhenOpened, (std::vector<int64_t>{4, 5})) << "told once the level is stored";
    EXPECT_EQ(getUserVipLevel(store), 2) << "the last detail's level is stored";
}

// -- Nested records ---------------------------------------------------------------------------------------

TEST_F(Drops, NestedHeroesEquipmentAndCodesGoThroughTheirKinds) {
    // Hero 1 is held before the drop, so uuid 1 below is an update of a known hero and only uuid 9
    // can count as new.
    store.set("my_hero", 1, V(R"({"seqno":1,"level":3})"));
    // isInfoDrop takes a list of drops, hence the outer array, while isInfoDropRequired in the
    // other tests takes a single record.
    apply("isInfoDrop", R"([{"details":[{"cat":5,"my_hero":[{"uuid":1,"level":4},{"uuid":9,"gid":101}],
                                         "my_equip":[{"seqno":70,"gid":5}],"hero_gain":[11,12],"hero_gain_bonused":[11]}]}])",
          DealArgs{.msgType = "ReqSummon"});
    EXPECT_EQ(newHeroes, std::vector<int64_t>{9}) << "only the hero not held is new, whatever the message";
    EXPECT_EQ(findHero(store, 1)->level(), 4);
    EXPECT_EQ(store.get("my_equip", 70).getInt("gid"), 5);
    EXPECT_EQ(store.get("hero_gain").len(), 2);
    EXPECT_EQ(store.get("hero_gain_bonused").len(), 1);
    EXPECT_EQ(collected(), (std::vector<int>{eventId_redPoint_city_hero, eventId_redPoint_topupItem}));
}

TEST_F(Drops, TracksAreWrittenWholeAndRaiseTheMallEventsTab) {
    // A value is stored first so that finding none afterwards proves the track was replaced; on an
    // empty store that check would pass without any clearing.
    store.setType("medal", "time_to_buy_point", Value(99));
    apply("isInfoDropRequired", R"({"details":[{"cat":9,"medal":{"medal":30,"expired":500,"bas_taken":[1,2]},
                                                         "conqueror":{"medal":7,"time_to_buy_point":400}}]})");
    EXPECT_EQ(store.get("medal", "medal").asInt(), 30);
    EXPECT_EQ(store.peek("medal", "time_to_buy_point"), nullptr) << "an absent value clears the stored one";
    EXPECT_EQ(store.get("medal", "bas_taken").len(), 2);
    EXPECT_EQ(store.get("conqueror", "time_to_buy_point").asInt(), 400);
    EXPECT_EQ(store.peek("conqueror", "expired"), nullptr);
    // Two tracks arrive in one drop, yet the mall event is collected once, ahead of the top-up
    // event.
    EXPECT_EQ(collected(), (std::vector<int>{eventId_redPoint_mallActivity, eventId_redPoint_topupItem}));
}

TEST_F(Drops, AMalformedDropWritesNothingButStillRaisesTheTopupEvent) {
    // The three shapes are a record without details, a bare number, and a details list whose
    // entries are not records.
    for (const char* drop : {R"({"reason":3})", "17", R"({"details":[5,"x"]})"}) {
        data.clearEvent();
        // The result is true even here, because it reports that the kind is known and says nothing
        // about the content.
        EXPECT_TRUE(apply("isInfoDropRequired", drop)) << drop;
        EXPECT_EQ(collected(), std::vector<int>{eventId_redPoint_topupItem}) << drop;
    }
    EXPECT_FALSE(store.hasField("items"));
    EXPECT_FALSE(store.hasField("user"));
}

// -- Profile, options, research, key-values ---------------------------------------------------------------

TEST_F(Drops, OptionsResearchAndKeyValues) {
    apply("isInfoUserOption", R"({"bit_flag":6})");
    apply("isInfoUserOption", R"({"country":"DE"})");
    EXPECT_EQ(getUserSetItem(store, 1).asInt(), 6) << "a record without bit_flag keeps the stored one";
    EXPECT_EQ(getUserSetItem(store, 2).str(), "DE");

    // The record without gid sits in the middle, so storing 32 also shows that a bad entry does
    // not stop the ones after it.
    apply("isInfoTech", R"([{"gid":31,"level":2},{"level":9},{"gid":32,"level":5}])");
    EXPECT_EQ(store.get("tech").size(), 2u) << "a research record without gid stores nothing";
    EXPECT_EQ(store.get("tech", 32).getInt("level"), 5);

    int writes = 0;
    Subscription s = store.reg("userKeyValue", [&](const Value&, bool) { ++writes; });
    // cat picks the outer key and key the inner one: the first record ends up as 2003 under 0,
    // then 1.
    apply("isInfoUserKeyValue", R"([{"cat":0,"key":1,"val":2003},{"cat":1,"key":500101,"val":4}])");
    EXPECT_EQ(store.get("userKeyValue", 0).getInt(1), 2003);
    EXPECT_EQ(store.get("userKeyValue", 1).getInt(500101), 4);
    EXPECT_EQ(writes, 0) << "key-values are merged silently";
    // Nothing clears the events in this test, so the empty list covers the option and research
    // records above as well.
    EXPECT_TRUE(collected().empty()) << "the tutorial's own updates raise no red dot";
}

}  // namespace
}  // namespace zq
