// The stand-in's union members: rank changes, kicks, leaving, the handover and war gods by the asker's
// rank, each saved and told to the members online; the applications to join; the union log's pages.

#include "game/core/Define.h"
#include "tests/unit/standin/ServerFixture.h"
#include "tools/standin/Handlers.h"

#include <fstream>

namespace standin_test {
namespace {

using namespace std::chrono_literals;
using standin::jsonInt;
namespace result = standin::result;

constexpr std::uint32_t kMemberAction = 0x22, kGetLog = 0x2d, kApplyAction = 0x18;
// The first answers a promotion beyond the officers a level allows, the second an appointment
// while a revoked war god's slot still waits.
constexpr std::uint32_t kOfficerFull = 6305, kMarWaiting = 6307;

class StandinUnionMembers : public StandinServer {
protected:
    // Union 5 at level 1 (two officers at most): 501 leads, 502 and 503 are officers, 504 and 505 members;
    // 506 applies. Account 1002 plays 502.
    static json world() {
        json w = smallWorld();
        w["accounts"][1]["user_id"] = 502;
        // Two applications, of which 507's expired long ago; the lists must show 506 alone.
        w["unions"] =
            json::array({{{"ally", {{"ally_id", 5}, {"level", 1}, {"name", "Crew"}, {"flag", "ABC"}}},
                          {"applies", json::array({{{"user_id", 506}, {"expired", kLater}},
                                                   {{"user_id", 507}, {"expired", 100}}})}}});
        w["players"]["501"]["my_ally"] = {{"ally_id", 5}, {"ally_rank", 3}, {"op_time", 1}};
        const std::vector<std::pair<int, int>> ranks = {{502, 2}, {503, 2}, {504, 1}, {505, 1}};
        for (const auto& [id, rank] : ranks)
            w["players"][std::to_string(id)] = {
                {"user", {{"user_id", id}, {"name", "P" + std::to_string(id)}}},
                {"my_ally", {{"ally_id", 5}, {"ally_rank", rank}, {"op_time", 1}}},
                {"block", {{"cur_node", 99999999}}}};
        // 506 has no my_ally, so its presence later proves a join. The comma in the name matters
        // because log memos separate their parts with commas, as in "501,Tester".
        w["players"]["506"] = {{"user", {{"user_id", 506}, {"name", "New, One"}}}, {"powers", 77}};
        return w;
    }
    // Sends all three fields for every action, with 0 where one has no use. The actions here are 1
    // set rank, 2 kick, 3 leave, 4 hand over, 5 appoint a war god and 6 revoke one. The result
    // code goes out through the pointer, so check it before relying on the body.
    json act(RawClient& c, std::int64_t action, std::int64_t target, std::int64_t rank, std::uint32_t* code) {
        const Answer a = StandinServer::ask(c, kMemberAction, "ProtoGame.ReqAllyMemberAction",
                                            "ProtoGame.RspAllyMemberAction",
                                            {{"action", action}, {"target", target}, {"ally_rank", rank}});
        *code = a.result;
        return a.body;
    }
    // A seqno of 0 starts at the newest entry; any other gives entries older than it.
    json page(RawClient& c, std::int64_t seqno, std::int64_t count, std::uint32_t* code) {
        const Answer a = StandinServer::ask(c, kGetLog, "ProtoGame.ReqGetAllyLog", "ProtoGame.RspGetAllyLog",
                                            {{"seqno", seqno}, {"count", count}});
        *code = a.result;
        return a.body;
    }
    // Action 0 lists the applications, 1 approves and 2 refuses the target, which is the
    // applicant's user id.
    json apply(RawClient& c, std::int64_t action, std::int64_t target, std::uint32_t* code) {
        const Answer a =
            StandinServer::ask(c, kApplyAction, "ProtoGame.ReqAllyAllyApplyAction",
                               "ProtoGame.RspAllyAllyApplyAction", {{"action", action}, {"target", target}});
        *code = a.result;
        return a.body;
    }
    // The pushes of one kind the client has been sent, decoded.
    std::vector<json> pushes(RawClient& c, std::uint32_t type, const char* name) {
        std::vector<json> out;
        // Frames of other types are read and lost, so a test must ask first for the kind it needs.
        // Type 0 matches none of the expected pushes and serves to empty the queue.
        while (auto f = c.read(300ms))
            if (f->type == type) out.push_back(codec->decode(name, f->body));
        return out;
    }
    // The server on world(), the leader (501) and an officer (502) logged in, their login pushes read.
    struct Clients {
        std::unique_ptr<RawClient> lead, aide;
    };
    Clients start() {
        startServer(world());
        Clients c{std::make_unique<RawClient>(server->port()), std::make_unique<RawClient>(server->port())};
        login(*c.lead);
        login(*c.aide, 1002, "key-1002");
        (void)pushes(*c.lead, 0, "");
        (void)pushes(*c.aide, 0, "");
        return c;
    }
    // Reads the file the server saves to, so these checks cover saving and not just the reply.
    json saved() {
        std::ifstream in(fx.dataDir + "/world.json");
        return json::parse(in, nullptr, false);
    }
    static std::int64_t rankIn(const json& w, int id) {
        return jsonInt(w["players"][std::to_string(id)]["my_ally"]["ally_rank"]);
    }
};

// The steps build on each other: ranks, free officer places and log entries left by one are what
// the next relies on, so moving or adding a step changes the later counts.
TEST_F(StandinUnionMembers, RankChangesKicksWarGodsTheHandoverAndLeavingFollowTheRanks) {
    Clients c = start();
    RawClient &lead = *c.lead, &aide = *c.aide;
    std::uint32_t code = 0;

    // An officer below UPJOB and KICK for this act; the leader past the officer cap.
    act(aide, 1, 504, 2, &code);
    EXPECT_EQ(code, kNoRight);
    act(aide, 2, 503, 0, &code);
    EXPECT_EQ(code, kNoRight) << "an officer cannot kick another officer";
    // 502 and 503 already fill both places.
    act(lead, 1, 504, 2, &code);
    EXPECT_EQ(code, kOfficerFull) << "level 1 has two officers";
    act(lead, 1, 504, 3, &code);
    EXPECT_EQ(code, result::kBadRequest) << "the leadership goes by handover";

    // Demoting 503 frees an officer's place, which lets the promotion of 504 refused above succeed
    // further down.
    json reply = act(lead, 1, 503, 1, &code);
    ASSERT_EQ(code, result::kOk);
    EXPECT_EQ(jsonInt(reply["ally_rank"]), 1);
    EXPECT_EQ(rankIn(saved(), 503), 1);
    // Exactly one push is expected, so the four refusals before it must have told the members
    // nothing.
    auto told = pushes(aide, kNtfAllyMember, "ProtoGame.NtfAllyMember");
    ASSERT_EQ(told.size(), 1u) << "the members online hear of it";
    EXPECT_EQ(jsonInt(told[0]["reason"]), 6);
    act(lead, 1, 504, 2, &code);
    EXPECT_EQ(code, result::kOk) << "room for an officer again";

    // 502 outranks 505, where the kick of 503 failed between equals.
    act(aide, 2, 505, 0, &code);
    EXPECT_EQ(code, result::kOk) << "an officer kicks a member";
    EXPECT_EQ(jsonInt(saved()["players"]["505"]["my_ally"]["ally_id"]), 0);

    // War gods: one slot each, a revoked slot waits.
    act(lead, 5, 503, 0, &code);
    EXPECT_EQ(code, result::kOk);
    act(lead, 5, 503, 0, &code);
    EXPECT_EQ(code, result::kBadRequest) << "already a war god";
    EXPECT_EQ(saved()["unions"][0]["war_gods"], json::array({503}));
    act(lead, 6, 503, 0, &code);
    EXPECT_EQ(code, result::kOk);
    // 504 would be free to take the title, but the slot 503 lost is not open again yet.
    act(lead, 5, 504, 0, &code);
    EXPECT_EQ(code, kMarWaiting);
    (void)pushes(aide, 0, "");

    // The handover: the leader becomes a member; the new leader is told its rank.
    act(lead, 4, 502, 0, &code);
    ASSERT_EQ(code, result::kOk);
    const json w = saved();
    EXPECT_EQ(rankIn(w, 502), 3);
    EXPECT_EQ(rankIn(w, 501), 1);
    auto mine = pushes(aide, kNtfMyAlly, "ProtoGame.NtfMyAlly");
    ASSERT_EQ(mine.size(), 1u);
    EXPECT_EQ(jsonInt(mine[0]["my_ally"]["ally_rank"]), 3);

    // The ranks are now swapped: 502 leads and is held back, while 501 is a plain member and may
    // go.
    act(aide, 3, 0, 0, &code);
    EXPECT_EQ(code, kNoRight) << "the leader does not leave";
    act(lead, 3, 0, 0, &code);
    ASSERT_EQ(code, result::kOk);
    const json left = saved()["players"]["501"]["my_ally"];
    EXPECT_EQ(jsonInt(left["ally_rank"]), 0);
    EXPECT_GT(jsonInt(left["rejoin_after"]), jsonInt(left["op_time"])) << "an hour before joining again";
    // Asked for the very moment of leaving, when the wait has just begun.
    EXPECT_FALSE(standin::canJoinUnionAt(saved()["players"]["501"], jsonInt(left["op_time"])));

    // The log: demotion, promotion, kick, handover, leaving, newest first, in pages.
    json all = page(aide, 0, 100, &code);
    ASSERT_EQ(all["log"].size(), 5u);
    EXPECT_EQ(jsonInt(all["log"][0]["action"]), 3);
    EXPECT_EQ(jsonInt(all["log"][1]["action"]), 6);
    EXPECT_EQ(all["log"][1]["memo"], "501,Tester");
    EXPECT_EQ(all["log"][4]["memo"], "2,1");
    // Sequence numbers run from 1 to 5 and the given one is exclusive, so 3 leaves entries 2 and
    // 1.
    json older = page(aide, 3, 10, &code);
    ASSERT_EQ(older["log"].size(), 2u);
    EXPECT_EQ(jsonInt(older["log"][0]["seqno"]), 2);
    // The values just outside the allowed count; 100 was accepted above.
    for (std::int64_t bad : {0, 101}) {
        page(aide, 0, bad, &code);
        EXPECT_EQ(code, result::kBadRequest) << bad;
    }
}

TEST_F(StandinUnionMembers, AnOfficerApprovesAnApplicantWhoJoinsAndIsLogged) {
    Clients c = start();
    RawClient &lead = *c.lead, &aide = *c.aide;
    std::uint32_t code = 0;
    json listed = apply(aide, 0, 0, &code);
    ASSERT_EQ(listed["apply"].size(), 1u) << "the lapsed one is left out";
    EXPECT_EQ(jsonInt(listed["apply"][0]["user"]["user_id"]), 506);
    // The player record calls this powers, the reply power.
    EXPECT_EQ(jsonInt(listed["apply"][0]["power"]), 77);
    apply(aide, 1, 999, &code);
    EXPECT_EQ(code, result::kNotFound);

    // Approval uses up the application: the reply's list is empty, and refusing 506 afterwards
    // finds nothing.
    json done = apply(aide, 1, 506, &code);
    ASSERT_EQ(code, result::kOk);
    EXPECT_EQ(jsonInt(done["action"]), 1);
    EXPECT_TRUE(done.value("apply", json::array()).empty());
    EXPECT_EQ(rankIn(saved(), 506), 1);
    // Read on the leader's side, to show that members other than the approving officer are told.
    auto joined = pushes(lead, kNtfAllyMember, "ProtoGame.NtfAllyMember");
    ASSERT_EQ(joined.size(), 1u);
    EXPECT_EQ(jsonInt(joined[0]["reason"]), 2);
    EXPECT_EQ(jsonInt(joined[0]["member"][0]["user_id"]), 506);
    json log = page(lead, 0, 5, &code);
    ASSERT_EQ(log["log"].size(), 1u);
    EXPECT_EQ(log["log"][0]["user_name"], "New, One");
    apply(aide, 2, 506, &code);
    EXPECT_EQ(code, result::kNotFound) << "nothing left to refuse";
}

TEST_F(StandinUnionMembers, OfficersHearTheCountOfApplicationsLeft) {
    Clients c = start();
    RawClient &lead = *c.lead, &aide = *c.aide;
    std::uint32_t code = 0;
    apply(aide, 2, 506, &code);
    ASSERT_EQ(code, result::kOk);
    auto remind = pushes(lead, kNtfRemind, "ProtoGame.NtfAllyAllyRemind");
    ASSERT_EQ(remind.size(), 1u);
    // A count of zero may be left out of the decoded push, so the defaults treat absent and zero
    // alike.
    EXPECT_EQ(jsonInt(remind[0].value("ally_remind", json::object()).value("cnt_apply", json(0))), 0);
    EXPECT_FALSE(saved()["players"]["506"].contains("my_ally")) << "a refusal makes no member";
}

}  // namespace
}  // namespace standin_test
