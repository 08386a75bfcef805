// The stand-in's dispatch board: made on the first query and kept, and renewed on a new day with its
// running missions left as they are.

#include "tests/unit/standin/ServerFixture.h"
#include "tools/standin/Handlers.h"

namespace standin_test {
namespace {

using standin::jsonInt;

constexpr std::uint32_t kTaskDispatchAction = 0x00000010;

class StandinDispatch : public StandinServer {
protected:
    json query(RawClient& client) {
        client.send(packet(++seq_, kTaskDispatchAction,
                           codec->encode("ProtoGame.ReqTaskDispatchAction", {{"action", 0}})));
        auto reply = client.read();
        EXPECT_TRUE(reply);
        if (!reply) return json();
        EXPECT_EQ(reply->result, 0u);
        return codec->decode("ProtoGame.RspTaskDispatchAction", reply->body);
    }
    static std::vector<std::int64_t> seqnos(const json& list) {
        std::vector<std::int64_t> out;
        for (const json& m : list) out.push_back(jsonInt(m.value("seqno", json())));
        return out;
    }
    std::uint32_t seq_ = 10;
};

TEST_F(StandinDispatch, TheFirstQueryMakesABoardThatIsKept) {
    startServer();
    RawClient client(server->port());
    login(client);
    const json board = query(client);
    EXPECT_EQ(seqnos(board["task_user"]), (std::vector<std::int64_t>{1, 2, 3, 4}));
    EXPECT_EQ(seqnos(board["task_team"]), (std::vector<std::int64_t>{5}));
    for (const json& m : board["task_user"]) EXPECT_EQ(jsonInt(m.value("status", json()), -1), 0);
    EXPECT_GT(jsonInt(board["task_info"].value("op_time", json())), 0);

    ASSERT_TRUE(restartServer());
    RawClient again(server->port());
    login(again);
    const json kept = query(again);
    EXPECT_EQ(seqnos(kept["task_user"]), (std::vector<std::int64_t>{1, 2, 3, 4})) << "saved, same day";
    EXPECT_EQ(jsonInt(kept["task_info"].value("op_time", json())),
              jsonInt(board["task_info"].value("op_time", json())));
}

TEST_F(StandinDispatch, ANewDayReplacesTheWaitingMissionsAndKeepsTheRunningOnes) {
    json w = smallWorld();
    w["players"]["501"]["task_dispatch"] = {
        {"info", {{"op_time", 1}, {"level", 2}, {"point_1", 0}, {"point_2", 0}}},
        {"user",
         json::array({{{"seqno", 7}, {"status", 1}, {"expired", 99}}, {{"seqno", 8}, {"status", 0}}})},
        {"team", json::array()},
        {"next_seqno", 9}};
    startServer(w);
    RawClient client(server->port());
    login(client);
    const json board = query(client);
    EXPECT_EQ(seqnos(board["task_user"]), (std::vector<std::int64_t>{7, 9, 10, 11}));
    EXPECT_EQ(jsonInt(board["task_user"][0].value("expired", json())), 99);
    EXPECT_EQ(seqnos(board["task_team"]), (std::vector<std::int64_t>{12}));
    EXPECT_EQ(jsonInt(board["task_info"].value("level", json())), 2);
    EXPECT_GT(jsonInt(board["task_info"].value("op_time", json())), 1);
}

}  // namespace
}  // namespace standin_test
