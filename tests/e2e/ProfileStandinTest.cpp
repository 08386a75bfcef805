// The profile screens played against the stand-in as the seeded player: rename, avatar, notification
// options and a gift code go to the server, which enforces its rules and keeps the change in its world
// file; a client started again afterwards sees each change.

#include <gtest/gtest.h>

#include "engine/ui/EditBox.h"
#include "engine/ui/Text.h"
#include "game/data/DataViews.h"
#include "tests/e2e/support/SeededGame.h"
#include "tests/e2e/support/SeededWorld.h"

namespace e2e {
namespace {

using nlohmann::json;

struct Profile {
    explicit Profile(SeededGame& s) : s(s) {}
    SeededGame& s;
    zq::ScreenDriver& d() { return s.driver(); }
    zq::Game& game() { return s.game(); }
    void type(std::string_view panel, const std::string& text) {
        zq::Panel* p = game().pnlMgr.get(panel);
        ASSERT_NE(p, nullptr) << panel;
        auto* box = dynamic_cast<eng::EditBox*>(p->child("inputBg")->getChildByTag(99));
        ASSERT_NE(box, nullptr);
        box->beginEditing();
        box->typeText(text);
        box->pressReturn();
        d().frame();
    }
    bool closed(std::string_view panel) {
        return s.pump([&] { return !game().pnlMgr.isShow(panel); });
    }
    json player() { return s.harness.server().world()["players"]["10010001"]; }
};

TEST(ProfileOnTheStandin, RenameAvatarOptionsAndGiftCodeAreKeptAcrossARestart) {
    SeededGame seeded("e2e-profile");
    ASSERT_TRUE(seeded.start());
    Profile p(seeded);
    p.d().wait(0.2);
    ASSERT_EQ(zq::getItemNum(p.game().data, 1017), 1) << "the seeded rename card";

    // A name the server refuses (too short for it, typed past the popup's own check) keeps the popup.
    p.d().open("playerNameChange");
    p.d().wait(0.5);
    p.type("playerNameChange", "Xi");
    EXPECT_FALSE(dynamic_cast<eng::Widget*>(p.game().pnlMgr.get("playerNameChange")->child("btn02"))
                     ->isTouchEnabled());
    p.type("playerNameChange", "新的名字");
    ASSERT_TRUE(p.d().tap("playerNameChange/btn02"));
    ASSERT_TRUE(p.closed("playerNameChange")) << seeded.harness.logTail();
    EXPECT_EQ(zq::getUserName(p.game().data), "新的名字");
    ASSERT_TRUE(seeded.pump([&] { return zq::getItemNum(p.game().data, 1017) == 0; })) << "the cost push";

    // The avatar: a gained hero code.
    p.game().apis.PlayerApi.UserRename([](const zq::RpcRet&, const zq::Value&) {}, 104);
    ASSERT_TRUE(seeded.pump([&] { return zq::getUserAvatar(p.game().data) == 104; }));

    // Notification bits: the seeded 3 plus the union boss.
    p.d().open("setNotice");
    p.d().wait(0.5);
    std::vector<eng::Node*> rows;
    std::function<void(eng::Node*)> walk = [&](eng::Node* n) {
        if (n->getName() == "Panel_1" && n->isVisible()) rows.push_back(n);
        for (const eng::NodePtr& c : n->getChildren()) walk(c.get());
    };
    walk(p.game().pnlMgr.get("setNotice")->child("list"));
    ASSERT_EQ(rows.size(), 4u);
    std::sort(rows.begin(), rows.end(), [](eng::Node* a, eng::Node* b) {
        return a->convertToWorldSpace({0, 0}).y > b->convertToWorldSpace({0, 0}).y;
    });
    p.d().tapAt(zq::ScreenDriver::centreOf(*rows[0]));
    p.d().wait(0.1);
    ASSERT_TRUE(p.d().tap("setNotice/btn01"));
    ASSERT_TRUE(p.closed("setNotice")) << seeded.harness.logTail();

    // A gift code, then the same code again.
    p.d().open("code");
    p.d().wait(0.5);
    p.type("code", "WELCOME");
    ASSERT_TRUE(p.d().tap("code/btn02"));
    ASSERT_TRUE(seeded.pump([&] { return p.game().pnlMgr.isShow("commonGet"); })) << seeded.harness.logTail();
    p.game().pnlMgr.close("commonGet", true);
    p.type("code", "WELCOME");
    ASSERT_TRUE(p.d().tap("code/btn02"));
    ASSERT_TRUE(seeded.pump([&] { return seeded.harness.server().requests("ReqGiftCode").size() == 2; }));
    p.d().wait(0.2);
    EXPECT_FALSE(p.game().pnlMgr.isShow("commonGet")) << "a used code gives nothing";

    const json saved = p.player();
    EXPECT_EQ(saved["user"]["name"], "新的名字");
    EXPECT_EQ(saved["user"]["avatar"], 104);
    EXPECT_EQ(itemIn(saved, 1017), 0) << "one card fewer";
    EXPECT_EQ(saved["user_option"]["bit_flag"], 19);
    EXPECT_EQ(saved["gift_codes_used"], json::array({"WELCOME"}));
    EXPECT_EQ(saved["diamond"], 1600);

    // A fresh client logs in again and reads every change from the login reply.
    ASSERT_TRUE(seeded.restartClient());
    zq::dataMgr& data = seeded.game().data;
    EXPECT_EQ(zq::getUserName(data), "新的名字");
    EXPECT_EQ(zq::getUserAvatar(data), 104);
    EXPECT_EQ(zq::getItemNum(data, 1017), 0);
    EXPECT_EQ(zq::getUserSetItem(data, static_cast<int>(zq::UserOption::BIT_FLAG)).asInt(), 19);
    EXPECT_EQ(zq::getUserDiamond(data), 1600);
}

}  // namespace
}  // namespace e2e
