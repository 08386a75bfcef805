// The stand-in's hero shares (who gets a line, what is refused) and chat groups (who may be listed, the
// creator's rights, the cap, the pushes to every member and the notice lines), kept across a restart.

#include "tests/unit/standin/ServerFixture.h"
#include "tools/standin/Handlers.h"

namespace standin_test {
namespace {

using standin::jsonInt;
namespace result = standin::result;

// The ids are paired by hand with the message names passed to ask below; the id and both names
// have to change together.
constexpr std::uint32_t kReqChatShare = 0x0a000103, kReqSnsGroupAction = 0x0a000004,
                        kReqGetSnsGroups = 0x0a000005;
constexpr std::uint32_t kNtfSnsGroup = 0x1a00f007;
// The first number is the hero and the second its level: the refused cases swap in hero 7 or level
// 0 and leave the rest of the text as it is here.
constexpr const char* kShare = "1000100,30|0,0;0,0;0,0;0,0";

// Player 501 sends and creates throughout; each other player in the world differs from 501 in one
// relation, so a refusal or a delivery can be traced to that relation. The helpers send one
// request and return its answer, while pushes collects what the other connections heard.
class StandinShareGroup : public StandinServer {
protected:
    // Who is what to player 501: 502 is a friend outside the union, 503 a friend who blacklists
    // 501, 504 a member of the same union but no friend, and 505 neither. Only 502 and 504 get an
    // account here, so these are the two that can log in and listen.
    static json world() {
        json w = smallWorld();
        w["accounts"].push_back({{"account", 1003}, {"login_key", "key-1003"}, {"user_id", 502}});
        w["accounts"].push_back({{"account", 1004}, {"login_key", "key-1004"}, {"user_id", 504}});
        w["players"]["501"]["my_ally"] = {{"ally_id", 9}};
        w["players"]["501"]["friends"] = json::array({{{"user_id", 502}}, {{"user_id", 503}}});
        w["players"]["502"] = {{"user", {{"user_id", 502}, {"name", "Bea"}}}};
        // 503 has no account here, so what the blacklist does cannot be seen on a connection; the
        // test reads it from the sender's saved chat instead.
        w["players"]["503"] = {{"user", {{"user_id", 503}, {"name", "Cy"}}},
                               {"black_list", json::array({501})}};
        // 504 is left out of the friends of 501, so adding it to a group works through the shared
        // ally_id 9 alone.
        w["players"]["504"] = {{"user", {{"user_id", 504}, {"name", "Dot"}}}, {"my_ally", {{"ally_id", 9}}}};
        w["players"]["505"] = {{"user", {{"user_id", 505}, {"name", "Eve"}}}};
        return w;
    }

    // The defaults form a share that is accepted with a good target, so each caller changes just
    // the part it wants refused.
    Answer share(RawClient& c, const json& targets, const std::string& text = kShare, int category = 302) {
        return ask(c, kReqChatShare, "ProtoRpt.ReqChatShare", "ProtoRpt.RspChatShare",
                   {{"category", category}, {"message", text}, {"share_target", targets}});
    }
    // Action 1 makes a group and is sent with id 0, 3 adds the listed members and 4 removes them.
    // The name goes out with each action, though the tests only vary it for action 1.
    Answer group(RawClient& c, int action, std::int64_t id, const json& members,
                 const std::string& name = "Crew") {
        return ask(c, kReqSnsGroupAction, "ProtoSNS.ReqSnsGroupAction", "ProtoSNS.RspSnsGroupAction",
                   {{"action", action}, {"group_id", id}, {"group_name", name}, {"member", members}});
    }
    // Every push of the type that arrives within a short wait, decoded.
    std::vector<json> pushes(RawClient& c, std::uint32_t type, const char* name) {
        std::vector<json> out;
        // The 300 ms run anew for each frame, so the loop ends at the first silence of that
        // length. Frames of other types are read and thrown away, which means a second call for
        // another type finds nothing that came before; callers also use this to empty a
        // connection.
        while (auto frame = c.read(std::chrono::milliseconds(300)))
            if (frame->type == type) out.push_back(codec->decode(name, frame->body));
        return out;
    }
};

TEST_F(StandinShareGroup, SharesReachEachChosenTargetAndBadOnesPostNothing) {
    startServer(world());
    RawClient a(server->port()), b(server->port()), d(server->port());
    login(a);
    login(b, 1003, "key-1003");
    login(d, 1004, "key-1004");
    struct Case {
        const char* what;
        json targets;
        std::string text;
        int category;
    };
    // Each row has one fault, and the rows with a bad text or category aim at the world channel,
    // which is valid on its own. The row that adds player 999 to a world entry shows that one bad
    // target refuses the whole request, not just its own line.
    const Case refused[] = {
        {"not a hero share", json::array({{{"channel", 1}, {"target", 0}}}), kShare, 0},
        {"garbage text", json::array({{{"channel", 1}, {"target", 0}}}), "hello", 302},
        {"a hero without a row", json::array({{{"channel", 1}, {"target", 0}}}), "7,30|0,0;0,0;0,0;0,0", 302},
        {"level 0", json::array({{{"channel", 1}, {"target", 0}}}), "1000100,0|0,0;0,0;0,0;0,0", 302},
        {"no target", json::array(), kShare, 302},
        {"another union", json::array({{{"channel", 2}, {"target", 10}}}), kShare, 302},
        {"a world entry plus an unknown player",
         json::array({{{"channel", 1}, {"target", 0}}, {{"channel", 4}, {"target", 999}}}), kShare, 302},
        {"myself", json::array({{{"channel", 4}, {"target", 501}}}), kShare, 302},
        {"a group channel", json::array({{{"channel", 3}, {"target", 1}}}), kShare, 302},
    };
    for (const Case& c : refused)
        EXPECT_EQ(share(a, c.targets, c.text, c.category).result, result::kChatBadShare) << c.what;
    // Listening on b is enough to catch a world line from a refused share, since the accepted
    // share below does reach b on channel 1. The call also empties b, so the counts below start
    // clean.
    EXPECT_TRUE(pushes(b, kNtfChat, "ProtoSNS.NtfChat").empty()) << "a refused share posts nothing";

    // World, the own union and two private targets, one of whom blacklisted the sender.
    const json targets = json::array({{{"channel", 1}, {"target", 0}},
                                      {{"channel", 2}, {"target", 9}},
                                      {{"channel", 4}, {"target", 502}},
                                      {{"channel", 4}, {"target", 503}}});
    // The blacklist of 503 does not turn into an error: the sender gets kOk as for the other
    // targets.
    EXPECT_EQ(share(a, targets).result, result::kOk);
    // A multiset keeps repeats, so a line delivered twice on one channel fails the comparison,
    // where a plain set would hide it.
    std::multiset<std::int64_t> channelsB, channelsD;
    for (const json& p : pushes(b, kNtfChat, "ProtoSNS.NtfChat")) {
        channelsB.insert(jsonInt(p["message"]["channel"]));
        EXPECT_EQ(jsonInt(p["message"]["category"]), 302);
        EXPECT_EQ(p["message"]["message"], kShare);
        EXPECT_EQ(p["message"]["sender"]["name"], "Tester");
    }
    for (const json& p : pushes(d, kNtfChat, "ProtoSNS.NtfChat"))
        channelsD.insert(jsonInt(p["message"]["channel"]));
    // Of the four targets b matches the world and its own private line; 502 has no ally_id, so
    // nothing may arrive on channel 2.
    EXPECT_EQ(channelsB, (std::multiset<std::int64_t>{1, 4})) << "a friend outside the union";
    EXPECT_EQ(channelsD, (std::multiset<std::int64_t>{1, 2})) << "a union member";

    ASSERT_TRUE(restartServer());
    // The earlier clients belong to the server before the restart, so the saved chat is read over
    // a new connection with a new login.
    RawClient c(server->port());
    login(c);
    const json page =
        ask(c, 0x0a000002, "ProtoSNS.ReqGetChat", "ProtoSNS.RspGetChat", {{"last_seqno", 0}}).body;
    std::multiset<std::int64_t> kept;
    // The empty default makes a page without messages fail the comparison below instead of
    // throwing here.
    for (const json& m : page.value("message", json::array())) kept.insert(jsonInt(m["channel"]));
    EXPECT_EQ(kept, (std::multiset<std::int64_t>{1, 2, 4})) << "saved; none for the blacklisting player";
}

// The steps build on one group and its member count: 3 at creation, 23 after the twenty, 24 with
// 503, and 23 again once 504 is removed. Changing one step shifts the cap check and the count
// after the restart.
TEST_F(StandinShareGroup, GroupsAreMadeByFriendsAndUnionMembersAndChangedByTheirCreator) {
    json w = world();
    // Players 700 to 729 are all made friends of 501, so requests with many members are not
    // refused for holding strangers and the size limits can be reached.
    for (int i = 0; i < 30; ++i) {
        const int id = 700 + i;
        w["players"][std::to_string(id)] = {{"user", {{"user_id", id}, {"name", "P" + std::to_string(i)}}}};
        w["players"]["501"]["friends"].push_back({{"user_id", id}});
    }
    w["players"]["729"]["user_option"] = {{"bit_flag", 0x2 | 0x10}};  // refuses new groups
    startServer(w);
    RawClient a(server->port()), b(server->port()), d(server->port());
    login(a);
    login(b, 1003, "key-1003");
    login(d, 1004, "key-1004");

    // Members 700 to 720 are 21 valid friends, so only their number can be the reason for the
    // refusal. The twenty added further down are accepted in one request.
    json many = json::array();
    for (int i = 0; i < 21; ++i) many.push_back(700 + i);
    struct Case {
        const char* what;
        json members;
        std::string name;
        std::uint32_t result;
    };
    // The rows with a bad name list the valid friend 502, and the rows with bad members use a good
    // name. In the mixed rows 502 is valid too, so a single unfit member refuses the whole group.
    const Case refused[] = {
        {"nobody", json::array(), "Crew", result::kGroupBadMember},
        {"21 in one request", many, "Crew", result::kGroupBadMember},
        {"a stranger", json::array({502, 505}), "Crew", result::kGroupBadMember},
        {"no name", json::array({502}), "", result::kChatBadText},
        {"33 characters", json::array({502}), std::string(33, 'n'), result::kChatBadText},
        {"a friend who refuses new groups", json::array({502, 729}), "Crew", result::kChatRefused},
    };
    for (const Case& c : refused) EXPECT_EQ(group(a, 1, 0, c.members, c.name).result, c.result) << c.what;

    // A friend and a union member: every member is told, actor the creator, and the notice line follows.
    a.send(packet(++seq_, kReqSnsGroupAction,
                  codec->encode("ProtoSNS.ReqSnsGroupAction", {{"action", 1},
                                                               {"group_id", 0},
                                                               {"group_name", "Crew"},
                                                               {"member", json::array({502, 504, 502})}})));
    // The id is taken from the push, as the answer is only checked for its result.
    std::int64_t id = 0;
    // The request was sent by hand so that this loop sees each frame in order. The frame with the
    // request's seq is the answer; whatever comes earlier has to be a group push, so a notice line
    // ahead of the answer would fail here.
    for (;;) {
        auto frame = a.read();
        ASSERT_TRUE(frame);
        if (frame->seq == seq_) {
            EXPECT_EQ(frame->result, result::kOk);
            break;
        }
        ASSERT_EQ(frame->type, kNtfSnsGroup) << "the creator hears of the group before the answer";
        id = jsonInt(codec->decode("ProtoSNS.NtfSnsGroup", frame->body)["group_id"]);
    }
    // The id would still be 0 if the answer had come without a push before it, and the later steps
    // would then address no group.
    ASSERT_NE(id, 0);
    for (RawClient* c : {&b, &d}) {
        // The two flags let the push and the notice come in either order for the other members;
        // only for the creator is the order fixed above.
        bool told = false, noticed = false;
        while (auto frame = c->read(std::chrono::milliseconds(300))) {
            if (frame->type == kNtfSnsGroup) {
                const json p = codec->decode("ProtoSNS.NtfSnsGroup", frame->body);
                EXPECT_EQ(jsonInt(p["reason"]), 1);
                EXPECT_EQ(jsonInt(p["actor"]), 501);
                // The request listed 502, 504 and 502 again; with the creator 501 that leaves
                // three different players.
                EXPECT_EQ(p["member"].size(), 3u) << "the creator and two members, the repeat sent once";
                EXPECT_EQ(jsonInt(p["group_id"]), id);
                told = true;
            }
            if (frame->type == kNtfChat) {
                const json m = codec->decode("ProtoSNS.NtfChat", frame->body)["message"];
                EXPECT_EQ(jsonInt(m["category"]), -11);
                EXPECT_EQ(m["message"], "Crew");
                noticed = true;
            }
        }
        EXPECT_TRUE(told && noticed);
    }
    // This must follow the loop above, which stopped at the answer: the creator's notice line is
    // still unread and is the one chat push found here.
    ASSERT_EQ(pushes(a, kNtfChat, "ProtoSNS.NtfChat").size(), 1u) << "the creator's notice line";

    // 505 would be refused as a stranger even for the creator, so this result shows that the
    // creator's right is checked before the members.
    EXPECT_EQ(group(b, 3, id, json::array({505})).result, result::kGroupNotCreator)
        << "only the creator adds";
    // 504 really is in the group, which leaves the sender as the only reason to refuse.
    EXPECT_EQ(group(b, 4, id, json::array({504})).result, result::kGroupNotCreator) << "and removes";
    EXPECT_EQ(group(a, 3, id, json::array({502})).result, result::kGroupBadMember) << "already in";
    EXPECT_EQ(group(a, 4, id, json::array({505})).result, result::kGroupBadMember) << "not in it";
    EXPECT_EQ(group(a, 4, id, json::array({501})).result, result::kGroupBadMember) << "not the creator";
    // 503 is a friend who could be added, so only the unknown group id can cause the refusal.
    EXPECT_EQ(group(a, 3, 12345, json::array({503})).result, result::kNotFound);
    EXPECT_EQ(group(a, 3, id, json::array({729})).result, result::kChatRefused) << "nor is added to one";
    json twenty = json::array();
    // Members 700 to 719 raise the group from 3 to 23 players and stop short of 729, who would
    // refuse.
    for (int i = 0; i < 20; ++i) twenty.push_back(700 + i);
    ASSERT_EQ(group(a, 3, id, twenty).result, result::kOk) << "23 players";
    // Reading both connections to silence drops the group pushes of the twenty as well, so the
    // next look at b counts one add only.
    pushes(a, kNtfChat, "ProtoSNS.NtfChat");
    pushes(b, kNtfChat, "ProtoSNS.NtfChat");
    json eight = json::array();
    // Members 720 to 727 would give 23 + 8 = 31. Nobody from a refused request is added: the group
    // later counts 23 after one more add and one removal.
    for (int i = 20; i < 28; ++i) eight.push_back(700 + i);
    EXPECT_EQ(group(a, 3, id, eight).result, result::kGroupFull) << "31 players over the cap of 30";
    ASSERT_EQ(group(a, 3, id, json::array({503})).result, result::kOk);
    const auto toOld = pushes(b, kNtfSnsGroup, "ProtoSNS.NtfSnsGroup");
    // An add sends one push to a member who was there before, and it lists just the new player,
    // not the whole group.
    ASSERT_EQ(toOld.size(), 1u);
    EXPECT_EQ(jsonInt(toOld[0]["reason"]), 4);
    ASSERT_EQ(toOld[0]["member"].size(), 1u);
    EXPECT_EQ(jsonInt(toOld[0]["member"][0]["user_id"]), 503);

    // Removing: the removed member hears reason 7 and reads no more; the others reason 6 and the notice.
    ASSERT_EQ(group(a, 4, id, json::array({504})).result, result::kOk);
    // Each chat line overwrites the flag, so the last one read decides. Chat lines from the add of
    // 503 cannot interfere, because the pushes call above already read b to silence.
    bool removedNotice = false;
    while (auto frame = b.read(std::chrono::milliseconds(300))) {
        if (frame->type == kNtfSnsGroup) {
            const json p = codec->decode("ProtoSNS.NtfSnsGroup", frame->body);
            EXPECT_EQ(jsonInt(p["reason"]), 6);
            EXPECT_EQ(jsonInt(p["target"][0]), 504);
        }
        if (frame->type == kNtfChat) {
            const json m = codec->decode("ProtoSNS.NtfChat", frame->body)["message"];
            removedNotice = jsonInt(m["category"]) == -14 && m["message"] == "Dot";
        }
    }
    EXPECT_TRUE(removedNotice);
    const auto gone = pushes(d, kNtfSnsGroup, "ProtoSNS.NtfSnsGroup");
    // d was last read when the group was made. Waiting for it are one push for the twenty
    // together, one for 503 and one for its own removal.
    EXPECT_EQ(gone.size(), 3u) << "the two adds (reason 4), then the removal";
    // The count above is only an EXPECT, and calling back on an empty vector is undefined, so the
    // test has to stop here if nothing came.
    ASSERT_FALSE(gone.empty());
    EXPECT_EQ(jsonInt(gone.back()["reason"]), 7);

    ASSERT_TRUE(restartServer());
    RawClient b2(server->port()), d2(server->port());
    login(b2, 1003, "key-1003");
    login(d2, 1004, "key-1004");
    const json groupsB =
        ask(b2, kReqGetSnsGroups, "ProtoSNS.ReqGetSnsGroups", "ProtoSNS.RspGetSnsGroups", json::object())
            .body;
    ASSERT_EQ(groupsB["group"].size(), 1u) << "saved";
    // 3 at creation + 20 + 503 - 504 = 23, so the save holds each accepted change and none of the
    // refused eight.
    EXPECT_EQ(groupsB["group"][0]["member"].size(), 23u);
    const json groupsD =
        ask(d2, kReqGetSnsGroups, "ProtoSNS.ReqGetSnsGroups", "ProtoSNS.RspGetSnsGroups", json::object())
            .body;
    EXPECT_TRUE(groupsD.value("group", json::array()).empty());
}

}  // namespace
}  // namespace standin_test
