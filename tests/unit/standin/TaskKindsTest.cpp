// Task kinds against the handlers that cause them: every kind of the sample world's daily and weekly task
// tables is one this server counts, and a request of each handler the seeded player can make moves its
// kind's progress in both periods.

#include <fstream>
#include <set>

#include "engine/core/BuildPaths.h"
#include "tests/unit/standin/ServerFixture.h"
#include "tools/standin/Handlers.h"

namespace standin_test {
namespace {

using standin::jsonInt;
namespace task_kind = standin::task_kind;

// With exceptions off, a missing file or broken text yields a discarded value instead of a throw.
// Callers must therefore check is_object() before they use the result.
json readJson(const std::string& path) {
    std::ifstream in(path);
    return json::parse(in, nullptr, false);
}

// A kind that is not listed counts as 0, so a record that did not exist before a request compares
// as if it had started at nothing.
std::int64_t progressIn(const json& record, std::int64_t kind) {
    for (const json& e : record.value("progress", json::array()))
        if (jsonInt(e.value("category", json())) == kind) return jsonInt(e.value("progress", json()));
    return 0;
}

TEST(StandinTaskKinds, EveryKindOfTheTaskTablesIsCounted) {
    const std::set<std::int64_t> counted(std::begin(task_kind::kAll), std::end(task_kind::kAll));
    for (const char* table : {"t_kd_cfg_daily_task", "t_kd_cfg_weekly_task"}) {
        const json t = readJson(std::string((std::string(ZQ_SOURCE_DIR) + "/res/conf/")) + table + ".json");
        ASSERT_TRUE(t.is_object()) << table;
        const auto& fields = t["fields"];
        // The tables keep column names in fields and each row as a plain array, so the position of
        // "Type" is looked up once and used for each row. With fields of "A", "Type" it is 1. A
        // missing name gives the size of fields, which the next assertion catches before a row is
        // indexed with it.
        const auto type = std::find(fields.begin(), fields.end(), "Type") - fields.begin();
        ASSERT_LT(static_cast<size_t>(type), fields.size()) << table;
        for (const json& row : t["rows"])
            EXPECT_TRUE(counted.contains(jsonInt(row[static_cast<size_t>(type)])))
                << table << " row " << row[0] << " has kind " << row[static_cast<size_t>(type)];
    }
}

// Adds nothing to the server fixture; it gives these tests a suite name of their own.
class StandinTaskKindCount : public StandinServer {};

TEST_F(StandinTaskKindCount, EachHandlerCountsItsKind) {
    struct Case {
        std::int64_t kind;
        std::uint32_t id;
        const char* request;
        json body;
    };
    // The cases run in this order on one server, so each starts from the world the previous one
    // left. A new case needs a request that the seeded player can make at that point, or the
    // result check stops the test.
    const Case cases[] = {
        {task_kind::kHeroLevelUp, 0x06, "ReqHeroLevelUp", {{"uuid", 1}}},
        {task_kind::kIdleCollect, 0x27, "ReqBlockAction", {{"action", 5}}},
        {task_kind::kSummon, 0x03, "ReqHeroRecruit", {{"action", 1}, {"method", 1}, {"counts", 1}}},
    };
    const json seeded = readJson((std::string(ZQ_SOURCE_DIR) + "/tools/standin/world/default.json"));
    ASSERT_TRUE(seeded.is_object());
    startServer(seeded);
    RawClient client(server->port());
    login(client, 1001, "standin-1001");
    for (const Case& c : cases) {
        // Taken anew for each case, so the difference below is the effect of this single request.
        const json before = server->world()["players"]["10010001"];
        const Frame answer = ask(client, c.id, (std::string("ProtoGame.") + c.request).c_str(), c.body);
        ASSERT_EQ(answer.result, 0u) << c.request << " " << c.body.dump();
        const json after = server->world()["players"]["10010001"];
        for (const char* period : {"task_daily", "task_weekly"}) {
            if (!after.contains(period)) continue;
            // A period may lack the kind at the player's level, and comparing there would demand a
            // count that has no place to be kept.
            const bool listed =
                std::any_of(after[period]["progress"].begin(), after[period]["progress"].end(),
                            [&](const json& e) { return jsonInt(e.value("category", json())) == c.kind; });
            if (!listed) continue;  // the period's tasks at this level have no such kind
            // Exactly one more: a handler that counted twice would fail as well as one that did
            // not count.
            EXPECT_EQ(progressIn(after[period], c.kind),
                      progressIn(before.value(period, json::object()), c.kind) + 1)
                << c.request << " counts kind " << c.kind << " in " << period;
        }
        // The loop can skip both periods, which would let a case pass without a check. This line
        // demands progress in the daily record in any event.
        EXPECT_GT(progressIn(after["task_daily"], c.kind), 0) << c.request << ": kind " << c.kind;
    }
}

}  // namespace
}  // namespace standin_test
