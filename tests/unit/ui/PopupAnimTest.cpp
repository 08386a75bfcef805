// The popup open animation with its shield and guard raise, however the animation ends; the close step;
// the item use modes; and the blurred backgrounds of blur rows.

#include <gtest/gtest.h>

#include "game/ui/PopupAnim.h"
#include "game/ui/RenderCapture.h"
#include "unit/ui/ScreenWorld.h"

namespace zq {
namespace {

// Looks the node up anew on each call, so a test that closes and reopens the popup should call it
// again and not keep the old pointer.
eng::Node* layerBg(test::ScreenWorld& w) {
    return w.screen.find("fixturePopup/layerBg");
}

TEST(playOpenAnim, GrowsInBehindAShieldAndEndsOnceAfterThreeTenths) {
    test::ScreenWorld w;
    w.mgr.open("fixturePage");
    w.mgr.open("fixturePopup");
    eng::Node* bg = layerBg(w);
    // Stops the test here, as the checks below go through the pointer.
    ASSERT_NE(bg, nullptr);
    // Read before any frame has run: the popup must already be small and fully transparent when
    // open() returns, or it would flash at full size first.
    EXPECT_FLOAT_EQ(bg->getScale(), 0.5f);
    EXPECT_EQ(bg->getOpacity(), 0);
    EXPECT_EQ(w.guard.count(), 1);
    w.screen.back();
    EXPECT_TRUE(w.mgr.isShow("fixturePopup")) << "the back key waits for the popup to settle";
    w.screen.tap("fixturePopup/btnClose");
    EXPECT_TRUE(w.mgr.isShow("fixturePopup")) << "the shield takes the taps";

    // Half of the 0.3 seconds, where the popup is at its largest, 1.1, before it shrinks back to
    // 1. The tolerance allows for time advancing in whole frames.
    w.screen.wait(0.15);
    EXPECT_NEAR(bg->getScale(), 1.1f, 0.02f);
    // 0.35 seconds in total, just past the end. Scale, guard and shield must all be settled by
    // now.
    w.screen.wait(0.2);
    EXPECT_FLOAT_EQ(bg->getScale(), 1.0f);
    EXPECT_EQ(w.guard.count(), 0);
    EXPECT_EQ(w.mgr.get("fixturePopup")->node().getChildByName(kOpenAnimShieldHolder), nullptr);
    EXPECT_EQ(w.journal->of("fixturePopup"),
              (std::vector<std::string>{"init", "onEnter", "onStart", "playOpenAnimEnd"}));
    w.screen.wait(1);
    EXPECT_EQ(w.journal->of("fixturePopup").size(), 4u) << "the end came once";

    w.screen.back();
    EXPECT_FALSE(w.mgr.isShow("fixturePopup")) << "settled, the back key closes it";
}

TEST(playOpenAnim, EveryWayTheAnimationStopsReleasesTheGuardOnce) {
    struct Case {
        const char* name;
        std::function<void(test::ScreenWorld&)> stop;
        // Expected answer to whether playOpenAnimEnd still arrives. It is false by default, since
        // closing the popup cancels the animation.
        bool endStill = false;  // the animation itself runs on
    };
    const Case cases[] = {
        {"closed mid-way", [](test::ScreenWorld& w) { w.mgr.close("fixturePopup"); }},
        {"closed without the close step", [](test::ScreenWorld& w) { w.mgr.close("fixturePopup", true); }},
        {"released mid-way", [](test::ScreenWorld& w) { w.mgr.close("fixturePopup", false, true); }},
        {"a close-all",
         [](test::ScreenWorld& w) {
             // The page is kept open because the tap at the end of the loop needs it.
             const std::string keep[] = {"fixturePage"};
             w.mgr.closeAll(true, keep);
         }},
        {"the shield node freed",
         [](test::ScreenWorld& w) {
             // Removes only the shield. The popup stays open and its animation finishes, yet the
             // guard must drop at once, so the release hangs on the shield node and not only on
             // the end of the animation.
             w.mgr.get("fixturePopup")->node().removeChildByName(kOpenAnimShieldHolder, true);
         },
         true},
    };
    // Each case gets a new world, so a guard left raised by one cannot spoil the next.
    for (const Case& c : cases) {
        test::ScreenWorld w;
        w.mgr.open("fixturePage");
        w.mgr.open("fixturePopup");
        w.screen.wait(0.1);
        ASSERT_EQ(w.guard.count(), 1) << c.name;
        c.stop(w);
        // Checked twice: right after the stop, and again once the time at which the animation
        // would have ended is past, to catch a late second release.
        EXPECT_EQ(w.guard.count(), 0) << c.name;
        w.screen.wait(1);
        EXPECT_EQ(w.guard.count(), 0) << c.name;
        EXPECT_EQ(w.journal->of("fixturePopup").back() == "playOpenAnimEnd", c.endStill) << c.name;
        // Skipped for the freed shield, where the popup is still open above the page.
        if (!w.mgr.isShow("fixturePopup")) {
            w.screen.tap("fixturePage/btnTap");
            EXPECT_EQ(w.screen.text("fixturePage/lblTaps"), "1")
                << c.name << ": touches reach the page again";
        }
    }
}

TEST(playOpenAnim, AReopenedPopupAnimatesAgainFromTheStart) {
    test::ScreenWorld w;
    w.mgr.open("fixturePopup");
    // Two thirds of the way through, so scale and opacity are away from their starting values when
    // the popup is closed. The reopened one must not carry on from there.
    w.screen.wait(0.2);
    w.mgr.close("fixturePopup");
    w.mgr.open("fixturePopup");
    EXPECT_FLOAT_EQ(layerBg(w)->getScale(), 0.5f);
    EXPECT_EQ(layerBg(w)->getOpacity(), 0);
    EXPECT_EQ(w.guard.count(), 1) << "one raise for the running animation";
    w.screen.wait(0.35);
    EXPECT_EQ(w.guard.count(), 0);
    EXPECT_FLOAT_EQ(layerBg(w)->getScale(), 1.0f);
}

TEST(playOpenAnim, OtherTypesAndMissingNodesDoNothing) {
    test::ScreenWorld w;
    // The test keeps its own references to both nodes, so the raw pointers passed below stay
    // valid.
    auto holder = eng::Node::create();
    auto node = eng::Node::create();
    holder->addChild(node);
    w.scene->addChild(holder);
    int ends = 0;
    // Type 0 has no animation, and the call after it has no node. In both cases the end callback
    // is never called, so a caller must not wait for it.
    playOpenAnim(
        node.get(), 0, [&] { ++ends; }, holder.get(), w.guard);
    playOpenAnim(
        nullptr, 1, [&] { ++ends; }, holder.get(), w.guard);
    w.screen.wait(0.5);
    EXPECT_EQ(ends, 0);
    EXPECT_EQ(w.guard.count(), 0);
    // The one child is the node added above.
    EXPECT_EQ(holder->getChildrenCount(), 1u) << "no shield";

    bool called = false;
    // The result says whether there was a node to close. With a null node the callback is not run,
    // so a caller must then finish the closing itself.
    EXPECT_TRUE(playCloseAnim(node.get(), [&] { called = true; }));
    EXPECT_TRUE(called) << "called before it returns";
    called = false;
    EXPECT_FALSE(playCloseAnim(nullptr, [&] { called = true; }));
    EXPECT_FALSE(called);
}

TEST(pnlMgr, BlurRowsGetTheirBackgroundPicture) {
    test::ScreenWorld w;
    w.rows.set("blurBox", PanelRow{.path = "game.ui.x.blurBox", .csbName = "fixtureBox", .blur = true});
    w.panels.add<Panel>("blurBox");
    w.rows.set("city_main",
               PanelRow{.path = "game.ui.city.city_main", .csbName = "fixturePage", .adaptType = 1});
    w.panels.add<Panel>("city_main");

    // No city on screen: a capture of the screen.
    w.mgr.open("blurBox");
    eng::Node* picture = w.mgr.get("blurBox")->node().getChildByName(kBlurSpriteName);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->getLocalZOrder(), 0);
    // The capture is taken at a quarter, as the next check shows, so scale 4 brings it back to
    // full size: 0.25 x 4 = 1.
    EXPECT_FLOAT_EQ(picture->getScale(), 4);
    EXPECT_EQ(w.ui->render->headlessSnapshots(), std::vector<float>{0.25f});
    w.mgr.close("blurBox");
    // The closed panel still exists and will be reused, so its picture has to go; otherwise the
    // next opening would find an outdated one under the same name.
    EXPECT_EQ(w.mgr.isExist("blurBox")->node().getChildByName(kBlurSpriteName), nullptr)
        << "removed at close";

    // Over city_main the row takes hide for good; without a city background it still captures the screen.
    w.mgr.open("city_main");
    w.mgr.open("blurBox");
    // The row itself is changed, so the setting stays after this panel is closed.
    EXPECT_TRUE(w.rows.find("blurBox")->hide);
    EXPECT_EQ(w.ui->render->headlessSnapshots().size(), 2u);
    w.mgr.close("blurBox");

    // With the city background: the map drawn at a quarter, then blurred on the next frame.
    auto cityBg = eng::Node::create();
    cityBg->setContentSize({720, 1280});
    // Placed behind the panels. The local variable keeps the node alive while the world holds only
    // a raw pointer to it.
    w.scene->addChild(cityBg, -1);
    w.cityBg = cityBg.get();
    w.mgr.open("blurBox");
    Panel* box = w.mgr.get("blurBox");
    eng::Node* sharp = box->node().getChildByName(kBlurSpriteName);
    ASSERT_NE(sharp, nullptr);
    EXPECT_FLOAT_EQ(sharp->getScale(), 4) << "a quarter-size copy shown at 4";
    EXPECT_FALSE(cityBg->isVisible()) << "hidden for the frame it was drawn in";
    // The map is scaled down to be drawn and must have its own scale back afterwards.
    EXPECT_FLOAT_EQ(cityBg->getScale(), 1);
    w.screen.frame();
    EXPECT_TRUE(cityBg->isVisible());
    // The blurred picture takes over the name, so the lookup now finds a different node. The sharp
    // one is still there for one more frame, which is why the sprites are counted only after the
    // next.
    eng::Node* blurred = box->node().getChildByName(kBlurSpriteName);
    ASSERT_NE(blurred, nullptr);
    EXPECT_NE(blurred, sharp);
    EXPECT_FLOAT_EQ(blurred->getScale(), 1);
    w.screen.frame();
    size_t pictures = 0;
    // Adds 1 for each sprite, as the comparison converts to 0 or 1.
    for (const auto& child : box->node().getChildren()) pictures += child->kind() == "Sprite";
    EXPECT_EQ(pictures, 1u) << "the sharp copy left one frame later";
    EXPECT_TRUE(w.errors.empty()) << w.errors.front();
}

TEST(isCanUseInPackage, TheItemsTypeAndUseChooseTheMode) {
    struct Case {
        int64_t type, use;
        int mode;
    };
    // Types 19 and 20 give mode 5 whatever Use says, so Type is decided first. For type 1 Use
    // decides: 2 gives mode 4 and 0 gives mode 10.
    const Case cases[] = {{19, 0, 5}, {20, 3, 5}, {1, 2, 4}, {1, 0, 10}};
    for (const Case& c : cases) {
        // Builds a catalogue from a single table held in memory. The reader captures the case by
        // reference, which works because cfg does not outlive the loop pass.
        CfgMgr cfg(CfgMgrOptions{
            .read = [&](std::string_view name) -> std::optional<std::string> {
                if (name != "conf/t_kd_cfg_props.json") return std::nullopt;
                // Values match fields by position: six values come before Type, and Use is the
                // thirteenth of fifteen. A changed field list needs the same change in the row.
                return R"({"fields": ["Id", "Name", "Explain", "Pic", "Quality", "BagType", "Type", "Param1", "Param2",
                    "Param3", "Param4", "Order", "Use", "Sell", "SellNo"], "rows": [[7, 0, 0, 0, 0, 0, )" +
                       std::to_string(c.type) + ", 0, 0, 0, [], 0, " + std::to_string(c.use) + ", 0, 0]]}";
            },
            .phone = true,
            .log = {},
            .onError = {}});
        EXPECT_EQ(isCanUseInPackage(cfg, 7), c.mode) << "Type " << c.type << " Use " << c.use;
        // Mode 10 is also what item 7 gets with type 1 and Use 0, so the result alone does not
        // tell an unknown item from one that cannot be used.
        EXPECT_EQ(isCanUseInPackage(cfg, 8), 10) << "an unknown item";
    }
}

}  // namespace
}  // namespace zq
