// The stand-in's unions: the invitations a player holds, joining by one (saved, and told at the next
// login), deleting one, a union's member list and detail, opening the second boss and the boss's records.

#include "game/core/Define.h"
#include "tests/unit/standin/ServerFixture.h"
#include "tools/standin/Handlers.h"

#include <fstream>

namespace standin_test {
namespace {

using standin::jsonInt;
namespace result = standin::result;

// Exercises the union requests end to end: a test builds a world, starts the server on it, logs in
// and compares replies with the saved file or with the server's world in memory. The first fixture
// supplies two unions and a player holding invitations; the boss fixture builds on that world and
// adds the player's own membership, a third account, activity and boss records. Restarts in the
// middle of a test show that a change reached the disk. Request helpers derive the reply's message
// name from the request's, so a call names just one of them.
constexpr std::uint32_t kInviteAction = 0x00000048, kGetAllyMember = 0x0000002e;
constexpr std::uint32_t kGetAllyDetail = 0x2c, kAllyBossOpen = 0x1d, kAllyBossAction = 0x1b;
constexpr std::uint32_t kNtfAllyBoss = 0x10000002;

class StandinUnion : public StandinServer {
protected:
    // Union 5 has a leader (502) and an officer (503), and union 6 has no members here. 501 is
    // given four invitations: live ones to 5 and 6, one to 6 that ran out at time 100, and a live
    // one to union 77, which does not exist. Just two of the four can be listed.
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

    // Hides the fixture's own ask(), hence the qualified call inside. The reply name comes from
    // overwriting the first three characters, as in ReqGetAllyMember to RspGetAllyMember, so
    // request must start with "Req" and carry no package prefix. A null result pointer means the
    // caller does not care about the code.
    json ask(RawClient& client, std::uint32_t id, const std::string& request, const json& fields,
             std::uint32_t* result = nullptr) {
        std::string rsp = request;
        rsp.replace(0, 3, "Rsp");
        const Answer a = StandinServer::ask(client, id, ("ProtoGame." + request).c_str(),
                                            ("ProtoGame." + rsp).c_str(), fields);
        if (result) *result = a.result;
        return a.body;
    }
    // The tests use action 0 to list, 1 to accept the invitation of union target, and 9 to delete
    // it; the list that remains comes back in the reply.
    json invites(RawClient& client, std::int64_t action, std::int64_t target,
                 std::uint32_t* result = nullptr) {
        return ask(client, kInviteAction, "ReqUserAllyInviteAction", {{"action", action}, {"target", target}},
                   result);
    }
    // Reads the file and not the server's memory, so it sees only what has been written out.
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
    // Counts run from the lowest rank up: no plain member, one officer (503), one leader (502).
    // The union detail reports the same kind of counts in the opposite order.
    EXPECT_EQ(first["members"], json({0, 1, 1})) << "members by rank 1 to 3";

    std::uint32_t code = 0;
    // Two ways to have nothing to accept: 77 was invited to but is no union, and for 8 there is no
    // invitation at all. Both answer alike.
    for (const auto& [target, expected] : std::vector<std::pair<std::int64_t, std::uint32_t>>{
             {77, result::kNotFound}, {8, result::kNotFound}}) {
        invites(client, 1, target, &code);
        EXPECT_EQ(code, expected) << target;
    }
    invites(client, 7, 0, &code);
    EXPECT_EQ(code, result::kBadRequest);

    // Accepting union 5 must also clear the live invitation to 6. The reply is read with a default
    // because an empty list may be absent from the decoded message.
    json left = invites(client, 1, 5, &code);
    EXPECT_EQ(code, result::kOk);
    EXPECT_TRUE(left.value("invite", json::array()).empty()) << "joining ends every invitation";
    const json saved = savedPlayer();
    EXPECT_EQ(jsonInt(saved["my_ally"]["ally_id"]), 5);
    EXPECT_EQ(jsonInt(saved["my_ally"]["ally_rank"]), 1);
    EXPECT_TRUE(saved["ally_invites"].empty());

    // The next login tells the client its union; a second acceptance is refused.
    ASSERT_TRUE(restartServer());
    // The restarted server is asked for its port again, and a new connection is needed because the
    // old one belonged to the server that was stopped.
    RawClient again(server->port());
    const Frame reply = login(again);
    const json body = codec->decode("ProtoGame.RspUserLogin", reply.body);
    EXPECT_EQ(jsonInt(body["my_ally"]["ally_rank"]), 1);
    EXPECT_EQ(jsonInt(body["my_ally"]["ally"]["ally"]["ally_id"]), 5);
    EXPECT_EQ(body["my_ally"]["ally"]["ally"]["flag"], "ABC");
    // The player is a member by now, yet the answer is that nothing was found: the invitation is
    // looked for before membership is judged. The next test has a member who does hold the
    // invitation and gets the membership refusal instead.
    invites(again, 1, 5, &code);
    EXPECT_EQ(code, result::kNotFound) << "no invitation is left";
}

TEST_F(StandinUnion, AMemberRefusesAnotherInvitationAndDeletingOneDropsOnlyThatUnion) {
    json w = world();
    // Membership in 6 is set directly in the world, which leaves the four invitations in place;
    // accepting through the server would have cleared them.
    w["players"]["501"]["my_ally"] = {{"ally_id", 6}, {"ally_rank", 1}};
    startServer(w);
    RawClient client(server->port());
    login(client);
    std::uint32_t code = 0;
    invites(client, 1, 5, &code);
    EXPECT_EQ(code, result::kAllyMember);
    // Deleting needs no freedom to join, so a member may do it. Of the four stored invitations 5
    // is now gone, and the expired one and that of union 77 are not listed, which leaves the live
    // one to 6.
    json left = invites(client, 9, 5, &code);
    EXPECT_EQ(code, result::kOk);
    ASSERT_EQ(left["invite"].size(), 1u);
    EXPECT_EQ(jsonInt(left["invite"][0]["detail"]["ally"]["ally"]["ally_id"]), 6);
}

TEST_F(StandinUnion, MemberListsAnswerAUnionByIdOrTheOwnByRank) {
    startServer(world());
    RawClient client(server->port());
    login(client);
    // Rank 0 sets no filter, so leader and officer are both returned.
    json crew = ask(client, kGetAllyMember, "ReqGetAllyMember", {{"ally_id", 5}, {"ally_rank", 0}});
    EXPECT_EQ(crew["list"]["ally"]["ally"]["name"], "Crew");
    EXPECT_EQ(crew["list"]["ally"]["declaration"], "Hi");
    EXPECT_EQ(jsonInt(crew["list"]["activity"]), 3);
    ASSERT_EQ(crew["member"].size(), 2u);
    EXPECT_EQ(crew["member"][0]["user"]["name"], "Lead");
    EXPECT_EQ(jsonInt(crew["member"][0]["ally_rank"]), 3);
    EXPECT_EQ(jsonInt(crew["member"][0]["cur_node"]), 1010111);
    // The rank filter is an exact match and not a minimum: asking for 2 leaves out the leader, who
    // has 3.
    json officers = ask(client, kGetAllyMember, "ReqGetAllyMember", {{"ally_id", 5}, {"ally_rank", 2}});
    ASSERT_EQ(officers["member"].size(), 1u);
    EXPECT_EQ(officers["member"][0]["user"]["name"], "Aide");

    std::uint32_t code = 0;
    // Id 0 stands for the asking player's own union, so for someone without one it fails just as
    // the unknown id 99 does.
    ask(client, kGetAllyMember, "ReqGetAllyMember", {{"ally_id", 0}, {"ally_rank", 0}}, &code);
    EXPECT_EQ(code, result::kNotFound) << "the player has no union of its own";
    ask(client, kGetAllyMember, "ReqGetAllyMember", {{"ally_id", 99}, {"ally_rank", 0}}, &code);
    EXPECT_EQ(code, result::kNotFound);
}

class StandinUnionBoss : public StandinUnion {
protected:
    // 501 an officer of union 5 with 502 its leader (account 1003) and 503 an officer.
    static json bossWorld(std::int64_t activity) {
        // Starts from the plain world and overrides parts of it. The activity is a parameter
        // because the cost of opening a boss is tested right at its edge.
        json w = world();
        w["accounts"].push_back({{"account", 1003}, {"login_key", "key-1003"}, {"user_id", 502}});
        w["players"]["501"]["my_ally"] = {{"ally_id", 5}, {"ally_rank", 2}, {"op_time", 7}};
        w["unions"][0]["activity"] = activity;
        // The text ends in a backslash and the letter n, two characters and no line break. The
        // login must hand them on unchanged.
        w["unions"][0]["bbs"] = "Be kind\\n";
        // Boss records are keyed by the slot number as a string. The kept indexes 4 and 9 differ
        // from the list positions 0 and 1, and just the first kill has a report, so a lookup by
        // position would be noticed.
        w["unions"][0]["boss_log"] = {
            {"1",
             json::array(
                 {{{"idx", 4}, {"user_id", 502}, {"score", 900}, {"report", {{"version", 1}, {"result", 1}}}},
                  {{"idx", 9}, {"user_id", 503}, {"score", 300}}})}};
        w["unions"][0]["boss_top"] = {
            {"1", {{"score", 900}, {"user", {{"user_id", 502}, {"name", "Lead"}}}}}};
        return w;
    }
};

TEST_F(StandinUnionBoss, TheLoginAndTheDetailTellTheUnionAndRefuseOutsiders) {
    startServer(bossWorld(1200));
    RawClient client(server->port());
    const json body = decodeLogin(login(client));
    EXPECT_EQ(jsonInt(body["my_ally"]["ally_rank"]), 2);
    EXPECT_EQ(body["my_ally"]["ally"]["bbs"], "Be kind\\n");

    const json detail = ask(client, kGetAllyDetail, "ReqGetAllyDetail", json::object())["detail"];
    // One leader (502), two officers (501 and 503) and no plain member, highest rank first, unlike
    // the counts in an invitation.
    EXPECT_EQ(detail["members"], json({1, 2, 0})) << "leader, officers, members";
    EXPECT_EQ(jsonInt(detail["activity"]), 1200);
    EXPECT_EQ(detail["ally"]["ally"]["name"], "Crew");

    // The same test goes on with a second server whose world has 501 in no union. The membership
    // record is erased, not zeroed, so the absent record is what gets tested.
    json outside = world();
    outside["players"]["501"].erase("my_ally");
    startServer(outside);
    RawClient other(server->port());
    login(other);
    std::uint32_t code = 0;
    ask(other, kGetAllyDetail, "ReqGetAllyDetail", json::object(), &code);
    EXPECT_EQ(code, result::kAllyNotMember);
    ask(other, kAllyBossAction, "ReqAllyBossAction", {{"action", 2}, {"slot", 1}}, &code);
    EXPECT_EQ(code, result::kAllyNotMember);
}

TEST_F(StandinUnionBoss, OpeningTheSecondBossTakesActivityAndTellsTheMembers) {
    struct Refusal {
        const char* what;
        std::int64_t activity, rank, slot;
        std::uint32_t code;
    };
    // Each row spoils a different condition: activity one short of the cost with rank and slot in
    // order, then rank 1, then slot 1. The distinct codes show which check answered.
    const Refusal refusals[] = {
        {"one below the cost", zq::UnionBossOpenActivityNum - 1, 2, 2, 4805},
        {"a plain member", 5000, 1, 2, 4804},
        {"slot 1 opens by fighting", 5000, 2, 1, result::kBadRequest},
    };
    // A new server for each row keeps one row's activity and rank from leaking into the next.
    for (const Refusal& r : refusals) {
        json w = bossWorld(r.activity);
        w["players"]["501"]["my_ally"]["ally_rank"] = r.rank;
        startServer(w);
        RawClient client(server->port());
        login(client);
        std::uint32_t code = 0;
        ask(client, kAllyBossOpen, "ReqAllyBossOpen", {{"slot", r.slot}}, &code);
        EXPECT_EQ(code, r.code) << r.what;
        // A refusal must cost nothing, so the activity is compared with the amount the row started
        // from.
        EXPECT_EQ(jsonInt(server->world()["unions"][0]["activity"]), r.activity) << r.what;
    }

    // The union gets the cost plus 200, so a single opening has to leave exactly 200.
    startServer(bossWorld(zq::UnionBossOpenActivityNum + 200));
    RawClient lead(server->port());
    // The leader logs in before the boss is opened: the notice goes to members who are connected
    // at that moment, and this connection is where it is looked for.
    login(lead, 1003, "key-1003");
    RawClient me(server->port());
    login(me);
    std::uint32_t code = 0;
    ask(me, kAllyBossOpen, "ReqAllyBossOpen", {{"slot", 2}}, &code);
    ASSERT_EQ(code, result::kOk);
    EXPECT_EQ(jsonInt(server->world()["unions"][0]["activity"]), 200);
    ask(me, kAllyBossOpen, "ReqAllyBossOpen", {{"slot", 2}}, &code);
    EXPECT_EQ(code, 4806u) << "already running";
    std::optional<Frame> heard;
    // Frames of other types, such as those that follow a login, are skipped. The loop also ends
    // when a read yields nothing, and the optional then stays empty for the assertion below.
    while (auto f = lead.read()) {
        if (f->type == kNtfAllyBoss) {
            heard = f;
            break;
        }
    }
    ASSERT_TRUE(heard) << "the leader's connection hears of the boss";
    const json boss = codec->decode("ProtoGame.NtfAllyBoss", heard->body)["ally_boss"];
    EXPECT_EQ(jsonInt(boss["slot"]), 2);
    EXPECT_EQ(jsonInt(boss["max_fight"]), zq::UnionBossOpenMaxCnt);
    EXPECT_GT(asInt(boss["expired"]), 0);
    ASSERT_TRUE(restartServer());
    // Still 200 after the restart: the first opening was saved, and the second one, refused as
    // already running, took nothing.
    EXPECT_EQ(jsonInt(server->world()["unions"][0]["activity"]), 200) << "saved";
}

TEST_F(StandinUnionBoss, TheBestTheKillLogAndOneKillsReport) {
    startServer(bossWorld(0));
    RawClient client(server->port());
    login(client);
    const json best = ask(client, kAllyBossAction, "ReqAllyBossAction", {{"action", 1}, {"slot", 1}});
    EXPECT_EQ(asInt(best["top_score"]["score"]), 900);
    EXPECT_EQ(best["top_score"]["user"]["name"], "Lead");
    // A slot nobody has scored on leaves the field out of the reply; it does not send a score of
    // 0.
    EXPECT_FALSE(ask(client, kAllyBossAction, "ReqAllyBossAction", {{"action", 1}, {"slot", 2}})
                     .contains("top_score"));
    const json log = ask(client, kAllyBossAction, "ReqAllyBossAction", {{"action", 2}, {"slot", 1}})["video"];
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(asInt(log[0]["idx"]), 4);
    // The stored kill keeps just user_id 502, so the name has to be looked up among the world's
    // players when the log is answered.
    EXPECT_EQ(log[0]["user"]["name"], "Lead");
    EXPECT_EQ(asInt(log[1]["score"]), 300);
    // The seqno of the request carries the kill's idx, here the 4 stored in the first log entry.
    const json report =
        ask(client, kAllyBossAction, "ReqAllyBossAction", {{"action", 3}, {"slot", 1}, {"seqno", 4}});
    EXPECT_TRUE(report.contains("report"));
    std::uint32_t code = 0;
    // 5 lies between the kept indexes 4 and 9, so this shows that the idx must match exactly and
    // is not rounded to a neighbour.
    ask(client, kAllyBossAction, "ReqAllyBossAction", {{"action", 3}, {"slot", 1}, {"seqno", 5}}, &code);
    EXPECT_EQ(code, result::kNotFound) << "unknown idx";
    ask(client, kAllyBossAction, "ReqAllyBossAction", {{"action", 7}, {"slot", 1}}, &code);
    EXPECT_EQ(code, result::kBadRequest);
}

}  // namespace
}  // namespace standin_test
