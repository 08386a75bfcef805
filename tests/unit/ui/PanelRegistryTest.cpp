// The panel registry and the build: the shipped rows, bad rows, the defaults a build writes, and what an
// open does for an unknown name, a row without path, a missing factory and a missing layout.

#include <gtest/gtest.h>

#include "unit/ui/ScreenWorld.h"

namespace zq {
namespace {

// Reads rows from the table ScreenWorld has filled before the test body runs, so a value changed
// in the shipped data has to be changed here too. find gives null for a name it does not hold,
// which is why each row kept in a pointer is asserted before its options are read.
TEST(popInfo, TheShippedFileHoldsTheRowsGivenInFull) {
    test::ScreenWorld w;
    const PanelRow* tips = w.rows.find("networkTips");
    ASSERT_NE(tips, nullptr);
    EXPECT_EQ(tips->path, "game.ui.other.networkTips");
    EXPECT_TRUE(tips->swallowTouches);
    EXPECT_FALSE(tips->canClose());
    const PanelRow* heroList = w.rows.find("heroList");
    ASSERT_NE(heroList, nullptr);
    EXPECT_EQ(heroList->top, "nodeTop");
    EXPECT_EQ(heroList->bottom, "nodeBottom");
    EXPECT_TRUE(heroList->hide);
    EXPECT_TRUE(heroList->fullScreen());
    EXPECT_FALSE(heroList->canClose());
    const PanelRow* train = w.rows.find("heroTrain");
    ASSERT_NE(train, nullptr);
    EXPECT_EQ(train->name, "特训基地");
    EXPECT_TRUE(train->free);
    EXPECT_EQ(w.rows.find("heroTrainUnload")->popupType(), 1);
    // Presence only is checked here, with EXPECT and the name as message, so one run lists each
    // missing row and does not stop at the first.
    for (const char* name : {"login", "city_main", "networkTips", "heroList", "heroInfo", "heroStarUp",
                             "heroAttriPop", "heroForcePop", "heroJobPop", "heroStoryPop", "skillTips",
                             "decompose", "compose", "heroStarUpResult", "heroTrain", "heroTrainUnload"})
        EXPECT_NE(w.rows.find(name), nullptr) << name;
    // A skipped row leaves a line in the log, so an empty log shows that no row was dropped while
    // loading. front() on the empty list is never reached, because gtest evaluates a streamed
    // message only when the check fails.
    EXPECT_TRUE(w.logLines.empty()) << w.logLines.front();
}

// A fault costs the row it stands in and nothing more: the load still returns true, the bad row
// cannot be found, and the good row after it can.
TEST(popInfo, ABadRowIsSkippedWithALineAndTheOthersLoad) {
    struct Case {
        const char* name;
        const char* row;
        const char* logged;
    };
    // Each row is a JSON fragment, key and value without the outer braces. The third drops the
    // whole row for one unknown option, although its path is valid; the fourth has a number of the
    // right type but outside the accepted values.
    const Case cases[] = {
        {"a row that is not an object", R"("bad": 5)", "not an object"},
        {"an option of the wrong type", R"("bad": {"path": "game.ui.x.bad", "free": "yes"})", "option free"},
        {"an unknown option", R"("bad": {"path": "game.ui.x.bad", "swallowTouch": true})",
         "unknown option swallowTouch"},
        {"a load type that does not exist", R"("bad": {"path": "game.ui.x.bad", "load": 3})", "option load"},
    };
    for (const Case& c : cases) {
        // Table and line list are new for each case, so the count of one below belongs to that
        // case alone. The hook holds lines by reference, so lines is declared first and outlives
        // the table.
        std::vector<std::string> lines;
        popInfo rows(LogHook{[&](LogHook::Level, std::string_view l) { lines.emplace_back(l); }});
        // The bad row goes in front of the good one, to show that reading goes on past it. The
        // first case becomes {"bad": 5, "good": {"path": "game.ui.x.good"}}.
        ASSERT_TRUE(
            rows.loadFromString(std::string("{") + c.row + R"(, "good": {"path": "game.ui.x.good"}})", "t"))
            << c.name;
        EXPECT_EQ(rows.find("bad"), nullptr) << c.name;
        EXPECT_NE(rows.find("good"), nullptr) << c.name;
        ASSERT_EQ(lines.size(), 1u) << c.name;
        EXPECT_NE(lines[0].find(c.logged), std::string::npos) << c.name << ": " << lines[0];
        EXPECT_NE(lines[0].find("bad"), std::string::npos) << c.name << ": the line names the row";
    }
    // This text is valid JSON with an array at the top. Unlike a single bad row it makes the load
    // itself return false. The table is built without a log hook, which is allowed.
    popInfo rows;
    EXPECT_FALSE(rows.loadFromString("[1, 2]", "t")) << "a file that is not an object loads nothing";
    EXPECT_EQ(rows.size(), 0u);
}

// The build writes its defaults into the registry's own row, not into a copy held by the panel, so
// the row is read back through w.rows after the open.
TEST(pnlMgr, TheBuildWritesTheRowDefaultsButNotIsCanClose) {
    test::ScreenWorld w;
    w.mgr.open("fixtureBoxA");
    const PanelRow& row = *w.rows.find("fixtureBoxA");
    EXPECT_EQ(row.load, 1);
    EXPECT_EQ(row.order, ORDER::PANEL);
    EXPECT_EQ(row.open, 0);
    EXPECT_EQ(row.close, 0);
    EXPECT_EQ(row.adaptType, 0);
    EXPECT_EQ(row.openType, 0);
    EXPECT_EQ(row.strPlayAnimNodeName, "layerBg");
    EXPECT_EQ(row.ZOrder, 5);
    EXPECT_EQ(row.free_s, true);
    EXPECT_EQ(row.isUseOldParams, false) << "written at the first open";
    // The field has to stay unset: allPanelMgr decides an unset value by whether the entry has an
    // onReturn, and a default written here would take that choice away.
    EXPECT_FALSE(row.isCanClose.has_value());
    Panel* box = w.mgr.get("fixtureBoxA");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->node().getName(), "fixtureBoxA");
    EXPECT_EQ(box->node().getLocalZOrder(), 5) << "attached at ZOrder, not at order";
    EXPECT_EQ(box->root()->getLocalZOrder(), 5);
    EXPECT_EQ(box->root()->getContentSize().height, w.director.getVisibleSize().height)
        << "a type-1 layout is sized to the screen";
}

// Each case prepares a fresh world and opens the same name, "subject". Whatever stops the open, no
// panel, stack entry or scene node may remain; the cases differ in whether the error hook hears of
// it.
TEST(pnlMgr, WhatCannotBeOpenedShowsNothing) {
    struct Case {
        const char* name;
        std::function<void(test::ScreenWorld&)> prepare;
        size_t reports;     // error-hook reports
        const char* named;  // what the report names besides the panel
    };
    // The first two are turned away without a report, since no row with a path exists. The last
    // two have a path and fail later, when the factory or the layout is needed, and those are
    // reported once.
    const Case cases[] = {
        {"an unknown name", [](test::ScreenWorld&) {}, 0, ""},
        {"a row without path",
         [](test::ScreenWorld& w) { w.rows.set("subject", PanelRow{.csbName = "fixtureBox"}); }, 0, ""},
        {"a row without a factory",
         [](test::ScreenWorld& w) { w.rows.set("subject", PanelRow{.path = "game.ui.x.subject"}); }, 1,
         "game.ui.x.subject"},
        {"a missing layout",
         [](test::ScreenWorld& w) {
             // The factory is registered as well, so the layout is the one thing lacking. The
             // report names the file made from csbName: noSuchLayout becomes
             // layouts/noSuchLayout.json.
             w.rows.set("subject", PanelRow{.path = "game.ui.x.subject", .csbName = "noSuchLayout"});
             w.panels.add<Panel>("subject");
         },
         1, "layouts/noSuchLayout.json"},
    };
    for (const Case& c : cases) {
        test::ScreenWorld w;
        c.prepare(w);
        // Counted after prepare and before the open, so a node left attached by a half-finished
        // build shows up as a difference.
        const size_t nodes = w.sceneNodes();
        w.mgr.open("subject");
        EXPECT_FALSE(w.mgr.isShow("subject")) << c.name;
        EXPECT_EQ(w.mgr.isExist("subject"), nullptr) << c.name;
        EXPECT_EQ(w.mgr.getSize(), 0u) << c.name;
        EXPECT_EQ(w.all.size() + w.keys.size(), 0u) << c.name << ": nothing pushed";
        EXPECT_EQ(w.sceneNodes(), nodes) << c.name;
        ASSERT_EQ(w.errors.size(), c.reports) << c.name;
        // The silent cases have no errors[0] to look at. The name is searched with its quotes
        // because the path game.ui.x.subject also contains the bare word and would satisfy a
        // looser search.
        if (c.reports) {
            EXPECT_NE(w.errors[0].find("\"subject\""), std::string::npos) << c.name << ": " << w.errors[0];
            EXPECT_NE(w.errors[0].find(c.named), std::string::npos) << c.name << ": " << w.errors[0];
        }
        // Nor does anything else about the name do anything.
        w.mgr.close("subject", false, true);
        w.keys.del("subject");
        w.all.pop("subject", nullptr);
        w.all.goToPanel("subject");
        EXPECT_EQ(w.mgr.getSize(), 0u) << c.name;
    }
}

// Fields are kept at two levels: the panel holds the bar part, and the part holds its own
// children. Code looking for nodeBack must go through partFields("nodeTop"), as the panel's own
// fields do not have it.
TEST(pnlMgr, TheBindingStopsAtBarPartsAndLocalisesPlainTexts) {
    test::ScreenWorld w;
    w.mgr.open("fixtureTitled");
    Panel* p = w.mgr.get("fixtureTitled");
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->fields().has("nodeTop")) << "the part itself is a field";
    EXPECT_FALSE(p->fields().has("nodeBack")) << "its children are not";
    ASSERT_NE(p->partFields("nodeTop"), nullptr);
    EXPECT_TRUE(p->partFields("nodeTop")->has("nodeBack")) << "they are bound on the part";
    EXPECT_EQ(w.screen.text("fixtureTitled/nodeTop/nodeTitle"), "特训基地") << "the row's name, through lan";
    EXPECT_EQ(w.screen.text("fixtureTitled/lblBody"), "OK") << "a key of the text-id table is translated";
    EXPECT_TRUE(w.errors.empty()) << w.errors.front();

    // The top part's back button closes the panel.
    ASSERT_TRUE(w.screen.tap("fixtureTitled/nodeTop/nodeBack"));
    // The test never calls close, so the tap alone must have done it. The assert on the tap
    // separates a button that could not be reached from one that was pressed without effect.
    EXPECT_FALSE(w.mgr.isShow("fixtureTitled"));
}

// The notch answer and both sizes are set before the open, because the layout is wrapped while the
// panel is built.
TEST(pnlMgr, ANotchedPhoneWrapsAFullScreenLayoutInTheBands) {
    test::ScreenWorld w;
    w.ctx.isNeedAdaptTop = [] { return true; };
    w.define.visibleSize = {720, 1559};
    w.define.adaptSize = {720, 1469};
    w.mgr.open("fixturePage");
    Panel* page = w.mgr.get("fixturePage");
    ASSERT_NE(page, nullptr);
    eng::Node* center = page->child("pnlAdaptCenter");
    ASSERT_NE(center, nullptr) << "the bands of the shared layout were added";
    // Path and bare name must lead to the same node. Panel code that asks for lblTitle therefore
    // works the same with the bands and without them.
    EXPECT_EQ(page->child("pnlAdaptCenter/lblTitle"), page->child("lblTitle"))
        << "the content moved into the centre";
    EXPECT_FLOAT_EQ(center->getContentSize().height, 1469);
    // 734.5 + 30 = 764.5. For a node anchored at its middle that is a span from 30 to 1499, which
    // leaves 60 of the 1559 above it.
    EXPECT_FLOAT_EQ(center->getPositionY(), 1469.0f / 2 + 30);
    EXPECT_FLOAT_EQ(page->child("pnlAdaptTop")->getPositionY(), 1559);
    EXPECT_FLOAT_EQ(page->child("pnlAdaptBottom")->getContentSize().height, 31);
    EXPECT_TRUE(w.errors.empty()) << w.errors.front();
}

}  // namespace
}  // namespace zq
