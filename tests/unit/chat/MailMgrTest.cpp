// The mailbox cache: folders, the list paged below its lowest number, the end flag, and action replies.

#include <gtest/gtest.h>

#include "game/chat/MailMgr.h"
#include "game/net/api/GameApis.h"
#include "game/net/api/RecordingSink.h"
#include "unit/data/ValueJson.h"

namespace zq {
namespace {

using test::V;

// Runs the cache without a server or a screen. Requests land in sent, where a test plays the
// server by running the stored callback, and the notices the cache gives out land in keys. The
// member order matters: apis is built on sent's sink and mail is given a pointer to apis, so each
// must outlive the one after it.
struct Mail : ::testing::Test {
    RecordingRequestSink sent;
    GameApis apis{sent.sink()};
    MailMgr mail;
    std::vector<std::string> keys;
    Mail() {
        mail.setApis(&apis);
        mail.setCallKey([this](std::string_view key, const Value& arg) {
            keys.push_back(std::string(key) + (arg.isBool() ? (arg.asBool() ? "(true)" : "(false)") : ""));
        });
    }
    static Value mailOf(int64_t seqno, int64_t flag = 0) {
        return Value::record({{"brief", Value::record({{"seqno", Value(seqno)}, {"flag", Value(flag)}})}});
    }
    std::vector<int64_t> seqnos() const {
        std::vector<int64_t> out;
        for (const Value& m : mail.mails()) out.push_back(m.get("brief").getInt("seqno"));
        return out;
    }
};

TEST_F(Mail, EmptyFoldersAskNothingAndAPushedMailShowsAlone) {
    mail.AddFolder(V(R"([{"folder":1,"total":0,"unread":0},{"folder":2,"total":0,"unread":0}])"));
    ASSERT_TRUE(mail.GetMailList(0));
    EXPECT_TRUE(sent.sent.empty());
    // Folder 1 is replaced, folder 2 stays at 0 and folder 3 is new, which makes the unread sum at
    // the end 2 + 0 + 1 = 3.
    mail.AddFolder(V(R"([{"folder":1,"total":5,"unread":2},{"folder":3,"total":40,"unread":1}])"));
    EXPECT_FALSE(mail.GetMailList(0)) << "fewer held than expected and none: a first page";
    ASSERT_EQ(sent.sent.size(), 1u);
    EXPECT_EQ(sent.sent[0].msg.getInt("last_seqno"), 0);
    mail.AddMail(Value::list({mailOf(30)}));
    ASSERT_TRUE(mail.GetMailList(0)) << "some held: shown, older ones come by bounce";
    mail.getDropDownMsg(0, true);
    EXPECT_EQ(sent.sent[1].msg.getInt("last_seqno"), 30);
    EXPECT_EQ(mail.isUnreadMails(), 3);
}

TEST_F(Mail, PagesMergeOnceEndOnEmptyAndAFailureIsNotTheEnd) {
    mail.getDropDownMsg();
    sent.sent[0].callback(RpcRet{},
                          Value::record({{"report", Value::list({mailOf(9), mailOf(8), mailOf(9)})}}));
    EXPECT_EQ(seqnos(), (std::vector<int64_t>{9, 8}));
    mail.AddMail(mailOf(8));
    EXPECT_EQ(seqnos().size(), 2u) << "the same mail by push and by page is held once";
    EXPECT_EQ(mail.getMinSeqno(), 8);
    mail.getDropDownMsg();
    // This reply is as empty as a last page would be; the retcode alone tells them apart. Taking
    // it for the end would cut off the older mails.
    sent.sent[1].callback(RpcRet{.retcode = 3}, Value::newTable());
    EXPECT_FALSE(mail.isChace(0)) << "a failed page does not end the list";
    mail.getDropDownMsg();
    ASSERT_EQ(sent.sent.size(), 3u);
    sent.sent[2].callback(RpcRet{}, Value::newTable());
    EXPECT_TRUE(mail.isChace(0));
    mail.getDropDownMsg();
    EXPECT_EQ(sent.sent.size(), 3u) << "after an empty page nothing more until the list closes";
    // Three requests give three mailListLoad(true); the fourth call, which sends nothing, adds no
    // further one.
    EXPECT_EQ(keys,
              (std::vector<std::string>{"mailListLoad(true)", "mailListMsg(false)", "mailListLoad(true)",
                                        "mailListLoad(false)", "mailListLoad(true)", "mailListLoad(false)"}));
    mail.Clear();
    EXPECT_TRUE(mail.mails().empty());
    EXPECT_FALSE(mail.isChace(0));
    EXPECT_EQ(mail.getMinSeqno(), 0);
}

TEST_F(Mail, ActionRepliesChangeOnlyTheNamedMails) {
    // Mail 7 goes in last and no row deletes it, so back() finds it on every row below.
    for (int64_t s : {4, 5, 6, 7}) mail.AddMail(mailOf(s, s == 7 ? kMailFlagBonus : 0));
    struct Case {
        const char* reply;
        std::vector<int64_t> left;
        int64_t flagOf7;
    };
    // The rows run in order on one mailbox and build on each other. The flag of mail 7 starts at
    // 0x04; action 1 adds 0x01 for 0x05, then action 9 adds 0x08 for 0x0D. Action 99 removes mails
    // 5 and 6, and without a seqno list it removes nothing.
    const Case cases[] = {
        {R"({"action":1,"seqno":[4]})", {4, 5, 6, 7}, 0x04},  // no folder: nothing
        {R"({"action":1,"folder":[{"folder":1,"unread":0}],"seqno":[7]})", {4, 5, 6, 7}, 0x05},
        {R"({"action":9,"folder":[{"folder":1}],"seqno":[7]})", {4, 5, 6, 7}, 0x0D},
        {R"({"action":99,"folder":[{"folder":1}],"seqno":[5,6]})", {4, 7}, 0x0D},
        {R"({"action":99,"folder":[{"folder":1}]})", {4, 7}, 0x0D},
    };
    for (const Case& c : cases) {
        mail.MailAction(V(c.reply));
        EXPECT_EQ(seqnos(), c.left) << c.reply;
        EXPECT_EQ(mail.mails().back().get("brief").getInt("flag"), c.flagOf7) << c.reply;
    }
    // The four replies with a folder refresh the menu once each, even the last, which names no
    // mail.
    EXPECT_EQ(std::count(keys.begin(), keys.end(), "MailMenuRefreshUI"), 4);
}

TEST_F(Mail, TheRestartClearsFoldersAndList) {
    // AddFolder takes a single record as well as a list. The 150 unread are reported as 99, the
    // cap of the count.
    mail.AddFolder(V(R"({"folder":2,"total":1,"unread":150})"));
    mail.AddMail(mailOf(3));
    EXPECT_EQ(mail.isUnreadMails(), 99);
    mail.clear();
    EXPECT_EQ(mail.isUnreadMails(), 0);
    EXPECT_TRUE(mail.mails().empty());
    EXPECT_FALSE(mail.GetFolder(2));
}

}  // namespace
}  // namespace zq
