// Chat and mail against the stand-in with two logged-in clients: a world line of one reaches the other; a
// private line counts as unread while its reader is off the city page and reading it clears the count;
// the last chat number seen is the player's own and outlives a restart; 25 mails come in three pages and
// their attachment changes the world once; an invitation accepted from the union tab joins the union.

#include <gtest/gtest.h>

#include "engine/assets/FileUtils.h"
#include "game/app/GameWiring.h"
#include "game/chat/ChatMgr.h"
#include "game/core/AppUserDefault.h"
#include "game/core/Define.h"
#include "tests/e2e/support/SecondClient.h"
#include "tests/e2e/support/SeededGame.h"
#include "tests/e2e/support/SeededWorld.h"
#include "tools/standin/Handlers.h"

namespace e2e {
namespace {

using nlohmann::json;

TEST(ChatMailOnTheStandin, TwoPlayersTalkAndTheUnreadCountFollowsTheReader) {
    SeededGame a("e2e-chat-a");
    ASSERT_TRUE(a.start([](json& w) {
        w["accounts"][1]["user_id"] = kCorin;
        // The seeded player takes messages from strangers.
        w["players"][std::to_string(kMe)]["user_option"]["bit_flag"] = 2;
    }));
    SecondClient b{"e2e-chat-second"};
    ASSERT_TRUE(b.start(a.harness));
    enterCity(a.game(), [&](double s) { a.driver().wait(s); });
    enterCity(b.game(), [&](double s) { b.screens->driver().wait(s); });
    ASSERT_TRUE(a.settle());
    ASSERT_TRUE(b.pump([&] { return true; }));

    // A writes on the world channel; B sees the line.
    a.game().apis.ChatApi.Chat([](const zq::RpcRet&, const zq::Value&) {}, 0, 1, 0,
                               std::string("hello world"));
    auto bHas = [&b](std::string_view text) {
        const zq::ChatList* world = b.game().chatMgr.GetMsg(zq::kChatChannelWorld);
        return world && !world->empty() && world->back().getString("message") == text;
    };
    ASSERT_TRUE(b.pump([&] {
        a.frame(0.05);
        return bHas("hello world");
    })) << a.harness.logTail();
    EXPECT_EQ(b.game().chatMgr.GetMsg(1)->back().get("sender").getInt("user_id"), kMe);

    // A goes to the campaign page; B writes privately; A's count rises.
    a.game().pnlMgr.showLayerByBottomTag(zq::num(zq::BottomTag::BOTTOM_TAG_STREET));
    a.driver().wait(0.3);
    b.game().apis.ChatApi.Chat([](const zq::RpcRet&, const zq::Value&) {}, 0, 4, kMe, std::string("psst"));
    ASSERT_TRUE(a.pump([&] {
        b.frame(0.05);
        return a.game().chatMgr.unread(zq::kChatChannelPrivate, kCorin) == 1;
    })) << a.harness.logTail();

    // A reads it: the chat screen's private tab, the conversation, and back.
    a.game().pnlMgr.showLayerByBottomTag(zq::num(zq::BottomTag::BOTTOM_TAG_CITY));
    a.driver().wait(0.3);
    a.driver().open("chat", zq::PanelParams(zq::Value::record({{"from", zq::Value(3)}})));
    a.driver().wait(0.5);
    ASSERT_TRUE(a.driver().tap("chat/pnlRowTap"));
    a.driver().wait(0.5);
    ASSERT_TRUE(a.game().pnlMgr.isShow("friendChat"));
    a.driver().close("friendChat");
    a.driver().wait(0.3);
    EXPECT_EQ(a.game().chatMgr.unread(zq::kChatChannelPrivate, kCorin), 0);

    // The last number seen is A's own setting and comes back after a restart.
    const int64_t seen = a.game().chatMgr.lastSeqno();
    EXPECT_GT(seen, 0);
    EXPECT_EQ(a.game().runtime.userDefault.getIntegerForKey("ChatLastSeqno", 0), seen);
    EXPECT_NE(b.game().runtime.userDefault.Path(), a.game().runtime.userDefault.Path());
    ASSERT_TRUE(a.restartClient());
    EXPECT_EQ(a.game().chatMgr.lastSeqno(), seen);
}

TEST(ChatMailOnTheStandin, TwentyFiveMailsComeInThreePagesAndTheAttachmentChangesTheWorld) {
    SeededGame a("e2e-mail");
    ASSERT_TRUE(a.start([](json& w) {
        standin::World view;
        view.root() = std::move(w);
        view.root()["players"][std::to_string(kMe)]["mails"] = json::array();  // the seed's own mails aside
        for (int i = 1; i <= 25; ++i) {
            json content = {{"editable_content", {{"title", "mail " + std::to_string(i)}}}};
            if (i == 1)
                content["rpt_bonus"] = {{"bonuses", json::array({{{"cat", 2}, {"gid", 0}, {"num", 30}}})}};
            standin::addMail(view, kMe, 1'767'225'600 + i, 1, content);
        }
        // Written long ago on the stand-in's wall clock: the attachments must not have expired.
        for (json& m : view.root()["players"][std::to_string(kMe)]["mails"])
            m["brief"]["expired"] = 4'000'000'000;
        w = std::move(view.root());
    }));
    const int64_t diamondsBefore =
        standin::jsonInt(a.harness.server().world()["players"][std::to_string(kMe)]["diamond"]);
    zq::MailMgr& mail = a.game().mailMgr;
    int pages = 0;
    for (int i = 0; i < 4 && !mail.isChace(0); ++i) {
        const size_t before = mail.mails().size();
        mail.getDropDownMsg(0, false);
        ASSERT_TRUE(a.pump([&] { return mail.mails().size() > before || mail.isChace(0); }));
        if (mail.mails().size() > before) ++pages;
    }
    EXPECT_EQ(pages, 3);
    EXPECT_EQ(mail.mails().size(), 25u);
    EXPECT_TRUE(mail.isChace(0));

    std::optional<zq::Value> reply;
    a.game().apis.MailApi.RptAction([&](const zq::RpcRet&, const zq::Value& msg) { reply = msg; }, 9, 0);
    ASSERT_TRUE(a.pump([&] { return reply.has_value(); }));
    mail.MailAction(*reply);
    const auto taken = std::count_if(mail.mails().begin(), mail.mails().end(), [](const zq::Value& m) {
        return (m.get("brief").getInt("flag") & zq::kMailFlagTaken) != 0;
    });
    EXPECT_EQ(taken, 1);
    const json world = a.harness.server().world();
    EXPECT_EQ(standin::jsonInt(world["players"][std::to_string(kMe)]["diamond"]), diamondsBefore + 30);
    int savedTaken = 0;
    for (const json& m : world["players"][std::to_string(kMe)]["mails"])
        savedTaken += standin::jsonInt(m["brief"]["flag"]) == 0x0D;
    EXPECT_EQ(savedTaken, 1) << "the taken mail is kept as read and taken";
}

TEST(ChatMailOnTheStandin, AnInvitationAcceptedFromTheUnionTabJoinsTheUnion) {
    SeededGame a("e2e-union-invite");
    ASSERT_TRUE(a.start([](json& w) {
        w["unions"] =
            json::array({{{"ally", {{"ally_id", 5}, {"level", 1}, {"name", "Crew"}, {"flag", "ABC"}}},
                          {"declaration", "Hi"},
                          {"activity", 3}}});
        w["players"][std::to_string(kCorin)]["my_ally"] = {{"ally_id", 5}, {"ally_rank", 3}};
        json& me = w["players"][std::to_string(kMe)];
        me.erase("my_ally");  // invited while in no union
        me["ally_invites"] = json::array({{{"ally_id", 5}, {"expired", 4000000000}}});
        me["block"]["clr_node"] = 1031213;  // the union's function opens with this stage
    }));
    enterCity(a.game(), [&](double s) { a.driver().wait(s); });
    ASSERT_TRUE(a.settle());
    a.driver().open("chat", zq::PanelParams(zq::Value::record({{"from", zq::Value(2)}})));
    ASSERT_TRUE(a.settle());
    a.driver().wait(0.3);
    ASSERT_TRUE(a.driver().visible("chat/pnlInvite")) << a.harness.logTail();
    ASSERT_TRUE(a.driver().tap("chat/moreBtn"));
    ASSERT_TRUE(a.settle());
    a.driver().wait(0.5);
    ASSERT_TRUE(a.game().pnlMgr.isShow("unionInfo")) << a.harness.logTail();
    EXPECT_EQ(a.driver().text("unionInfo/lblTitle").value_or(""), "[ABC]Crew");
    EXPECT_EQ(a.driver().text("unionInfo/noticeDetails").value_or(""), "Hi");
    EXPECT_NE(a.driver().text("unionInfo/personNum").value_or("").find("1/"), std::string::npos);

    ASSERT_TRUE(a.driver().tap("unionInfo/btnJoin"));
    ASSERT_TRUE(a.settle());
    a.driver().wait(0.5);
    EXPECT_FALSE(a.game().pnlMgr.isShow("unionInfo"));
    const json me = a.harness.server().world()["players"][std::to_string(kMe)];
    EXPECT_EQ(standin::jsonInt(me["my_ally"]["ally_id"]), 5);
    EXPECT_TRUE(me["ally_invites"].empty());
    EXPECT_FALSE(a.driver().visible("chat/pnlInvite")) << "the union tab asked again and found none";

    // Once the client knows its union (at its next login) the union tab is the union's chat.
    ASSERT_TRUE(a.restartClient());
    enterCity(a.game(), [&](double s) { a.driver().wait(s); });
    ASSERT_TRUE(a.settle());
    a.driver().open("chat", zq::PanelParams(zq::Value::record({{"from", zq::Value(2)}})));
    a.driver().wait(0.5);
    EXPECT_TRUE(a.driver().visible("chat/bottom2")) << "the input bar of a member's union tab";
    EXPECT_FALSE(a.driver().visible("chat/pnlInvite"));
}

}  // namespace
}  // namespace e2e
