// The stand-in's mailbox over an in-memory world: attachments given once as "NtfDrop" and refused once
// taken or expired, the bulk delete that keeps waiting attachments, the union mail channel's rank and
// length, and the union's system mails for rank changes, kicks, the handover and the dissolution.

#include <gtest/gtest.h>

#include "tools/standin/Handlers.h"
#include "unit/standin/InMemoryWorld.h"

namespace standin {
namespace {

using nlohmann::json;

// Falls between the two expiry times the mails below use, 100 and 4000000000, so mail 3 has run
// out and the other five are still valid.
constexpr std::int64_t kNow = 2'000'000'000;

// Seeds union 5 with four members at ranks 3, 2, 1 and 1, and gives player 1 six mails that differ
// in flag, expiry and attachments. The tests count on these numbers, so a change to the seed
// changes expected values in several of them.
struct MailWorld : InMemoryWorld {
    void SetUp() override {
        // The brief's flag is a set of bits: 1 for read, 4 for attachments, 8 for taken. Mail 2
        // with 13 (1 + 4 + 8) has been emptied, mail 5 with 5 is read but still holds its bonus,
        // and mail 6 with 0 is unread.
        world.root() = json::parse(R"({
          "next_mail_seqno": 10,
          "unions": [ { "ally": { "ally_id": 5, "level": 1, "name": "Crew {1}", "flag": "CRW" } } ],
          "players": {
            "1": { "user": { "name": "Ann" }, "diamond": 0, "items": [],
                   "my_ally": { "ally_id": 5, "ally_rank": 3, "op_time": 1 }, "mails": [
              { "folder": 1, "brief": { "seqno": 1, "flag": 4, "time": 1, "expired": 4000000000, "category": 1 },
                "content": { "rpt_bonus": { "bonuses": [ { "cat": 1, "gid": 1001, "num": 7 }, { "cat": 2, "gid": 0, "num": 30 } ] } } },
              { "folder": 1, "brief": { "seqno": 2, "flag": 13, "time": 2, "expired": 4000000000, "category": 1 },
                "content": { "rpt_bonus": { "bonuses": [ { "cat": 2, "gid": 0, "num": 99 } ] } } },
              { "folder": 1, "brief": { "seqno": 3, "flag": 5, "time": 3, "expired": 100, "category": 1 },
                "content": { "rpt_bonus": { "bonuses": [ { "cat": 2, "gid": 0, "num": 99 } ] } } },
              { "folder": 1, "brief": { "seqno": 4, "flag": 1, "time": 4, "expired": 4000000000, "category": 1 },
                "content": {} },
              { "folder": 1, "brief": { "seqno": 5, "flag": 5, "time": 5, "expired": 4000000000, "category": 1 },
                "content": { "rpt_bonus": { "bonuses": [ { "cat": 2, "gid": 0, "num": 1 } ] } } },
              { "folder": 1, "brief": { "seqno": 6, "flag": 0, "time": 6, "expired": 4000000000, "category": 1 },
                "content": {} } ] },
            "2": { "user": { "name": "Bo" }, "my_ally": { "ally_id": 5, "ally_rank": 2, "op_time": 1 } },
            "3": { "user": { "name": "" }, "my_ally": { "ally_id": 5, "ally_rank": 1, "op_time": 1 } },
            "4": { "user": { "name": "Dee" }, "my_ally": { "ally_id": 5, "ally_rank": 1, "op_time": 1 } }
          }
        })");
        clock.set(kNow);
        session.userId = 1;
    }
    std::vector<std::int64_t> seqnos(int id = 1) {
        std::vector<std::int64_t> out;
        for (const json& m : player(id).value("mails", json::array())) out.push_back(m["brief"]["seqno"]);
        return out;
    }
    // The union system mails of a player: {type, para_val, para_str} in order.
    std::vector<json> unionMails(int id) {
        std::vector<json> out;
        // Players 2 to 4 are seeded without a mails key, hence the empty default. Category 4
        // together with folder 2 tells the union's mails from player 1's seeded ones, which have
        // category 1 and folder 1.
        for (const json& m : player(id).value("mails", json::array()))
            if (m["brief"]["category"] == 4 && m["folder"] == 2) out.push_back(m["content"]["ally_mail_sys"]);
        return out;
    }
};

TEST_F(MailWorld, AttachmentsGoOutAsDropsOnceAndNeverFromAnExpiredMail) {
    Reply r = call(&onRptAction, {{"action", 9}, {"folder", 0}, {"seqno", {1}}});
    ASSERT_EQ(r.result, result::kOk);
    ASSERT_EQ(r.pushes.size(), 1u);
    EXPECT_EQ(r.pushes[0].first, "NtfDrop");
    const json details = r.pushes[0].second["drops"]["details"];
    ASSERT_EQ(details.size(), 2u);
    EXPECT_EQ(details[0]["gid"], 1001);
    EXPECT_EQ(details[0]["cur"], 7);
    EXPECT_EQ(player()["diamond"], 30);
    EXPECT_EQ(r.fields["seqno"], json::array({1}));
    // Taking adds the bits 8 and 1 to the seeded 4: 4 + 8 + 1 = 13, the value mail 2 starts with.
    EXPECT_EQ(player()["mails"][0]["brief"]["flag"], 0x0D);

    struct Refusal {
        std::int64_t seqno;
        std::uint32_t result;
    };
    // Mail 1 is refused because of the take above, mail 2 because of its seeded flag, mail 3
    // because 100 lies before the clock.
    for (const Refusal c : {Refusal{1, result::kMailTaken}, Refusal{2, result::kMailTaken},
                            Refusal{3, result::kMailExpired}}) {
        // A copy of the entire world, so the comparison catches a refused take that alters
        // anything, a flag or the diamonds included.
        const json before = world.root();
        r = call(&onRptAction, {{"action", 9}, {"folder", 0}, {"seqno", {c.seqno}}});
        EXPECT_EQ(r.result, c.result) << c.seqno;
        EXPECT_TRUE(r.pushes.empty()) << c.seqno;
        EXPECT_EQ(world.root(), before) << c.seqno;
    }
    // The take of every mail passes over the taken and the expired ones.
    r = call(&onRptAction, {{"action", 9}, {"folder", 0}});
    // Without a seqno list the request covers the folder. Mails 4 and 6 hold no bonus and 1, 2 and
    // 3 are ruled out, which leaves 5.
    EXPECT_EQ(r.fields["seqno"], json::array({5}));
    EXPECT_EQ(player()["diamond"], 31);
}

TEST_F(MailWorld, DeletingEveryMailKeepsUnreadMailsAndAttachmentsStillWaiting) {
    const Reply r = call(&onRptAction, {{"action", 99}, {"folder", 0}});
    ASSERT_EQ(r.result, result::kOk);
    // 2 taken and read, 3 read and expired, 4 read: gone; 1 and 5 wait to be taken, 6 is unread.
    EXPECT_EQ(r.fields["seqno"], json::array({2, 3, 4}));
    EXPECT_EQ(seqnos(), (std::vector<std::int64_t>{1, 5, 6}));
    EXPECT_EQ(r.fields["folder"][0]["total"], 3);
    // Named mails go whatever they hold.
    EXPECT_EQ(call(&onRptAction, {{"action", 99}, {"folder", 0}, {"seqno", {1}}}).fields["seqno"], json::array({1}));
}

TEST_F(MailWorld, TheUnionMailChannelNeedsTheRankAndTakes512Characters) {
    std::string chinese;
    // The character takes three bytes in UTF-8, so 512 of them are 1536 bytes. That this text
    // passes and one character more is refused shows that the limit counts characters.
    for (int i = 0; i < 512; ++i) chinese += "中";
    struct Case {
        std::int64_t user;
        std::string text;
        std::uint32_t result;
    };
    // Ranks 3 and 2 may write, rank 1 may not. The byte 0xff cannot occur in UTF-8, so the last
    // text is refused in spite of its short length.
    const Case cases[] = {
        {1, chinese, result::kOk},
        {2, "officers may", result::kOk},
        {3, "members may not", result::kChatRefused},
        {1, chinese + "中", result::kChatBadText},
        {1, "", result::kChatBadText},
        {1, "bad \xff", result::kChatBadText},
    };
    for (const Case& c : cases) {
        session.userId = c.user;
        const Reply r = call(&onChat, {{"channel", 5}, {"target", 77}, {"category", 0}, {"message", c.text}});
        EXPECT_EQ(r.result, c.result) << c.user << " " << c.text.size();
        if (c.result != result::kOk) continue;
        const json& line = world.root()["chat"].back();
        EXPECT_EQ(line["target"], 5) << "filed under the sender's union";
        ASSERT_EQ(r.routed.size(), 1u);
        EXPECT_EQ(r.routed[0].users.size(), 4u) << "every member reads it";
    }
    // Done last, since the loop counts player 4 among the four readers. The rank is 0 here too,
    // yet the answer names the missing union and not the rank.
    player(4)["my_ally"] = {{"ally_id", 0}, {"ally_rank", 0}};
    session.userId = 4;
    EXPECT_EQ(call(&onChat, {{"channel", 5}, {"message", "x"}}).result, result::kChatNoUnion);
}

TEST_F(MailWorld, UnionActsSendTheirSystemMails) {
    Reply r = call(&onAllyMemberAction, {{"action", 1}, {"target", 3}, {"ally_rank", 2}});
    ASSERT_EQ(r.result, result::kOk);
    r = call(&onAllyMemberAction, {{"action", 1}, {"target", 3}, {"ally_rank", 1}});
    ASSERT_EQ(r.result, result::kOk);
    EXPECT_EQ(unionMails(3), (std::vector<json>{{{"type", 1}, {"para_val", {2}}, {"para_str", json::array()}},
                                                {{"type", 2}, {"para_val", {1}}, {"para_str", json::array()}}}));
    bool told = false;
    for (const auto& routed : r.routed) told = told || (routed.name == "NtfRpt" && routed.users == std::vector<std::int64_t>{3});
    EXPECT_TRUE(told) << "the member is told of the new mail";

    ASSERT_EQ(call(&onAllyMemberAction, {{"action", 2}, {"target", 4}}).result, result::kOk);
    ASSERT_EQ(unionMails(4).size(), 1u);
    EXPECT_EQ(unionMails(4)[0]["type"], 4);
    // The union's name contains "{1}" and must arrive as written, not be filled in like a
    // placeholder.
    EXPECT_EQ(unionMails(4)[0]["para_str"], json::array({"Crew {1}"}));

    ASSERT_EQ(call(&onAllyMemberAction, {{"action", 4}, {"target", 2}}).result, result::kOk);
    // Player 4 has been removed by now, so three members are left. The parameters are the union,
    // the old leader and the new one; back() is needed for player 3, who got rank mails earlier.
    for (int id : {1, 2, 3}) {
        ASSERT_FALSE(unionMails(id).empty()) << id;
        EXPECT_EQ(unionMails(id).back()["type"], 6) << id;
        EXPECT_EQ(unionMails(id).back()["para_str"], json::array({"Crew {1}", "Ann", "Bo"})) << id;
    }
    EXPECT_EQ(unionMails(4).size(), 1u) << "no longer a member";

    // The handover made player 2 the leader, so the dissolution has to come from that player.
    session.userId = 2;
    ASSERT_EQ(call(&onAllyDismiss, json::object()).result, result::kOk);
    EXPECT_EQ(unionMails(1).back()["type"], 5);
    EXPECT_EQ(unionMails(3).back()["type"], 5);
    EXPECT_EQ(unionMails(2).back()["type"], 6) << "the leader who dissolved it gets none";
    EXPECT_GT(world.root()["next_mail_seqno"].get<std::int64_t>(), 10);
}

}  // namespace
}  // namespace standin
