// The faction district against the stand-in, from the city page: the district opens after the aid-hero
// query, an own and a friend's hero go into a fetter's slots (the second raises its level), a tech goes up
// with its items taken, the boss page queries on an open day; and menu 2's building opens its menu.

#include <gtest/gtest.h>

#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "game/city/FuncDispatch.h"
#include "game/data/DataViews.h"
#include "tests/e2e/support/SeededGame.h"
#include "tests/e2e/support/SeededWorld.h"
#include "tests/unit/app/CentreToast.h"
#include "tools/standin/Handlers.h"

namespace e2e {
namespace {

using nlohmann::json;

// Plays the campBuild panel through real taps and checks each result in up to three places: the
// screen, the client's data and the server's world. Both tests start from seedDistrict and use
// pump for whatever depends on a reply, with short fixed waits before the next tap. The first test
// is one continuous session, so its order matters: each pop-up has to be gone before the next
// control is tapped. The second takes the tech's items away after the same seeding and checks that
// the tap sends no request.
constexpr std::int64_t kFriend = 10010002;

// Runs on the world before the client logs in. The own player is edited in place and keeps its
// seeded heroes and gold, while the friend's record is assigned whole. The friend's hero has uuid
// 3, the same number as the own hero used in the test, so only the user id tells the two apart.
void seedDistrict(json& world) {
    json& me = world["players"][std::to_string(kMe)];
    me["block"]["clr_node"] = 1099999;
    // json::array fixes the outer level as an array; the inner braces become one object because
    // each pair in them starts with a string.
    me["friends"] = json::array({{{"user_id", kFriend}, {"online_time", 0}}});
    // The test's upgrade takes 20 of these 100, which is where its expected 80 comes from.
    me["items"].push_back({{"gid", 1034}, {"cur", 100}});
    world["players"][std::to_string(kFriend)] = {
        {"user", {{"user_id", kFriend}, {"name", "Ally"}, {"usr_lvl", 20}}},
        {"my_hero", json::array({{{"uuid", 3}, {"seqno", 3}, {"gid", 1010202}, {"level", 40}}})},
        {"dispatch_offer", json::array({3})}};
}

struct CampOnTheStandin : ::testing::Test {
    SeededGame seeded{"e2e-camp"};
    zq::Game& game() { return seeded.game(); }
    zq::ScreenDriver& screen() { return seeded.driver(); }
    // Looks at the list as it is at the moment of the call, so a wait has to call it again inside
    // the pump condition.
    bool shown(const std::string& name) {
        const auto names = screen().shown();
        return std::find(names.begin(), names.end(), name) != names.end();
    }
    std::string toast() { return zq::test::centreToast(game()); }
    // A failed ASSERT in a void helper leaves only the helper: a null node is recorded as a
    // failure, nothing is tapped, and the calling test goes on.
    void tapNode(eng::Node* node) {
        ASSERT_NE(node, nullptr);
        screen().tapAt(zq::ScreenDriver::centreOf(*node));
        screen().wait(0.2);
    }
    // The fetter rows of the page in their list order.
    std::vector<eng::Node*> fetterRows() {
        // Stays empty when the list is missing or is no ScrollView, so callers check the size
        // before they index. The pointers are borrowed from the list; putHero fetches them again
        // on each call instead of keeping them.
        std::vector<eng::Node*> out;
        eng::Node* sv = screen().find("campBuild/svFetters");
        auto* scroll = dynamic_cast<eng::ScrollView*>(sv);
        if (!scroll) return out;
        for (const auto& c : scroll->getInnerContainer()->getChildren())
            if (c->isVisible()) out.push_back(c.get());
        // Child order need not be the order on the page, so rows are sorted by height, the
        // greatest y first: rows at 100, 300 and 200 come out as 300, 200, 100.
        std::sort(out.begin(), out.end(),
                  [](eng::Node* a, eng::Node* b) { return a->getPositionY() > b->getPositionY(); });
        return out;
    }
    // Gives the head inside the first visible item1 found depth first, or null when the list or
    // such a cell is missing; tapNode then reports the null.
    eng::Node* firstCell(const char* panel) {
        eng::Node* list = screen().find(std::string(panel) + "/myTableView");
        // A std::function because the lambda calls itself, which a plain auto lambda cannot do by
        // name.
        std::function<eng::Node*(eng::Node&)> walk = [&](eng::Node& n) -> eng::Node* {
            for (const auto& c : n.getChildren()) {
                if (c->getName() == "item1" && c->isVisible()) return c->findChildByName("pnlHeadBag02");
                if (eng::Node* f = walk(*c)) return f;
            }
            return nullptr;
        };
        return list ? walk(*list) : nullptr;
    }
    // The row counts from 0 and the slot from 1, as in the node names: putHero(1, 2) taps pnlHead2
    // of the second visible row.
    void putHero(size_t row, int slot) {
        auto rows = fetterRows();
        ASSERT_GT(rows.size(), row);
        tapNode(rows[row]->findChildByName("pnlHead" + std::to_string(slot)));
        ASSERT_TRUE(seeded.pump([&] { return shown("campBuildPop01"); }));
        screen().wait(0.5);
        // The hero is not chosen by id. The first cell has to be the own hero for slot 1 and the
        // friend's for slot 2, which the test's checks on the world confirm.
        tapNode(firstCell("campBuildPop01"));
        ASSERT_TRUE(screen().tap("campBuildPop01/btnConfirm"));
        // Waiting for the pop-up to go keeps the next call from taking the old one for its own.
        ASSERT_TRUE(seeded.pump([&] { return !shown("campBuildPop01"); })) << seeded.harness.logTail();
    }
};

TEST_F(CampOnTheStandin, FettersTechAndBossFromTheCityPage) {
    ASSERT_TRUE(seeded.start(seedDistrict));
    game().sceneMgr.switchTo("city");
    screen().wait(0.2);
    ASSERT_TRUE(seeded.settle()) << seeded.harness.logTail();
    game().pnlMgr.showLayerByBottomTag(1);
    screen().wait(0.5);

    game().funcs.clickFuncTypeButton(zq::FuncType::FuncType_KingdomPlusQLH);
    ASSERT_TRUE(seeded.pump([&] { return shown("campBuild"); })) << seeded.harness.logTail();
    // The server keeps the requests it received, so this shows the query really went out and was
    // not answered from data the client already had.
    EXPECT_FALSE(seeded.harness.server().requests("ReqTaskDispatchHeroAction").empty());
    EXPECT_TRUE(game().data.get("dispatchHeroList", kFriend).isTable()) << "the friend's offer came first";
    screen().wait(0.5);

    // Fetter 3102 (codes 110 and 102): the own hero 3, then the friend's hero 3.
    putHero(1, 1);
    putHero(1, 2);
    EXPECT_EQ(toast(), "羁绊激活进度增加");
    // A copy with a name, because bonds refers into it. It does not follow later changes, so the
    // tech check below fetches the world again.
    const json world = seeded.harness.server().world();
    const json& bonds = world["players"][std::to_string(kMe)]["kingdom_plus"];
    ASSERT_EQ(bonds.size(), 1u) << bonds.dump();
    EXPECT_EQ(bonds[0]["plus_id"], 3102);
    EXPECT_EQ(bonds[0]["level"], 1);
    // User id 0 stands for the player's own hero. The extra parentheses keep the macro from
    // splitting its arguments at the commas inside the braces.
    EXPECT_EQ(bonds[0]["hero"][0], (json{{"user_id", 0}, {"hero_id", 3}}));
    EXPECT_EQ(bonds[0]["hero"][1], (json{{"user_id", kFriend}, {"hero_id", 3}}));
    // The words come from the game's own text table, so only the count is fixed here: one fetter
    // is active after both slots are filled.
    EXPECT_EQ(screen().text("campBuild/lblActivated"), game().text.lan("激活条数") + "(1/12)");

    // A tech of the first tree goes up, its items taken.
    ASSERT_TRUE(screen().tap("campBuild/ckPage2"));
    screen().wait(0.3);
    ASSERT_TRUE(screen().visible("campBuild/pnlPage2"));
    tapNode(screen().find("campBuild/nodeTech1"));
    ASSERT_TRUE(seeded.pump([&] { return shown("techUpPop"); }));
    screen().wait(0.5);
    // Gold is compared as a difference because this test does not set its starting amount; item
    // 1034 is seeded here and can be checked as an absolute number.
    const std::int64_t goldBefore = zq::getItemNum(game().data, 1001);
    ASSERT_TRUE(screen().tap("techUpPop/btnUpgrade"));
    // The toast of the fetter step may have been the last one shown, so the wait is for this exact
    // text and not for just any toast.
    ASSERT_TRUE(seeded.pump([&] { return toast() == "升级成功"; })) << toast() << seeded.harness.logTail();
    EXPECT_EQ(zq::getItemNum(game().data, 1001), goldBefore - 10000);
    EXPECT_EQ(zq::getItemNum(game().data, 1034), 80);
    const json after = seeded.harness.server().world()["players"][std::to_string(kMe)];
    EXPECT_EQ(after["tech"]["5010101"]["level"], 1);
    screen().close("techUpPop");
    screen().wait(0.3);

    // The boss page of a faction open today queries its fights.
    const json day = standin::newDayFields(static_cast<std::int64_t>(game().getServerTime()));
    const std::int64_t open = day["kingdom_boss"][0];
    // The tab number is not the open value itself: 1 and 2 map to themselves, 4 gives ckForce3,
    // and every other value gives ckForce4.
    const int tab = open == 1 ? 1 : open == 2 ? 2 : open == 4 ? 3 : 4;
    ASSERT_TRUE(screen().tap("campBuild/ckForce" + std::to_string(tab)));
    screen().wait(0.2);
    ASSERT_TRUE(screen().tap("campBuild/ckPage3"));
    // The label is right only once the fights are known, so it is polled; 3/3 means that none has
    // been used.
    ASSERT_TRUE(seeded.pump([&] {
        return screen().text("campBuild/lblFight") == game().text.lan("剩余挑战次数") + "3/3";
    })) << screen().text("campBuild/lblFight").value_or("")
        << seeded.harness.logTail();

    screen().back();
    ASSERT_TRUE(seeded.pump([&] { return !shown("campBuild"); }));
    game().funcs.clickFuncTypeButton(zq::FuncType::FuncType_Menu2);
    ASSERT_TRUE(seeded.pump([&] { return shown("menuLayer2"); }));
}

// A tech whose step costs items the player lacks, from the tech page as a player opens it: the short
// count in red and the upgrade button dimmed beside it; a tap says why and sends nothing.
TEST_F(CampOnTheStandin, AStepThePlayerCannotPayShowsNoBrightUpgrade) {
    // Reuses the common seeding and then removes one item, so the missing stock is the only
    // difference from the first test's world.
    ASSERT_TRUE(seeded.start([](json& world) {
        seedDistrict(world);
        json& items = world["players"][std::to_string(kMe)]["items"];
        // Removes every row with this gid, not just the one seedDistrict added, so that the held
        // count is surely 0.
        items.erase(
            std::remove_if(items.begin(), items.end(), [](const json& i) { return i["gid"] == 1034; }),
            items.end());
    }));
    game().sceneMgr.switchTo("city");
    screen().wait(0.2);
    ASSERT_TRUE(seeded.settle()) << seeded.harness.logTail();
    game().funcs.clickFuncTypeButton(zq::FuncType::FuncType_KingdomPlusQLH);
    ASSERT_TRUE(seeded.pump([&] { return shown("campBuild"); })) << seeded.harness.logTail();
    screen().wait(0.5);
    ASSERT_TRUE(screen().tap("campBuild/ckPage2"));
    screen().wait(0.3);
    tapNode(screen().find("campBuild/nodeTech1"));
    ASSERT_TRUE(seeded.pump([&] { return shown("techUpPop"); }));
    screen().wait(0.5);
    std::vector<std::string> held;
    // Stops at a hidden node, so labels under a hidden parent are not counted even if they are
    // visible themselves.
    std::function<void(eng::Node&)> walk = [&](eng::Node& n) {
        if (!n.isVisible()) return;
        if (n.getName() == "lblHave")
            if (auto* t = dynamic_cast<eng::Text*>(&n);
                t && t->getTextColor().r == 255 && t->getTextColor().g == 0)
                held.push_back(t->getString());
        for (const auto& c : n.getChildren()) walk(*c);
    };
    walk(*game().pnlMgr.get("techUpPop")->root());
    // Comparing the whole list also proves that no other cost is shown as short: a second red
    // count would make it two entries.
    EXPECT_EQ(held, std::vector<std::string>{"0"}) << "the short count in red";
    auto* button = dynamic_cast<eng::Widget*>(screen().find("techUpPop/btnUpgrade"));
    ASSERT_NE(button, nullptr);
    EXPECT_LT(button->getColor().r, 200) << "dimmed, not bright";
    // Counted just before the tap, so the final check depends on this tap alone.
    const size_t sent = seeded.harness.server().requests("ReqKingdomTechAction").size();
    ASSERT_TRUE(screen().tap("techUpPop/btnUpgrade"));
    // A request that must not happen cannot be waited for with pump, so a fixed time is given in
    // which a wrong one would show up.
    screen().wait(0.3);
    EXPECT_EQ(toast(), game().text.lan("材料不足"));
    EXPECT_EQ(seeded.harness.server().requests("ReqKingdomTechAction").size(), sent);
}

}  // namespace
}  // namespace e2e
