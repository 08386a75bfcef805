// The world survives restarts: a first login's new player is saved to the data folder and read back.

#include "tests/unit/standin/ServerFixture.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace standin_test {
namespace {

using StandinPersistence = StandinServer;

std::string slurp(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST_F(StandinPersistence, FirstLoginActivatesAPlayerThatSurvivesRestarts) {
    startServer();
    std::uint32_t userId = 0;
    {
        RawClient client(server->port());
        auto reply = login(client, 1002, "key-1002");
        ASSERT_EQ(reply.result, 0u);
        userId = reply.uid;
        EXPECT_EQ(userId, 600u) << "the next free user id";
    }
    const std::string saved = fx.dataDir + "/world.json";
    json onDisk = json::parse(slurp(saved));
    EXPECT_EQ(onDisk["players"][std::to_string(userId)]["user"]["name"], "Fresh");
    EXPECT_FALSE(std::filesystem::exists(saved + ".tmp"));

    // A restart as a client sees it: the connection drops, the world is read back.
    RawClient before(server->port());
    login(before, 1001, "key-1001");
    ASSERT_TRUE(server->restart());
    EXPECT_TRUE(before.closedByServer());
    {
        RawClient client(server->port());
        EXPECT_EQ(login(client, 1002, "key-1002").uid, userId) << "same player after the restart";
    }

    // A new process on the same data folder, started from a different seed: the saved world wins.
    std::ofstream(fx.worldFile) << R"({"accounts": []})";
    ASSERT_TRUE(restartServer());
    RawClient client(server->port());
    EXPECT_EQ(login(client, 1002, "key-1002").uid, userId);
    EXPECT_EQ(server->world()["next_user_id"], 601);
}

TEST_F(StandinPersistence, EditedWorldIsSavedAtOnce) {
    startServer();
    ASSERT_TRUE(server->editWorld([](json& w) { w["players"]["501"]["diamond"] = 12345; }));
    EXPECT_EQ(json::parse(slurp(fx.dataDir + "/world.json"))["players"]["501"]["diamond"], 12345);
}

TEST_F(StandinPersistence, ACorruptSavedWorldStopsTheStartAndIsLeftAlone) {
    startServer();
    server->stop();
    const std::string saved = fx.dataDir + "/world.json";
    std::ofstream(saved, std::ios::trunc) << "{ half a world";
    standin::Server broken(baseOptions());
    auto st = broken.start();
    EXPECT_FALSE(st);
    EXPECT_NE(st.message().find("world.json"), std::string::npos) << st.message();
    EXPECT_EQ(slurp(saved), "{ half a world");
}

TEST_F(StandinPersistence, WithoutADataFolderNothingIsWritten) {
    startServer(smallWorld(), [](standin::Options& o) { o.dataDir.clear(); });
    RawClient client(server->port());
    EXPECT_EQ(login(client, 1002, "key-1002").result, 0u);
    server->stop();
    EXPECT_FALSE(std::filesystem::exists(fx.dataDir));
}

}  // namespace
}  // namespace standin_test
