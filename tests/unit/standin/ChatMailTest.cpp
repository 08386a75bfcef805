// The stand-in's chat lines (who may write where, who is told), history pages, the language channel,
// translation, reports and the mailbox with its attachments.

#include "tests/unit/standin/ServerFixture.h"
#include "tools/standin/Handlers.h"

namespace standin_test {
namespace {

using standin::jsonInt;
namespace result = standin::result;

constexpr std::uint32_t kNtfChannel = 0x1a00f001, kNtfRpt = 0x1a00f101;

// Logs in up to two clients and reads their pushes frame by frame. Since a push is read only once,
// the order of the reads in a test has to follow the order in which the server sends.
class StandinChat : public StandinServer {
protected:
    // Each player stands for one rule. 501 has a union, a group and 502 as a friend; 502 has no
    // union; 503 has blacklisted 501; 504 takes private lines from friends only and isn't one of
    // 501's.
    static json world() {
        json w = smallWorld();
        w["accounts"].push_back({{"account", 1003}, {"login_key", "key-1003"}, {"user_id", 502}});
        w["players"]["501"]["my_ally"] = {{"ally_id", 9}};
        w["players"]["501"]["sns_groups"] = json::array({{{"group_id", 42}}});
        w["players"]["501"]["friends"] = json::array({{{"user_id", 502}}});
        w["players"]["502"] = {{"user", {{"user_id", 502}, {"name", "Bea"}}}, {"black_list", json::array()}};
        w["players"]["503"] = {{"user", {{"user_id", 503}}}, {"black_list", json::array({501})}};
        w["players"]["504"] = {{"user", {{"user_id", 504}}}, {"user_option", {{"bit_flag", 1}}}};
        return w;
    }

    // Takes the bare request name and the package apart, and makes the reply's name by swapping
    // the first three letters: ReqChat is answered by RspChat. The result is written only when a
    // reply arrives, so callers set it beforehand.
    json ask(RawClient& client, const std::string& request, const std::string& type, const json& fields,
             std::uint32_t* result = nullptr) {
        client.send(packet(++seq_, idOf(request), codec->encode(type + "." + request, fields)));
        // Pushes that come before the reply are not the reply.
        for (int i = 0; i < 5; ++i) {
            auto frame = client.read();
            EXPECT_TRUE(frame) << request;
            if (!frame) return json();
            // Sequence 0 marks a push. One that arrives ahead of the reply is thrown away and
            // can't be found by pushOf later; five frames in all are read before giving up.
            if (frame->seq == 0) continue;
            if (result) *result = frame->result;
            std::string rsp = request;
            rsp.replace(0, 3, "Rsp");
            return codec->decode(type + "." + rsp, frame->body);
        }
        return json();
    }
    std::optional<json> pushOf(RawClient& client, std::uint32_t type, const std::string& name) {
        // Reads a single frame. One of another type is used up and gives nullopt, just like
        // silence for 500 ms, so an expected push must be the next frame on the connection.
        auto frame = client.read(std::chrono::milliseconds(500));
        if (!frame || frame->type != type) return std::nullopt;
        return codec->decode(name, frame->body);
    }

    // Raised before each send, so the first request carries 11 and none carries 0, the number of a
    // push.
    std::uint32_t seq_ = 10;
};

TEST_F(StandinChat, LinesGoWhereTheSenderMayWriteAndReachTheirReaders) {
    startServer(world());
    RawClient a(server->port()), b(server->port());
    login(a);
    login(b, 1003, "key-1003");
    struct Case {
        const char* what;
        json fields;
        std::uint32_t result;
    };
    // One character over the limit of 128; the accepted line further down has exactly 128.
    const std::string long129(129, 'x');
    const Case refused[] = {
        {"empty", {{"channel", 1}, {"message", ""}}, result::kChatBadText},
        {"129 characters", {{"channel", 1}, {"message", long129}}, result::kChatBadText},
        {"channel 6", {{"channel", 6}, {"message", "x"}}, result::kChatNoChannel},
        {"a group not held", {{"channel", 3}, {"target", 43}, {"message", "x"}}, result::kNotFound},
        {"blacklisted by the partner",
         {{"channel", 4}, {"target", 503}, {"message", "x"}},
         result::kChatRefused},
        {"friends only", {{"channel", 4}, {"target", 504}, {"message", "x"}}, result::kChatRefused},
        {"to myself", {{"channel", 4}, {"target", 501}, {"message", "x"}}, result::kNotFound},
    };
    // All of these go out before any valid line, so the history counted at the end holds only the
    // accepted ones.
    for (const Case& c : refused) {
        std::uint32_t code = 0;
        ask(a, "ReqChat", "ProtoSNS", c.fields, &code);
        EXPECT_EQ(code, c.result) << c.what;
    }
    std::uint32_t code = 0;
    ask(b, "ReqChat", "ProtoSNS", {{"channel", 2}, {"message", "x"}}, &code);
    EXPECT_EQ(code, result::kChatNoUnion);

    // 128 characters of Chinese pass; the world line reaches both, the private one its two sides.
    std::string chinese;
    // Each of these characters takes three bytes in UTF-8, so the line is 384 bytes long. It
    // passes only because the limit counts characters and not bytes.
    for (int i = 0; i < 128; ++i) chinese += "中";
    ask(a, "ReqChat", "ProtoSNS", {{"channel", 1}, {"message", chinese}}, &code);
    EXPECT_EQ(code, result::kOk);
    auto seen = pushOf(b, kNtfChat, "ProtoSNS.NtfChat");
    ASSERT_TRUE(seen);
    EXPECT_EQ((*seen)["message"]["sender"]["name"], "Tester") << "the server's own record of the sender";
    // Reading this push also matters for what follows: left unread, it would be taken for the
    // private line that is expected next.
    EXPECT_TRUE(pushOf(a, kNtfChat, "ProtoSNS.NtfChat")) << "the sender reads its own line too";
    ask(b, "ReqChat", "ProtoSNS", {{"channel", 4}, {"target", 501}, {"message", "hi"}, {"category", 0}},
        &code);
    EXPECT_EQ(code, result::kOk);
    auto priv = pushOf(a, kNtfChat, "ProtoSNS.NtfChat");
    ASSERT_TRUE(priv);
    EXPECT_EQ(jsonInt((*priv)["message"]["recver"]["user_id"]), 501);
    // Kept as the mark for the history check below, where a page must stop short of the number
    // given.
    const std::int64_t privSeqno = jsonInt((*priv)["message"]["seqno"]);
    EXPECT_TRUE(pushOf(b, kNtfChat, "ProtoSNS.NtfChat")) << "and the private line its sender";
    // The target sent is 1, though the sender's union is 9. The history shows that the server goes
    // by its own record of the membership.
    ask(a, "ReqChat", "ProtoSNS", {{"channel", 2}, {"target", 1}, {"message", "crew"}}, &code);
    EXPECT_EQ(code, result::kOk);
    EXPECT_TRUE(pushOf(a, kNtfChat, "ProtoSNS.NtfChat"));
    EXPECT_FALSE(pushOf(b, kNtfChat, "ProtoSNS.NtfChat")) << "not a member";

    // History: a page per channel, and without a channel everything the player may read with counts.
    json page = ask(a, "ReqGetChat", "ProtoSNS", {{"channel", 2}, {"last_seqno", 0}});
    ASSERT_EQ(page["message"].size(), 1u);
    EXPECT_EQ(jsonInt(page["message"][0]["target"]), 9) << "filed under the union, not the target sent";
    json all = ask(b, "ReqGetChat", "ProtoSNS", {{"last_seqno", 0}});
    EXPECT_EQ(all["message"].size(), 2u) << "the world line and B's own private line";
    json mine =
        ask(a, "ReqGetChat", "ProtoSNS", {{"channel", 4}, {"target", 502}, {"last_seqno", privSeqno}});
    EXPECT_TRUE(mine.value("message", json::array()).empty()) << "below the number asked";
    // Three entries for the three channels that hold a line A may read: world, union and private.
    // Group 42 has had none.
    EXPECT_EQ(ask(a, "ReqGetChat", "ProtoSNS", {{"last_seqno", 0}})["stat"].size(), 3u);
}

TEST_F(StandinChat, HistoryPagesAreTheNewestTwentyBelowTheMark) {
    json w = world();
    json chat = json::array();
    for (int i = 1; i <= 45; ++i)
        chat.push_back({{"seqno", i}, {"channel", 1}, {"message", std::to_string(i)}});
    w["chat"] = chat;
    // One above the highest stored line, so a new line wouldn't repeat a number already in use.
    w["next_chat_seqno"] = 46;
    startServer(w);
    RawClient a(server->port());
    login(a);
    // A mark of 0 asks for the newest page. Of 45 lines that is 26 to 45, given oldest first, so
    // index 0 holds 26.
    json first = ask(a, "ReqGetChat", "ProtoSNS", {{"channel", 1}, {"last_seqno", 0}});
    ASSERT_EQ(first["message"].size(), 20u);
    EXPECT_EQ(jsonInt(first["message"][0]["seqno"]), 26);
    json older = ask(a, "ReqGetChat", "ProtoSNS", {{"channel", 1}, {"last_seqno", 26}});
    EXPECT_EQ(jsonInt(older["message"][19]["seqno"]), 25);
    EXPECT_EQ(ask(a, "ReqGetChat", "ProtoSNS", {{"channel", 1}, {"last_seqno", 6}})["message"].size(), 5u);
}

TEST_F(StandinChat, LanguageChannelTranslationAndReports) {
    startServer(world());
    RawClient a(server->port()), b(server->port());
    login(a);
    login(b, 1003, "key-1003");
    // Only B subscribes. A can still write to the channel, but gets no push of its own line.
    ask(b, "ReqChannelSubscribe", "ProtoRpt", {{"channel", {"cn"}}});
    std::uint32_t code = 0;
    ask(a, "ReqChannelMessage", "ProtoRpt",
        {{"channel", "cn"}, {"sender", {{"user_id", 999}, {"name", "Fake"}}}, {"message", "你好"}}, &code);
    EXPECT_EQ(code, result::kOk);
    auto lan = pushOf(b, kNtfChannel, "ProtoSNS.NtfChannel");
    ASSERT_TRUE(lan);
    EXPECT_EQ(jsonInt((*lan)["message"][0]["sender"]["user_id"]), 501)
        << "never the sender the request names";
    EXPECT_FALSE(pushOf(a, kNtfChannel, "ProtoSNS.NtfChannel")) << "not subscribed";
    // A channel name the server doesn't offer is refused and not opened on the fly.
    ask(a, "ReqChannelMessage", "ProtoRpt", {{"channel", "de"}, {"message", "x"}}, &code);
    EXPECT_EQ(code, result::kBadRequest);

    EXPECT_EQ(ask(a, "ReqTranslate", "ProtoRpt", {{"src_txt", "hola"}, {"to_lang", "en"}})["dst_txt"],
              "[en] hola");
    ask(a, "ReqChat", "ProtoSNS", {{"channel", 1}, {"message", "spam"}});
    (void)pushOf(b, kNtfChat, "ProtoSNS.NtfChat");
    json chat = ask(a, "ReqGetChat", "ProtoSNS", {{"channel", 1}, {"last_seqno", 0}});
    const std::int64_t seqno = jsonInt(chat["message"][0]["seqno"]);
    // A report answers with the line's own number when the line exists. For an unknown one the
    // number is 0 or absent, which the default makes the same.
    EXPECT_EQ(jsonInt(ask(b, "ReqChatReport", "ProtoRpt", {{"seqno", seqno}}).value("seqno", json(0))),
              seqno);
    EXPECT_EQ(jsonInt(ask(b, "ReqChatReport", "ProtoRpt", {{"seqno", 777}}).value("seqno", json(0))), 0);
}

TEST_F(StandinChat, MailsPageTenAtATimeAndAttachmentsAreGivenOnce) {
    startServer(world());
    RawClient a(server->port());
    login(a);
    ControlClient control(server->controlPort());
    // Only the last of the 25 mails has an attachment. Each push is read before the next mail goes
    // out, so the one checked at 25 is that of the last mail.
    for (int i = 1; i <= 25; ++i) {
        json cmd = {{"cmd", "mail"}, {"user_id", 501}, {"title", "t" + std::to_string(i)}};
        if (i == 25) cmd["bonuses"] = json::array({{{"cat", 2}, {"gid", 0}, {"num", 10}}});
        ASSERT_TRUE(control.call(cmd).value("ok", false));
        auto pushed = pushOf(a, kNtfRpt, "ProtoRpt.NtfRpt");
        ASSERT_TRUE(pushed) << i;
        if (i == 25) {
            EXPECT_EQ(jsonInt((*pushed)["folder"][0]["unread"]), 25);
        }
    }
    // The default is true here and false in the loop above, so that an answer without the field
    // fails the test in either place.
    EXPECT_FALSE(control.call({{"cmd", "mail"}, {"user_id", 999}}).value("ok", true));
    std::vector<std::size_t> sizes;
    std::int64_t last = 0;
    for (int page = 0; page < 4; ++page) {
        // Pages run from newest to oldest, and the last number of one page is the mark for the
        // next. 25 mails give 10, 10, 5 and then an empty page.
        json reply = ask(a, "ReqGetRpt", "ProtoRpt", {{"last_seqno", last}, {"folder", 0}});
        const json mails = reply.value("report", json::array());
        sizes.push_back(mails.size());
        // Must come before back(), which is undefined on an empty array.
        if (mails.empty()) break;
        last = jsonInt(mails.back()["brief"]["seqno"]);
    }
    EXPECT_EQ(sizes, (std::vector<std::size_t>{10, 10, 5, 0}));

    json first = ask(a, "ReqGetRpt", "ProtoRpt", {{"last_seqno", 0}, {"folder", 0}});
    const std::int64_t newest = jsonInt(first["report"][0]["brief"]["seqno"]);
    EXPECT_EQ(jsonInt(first["report"][0]["brief"]["flag"]), 0x04);
    // Names no mail, so it covers the whole folder, and the answer lists just the mails that gave
    // something.
    json take = ask(a, "ReqRptAction", "ProtoRpt", {{"action", 9}, {"folder", 0}});
    ASSERT_EQ(take["seqno"].size(), 1u);
    EXPECT_EQ(jsonInt(take["seqno"][0]), newest);
    EXPECT_TRUE(ask(a, "ReqRptAction", "ProtoRpt", {{"action", 9}, {"folder", 0}})
                    .value("seqno", json::array())
                    .empty())
        << "given once";
    EXPECT_EQ(jsonInt(server->world()["players"]["501"]["diamond"]), 87) << "77 and the attachment's 10";
    json readAll = ask(a, "ReqRptAction", "ProtoRpt", {{"action", 1}, {"folder", 0}});
    // 24 and not 25: taking the attachment had already made the newest mail read.
    EXPECT_EQ(readAll["seqno"].size(), 24u);
    EXPECT_EQ(jsonInt(readAll["folder"][0]["unread"]), 0);
    // Deletes the mail whose attachment was taken, which brings the folder's total from 25 to 24.
    json del = ask(a, "ReqRptAction", "ProtoRpt", {{"action", 99}, {"folder", 0}, {"seqno", {newest}}});
    EXPECT_EQ(jsonInt(del["folder"][0]["total"]), 24);
}

}  // namespace
}  // namespace standin_test
