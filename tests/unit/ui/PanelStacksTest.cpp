// The visibility stacks (full-screen, popup, the city-map rule), the return to a page, the back key with
// its guard counter, and the touch barrier of a swallowTouches panel, cached or not.

#include <gtest/gtest.h>

#include "unit/ui/ScreenWorld.h"

namespace zq {
namespace {

using Names = std::vector<std::string>;

// A covered panel stays open with its node hidden, so the node's flag has to be read as well as
// the manager's entry. False also comes back for a panel that is not built, without telling the
// two apart.
bool shownAndVisible(test::ScreenWorld& w, const char* name) {
    Panel* p = w.mgr.get(name);
    return p && p->node().isVisible();
}

TEST(fullPanelMgr, OnlyTheNewestFullScreenPanelAndTheCityMapUnderCityMainShow) {
    test::ScreenWorld w;
    auto cityBg = eng::Node::create();
    w.scene->addChild(cityBg);
    // The world gets a raw pointer and no share in the node; the scene, as its parent, and the
    // local variable keep it alive.
    w.cityBg = cityBg.get();
    // city_main as the oldest entry, by its row: a fixture page under that name.
    w.rows.set("city_main",
               PanelRow{.path = "game.ui.city.city_main", .csbName = "fixturePage", .adaptType = 1});
    w.panels.add<Panel>("city_main");
    // adaptType 1 is what puts these panels on the full-screen stack. Both use the layout of
    // fixturePage, since only their order on the stack matters here.
    w.rows.set("pageTwo", PanelRow{.path = "game.ui.x.pageTwo", .csbName = "fixturePage", .adaptType = 1});
    w.panels.add<Panel>("pageTwo");

    // The stack now grows to three entries and shrinks again: 1, 2, 3, 2, 1, 0. The map shows only
    // at 1, with city_main as that entry; at 2 on the way down the page returns but the map does
    // not.
    w.mgr.open("city_main");
    EXPECT_TRUE(cityBg->isVisible());
    w.mgr.open("fixturePage");
    EXPECT_FALSE(shownAndVisible(w, "city_main"));
    EXPECT_FALSE(cityBg->isVisible()) << "hidden under a second full-screen panel";
    w.mgr.open("pageTwo");
    EXPECT_FALSE(shownAndVisible(w, "fixturePage"));
    w.mgr.close("pageTwo");
    EXPECT_TRUE(shownAndVisible(w, "fixturePage"));
    EXPECT_FALSE(cityBg->isVisible()) << "still two entries";
    w.mgr.close("fixturePage");
    EXPECT_TRUE(shownAndVisible(w, "city_main"));
    EXPECT_TRUE(cityBg->isVisible());
    EXPECT_EQ(w.full.getTopName(), "city_main");
    w.mgr.close("city_main");
    EXPECT_EQ(w.full.getTopName(), "");

    // Another oldest entry leaves the map alone.
    cityBg->setVisible(false);
    // The stack again has a single entry, but it is not city_main. A rule that looked at the count
    // alone would turn the hidden map back on.
    w.mgr.open("fixturePage");
    EXPECT_FALSE(cityBg->isVisible());
}

TEST(popPanelMgr, ALaterPopupHidesARegisteredOneButNotADialog) {
    test::ScreenWorld w;
    auto dialog = eng::Node::create();
    w.scene->addChild(dialog);
    w.rows.set("popupTwo", PanelRow{.path = "game.ui.x.popupTwo", .csbName = "fixturePopup", .openType = 1});
    w.panels.add<Panel>("popupTwo");

    // The dialog goes straight onto the popup stack as a bare node, with no panel behind it. It is
    // the oldest of three entries, and both popups opened above it must leave it visible.
    w.pop.push("showConfirmTips1", dialog, 0);
    w.mgr.open("fixturePopup");
    w.mgr.open("popupTwo");
    EXPECT_FALSE(shownAndVisible(w, "fixturePopup"));
    EXPECT_TRUE(dialog->isVisible()) << "a confirm dialog stays visible under later popups";
    w.mgr.close("popupTwo");
    EXPECT_TRUE(shownAndVisible(w, "fixturePopup"));
    EXPECT_EQ(w.pop.names(), (Names{"showConfirmTips1", "fixturePopup"}));
}

// Runs on a stack of its own, without a world. The older of two entries with one name is popped,
// so a search from the newest end by name alone would remove b and leave a.
TEST(allPanelMgr, PopMatchesTheNodeNotOnlyTheName) {
    allPanelMgr all;
    auto a = eng::Node::create();
    auto b = eng::Node::create();
    all.push("showConfirmTips", a, [] {});
    all.push("showConfirmTips", b, [] {});
    all.pop("showConfirmTips", a.get());
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all.entries()[0].id, b.get());
    EXPECT_TRUE(all.entries()[0].isCanClose) << "unset: true with an onReturn";
    // The empty callback is what makes this entry count as not closable, and goToPanel relies on
    // that flag.
    all.push("story", a, {});
    EXPECT_FALSE(all.entries()[1].isCanClose) << "unset: false without one";
}

// goToPanel closes everything above the target or nothing at all. One entry in between that cannot
// close holds back even the closable ones above it.
TEST(allPanelMgr, GoToPanelClosesNewestFirstAndStopsAtWhatCannotClose) {
    struct Case {
        const char* name;
        Names opened;  // over fixturePage, oldest first
        const char* target;
        Names closed;  // by onReturn, in order
    };
    // A panel without an onReturn (as battle, city_main and login).
    struct NoReturn final : Panel {
        using Panel::Panel;
        // The row sets nothing about closing, so this answer alone makes the panel's entry one
        // that cannot be closed.
        bool hasOnReturn() const override { return false; }
    };
    // In the second case fixtureBoxB lies on top and could close, yet the list is empty because
    // fixtureLocked is in the way. In the fourth fixtureLocked is the target itself, so only
    // fixtureBoxB above it counts. A target that is not open closes nothing.
    const Case cases[] = {
        {"three closable boxes",
         {"fixtureBoxA", "fixtureBoxB", "fixtureBoxC"},
         "fixturePage",
         {"fixtureBoxC", "fixtureBoxB", "fixtureBoxA"}},
        {"across a panel that cannot close",
         {"fixtureBoxA", "fixtureLocked", "fixtureBoxB"},
         "fixturePage",
         {}},
        {"across a panel without onReturn", {"fixtureBoxA", "noReturn", "fixtureBoxB"}, "fixturePage", {}},
        {"down to a panel in the middle",
         {"fixtureBoxA", "fixtureLocked", "fixtureBoxB"},
         "fixtureLocked",
         {"fixtureBoxB"}},
        {"to a name that is not open", {"fixtureBoxA"}, "fixtureBoxC", {}},
    };
    for (const Case& c : cases) {
        test::ScreenWorld w;
        w.rows.set("noReturn", PanelRow{.path = "game.ui.x.noReturn", .csbName = "fixtureBox"});
        w.panels.add<NoReturn>("noReturn");
        w.mgr.open("fixturePage");
        for (const std::string& p : c.opened) w.mgr.open(p);
        w.journal->clear();
        w.all.goToPanel(c.target);
        Names returned;
        // Events read "panel.hook", and ".onReturn" has 9 characters: "fixtureBoxC.onReturn" has
        // 20, so the first 11 are the name. The size test comes first because size() - 9 would
        // wrap round on a shorter string.
        for (const std::string& e : w.journal->events)
            if (e.size() > 9 && e.substr(e.size() - 9) == ".onReturn")
                returned.push_back(e.substr(0, e.size() - 9));
        EXPECT_EQ(returned, c.closed) << c.name;
        for (const std::string& p : c.closed) EXPECT_FALSE(w.mgr.isShow(p)) << c.name << " " << p;
        // The second half admits the case whose target was never open, where isShow is rightly
        // false.
        EXPECT_TRUE(w.mgr.isShow(c.target) || c.closed.empty()) << c.name << ": the target stays";
        EXPECT_TRUE(w.mgr.isShow("fixturePage")) << c.name;
    }
}

// A press calls the newest callback and leaves its entry in place. Whoever registered it must call
// del, or the next press reaches the same callback again.
TEST(keyMgr, TheBackKeyCallsTheNewestEntryUnlessGuarded) {
    test::ScreenWorld w;
    Names calls;
    w.keys.reg([&] { calls.emplace_back("older"); }, "dialogTips");
    w.keys.reg([&] { calls.emplace_back("newer"); }, "dialogTips");
    w.keys.reg({}, "refused");
    w.keys.reg([] {}, "");
    EXPECT_EQ(w.keys.size(), 2u) << "an entry without a callback or a name is refused";

    w.screen.back();
    EXPECT_EQ(calls, Names{"newer"}) << "the key removes nothing itself";
    w.keys.del("dialogTips");
    w.screen.back();
    EXPECT_EQ(calls, (Names{"newer", "older"})) << "del removed the newer of the two";

    {
        // The counter is raised for as long as the handle lives. It goes 1, then 2 with the second
        // handle, 1 after the first reset, still 1 after the repeated one, and 0 when second
        // leaves the scope.
        OwnerHandle hold = w.guard.addAndroidReturnKeyCount("test");
        w.screen.back();
        EXPECT_EQ(calls.size(), 2u) << "blocked while the guard is raised";
        OwnerHandle second = w.guard.addAndroidReturnKeyCount("test");
        hold.reset();
        hold.reset();
        EXPECT_EQ(w.guard.count(), 1) << "a hold lowers the counter once";
    }
    EXPECT_EQ(w.guard.count(), 0);
    // The counter is back at 0 here, so the tutorial step blocks the key by itself.
    w.guideShown = true;
    w.screen.back();
    EXPECT_EQ(calls.size(), 2u) << "nothing while a tutorial step is on screen";
    w.guideShown = false;
    w.keys.del("dialogTips");
    w.screen.back();
    EXPECT_EQ(calls.size(), 2u) << "an empty stack does nothing";

    // A panel's entry: the back key closes the newest panel.
    w.mgr.open("fixturePage");
    w.mgr.open("fixtureBoxA");
    w.screen.back();
    EXPECT_EQ(w.mgr.shownNames(), Names{"fixturePage"});
}

TEST(pnlMgr, ACachedSwallowingPanelBlocksTouchesBeneathAsAtItsFirstOpen) {
    test::ScreenWorld w;
    w.mgr.open("fixturePage");
    // The first round builds fixtureCached and the second shows the kept one again. Its barrier
    // must be back on the second open, and still behind the box, or btnClose would be blocked too.
    for (int round = 0; round < 2; ++round) {
        w.mgr.open("fixtureCached");
        // The tap's result is left unread, since the barrier may take it; the page's counter is
        // the evidence.
        w.screen.tap("fixturePage/btnTap");
        EXPECT_EQ(w.screen.text("fixturePage/lblTaps"), "0") << "open " << round + 1;
        // Its own button still works: the box is in front of its barrier.
        w.screen.tap("fixtureCached/btnClose");
        EXPECT_FALSE(w.mgr.isShow("fixtureCached")) << "open " << round + 1;
        w.screen.tap("fixturePage/btnTap");
        EXPECT_EQ(w.screen.text("fixturePage/lblTaps"), "1") << "open " << round + 1 << ": the page again";
        // Brings the counter to 2, so the 0 expected in the next round can only come from the page
        // being closed and opened again.
        w.screen.tap("fixturePage/btnTap");
        w.mgr.open("fixturePage");  // shown: changes nothing
        w.mgr.close("fixturePage");
        w.mgr.open("fixturePage");  // the page counts from 0 at every open
    }
}

}  // namespace
}  // namespace zq
