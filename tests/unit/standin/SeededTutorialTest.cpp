// The seeded world's tutorial progress: its player has played the opening and the feature lines of what
// it has unlocked, so it comes in as an established player; a new account starts from the opening.

#include "engine/core/BuildPaths.h"
#include "tests/unit/standin/ServerFixture.h"

#include <fstream>

namespace standin_test {
namespace {

using standin::jsonInt;

class StandinSeededTutorial : public StandinServer {};

TEST_F(StandinSeededTutorial, TheSeededPlayerHasPlayedTheOpeningAndANewAccountHasNot) {
    std::ifstream in((std::string(ZQ_SOURCE_DIR) + "/tools/standin/world/default.json"));
    const json seeded = json::parse(in, nullptr, false);
    ASSERT_TRUE(seeded.is_object());
    startServer(seeded);
    RawClient played(server->port());
    const json reply = decodeLogin(login(played, 1001, "standin-1001"));
    std::optional<std::int64_t> main, summon;
    for (const json& r : reply.value("key_value", json::array())) {
        if (jsonInt(r.value("cat", json())) == 0 && jsonInt(r.value("key", json())) == 1)
            main = jsonInt(r.value("val", json()));
        if (jsonInt(r.value("cat", json())) == 1 && jsonInt(r.value("key", json())) == 9011000)
            summon = jsonInt(r.value("val", json()));
    }
    EXPECT_EQ(main, 14000010) << "the hero line, the last of the opening, is done";
    EXPECT_EQ(summon, 7) << "the summon line is done";

    RawClient fresh(server->port());
    const json newcomer = decodeLogin(login(fresh, 1002, "standin-1002"));
    EXPECT_TRUE(newcomer.value("key_value", json::array()).empty())
        << "a new account starts from the opening";
}

}  // namespace
}  // namespace standin_test
