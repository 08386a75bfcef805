// The stand-in's union settings by each field's rank gate and value rules, saved in the world, and the
// leader's dissolving with every member out and waiting the hour.

#include "game/core/Define.h"
#include "tests/unit/standin/ServerFixture.h"
#include "tools/standin/Handlers.h"

#include <fstream>

namespace standin_test {
namespace {

using namespace std::chrono_literals;
using standin::jsonInt;
namespace result = standin::result;

constexpr std::uint32_t kSetInfo = 0x3e, kDismiss = 0x20;
constexpr std::uint32_t kNotMember = 6303;

class StandinUnionSettings : public StandinServer {
protected:
    // Union 5: 501 leads, 502 is an officer (account 1002), 503 a member offline.
    static json world() {
        // The second account is pointed at 502, so that logging in as 1002 gives the officer's
        // connection next to the leader's.
        json w = smallWorld();
        w["accounts"][1]["user_id"] = 502;
        w["unions"] = json::array({{{"ally",
                                     {{"ally_id", 5},
                                      {"level", 1},
                                      {"name", "Crew"},
                                      {"flag", "ABC"},
                                      {"avatar", 2},
                                      {"language", 1}}},
                                    {"bbs", "old"}}});
        w["players"]["501"]["my_ally"] = {{"ally_id", 5}, {"ally_rank", 3}, {"op_time", 1}};
        for (const auto& [id, rank] : std::vector<std::pair<int, int>>{{502, 2}, {503, 1}})
            w["players"][std::to_string(id)] = {
                {"user", {{"user_id", id}, {"name", "P" + std::to_string(id)}}},
                {"my_ally", {{"ally_id", 5}, {"ally_rank", rank}, {"op_time", 1}}}};
        // This player is in no union and holds just an invitation to union 5. The expiry lies
        // decades ahead, so an emptied list after the dissolving cannot be explained by the
        // invitation having run out.
        w["players"]["504"] = {{"user", {{"user_id", 504}, {"name", "Guest"}}},
                               {"ally_invites", json::array({{{"ally_id", 5}, {"expired", 4000000000}}})}};
        return w;
    }
    // Hands back the decoded reply and writes the result through code, which is dereferenced
    // unconditionally and so must not be null.
    json set(RawClient& c, const json& fields, std::uint32_t* code) {
        const Answer a = ask(c, kSetInfo, "ProtoGame.ReqSetAllyInfo", "ProtoGame.RspSetAllyInfo", fields);
        *code = a.result;
        return a.body;
    }
    // Reads until 300 ms pass without a frame, keeping those of the wanted type and dropping the
    // rest. A call therefore also empties the connection: frames of two types cannot be collected
    // by two calls in a row. The name matters only once a frame of that type turns up.
    std::vector<json> pushes(RawClient& c, std::uint32_t type, const char* name) {
        std::vector<json> out;
        while (auto f = c.read(300ms))
            if (f->type == type) out.push_back(codec->decode(name, f->body));
        return out;
    }
    // Parses without exceptions, so a missing or broken file gives a discarded value and the
    // checks on it fail instead of the parse.
    json saved() {
        std::ifstream in(fx.dataDir + "/world.json");
        return json::parse(in, nullptr, false);
    }
};

TEST_F(StandinUnionSettings, EachFieldPassesItsGateAndItsValueRuleAndIsSaved) {
    startServer(world());
    RawClient lead(server->port()), aide(server->port());
    login(lead);
    login(aide, 1002, "key-1002");
    std::uint32_t code = 0;

    struct Case {
        const char* what;
        bool byLeader;
        json fields;
        std::uint32_t expected;
    };
    // The notice is limited by width and not by bytes: 199 letters plus one wide character counted
    // as 2 make 201 and pass, although the text takes 202 bytes in UTF-8. The 202 letters in the
    // table are refused, which puts the limit at exactly 201.
    const std::string ascii199(199, 'a');
    const std::vector<Case> cases = {
        {"an officer below FLAG", false, {{"avatar", 3}}, kNoRight},
        {"an officer below LEADER", false, {{"language", 0}}, kNoRight},
        {"badge 0", true, {{"avatar", 0}}, result::kBadRequest},
        {"badge past the limit", true, {{"avatar", zq::UnionFlagLimit + 1}}, result::kBadRequest},
        {"a language the panel does not offer", true, {{"language", 5}}, result::kBadRequest},
        {"a notice of width 202", true, {{"bbs", std::string(202, 'x')}}, result::kBadRequest},
        {"a level past 200",
         true,
         {{"qualification", {{"auto_approve", true}, {"level", 201}}}},
         result::kBadRequest},
        {"nothing to change", true, json::object(), result::kBadRequest},
        {"one bad field spoils all",
         true,
         {{"avatar", 4}, {"bbs", std::string(250, 'y')}},
         result::kBadRequest},
        {"199 ASCII and one wide character reach 201", false, {{"bbs", ascii199 + "字"}}, result::kOk},
        {"an officer sets the declaration", false, {{"declaration", "Welcome"}}, result::kOk},
        {"an officer sets the conditions",
         false,
         {{"qualification", {{"auto_approve", true}, {"level", 30}}}},
         result::kOk},
    };
    // The cases run against one server and what they save adds up. The accepted ones touch the
    // notice, the declaration and the conditions, so the avatar must still be the initial 2
    // afterwards, despite the refused tries with 3, 0, the limit plus one, and 4.
    for (const Case& c : cases) {
        set(c.byLeader ? lead : aide, c.fields, &code);
        EXPECT_EQ(code, c.expected) << c.what;
    }
    json w = saved();
    // This reference points into w and is no longer valid once w is loaded again below; the later
    // checks index w afresh.
    const json& u = w["unions"][0];
    EXPECT_EQ(jsonInt(u["ally"]["avatar"]), 2) << "no refused change was saved";
    EXPECT_EQ(u["bbs"], json(ascii199 + "字"));
    EXPECT_EQ(u["declaration"], json("Welcome"));
    EXPECT_EQ(u["qualification"]["auto_approve"], json(true));
    EXPECT_EQ(jsonInt(u["qualification"]["level"]), 30);

    // Language 20 is accepted while 5 was refused above, so the languages on offer are a set with
    // gaps and not a range up to some highest number.
    const json reply = set(lead, {{"avatar", 7}, {"language", 20}}, &code);
    ASSERT_EQ(code, result::kOk);
    EXPECT_EQ(jsonInt(reply["avatar"]), 7);
    EXPECT_EQ(jsonInt(reply["language"]), 20);
    EXPECT_FALSE(reply.contains("bbs")) << "only the changed fields come back";
    w = saved();
    EXPECT_EQ(jsonInt(w["unions"][0]["ally"]["avatar"]), 7);
    EXPECT_EQ(jsonInt(w["unions"][0]["ally"]["language"]), 20);
}

TEST_F(StandinUnionSettings, TheLeaderAloneDissolvesAndEveryMemberIsOutForTheHour) {
    startServer(world());
    RawClient lead(server->port()), aide(server->port());
    login(lead);
    login(aide, 1002, "key-1002");
    (void)pushes(lead, 0, "");
    (void)pushes(aide, 0, "");

    // Both connections were drained just before, so a membership notice counted below can come
    // only from the dissolving and not from the logins. The officer tries first, while the union
    // still exists, so that the refusal is about rank.
    Answer a = ask(aide, kDismiss, "ProtoGame.ReqAllyDismiss", "ProtoGame.RspAllyDismiss", json::object());
    EXPECT_EQ(a.result, kNoRight) << "an officer cannot dissolve";
    a = ask(lead, kDismiss, "ProtoGame.ReqAllyDismiss", "ProtoGame.RspAllyDismiss", json::object());
    ASSERT_EQ(a.result, result::kOk);

    const auto told = pushes(aide, kNtfMyAlly, "ProtoGame.NtfMyAlly");
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(jsonInt(told[0]["reason"]), 4);
    EXPECT_EQ(jsonInt(told[0]["my_ally"]["ally_rank"]), 0);
    EXPECT_EQ(pushes(lead, kNtfMyAlly, "ProtoGame.NtfMyAlly").size(), 1u) << "the leader is told too";

    const json w = saved();
    EXPECT_TRUE(w["unions"].empty()) << "the union is gone";
    // 503 has no connection in this test, so its record has to be changed in the world itself and
    // not by way of a logged-in session.
    for (const char* id : {"501", "502", "503"}) {
        const json& mine = w["players"][id]["my_ally"];
        EXPECT_EQ(jsonInt(mine["ally_rank"]), 0) << id;
        EXPECT_GT(jsonInt(mine["rejoin_after"]), jsonInt(mine["op_time"])) << id << " waits the hour";
        // The moment asked about is derived from the saved op_time, not from the clock: one minute
        // after leaving, the player must still be kept out, however slowly the test runs.
        EXPECT_FALSE(standin::canJoinUnionAt(w["players"][id], jsonInt(mine["op_time"]) + 60)) << id;
    }
    EXPECT_TRUE(w["players"]["504"]["ally_invites"].empty()) << "its invitations went with it";

    // The former leader now has rank 0, so the same request fails on membership and no longer on
    // rank.
    a = ask(lead, kDismiss, "ProtoGame.ReqAllyDismiss", "ProtoGame.RspAllyDismiss", json::object());
    EXPECT_EQ(a.result, kNotMember);
}

}  // namespace
}  // namespace standin_test
