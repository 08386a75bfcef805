#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/data/DataViews.h"
#include "game/data/dataMgr.h"
#include "tests/unit/data/ValueJson.h"

namespace zq {
namespace {

using test::V;

struct Store : ::testing::Test {
    handleMgr ids;
    dataMgr store{ids};
};

// -- Reading ----------------------------------------------------------------------------------------------

TEST_F(Store, MissingEntriesReadAsFreshDefaultsThatAreNotStored) {
    store.setType("heroTrain", "slots", Value(2));
    const struct {
        const char* name;
        const char* field;
        int64_t intIndex;
        const char* textIndex;
        const char* key;
        Value expected;
    } cases[] = {
        {"item not held counts 0", "items", 55, nullptr, "cur", Value(0)},
        {"item default names its gid", "items", 55, nullptr, "gid", Value(55)},
        {"team default names its type", "teams", 9, nullptr, "team", Value(9)},
        {"trainer slot", "heroTrainer", 7, nullptr, "uuid", Value(0)},
        {"open trainee slot", "heroTrainee", 2, nullptr, "ori_level", Value(0)},
        {"trainee slot beyond the open ones is empty", "heroTrainee", 3, nullptr, "slot", Value()},
        {"first top-up counts as topped up", "evt_1st_topup_bonus", 0, "has_topup", nullptr, Value(1)},
        {"first top-up counts as taken", "evt_1st_topup_bonus", 0, "has_taken", nullptr, Value(1)},
        {"novice expiry", "taskNovice", 0, "expired", nullptr, Value(0)},
        {"any user value", "user", 0, "whatever", nullptr, Value(0)},
        {"unknown field", "somethingElse", 0, "x", nullptr, Value()},
    };
    for (auto& c : cases) {
        const Value got = c.textIndex ? store.get(c.field, c.textIndex) : store.get(c.field, c.intIndex);
        const Value value = c.key ? got.get(c.key) : got;
        EXPECT_EQ(tostring(value), tostring(c.expected)) << c.name;
    }
    EXPECT_EQ(store.get("items").size(), 0u) << "reading a missing item must not store it";
    EXPECT_EQ(store.get("teams", 9).getTable("team_heros").len(), 5);
    EXPECT_TRUE(store.get("dispatchHeroList", 1).isTable());
    EXPECT_TRUE(store.get("fund", "taken").isTable());
}

TEST_F(Store, ADefaultTeamIsBuiltAnewOnEveryRead) {
    Value team = store.get("teams", 4);
    team.getTable("team_heros").getTable(1).set("seqno", 77);
    EXPECT_EQ(store.get("teams", 4).getTable("team_heros").getTable(1).getInt("seqno"), 0);
    EXPECT_EQ(store.peek("teams", 4), nullptr);
}

TEST_F(Store, AMissingFieldIsCreatedOnFirstReadAndStays) {
    EXPECT_FALSE(store.hasField("heroTrainer"));
    Value trainers = store.get("heroTrainer");
    EXPECT_TRUE(store.hasField("heroTrainer"));
    EXPECT_EQ(trainers.len(), 5) << "the trainer field starts with its five empty slots";
    EXPECT_EQ(trainers.getTable(3).getInt("slot"), 3);

    store.set("heroTrainer2", 1, Value(5));  // a field created by a write holds only what was written
    EXPECT_EQ(store.get("heroTrainer2").size(), 1u);
    EXPECT_TRUE(store.get("taskDispatchHeroOther", "heroList").isTable());
}

TEST_F(Store, AnEntryStoredAsFalseReadsAsMissing) {
    store.set("user", "diamond", Value(5));
    store.set("user", "diamond", Value(false));
    EXPECT_EQ(getUserDiamond(store), 0);
    EXPECT_EQ(store.get("user", "diamond").asInt(-1), 0);
}

TEST_F(Store, ReadsHandOutTheStoredTablesThemselves) {
    store.set("my_hero", 5, V(R"({"seqno":5,"level":1})"));
    store.get("my_hero", 5).set("level", 9);
    EXPECT_EQ(store.get("my_hero", 5).getInt("level"), 9);
}

// -- Writing and subscribers ------------------------------------------------------------------------------

struct Recorder {
    std::vector<std::string> calls;
};

TEST_F(Store, SetCallsIndexSubscribersBeforeFieldSubscribersAndReportsNewEntries) {
    Recorder r;
    Subscription field = store.reg("user", [&](const Value& v, bool isNew) {
        r.calls.push_back("field " + tostring(v) + (isNew ? " new" : " old"));
    });
    Subscription index = store.regIndex("user", "diamond", [&](const Value& v, const Value& old, KeyRef i) {
        r.calls.push_back("index " + i.toString() + " " + tostring(v) + " was " + tostring(old));
    });
    EXPECT_TRUE(store.set("user", "diamond", Value(10)));
    EXPECT_FALSE(store.set("user", "diamond", Value(10)))
        << "the same value again is not new but notifies again";
    EXPECT_EQ(r.calls, (std::vector<std::string>{"index diamond 10 was nil", "field 10 new",
                                                 "index diamond 10 was 10", "field 10 old"}));

    r.calls.clear();
    EXPECT_FALSE(store.set("user", "diamond", Value()));
    EXPECT_EQ(r.calls, (std::vector<std::string>{"index diamond nil was 10", "field nil old"}));
    EXPECT_EQ(store.peek("user", "diamond"), nullptr);

    r.calls.clear();
    EXPECT_FALSE(store.set("user", "diamond", Value())) << "nil over a missing entry";
    EXPECT_FALSE(store.set("user", "level", Value(false)));
    EXPECT_TRUE(r.calls.empty()) << "writing nothing over nothing calls nobody";
}

TEST_F(Store, SetTypeWithACountOfZeroRemovesTheItemSilently) {
    store.setType("items", 3001, V(R"({"gid":3001,"cur":4})"));
    int calls = 0;
    Subscription sub = store.reg("items", [&](const Value&, bool) { ++calls; });
    EXPECT_EQ(store.setType("items", 3001, V(R"({"gid":3001,"cur":0})")), std::nullopt);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(getItemNum(store, 3001), 0);
    EXPECT_EQ(store.get("items").size(), 0u) << "the field lists only held items";
}

TEST_F(Store, SetTypeWithoutIndexRemovesTheWholeField) {
    store.set("heroTrainer", 1, V(R"({"slot":1,"uuid":8})"));
    store.setType("heroTrainer", std::nullopt, Value(), true);
    EXPECT_FALSE(store.hasField("heroTrainer"));
    EXPECT_EQ(store.get("heroTrainer").len(), 5) << "read again, it is created again with its defaults";
}

TEST_F(Store, DeletingAHeroTakesItOutOfEveryStandingTeamAtItsPositionOnly) {
    store.set("teams", 1,
              V(R"({"team":1,"team_heros":[{"position":1,"seqno":7},{"position":2,"seqno":8}]})"));
    store.set("teams", 3,
              V(R"({"team":3,"team_heros":[{"position":1,"seqno":9},{"position":2,"seqno":7}]})"));
    store.set("teams", 2, V(R"({"team":2,"team_heros":[{"position":1,"seqno":7}]})"));
    store.set("my_hero", 7, V(R"({"seqno":7})"));
    store.setType("my_hero", 7, Value(), true);
    EXPECT_EQ(store.peek("my_hero", 7), nullptr);
    const Value defence = store.get("teams", num(TeamType::TeamTypeArenaDef)).getTable("team_heros");
    const Value main = store.get("teams", num(TeamType::TeamTypeMain)).getTable("team_heros");
    EXPECT_FALSE(defence.has(1));
    EXPECT_EQ(defence.getTable(2).getInt("seqno"), 8) << "the others keep their places";
    EXPECT_EQ(main.getTable(1).getInt("seqno"), 9);
    EXPECT_FALSE(main.has(2));
    EXPECT_EQ(store.get("teams", 2).getTable("team_heros").getTable(1).getInt("seqno"), 7)
        << "the arena attack team is not kept by the server and is not walked";
}

TEST_F(Store, SetOneValueCreatesThePathAndTellsNobody) {
    int calls = 0;
    Subscription sub = store.reg("topupItem", [&](const Value&, bool) { ++calls; });
    store.setOneValue("topupItem", {KeyRef(12), KeyRef("limitation"), KeyRef("left")}, Value(3));
    EXPECT_EQ(store.get("topupItem", 12).getTable("limitation").getInt("left"), 3);
    store.setOneValue("topupItem", {KeyRef(12), KeyRef("limitation")}, Value());
    EXPECT_FALSE(store.get("topupItem", 12).has("limitation"));
    EXPECT_EQ(calls, 0);
}

TEST_F(Store, SubscriptionsSurviveEmptyingTheStore) {
    int64_t seen = -1;
    Subscription sub =
        store.regIndex("user", "usr_level", [&](const Value& v, const Value&, KeyRef) { seen = v.asInt(); });
    store.set("user", "usr_level", Value(3));
    store.delAll();
    EXPECT_EQ(getUserLevel(store), 0);
    store.set("user", "usr_level", Value(12));
    EXPECT_EQ(seen, 12);
    store.init();
    store.set("user", "usr_level", Value(13));
    EXPECT_EQ(seen, 13);
}

TEST_F(Store, InitEmptiesTheStoreAndRunsTheResetHooks) {
    int resets = 0;
    store.addInitHook([&] { ++resets; });
    store.set("user", "diamond", Value(4));
    store.init();
    EXPECT_EQ(resets, 1);
    EXPECT_FALSE(store.hasField("user"));
}

TEST_F(Store, UnsubscribingIsIdempotentAndByRegistrationOnly) {
    int a = 0, b = 0;
    Subscription first = store.regIndex("user", "diamond", [&](const Value&, const Value&, KeyRef) { ++a; });
    const int id = first.id();
    store.unRegIndex("user", "diamond", id);
    Subscription second = store.regIndex("user", "diamond", [&](const Value&, const Value&, KeyRef) { ++b; });
    ASSERT_EQ(second.id(), id);
    first.reset();                              // its registration went already: nothing happens
    store.unReg("user", id);                    // not a field subscription: nothing happens
    store.unRegIndex("user", "vip_level", id);  // another index: nothing happens
    store.set("user", "diamond", Value(1));
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
    second.reset();
    EXPECT_EQ(store.subscriberCount("user"), 0u);
}

TEST_F(Store, ASubscriberMayUnsubscribeAnotherDuringANotification) {
    int laterCalls = 0;
    Subscription later;
    Subscription first = store.reg("user", [&](const Value&, bool) { later.reset(); });
    later = store.reg("user", [&](const Value&, bool) { ++laterCalls; });
    store.set("user", "x", Value(1));
    EXPECT_EQ(laterCalls, 0);
}

// -- Store rules and views --------------------------------------------------------------------------------

TEST_F(Store, ResetHeroOriLevelFollowsTheTrainingSlots) {
    store.set("my_hero", 5, V(R"({"seqno":5,"level":100,"ori_level":1})"));
    store.set("my_hero", 6, V(R"({"seqno":6,"level":100,"ori_level":1})"));
    store.set("heroTrainee", 1, V(R"({"slot":1,"uuid":5,"ori_level":40})"));
    store.resetHeroOriLevel();
    EXPECT_EQ(findHero(store, 5)->ori_level(), 40);
    EXPECT_EQ(findHero(store, 6)->ori_level(), std::nullopt) << "a hero in no slot loses its training level";
}

TEST_F(Store, TypedViewsReadTheStoreAtTheMomentOfTheCall) {
    EXPECT_EQ(getUserName(store), "0") << "before the login reply every user value reads 0";
    store.set("user", "user_name", Value(""));
    EXPECT_EQ(getUserName(store, [](std::string_view) { return std::string("New player"); }), "New player");
    store.set("user", "user_name", Value("Tony"));
    EXPECT_EQ(getUserName(store), "Tony");

    store.setType("items", 1001, V(R"({"gid":1001,"cur":250})"));
    EXPECT_EQ(getUserGold(store), 250);
    EXPECT_EQ(checkEnough(store, Value(1001), 250), true);
    EXPECT_EQ(checkEnough(store, Value(1001), 251), false);
    store.set("user", "diamond", Value(5));
    EXPECT_EQ(checkEnough(store, Value("diamond"), 6), false);
    EXPECT_EQ(checkEnough(store, Value("gold"), 1), std::nullopt);
    EXPECT_EQ(checkEnough(store, Value(0), 1), std::nullopt);
    store.setType("items", 1002, V(R"({"gid":1002,"cur":-9223372036854775807})"));
    EXPECT_EQ(checkEnough(store, Value(1002), 2), false) << "the difference saturates instead of wrapping";
    EXPECT_EQ(checkEnough(store, Value(1001), INT64_MIN), true);

    EXPECT_EQ(tostring(getUserSetItem(store, 1)), "0");
    EXPECT_EQ(tostring(getUserSetItem(store, 2)), "");
    EXPECT_TRUE(getUserSetItem(store, 3).isNil());

    int calls = 0;
    Subscription sub = store.regIndex("user", "bit_flag_evt_7days_login",
                                      [&](const Value&, const Value&, KeyRef) { ++calls; });
    EXPECT_TRUE(set7daysLoginFlag(store, 3));
    EXPECT_EQ(get7daysLoginFlag(store), 3);
    EXPECT_EQ(calls, 1);

    store.set("my_hero", 9,
              V(R"({"seqno":9,"gid":11,"level":4,"equip_1":3,"equip_2":0,"hero_power":700,"is_lock":true})"));
    const auto hero = findHero(store, 9);
    ASSERT_TRUE(hero);
    EXPECT_EQ(hero->equips(), (std::array<int64_t, 4>{3, 0, 0, 0}));
    EXPECT_EQ(hero->hero_power(), 700);
    EXPECT_TRUE(hero->is_lock());
    EXPECT_FALSE(findHero(store, 10));
}

}  // namespace
}  // namespace zq
