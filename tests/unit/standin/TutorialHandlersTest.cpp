// The tutorial progress on the server: "ReqUserKeyValue" keeps the last value per (cat, key) or refuses a
// malformed list whole, and the action requests save their key_value only when the action succeeds.

#include <gtest/gtest.h>

#include "tools/standin/Handlers.h"
#include "unit/standin/InMemoryWorld.h"

namespace standin {
namespace {

using nlohmann::json;

// Calls the handlers directly on a world in memory, with no server or socket between. The session
// is set to the one player the world holds, who starts with a single progress record.
struct TutorialWorld : InMemoryWorld {
    void SetUp() override {
        world.root() = json::parse(R"({
          "players": {
            "1": { "user": { "name": "Ann", "avatar": 1, "born_srvr": 1 }, "diamond": 0,
                   "items": [ { "gid": 1017, "cur": 1 } ],
                   "key_value": [ { "cat": 0, "key": 1, "val": 11000006 } ] }
          }
        })");
        session.userId = 1;
    }
    // A reference into the live world: it shows changes at once, so a test that needs the earlier
    // state must copy it.
    json& stored() { return world.root()["players"]["1"]["key_value"]; }
};

TEST_F(TutorialWorld, TheLastValuePerCatAndKeyIsKept) {
    // The first entry replaces the stored 11000006 in place; the other two share a cat and key, so
    // 4 wins over 3 and two records remain.
    const json list = json::array({{{"cat", 0}, {"key", 1}, {"val", 11000007}},
                                   {{"cat", 1}, {"key", 9011000}, {"val", 3}},
                                   {{"cat", 1}, {"key", 9011000}, {"val", 4}}});
    ASSERT_EQ(call("ReqUserKeyValue", {{"key_value", list}}).result, result::kOk);
    EXPECT_EQ(stored(), json::parse(R"([{"cat":0,"key":1,"val":11000007},{"cat":1,"key":9011000,"val":4}])"));
}

TEST_F(TutorialWorld, AMalformedListIsRefusedAndNothingKept) {
    const json before = stored();
    // In turn: a good entry followed by one without val, a key refused under cat 0, a key that is
    // text, and an object in place of a list.
    const json bad[] = {
        json::array({{{"cat", 1}, {"key", 9011000}, {"val", 3}}, {{"cat", 1}, {"key", 9012000}}}),
        json::array({{{"cat", 0}, {"key", 2}, {"val", 3}}}),
        json::array({{{"cat", 1}, {"key", "x"}, {"val", 3}}}),
        json::object(),
    };
    for (const json& list : bad) {
        const Reply r = call("ReqUserKeyValue", {{"key_value", list}});
        EXPECT_NE(r.result, result::kOk) << list.dump();
        // The first case shows that the valid entry ahead of the bad one is not kept either.
        EXPECT_EQ(stored(), before) << list.dump();
    }
}

TEST_F(TutorialWorld, AnActionSavesItsProgressOnlyWhenItSucceeds) {
    const json kv = json::array({{{"cat", 1}, {"key", 9013000}, {"val", 6}}});
    // Both renames carry the same progress, so the name alone decides whether it is saved.
    ASSERT_NE(call("ReqUserRename", {{"user_name", "x"}, {"key_value", kv}}).result, result::kOk);
    EXPECT_EQ(stored().size(), 1u) << "a refused rename keeps nothing";
    ASSERT_EQ(call("ReqUserRename", {{"user_name", "Second"}, {"key_value", kv}}).result, result::kOk);
    ASSERT_EQ(stored().size(), 2u);
    // The new record goes behind the one already there.
    EXPECT_EQ(stored()[1], kv[0]);
    EXPECT_EQ(stored()[0]["val"], 11000006) << "other records stay";
}

}  // namespace
}  // namespace standin
