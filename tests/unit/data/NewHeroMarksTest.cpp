/*
 * Checks the hero marks that newHeroMgr keeps as text in a key-value store on disk. Each test gets
 * its own database file, and an adapter puts a per-user prefix before the key, so one store holds
 * separate marks for several accounts. The tests cover the text format, what is still there after
 * the file is reopened, and the path from a stored message through the hooks of dataIndexMgr to a
 * mark. Some checks read the raw text beside the parsed set, since a set alone would hide repeats.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/assets/FileUtils.h"
#include "engine/platform/KeyValueStore.h"
#include "game/data/DataViews.h"
#include "game/data/NewHeroMarks.h"
#include "game/data/StoreKeys.h"
#include "game/data/dataIndexMgr.h"
#include "tests/unit/data/ValueJson.h"

namespace zq {
namespace {

using test::V;

// The device's key-value store under the per-user prefix that the login reply sets.
struct DeviceSettings final : UserSettings {
    explicit DeviceSettings(eng::KeyValueStore& kv) : kv(kv) {}
    // User 7 gives the prefix "7_", so NewHero is stored as 7_NewHero; user 0 clears the prefix
    // and the bare key is used. The prefix is read at each call, so a change also reaches a
    // newHeroMgr that was built earlier.
    void resetPath(int64_t userId) { prefix = userId ? std::to_string(userId) + "_" : ""; }
    std::string getStringForKey(std::string_view key, std::string_view defaultValue) override {
        return kv.getStringForKey(prefix + std::string(key), defaultValue);
    }
    void setStringForKey(std::string_view key, std::string_view value) override {
        kv.setStringForKey(prefix + std::string(key), value);
    }
    void flush() override {
        kv.flush();
        ++flushes;
    }
    eng::KeyValueStore& kv;
    std::string prefix;
    int flushes = 0;
};

// A directory left by an earlier run is deleted first, because marks found there would break the
// checks for empty tables. The test name in the path keeps the tests of the fixture apart.
std::string freshStorePath(const std::string& name) {
    const char* base = std::getenv("ZQ_TEST_TMP");
    const std::string dir = std::string(base ? base : "/tmp") + "/data-" + name;
    eng::FileUtils::removeDirectory(dir);
    eng::FileUtils::createDirectory(dir);
    return dir + "/settings.db";
}

struct Marks : ::testing::Test {
    // The members are built in the order they are declared, and each needs the one before it:
    // path, store, adapter, manager. Reordering them would use a member before it exists.
    std::string path = freshStorePath(::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::unique_ptr<eng::KeyValueStore> kv = eng::KeyValueStore::open(path);
    DeviceSettings settings{*kv};
    newHeroMgr marks{settings};
};

TEST_F(Marks, SeqnosAreAppendedAsColonNumbersAndReadBackAsASet) {
    EXPECT_TRUE(marks.getNewHeroTable().empty()) << "an unset key reads as no marks";
    for (int64_t seqno : {12, 15, 0, -3, 12}) marks.addNewHero(seqno);
    EXPECT_EQ(kv->getStringForKey("NewHero"), ":12:15:12") << "0 and negatives are ignored, repeats are kept";
    EXPECT_EQ(marks.getNewHeroTable(), (std::set<int64_t>{12, 15}));
    EXPECT_EQ(settings.flushes, 3) << "one flush per mark";
    EXPECT_TRUE(marks.getOldHeroTable().empty());

    kv->setStringForKey("OldHero", ":7:x::8:9y:");
    EXPECT_EQ(marks.getOldHeroTable(), (std::set<int64_t>{7, 8}))
        << "pieces that are not numbers are skipped";

    // The OldHero text above went straight into kv and added no flush, so clearing both keys costs
    // a single one: the count goes from 3 to 4.
    marks.clearData();
    EXPECT_EQ(settings.flushes, 4);
    EXPECT_EQ(kv->getStringForKey("NewHero", "unset"), "");
    EXPECT_EQ(kv->getStringForKey("OldHero", "unset"), "");
    EXPECT_TRUE(marks.getNewHeroTable().empty());
}

TEST_F(Marks, EachAccountKeepsItsOwnMarksAcrossLaunches) {
    settings.resetPath(7);
    marks.addNewHero(3);
    settings.resetPath(8);
    EXPECT_TRUE(marks.getNewHeroTable().empty());
    marks.addNewHero(4);

    settings.resetPath(0);  // nothing holds the settings open between the two launches
    kv.reset();
    auto reopened = eng::KeyValueStore::open(path);
    ASSERT_TRUE(reopened);
    DeviceSettings again(*reopened);
    newHeroMgr later(again);
    again.resetPath(7);
    EXPECT_EQ(later.getNewHeroTable(), std::set<int64_t>{3});
    again.resetPath(8);
    EXPECT_EQ(later.getNewHeroTable(), std::set<int64_t>{4});
}

TEST_F(Marks, StoringMarksArrivalsAfterLoginAndDeletionsUnderThePlayersPrefix) {
    handleMgr ids;
    globalListenMgr listen{ids};
    dataMgr store{ids};
    dataIndexMgr data(store, listen, [&] {
        StoreHooks h;
        h.resetPath = [&](int64_t id) { settings.resetPath(id); };
        h.addNewHero = [&](int64_t s) { marks.addNewHero(s); };
        h.addOldHero = [&](int64_t s) { marks.addOldHero(s); };
        return h;
    }());
    // Hero 5 stands in team 3 at position 2 and in team 5 at position 4, so its deletion has to
    // reach more than one team.
    data.setData("ReqUserLogin", V(R"({"user":{"user_id":7},"my_hero":[{"uuid":5},{"uuid":6}],
        "teams":[{"team":3,"team_heros":[{"position":1,"seqno":6},{"position":2,"seqno":5},{"position":3,"seqno":6}]},
                 {"team":5,"team_heros":[{"position":4,"seqno":5}]}]})"));
    EXPECT_TRUE(marks.getNewHeroTable().empty()) << "the login reply's heroes are not new";

    data.setData("ReqRouletteNewAction",
                 V(R"({"drops":{"details":[{"cat":5,"my_hero":[{"uuid":9,"gid":101}]}]}})"));
    EXPECT_EQ(kv->getStringForKey("7_NewHero"), ":9");

    data.dealData(Descriptor::deletes("my_hero"), V("[5]"));
    EXPECT_EQ(kv->getStringForKey("7_OldHero"), ":5");
    EXPECT_FALSE(findHero(store, 5));
    const Value heros = store.get("teams", 3).getTable("team_heros");
    EXPECT_EQ(heros.getTable(1).getInt("seqno"), 6);
    EXPECT_FALSE(heros.has(2)) << "the deleted hero's place is emptied";
    EXPECT_EQ(heros.getTable(3).getInt("position"), 3) << "the others keep their places";
    for (int64_t team : store.constants().TeamTypeTable)
        for (const Value& member : storekeys::elements(store.get("teams", team).getTable("team_heros")))
            EXPECT_NE(member.getInt("seqno"), 5) << "team " << team;
}

}  // namespace
}  // namespace zq
