/*
 * Tests the client's central data store, which keeps values under a field name and an index, and
 * the typed functions that read from it. Reads fill in defaults for what is missing. Writes go
 * through several paths that differ in whom they tell: some call the subscribers, others change
 * the data silently, but each changing path raises the field's write count, on which caches can
 * rely. The tests therefore watch three things side by side: the stored data, the calls
 * subscribers receive and the count. Subscriptions are owned by handles, and resetting a handle
 * ends its registration.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/data/DataViews.h"
#include "game/data/dataMgr.h"
#include "tests/unit/data/ValueJson.h"

namespace zq {
namespace {

using test::V;

// Members are built in the order declared, so `ids` has to stand before the store that is
// constructed from it. Each test gets its own pair and starts empty.
struct Store : ::testing::Test {
    handleMgr ids;
    dataMgr store{ids};
};

// -- Reading ----------------------------------------------------------------------------------------------

TEST_F(Store, MissingEntriesReadAsFreshDefaultsThatAreNotStored) {
    // Two open slots make this the boundary for the trainee cases below: slot 2 reads as a default
    // record, slot 3 as nil.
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
        // A non-null `textIndex` wins over `intIndex`, so the 0 in those rows is a filler. Rows
        // without a `key` compare the entry itself rather than one of its members.
        const Value got = c.textIndex ? store.get(c.field, c.textIndex) : store.get(c.field, c.intIndex);
        const Value value = c.key ? got.get(c.key) : got;
        // Both sides are compared as text, so nil can be expected like any other value; the check
        // does not tell the number 0 from the text "0".
        EXPECT_EQ(tostring(value), tostring(c.expected)) << c.name;
    }
    EXPECT_EQ(store.get("items").size(), 0u) << "reading a missing item must not store it";
    // Even for a team that was never stored, the hero list has its five places, so callers can
    // walk it without a check.
    EXPECT_EQ(store.get("teams", 9).getTable("team_heros").len(), 5);
    EXPECT_TRUE(store.get("dispatchHeroList", 1).isTable());
    EXPECT_TRUE(store.get("fund", "taken").isTable());
}

TEST_F(Store, ADefaultTeamIsBuiltAnewOnEveryRead) {
    Value team = store.get("teams", 4);
    // Changes the handed-out default, which belongs to no entry. The next read must show 0 again,
    // or one caller's edit would leak into the defaults of others.
    team.getTable("team_heros").getTable(1).set("seqno", 77);
    EXPECT_EQ(store.get("teams", 4).getTable("team_heros").getTable(1).getInt("seqno"), 0);
    // `peek` gives no defaults: null means that nothing is stored.
    EXPECT_EQ(store.peek("teams", 4), nullptr);
}

TEST_F(Store, AMissingFieldIsCreatedOnFirstReadAndStays) {
    EXPECT_FALSE(store.hasField("heroTrainer"));
    // Reading a whole field stores its starting table, unlike reading one missing entry, which
    // stores nothing.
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
    // The 0 comes from the default for user values. Had the stored false been handed out, the
    // fallback -1 would appear.
    EXPECT_EQ(store.get("user", "diamond").asInt(-1), 0);
}

TEST_F(Store, ReadsHandOutTheStoredTablesThemselves) {
    store.set("my_hero", 5, V(R"({"seqno":5,"level":1})"));
    // This edits the stored table directly, without going through a write method of the store, and
    // the next read sees it.
    store.get("my_hero", 5).set("level", 9);
    EXPECT_EQ(store.get("my_hero", 5).getInt("level"), 9);
}

// -- Writing and subscribers ------------------------------------------------------------------------------

struct Recorder {
    // Both subscribers append to this one list, so it shows the order between them as well as the
    // content.
    std::vector<std::string> calls;
};

TEST_F(Store, SetCallsIndexSubscribersBeforeFieldSubscribersAndReportsNewEntries) {
    Recorder r;
    Subscription field = store.reg("user", [&](const Value& v, bool isNew) {
        r.calls.push_back("field " + tostring(v) + (isNew ? " new" : " old"));
    });
    // The index subscriber is registered second and yet expected first, so the order depends on
    // the kind of subscription and not on the time of registration.
    Subscription index = store.regIndex("user", "diamond", [&](const Value& v, const Value& old, KeyRef i) {
        r.calls.push_back("index " + i.toString() + " " + tostring(v) + " was " + tostring(old));
    });
    EXPECT_TRUE(store.set("user", "diamond", Value(10)));
    EXPECT_FALSE(store.set("user", "diamond", Value(10)))
        << "the same value again is not new but notifies again";
    EXPECT_EQ(r.calls, (std::vector<std::string>{"index diamond 10 was nil", "field 10 new",
                                                 "index diamond 10 was 10", "field 10 old"}));

    r.calls.clear();
    // Nil removes the entry. The return value tells whether a new entry appeared, so it is false
    // here although both subscribers are called.
    EXPECT_FALSE(store.set("user", "diamond", Value()));
    EXPECT_EQ(r.calls, (std::vector<std::string>{"index diamond nil was 10", "field nil old"}));
    EXPECT_EQ(store.peek("user", "diamond"), nullptr);

    r.calls.clear();
    EXPECT_FALSE(store.set("user", "diamond", Value())) << "nil over a missing entry";
    // False counts as nothing, just like nil, so over a missing entry it causes no call.
    EXPECT_FALSE(store.set("user", "level", Value(false)));
    EXPECT_TRUE(r.calls.empty()) << "writing nothing over nothing calls nobody";
}

TEST_F(Store, SetTypeWithACountOfZeroRemovesTheItemSilently) {
    // Stored before the subscriptions exist, so `calls` can only come from the removal.
    store.setType("items", 3001, V(R"({"gid":3001,"cur":4})"));
    int calls = 0;
    Subscription sub = store.reg("items", [&](const Value&, bool) { ++calls; });
    Subscription index = store.regIndex("items", 3001, [&](const Value&, const Value&, KeyRef) { ++calls; });
    const uint64_t writes = store.writeCount("items");
    // A removal has no new-or-old answer to give, hence the empty result instead of true or false.
    EXPECT_EQ(store.setType("items", 3001, V(R"({"gid":3001,"cur":0})")), std::nullopt);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(store.writeCount("items"), writes + 1) << "silent, but counted";
    EXPECT_EQ(getItemNum(store, 3001), 0);
    EXPECT_EQ(store.get("items").size(), 0u) << "the field lists only held items";
}

TEST_F(Store, SetTypeWithoutIndexRemovesTheWholeField) {
    // A field created by this write holds one slot. The five slots read at the end can therefore
    // come only from a field built anew.
    store.set("heroTrainer", 1, V(R"({"slot":1,"uuid":8})"));
    // No index means the whole field, and the last argument asks for removal.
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
    // Removing the hero also clears its places in the teams: hero 7 stands at place 1 of team 1
    // and at place 2 of team 3, so each team is searched by hero and not by a fixed place.
    store.setType("my_hero", 7, Value(), true);
    EXPECT_EQ(store.peek("my_hero", 7), nullptr);
    const Value defence = store.get("teams", num(TeamType::TeamTypeArenaDef)).getTable("team_heros");
    const Value main = store.get("teams", num(TeamType::TeamTypeMain)).getTable("team_heros");
    // The place is erased and leaves a hole. Closing the gap would move hero 8 from position 2 to
    // 1 and change the line-up.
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
    Subscription index =
        store.regIndex("topupItem", 12, [&](const Value&, const Value&, KeyRef) { ++calls; });
    // The first key of the path is the entry's index, the others lead down through nested tables.
    // Nothing is stored for 12 yet, so both tables on the way are created.
    store.setOneValue("topupItem", {KeyRef(12), KeyRef("limitation"), KeyRef("left")}, Value(3));
    EXPECT_EQ(store.get("topupItem", 12).getTable("limitation").getInt("left"), 3);
    // Nil at the end of the path erases the last key and leaves the tables above it.
    store.setOneValue("topupItem", {KeyRef(12), KeyRef("limitation")}, Value());
    EXPECT_FALSE(store.get("topupItem", 12).has("limitation"));
    EXPECT_EQ(calls, 0);
    store.set("topupItem", 13, Value(7));
    // The `set` above did call the field subscriber, so the counter starts again before the silent
    // write is checked.
    calls = 0;
    // Entry 13 is the number 7, which has nothing below it. The write is dropped instead of
    // replacing the 7 with a table.
    store.setOneValue("topupItem", {KeyRef(13), KeyRef("limitation")}, Value(1));
    EXPECT_EQ(store.get("topupItem", 13).asInt(), 7) << "a scalar on the path is kept";
    EXPECT_EQ(calls, 0);
}

// A field's table keyed by seqno, as the store keys heroes (JSON objects would key them by text).
Value heroesByInt(std::initializer_list<std::pair<int64_t, const char*>> records) {
    Value table = Value::newTable();
    for (auto [seqno, json] : records) table.set(seqno, V(json));
    return table;
}

// Every write path, as an index subscriber and a field subscriber hear it, and as the field's write count
// sees it: only `set` and the writing path of `setType` call anybody (once the store holds the change);
// every path that changed the field is counted.
TEST_F(Store, OnlySetAndSetTypesWritesCallSubscribersAndEveryWriteIsCounted) {
    // Runs before the subscribers are registered, so its two writes are not heard, though they are
    // in the count that is taken as the starting point.
    const auto seed = [](dataMgr& s) {
        s.set("my_hero", 1, V(R"({"seqno":1,"level":5})"));
        s.set("my_hero", 2, V(R"({"seqno":2,"level":7})"));
    };
    const std::vector<std::string> none;
    const struct {
        const char* name;
        std::function<void(dataMgr&)> write;
        // An empty list means the path has to be silent.
        std::vector<std::string> heard;  // "index <i> <new> was <old>" for entry 1, "field <new> new|old"
    } cases[] = {
        {"set",
         [](dataMgr& s) { s.set("my_hero", 1, V(R"({"seqno":1,"level":6})")); },
         {"index 1 6 was 5", "field 6 old"}},
        {"set of nil",
         [](dataMgr& s) { s.set("my_hero", 1, Value()); },
         {"index 1 nil was 5", "field nil old"}},
        {"setType write",
         [](dataMgr& s) { s.setType("my_hero", 1, V(R"({"seqno":1,"level":6})")); },
         {"index 1 6 was 5", "field 6 old"}},
        {"setType removal", [](dataMgr& s) { s.setType("my_hero", 1, Value(), true); }, none},
        {"setType removal of the field",
         [](dataMgr& s) { s.setType("my_hero", std::nullopt, Value(), true); }, none},
        {"setOneValue below the entry",
         [](dataMgr& s) {
             s.setOneValue("my_hero", {KeyRef(1), KeyRef("level")}, Value(9));
         },
         none},
        {"setOneValue of a new entry",
         [](dataMgr& s) {
             s.setOneValue("my_hero", {KeyRef(3), KeyRef("level")}, Value(1));
         },
         none},
        {"del", [](dataMgr& s) { s.del("my_hero"); }, none},
        {"setDataByField",
         [](dataMgr& s) {
             s.setDataByField(
                 "my_hero", heroesByInt({{1, R"({"seqno":1,"level":8})"}, {4, R"({"seqno":4,"level":2})"}}));
         },
         none},
        {"setDataByField with a non-table", [](dataMgr& s) { s.setDataByField("my_hero", Value(3)); }, none},
        {"delAll", [](dataMgr& s) { s.delAll(); }, none},
        {"init", [](dataMgr& s) { s.init(); }, none},
        {"resetHeroOriLevel",
         [](dataMgr& s) {
             // Puts hero 1 into a training slot so that the reset has a level to move. This write
             // goes to another field, so the subscribers of "my_hero" do not hear it and its count
             // does not rise from it.
             s.set("heroTrainee", 1, V(R"({"slot":1,"uuid":1,"ori_level":3})"));
             s.resetHeroOriLevel();
         },
         none},
    };
    for (const auto& c : cases) {
        // A new store for each case keeps one write, such as emptying the store, from changing
        // what the next case starts with.
        handleMgr handles;
        dataMgr s(handles);
        seed(s);
        std::vector<std::string> heard;
        // Shows a hero by its level and anything else by its text, so a removed hero appears as
        // "nil".
        auto level = [](const Value& v) { return v.isTable() ? tostring(v.get("level")) : tostring(v); };
        Subscription index = s.regIndex("my_hero", 1, [&](const Value& v, const Value& old, KeyRef i) {
            // Reads the store again from inside the call. If subscribers were called before the
            // change was stored, this would show the old level 5 instead of 6.
            heard.push_back("index " + i.toString() + " " + level(v) + " was " + level(old) + " (stored " +
                            level(s.get("my_hero", 1)) + ")");
        });
        Subscription field = s.reg("my_hero", [&](const Value& v, bool isNew) {
            heard.push_back("field " + level(v) + (isNew ? " new" : " old"));
        });
        const uint64_t before = s.writeCount("my_hero");
        c.write(s);
        std::vector<std::string> expected = c.heard;
        // Silent cases have no first entry to extend. For the others the stored level is the new
        // one: 6 after the two writes, "nil" after the removal.
        if (!expected.empty())  // the index subscriber reads the store as the write left it
            expected[0] +=
                std::string(" (stored ") + (std::string(c.name) == "set of nil" ? "nil" : "6") + ")";
        EXPECT_EQ(heard, expected) << c.name;
        // Checks for a rise and not for an exact step. The emptying paths must not restart the
        // count either, since a lower or repeated number could make a stale cache look current.
        EXPECT_GT(s.writeCount("my_hero"), before) << c.name << " is counted";
    }
}

// A cache kept by the write counts alone: the levels of the held heroes, highest first. After every kind of
// write, silent ones included, it must answer what a fresh walk of the store answers.
TEST_F(Store, ACacheKeptByTheWriteCountsStaysRightAfterEveryKindOfWrite) {
    const auto walk = [this] {
        std::vector<int64_t> levels;
        // Entries that are not tables are skipped, as they have no level. Sorting through the
        // reverse iterators puts the highest first.
        for (auto [key, hero] : *store.get("my_hero").table())
            if (hero.isTable()) levels.push_back(hero.getInt("level"));
        std::sort(levels.rbegin(), levels.rend());
        return levels;
    };
    // Empty until the first build, and an empty optional differs from each count, so the first
    // `read` always walks the store.
    std::optional<uint64_t> builtAt;
    std::vector<int64_t> cached;
    const auto read = [&] {
        // The count is taken before the walk. Should a write be counted during the walk, the
        // remembered number would be out of date and the next read would build again.
        const uint64_t now = store.writeCount("my_hero");
        if (builtAt != now) cached = walk();
        builtAt = now;
        return cached;
    };
    // These run one after another on the same store, so order matters: "setType removal" needs the
    // hero 2 that "setType" stored, and goes from levels 12, 9 to 12.
    const std::pair<const char*, std::function<void()>> writes[] = {
        {"set", [&] { store.set("my_hero", 1, V(R"({"seqno":1,"level":5})")); }},
        {"setType", [&] { store.setType("my_hero", 2, V(R"({"seqno":2,"level":9})")); }},
        {"setOneValue",
         [&] {
             store.setOneValue("my_hero", {KeyRef(1), KeyRef("level")}, Value(12));
         }},
        {"setType removal", [&] { store.setType("my_hero", 2, Value(), true); }},
        {"setDataByField",
         [&] {
             store.setDataByField("my_hero", heroesByInt({{3, R"({"seqno":3,"level":4})"}}));
         }},
        {"resetHeroOriLevel", [&] { store.resetHeroOriLevel(); }},
        {"del", [&] { store.del("my_hero"); }},
        {"set after del", [&] { store.set("my_hero", 4, V(R"({"seqno":4,"level":2})")); }},
        {"delAll", [&] { store.delAll(); }},
        {"set after delAll", [&] { store.set("my_hero", 5, V(R"({"seqno":5,"level":3})")); }},
        {"setType removal of the field", [&] { store.setType("my_hero", std::nullopt, Value(), true); }},
        {"init",
         [&] {
             store.set("my_hero", 6, V(R"({"seqno":6,"level":1})"));
             // Brings the cache up to date with hero 6 in it. Without this read the cache would
             // still be the empty list from before, which equals the emptied store, and an
             // uncounted `init` would go unnoticed.
             read();
             store.init();
         }},
    };
    for (const auto& [name, write] : writes) {
        // Makes the cache current before the write, so a write that was not counted leaves the old
        // list in place and fails the comparison.
        read();
        write();
        EXPECT_EQ(read(), walk()) << name;
    }
}

TEST_F(Store, SubscriptionsSurviveEmptyingTheStore) {
    int64_t seen = -1;
    Subscription sub =
        store.regIndex("user", "usr_level", [&](const Value& v, const Value&, KeyRef) { seen = v.asInt(); });
    store.set("user", "usr_level", Value(3));
    // Drops the data but keeps the registrations: the same subscription hears 12 after this and 13
    // after `init`. Code that subscribes once need not do so again when the store is emptied.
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
    // Hooks let state kept outside the store be reset together with it; one `init` runs this one
    // once.
    store.addInitHook([&] { ++resets; });
    store.set("user", "diamond", Value(4));
    store.init();
    EXPECT_EQ(resets, 1);
    EXPECT_FALSE(store.hasField("user"));
}

TEST_F(Store, UnsubscribingIsIdempotentAndByRegistrationOnly) {
    int a = 0, b = 0;
    Subscription first = store.regIndex("user", "diamond", [&](const Value&, const Value&, KeyRef) { ++a; });
    // Kept apart because the test unregisters by number while the handle `first` still exists.
    const int id = first.id();
    store.unRegIndex("user", "diamond", id);
    Subscription second = store.regIndex("user", "diamond", [&](const Value&, const Value&, KeyRef) { ++b; });
    // The freed number is given out again, so the stale handle `first` and the live `second` now
    // carry the same one. The steps below depend on this: a handle that went by number alone would
    // end the wrong registration.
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
    // Resets `later` while the notification that would reach it is running. The store must notice
    // this within the same pass, or a callback could run after its owner has let it go.
    Subscription first = store.reg("user", [&](const Value&, bool) { later.reset(); });
    later = store.reg("user", [&](const Value&, bool) { ++laterCalls; });
    store.set("user", "x", Value(1));
    EXPECT_EQ(laterCalls, 0);
}

// -- Store rules and views --------------------------------------------------------------------------------

TEST_F(Store, ResetHeroOriLevelFollowsTheTrainingSlots) {
    // Both heroes start with the same old training level, so the different outcomes come from the
    // slots alone: hero 5 takes the 40 of its slot, hero 6 has none and loses its 1.
    store.set("my_hero", 5, V(R"({"seqno":5,"level":100,"ori_level":1})"));
    store.set("my_hero", 6, V(R"({"seqno":6,"level":100,"ori_level":1})"));
    store.set("heroTrainee", 1, V(R"({"slot":1,"uuid":5,"ori_level":40})"));
    store.resetHeroOriLevel();
    EXPECT_EQ(findHero(store, 5)->ori_level(), 40);
    EXPECT_EQ(findHero(store, 6)->ori_level(), std::nullopt) << "a hero in no slot loses its training level";
}

// The decompose screen resets the levels on every opening; views kept over the heroes build again only
// when a level really moved.
TEST_F(Store, ResetHeroOriLevelCountsAWriteOnlyWhenALevelMoves) {
    store.set("my_hero", 5, V(R"({"seqno":5,"level":100})"));
    store.set("my_hero", 6, V(R"({"seqno":6,"level":100})"));
    store.set("heroTrainee", 1, V(R"({"slot":1,"uuid":5,"ori_level":40})"));
    const uint64_t before = store.writeCount("my_hero");
    store.resetHeroOriLevel();
    // Hero 6 has no training level and no slot, so it does not change.
    EXPECT_EQ(store.writeCount("my_hero"), before + 1) << "hero 5 takes its slot's level";
    store.resetHeroOriLevel();
    EXPECT_EQ(store.writeCount("my_hero"), before + 1) << "nothing moved";
    store.set("heroTrainee", 1, V(R"({"slot":1,"uuid":6,"ori_level":30})"));
    store.resetHeroOriLevel();
    // Two heroes change here, 5 losing its level and 6 gaining 30, yet the count rises by one: it
    // is raised once per reset, not per hero. The `set` on the slot belongs to another field and
    // adds nothing.
    EXPECT_EQ(store.writeCount("my_hero"), before + 2) << "the slot moved to hero 6";
    EXPECT_EQ(findHero(store, 5)->ori_level(), std::nullopt);
    EXPECT_EQ(findHero(store, 6)->ori_level(), 30);
}

TEST_F(Store, TypedViewsReadTheStoreAtTheMomentOfTheCall) {
    EXPECT_EQ(getUserName(store), "0") << "before the login reply every user value reads 0";
    store.set("user", "user_name", Value(""));
    // The function supplies a name in place of an empty one; without it the stored text is read as
    // it is.
    EXPECT_EQ(getUserName(store, [](std::string_view) { return std::string("New player"); }), "New player");
    store.set("user", "user_name", Value("Tony"));
    EXPECT_EQ(getUserName(store), "Tony");

    store.setType("items", 1001, V(R"({"gid":1001,"cur":250})"));
    EXPECT_EQ(getUserGold(store), 250);
    // Holding exactly the needed amount is enough: 250 of 250 passes, 251 does not.
    EXPECT_EQ(checkEnough(store, Value(1001), 250), true);
    EXPECT_EQ(checkEnough(store, Value(1001), 251), false);
    store.set("user", "diamond", Value(5));
    // A text names a user value, a number names an item.
    EXPECT_EQ(checkEnough(store, Value("diamond"), 6), false);
    // An unknown name and the number 0 give no answer, which callers have to keep apart from a
    // plain "not enough".
    EXPECT_EQ(checkEnough(store, Value("gold"), 1), std::nullopt);
    EXPECT_EQ(checkEnough(store, Value(0), 1), std::nullopt);
    // Taking 2 from this count falls one below the smallest 64-bit integer and would wrap to
    // 9223372036854775807, which looks like plenty. In the last check, 250 minus INT64_MIN is too
    // large in the other direction and has to stay positive.
    store.setType("items", 1002, V(R"({"gid":1002,"cur":-9223372036854775807})"));
    EXPECT_EQ(checkEnough(store, Value(1002), 2), false) << "the difference saturates instead of wrapping";
    EXPECT_EQ(checkEnough(store, Value(1001), INT64_MIN), true);

    EXPECT_EQ(tostring(getUserSetItem(store, 1)), "0");
    EXPECT_EQ(tostring(getUserSetItem(store, 2)), "");
    EXPECT_TRUE(getUserSetItem(store, 3).isNil());

    int calls = 0;
    Subscription sub = store.regIndex("user", "bit_flag_evt_7days_login",
                                      [&](const Value&, const Value&, KeyRef) { ++calls; });
    // Goes through a notifying write, as the index subscriber hears it exactly once.
    EXPECT_TRUE(set7daysLoginFlag(store, 3));
    EXPECT_EQ(get7daysLoginFlag(store), 3);
    EXPECT_EQ(calls, 1);

    // "equip_3" and "equip_4" are left out on purpose to show that missing slots read 0, the same
    // as the stored 0 of "equip_2".
    store.set("my_hero", 9,
              V(R"({"seqno":9,"gid":11,"level":4,"equip_1":3,"equip_2":0,"hero_power":700,"is_lock":true})"));
    const auto hero = findHero(store, 9);
    ASSERT_TRUE(hero);
    EXPECT_EQ(hero->equips(), (std::array<int64_t, 4>{3, 0, 0, 0}));
    EXPECT_EQ(hero->hero_power(), 700);
    EXPECT_TRUE(hero->is_lock());
    // A hero that is not held gives an empty result, so callers have to test it before use, as the
    // assertion above does.
    EXPECT_FALSE(findHero(store, 10));
}

}  // namespace
}  // namespace zq
