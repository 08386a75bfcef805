// The mail screens against the stand-in with two logged-in clients: B opens its mailbox, reads a mail,
// takes its attachment (the items rise in the world) and deletes it; A, an officer, writes a union mail
// that reaches B's union mail list.

#include <gtest/gtest.h>

#include "engine/ui/EditBox.h"
#include "game/chat/ChatMgr.h"
#include "game/chat/MailMgr.h"
#include "tests/e2e/support/SecondClient.h"
#include "tests/e2e/support/SeededGame.h"
#include "tests/e2e/support/SeededWorld.h"
#include "tools/standin/Handlers.h"
#include "tools/standin/PlayerGifts.h"

namespace e2e {
namespace {

using nlohmann::json;

TEST(MailOnTheStandin, BReadsTakesAndDeletesMailAndAnOfficersUnionMailReachesB) {
    SeededGame a("e2e-mail-screens-a");
    ASSERT_TRUE(a.start([](json& w) {
        w["accounts"][1]["user_id"] = kCorin;
        standin::World view;
        view.root() = std::move(w);
        const json content = {
            {"editable_content", {{"title", "Supplies"}, {"content", "For the crew"}}},
            {"rpt_bonus", {{"bonuses", json::array({{{"cat", 1}, {"gid", 1001}, {"num", 25}}})}}}};
        standin::addMail(view, kCorin, std::time(nullptr), 1, content);
        w = std::move(view.root());
    }));
    SecondClient b{"e2e-mail-screens-b"};
    ASSERT_TRUE(b.start(a.harness));
    ASSERT_TRUE(a.settle());
    ASSERT_TRUE(b.pump([&] { return b.game().mailMgr.GetFolder(1).has_value(); })) << "the login's counters";
    auto world = [&a] { return a.harness.server().world()["players"][std::to_string(kCorin)]; };
    const int64_t itemsBefore = standin::itemCount(world(), 1001);

    // B opens the mailbox; the first page comes; the row opens the mail and reads it.
    b.driver().open("mailList");
    ASSERT_TRUE(b.pump([&] { return b.game().mailMgr.mails().size() == 1; }));
    b.driver().wait(0.3);
    ASSERT_TRUE(b.driver().tap("mailList/nodeBarBg"));
    b.driver().wait(0.3);
    ASSERT_TRUE(b.game().pnlMgr.isShow("mailDetails"));
    ASSERT_TRUE(b.pump([&] { return b.game().mailMgr.GetFolder(1)->getInt("unread") == 0; }));
    EXPECT_EQ(standin::jsonInt(world()["mails"][0]["brief"]["flag"]), 0x05);

    // The take: the items rise in the world and the button greys.
    ASSERT_TRUE(b.driver().tap("mailDetails/mailBtn"));
    ASSERT_TRUE(b.pump([&] { return standin::itemCount(world(), 1001) == itemsBefore + 25; }));
    ASSERT_TRUE(b.pump(
        [&] { return (b.game().mailMgr.mails()[0].get("brief").getInt("flag") & zq::kMailFlagTaken) != 0; }));
    b.driver().wait(0.2);
    auto* take = dynamic_cast<eng::Widget*>(b.driver().find("mailDetails/mailBtn"));
    ASSERT_NE(take, nullptr);
    EXPECT_FALSE(take->isTouchEnabled());
    b.driver().back();
    b.driver().wait(0.3);
    ASSERT_FALSE(b.game().pnlMgr.isShow("mailDetails"));

    // Delete all: the read and emptied mail goes, in the world as in the list.
    ASSERT_TRUE(b.driver().tap("mailList/mailDelBtn"));
    ASSERT_TRUE(b.pump([&] { return world()["mails"].empty(); })) << a.harness.logTail();
    ASSERT_TRUE(b.pump([&] { return b.game().mailMgr.mails().empty(); }));
    b.driver().wait(0.2);
    EXPECT_TRUE(b.driver().visible("mailList/cmnTipBg"));

    // A, an officer, writes to the whole union; the mail reaches B.
    a.driver().open("mailWrite");
    a.driver().wait(0.3);
    eng::EditBox* box = nullptr;
    for (const auto& c : a.driver().find("mailWrite/editBg")->getChildren())
        if (auto* e = dynamic_cast<eng::EditBox*>(c.get())) box = e;
    ASSERT_NE(box, nullptr);
    box->typeText("Boss fight at eight");
    box->endEditing();
    ASSERT_TRUE(a.driver().tap("mailWrite/mailBtn"));
    ASSERT_TRUE(b.pump([&] {
        a.frame(0.05);
        const zq::ChatList& mails = b.game().chatMgr.getAllyMailList();
        return !mails.empty() && mails.back().getString("message") == "Boss fight at eight";
    })) << a.harness.logTail();
    EXPECT_EQ(b.game().chatMgr.getAllyMailList().back().get("sender").getInt("user_id"), kMe);
    ASSERT_TRUE(a.pump([&] { return !a.game().pnlMgr.isShow("mailWrite"); })) << "sent: the writer closes";
}

}  // namespace
}  // namespace e2e
