// The stand-in's unions: the invitations a player holds, joining by one (saved, and told at the next
// login), deleting one, and a union's member list.

#include "tests/unit/standin/ServerFixture.h"
#include "tools/standin/Handlers.h"

#include <fstream>

namespace standin_test {
namespace {

using standin::jsonInt;
namespace result = standin::result;

constexpr std::uint32_t kInviteAction = 0x00000048, kGetAllyMember = 0x0000002e;
constexpr std::int64_t kLater = 4000000000;

class StandinUnion : public StandinServer {
protected:
    static json world() {
        json w = smallWorld();
        w["unions"] =
            json::array({{{"ally", {{"ally_id", 5}, {"level", 1}, {"name", "Crew"}, {"flag", "ABC"}}},
                          {"declaration", "Hi"},
                          {"activity", 3}},
                         {{"ally", {{"ally_id", 6}, {"level", 1}, {"name", "Other"}, {"flag", "OTH"}}}}});
        w["players"]["502"] = {{"user", {{"user_id", 502}, {"name", "Lead"}, {"usr_lvl", 30}}},
                               {"my_ally", {{"ally_id", 5}, {"ally_rank", 3}}},
                               {"block", {{"cur_node", 1010111}}}};
        w["players"]["503"] = {{"user", {{"user_id", 503}, {"name", "Aide"}}},
                               {"my_ally", {{"ally_id", 5}, {"ally_rank", 2}}}};
        w["players"]["501"]["ally_invites"] = json::array({{{"ally_id", 5}, {"expired", kLater}},
                                                           {{"ally_id", 6}, {"expired", kLater}},
                                                           {{"ally_id", 6}, {"expired", 100}},
                                                           {{"ally_id", 77}, {"expired", kLater}}});
        return w;
    }

    json ask(RawClient& client, std::uint32_t id, const std::string& request, const json& fields,
             std::uint32_t* result = nullptr) {
        std::string rsp = request;
        rsp.replace(0, 3, "Rsp");
        const Answer a =
            StandinServer::ask(client, id, ("ProtoGame." + request).c_str(), ("ProtoGame." + rsp).c_str(), fields);
        if (result) *result = a.result;
        return a.body;
    }
    json invites(RawClient& client, std::int64_t action, std::int64_t target,
                 std::uint32_t* result = nullptr) {
        return ask(client, kInviteAction, "ReqUserAllyInviteAction", {{"action", action}, {"target", target}},
                   result);
    }
    json savedPlayer() {
        std::ifstream in(fx.dataDir + "/world.json");
        return json::parse(in, nullptr, false)["players"]["501"];
    }

};

TEST_F(StandinUnion, InvitationsListLiveOnesWithTheirUnionsAndAcceptingOneJoinsIt) {
    startServer(world());
    RawClient client(server->port());
    login(client);

    json listed = invites(client, 0, 0);
    ASSERT_EQ(listed["invite"].size(), 2u) << "the expired one and the one of no union are left out";
    const json& first = listed["invite"][0]["detail"];
    EXPECT_EQ(first["ally"]["ally"]["name"], "Crew");
    EXPECT_EQ(first["ally"]["declaration"], "Hi");
    EXPECT_EQ(jsonInt(first["activity"]), 3);
    EXPECT_EQ(first["members"], json({0, 1, 1})) << "members by rank 1 to 3";

    std::uint32_t code = 0;
    for (const auto& [target, expected] : std::vector<std::pair<std::int64_t, std::uint32_t>>{
             {77, result::kNotFound}, {8, result::kNotFound}}) {
        invites(client, 1, target, &code);
        EXPECT_EQ(code, expected) << target;
    }
    invites(client, 7, 0, &code);
    EXPECT_EQ(code, result::kBadRequest);

    json left = invites(client, 1, 5, &code);
    EXPECT_EQ(code, result::kOk);
    EXPECT_TRUE(left.value("invite", json::array()).empty()) << "joining ends every invitation";
    const json saved = savedPlayer();
    EXPECT_EQ(jsonInt(saved["my_ally"]["ally_id"]), 5);
    EXPECT_EQ(jsonInt(saved["my_ally"]["ally_rank"]), 1);
    EXPECT_TRUE(saved["ally_invites"].empty());

    // The next login tells the client its union; a second acceptance is refused.
    ASSERT_TRUE(restartServer());
    RawClient again(server->port());
    const Frame reply = login(again);
    const json body = codec->decode("ProtoGame.RspUserLogin", reply.body);
    EXPECT_EQ(jsonInt(body["my_ally"]["ally_rank"]), 1);
    EXPECT_EQ(jsonInt(body["my_ally"]["ally"]["ally"]["ally_id"]), 5);
    EXPECT_EQ(body["my_ally"]["ally"]["ally"]["flag"], "ABC");
    invites(again, 1, 5, &code);
    EXPECT_EQ(code, result::kNotFound) << "no invitation is left";
}

TEST_F(StandinUnion, AMemberRefusesAnotherInvitationAndDeletingOneDropsOnlyThatUnion) {
    json w = world();
    w["players"]["501"]["my_ally"] = {{"ally_id", 6}, {"ally_rank", 1}};
    startServer(w);
    RawClient client(server->port());
    login(client);
    std::uint32_t code = 0;
    invites(client, 1, 5, &code);
    EXPECT_EQ(code, result::kAllyMember);
    json left = invites(client, 9, 5, &code);
    EXPECT_EQ(code, result::kOk);
    ASSERT_EQ(left["invite"].size(), 1u);
    EXPECT_EQ(jsonInt(left["invite"][0]["detail"]["ally"]["ally"]["ally_id"]), 6);
}

TEST_F(StandinUnion, MemberListsAnswerAUnionByIdOrTheOwnByRank) {
    startServer(world());
    RawClient client(server->port());
    login(client);
    json crew = ask(client, kGetAllyMember, "ReqGetAllyMember", {{"ally_id", 5}, {"ally_rank", 0}});
    EXPECT_EQ(crew["list"]["ally"]["ally"]["name"], "Crew");
    EXPECT_EQ(crew["list"]["ally"]["declaration"], "Hi");
    EXPECT_EQ(jsonInt(crew["list"]["activity"]), 3);
    ASSERT_EQ(crew["member"].size(), 2u);
    EXPECT_EQ(crew["member"][0]["user"]["name"], "Lead");
    EXPECT_EQ(jsonInt(crew["member"][0]["ally_rank"]), 3);
    EXPECT_EQ(jsonInt(crew["member"][0]["cur_node"]), 1010111);
    json officers = ask(client, kGetAllyMember, "ReqGetAllyMember", {{"ally_id", 5}, {"ally_rank", 2}});
    ASSERT_EQ(officers["member"].size(), 1u);
    EXPECT_EQ(officers["member"][0]["user"]["name"], "Aide");

    std::uint32_t code = 0;
    ask(client, kGetAllyMember, "ReqGetAllyMember", {{"ally_id", 0}, {"ally_rank", 0}}, &code);
    EXPECT_EQ(code, result::kNotFound) << "the player has no union of its own";
    ask(client, kGetAllyMember, "ReqGetAllyMember", {{"ally_id", 99}, {"ally_rank", 0}}, &code);
    EXPECT_EQ(code, result::kNotFound);
}

}  // namespace
}  // namespace standin_test
