// Opening and closing: the hooks of each state change, parameters, the parent rule, cached against free,
// the shown list, close-all, the close of a popup without its animation child, what a panel owns, and its
// redraws from store writes.

#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "game/core/JsonFront.h"
#include "unit/ui/ScreenWorld.h"

namespace zq {
namespace {

using Events = std::vector<std::string>;

TEST(pnlMgr, EachStateChangeRunsItsHooks) {
    test::ScreenWorld w;
    w.mgr.open("fixtureBoxA");
    EXPECT_EQ(w.journal->of("fixtureBoxA"), (Events{"init", "onEnter", "onStart"}));
    Panel* first = w.mgr.get("fixtureBoxA");

    w.journal->clear();
    w.mgr.open("fixtureBoxA");
    EXPECT_TRUE(w.journal->events.empty()) << "a shown panel opened again is left alone";

    w.mgr.close("fixtureBoxA");
    EXPECT_EQ(w.journal->of("fixtureBoxA"), (Events{"onEnd", "onExit"}));
    EXPECT_EQ(w.mgr.isExist("fixtureBoxA"), first) << "cached";
    EXPECT_FALSE(first->node().isVisible());

    w.journal->clear();
    w.mgr.open("fixtureBoxA");
    EXPECT_EQ(w.journal->of("fixtureBoxA"), (Events{"onEnter", "onStart"}))
        << "a cached panel is not built again";
    EXPECT_EQ(w.mgr.get("fixtureBoxA"), first);

    // A free panel is released at every close and built anew at every open, dropping its own sheet.
    w.mgr.open("fixtureFree");
    w.mgr.close("fixtureFree");
    EXPECT_EQ(w.mgr.isExist("fixtureFree"), nullptr);
    EXPECT_EQ(w.frameSheets, Events{"ui/plist/fixtureFree.plist"});
    w.journal->clear();
    w.mgr.open("fixtureFree");
    EXPECT_EQ(w.journal->of("fixtureFree"), (Events{"init", "onEnter", "onStart"}));

    // Closing what is not shown does nothing; with forceRelease a cached panel is released, its onEnd again.
    w.mgr.close("fixtureBoxA");
    w.journal->clear();
    w.mgr.close("fixtureBoxA");
    EXPECT_TRUE(w.journal->events.empty());
    w.mgr.close("fixtureBoxA", false, true);
    EXPECT_EQ(w.journal->of("fixtureBoxA"), Events{"onEnd"});
    EXPECT_EQ(w.mgr.isExist("fixtureBoxA"), nullptr);
}

TEST(pnlMgr, ParametersAreReplacedOrMergedAsTheRowSays) {
    struct Case {
        const char* panel;
        const char* second;  // the second open's parameters, "" for none
        std::map<std::string, std::string> seen;
    };
    const Case cases[] = {
        {"fixtureBoxA", "", {}},
        {"fixtureBoxA", R"({"b": "2"})", {{"b", "2"}}},
        {"fixtureOldParams", "", {{"a", "1"}, {"b", "1"}}},
        {"fixtureOldParams", R"({"b": "2", "c": "3"})", {{"a", "1"}, {"b", "2"}, {"c", "3"}}},
    };
    for (const Case& c : cases) {
        test::ScreenWorld w;
        w.mgr.open(c.panel, Value::record({{"a", Value("1")}, {"b", Value("1")}}));
        // Opening while shown drops the new parameters.
        w.mgr.open(c.panel, Value::record({{"a", Value("ignored")}}));
        EXPECT_EQ(w.mgr.get(c.panel)->params().getString("a"), "1") << c.panel;
        w.mgr.close(c.panel);
        Value second = Value::newTable();
        if (*c.second) second = jsonDecode(c.second).value();
        w.mgr.open(c.panel, second);
        const Value& p = w.mgr.get(c.panel)->params();
        EXPECT_EQ(p.size(), c.seen.size()) << c.panel << " " << c.second;
        for (const auto& [k, v] : c.seen)
            EXPECT_EQ(p.getString(k), v) << c.panel << " " << c.second << " " << k;
    }
}

TEST(pnlMgr, APanelWithAParentRowAttachesUnderItOnlyWhileItIsShown) {
    test::ScreenWorld w;
    w.mgr.open("fixtureChild");
    EXPECT_EQ(w.mgr.get("fixtureChild")->node().getParent(), w.scene.get()) << "no parent shown: the scene";
    w.mgr.close("fixtureChild");
    w.mgr.open("fixturePage");
    w.mgr.open("fixtureChild");
    EXPECT_EQ(w.mgr.get("fixtureChild")->node().getParent(), &w.mgr.get("fixturePage")->node());

    // Without a parent row, the open's nodeParent.
    auto holder = eng::Node::create();
    w.scene->addChild(holder);
    PanelParams params;
    params.nodeParent = holder;
    w.mgr.open("fixtureBoxB", params);
    EXPECT_EQ(w.mgr.get("fixtureBoxB")->node().getParent(), holder.get());
}

TEST(pnlMgr, ClosingAnOlderPanelTakesOnlyItsOwnEntry) {
    test::ScreenWorld w;
    for (const char* p : {"fixturePage", "fixtureBoxA", "fixtureBoxB"}) w.mgr.open(p);
    w.mgr.close("fixtureBoxA");
    EXPECT_EQ(w.mgr.shownNames(), (Events{"fixturePage", "fixtureBoxB"}));
    EXPECT_EQ(w.mgr.getTopName(), "fixtureBoxB");
    EXPECT_EQ(w.all.names(), (Events{"fixturePage", "fixtureBoxB"}));
    EXPECT_EQ(w.keys.names(), (Events{"fixturePage", "fixtureBoxB"}));
    EXPECT_EQ(w.mgr.getTop(), w.mgr.get("fixtureBoxB"));
}

TEST(pnlMgr, CloseAllLeavesTheIgnoredPanelsAndReleasesTheRest) {
    test::ScreenWorld w;
    for (const char* p : {"fixturePage", "fixtureBoxA", "fixtureBoxB", "fixturePopup"}) w.mgr.open(p);
    w.mgr.close("fixtureBoxB");  // cached
    w.journal->clear();
    const std::string keep[] = {"fixturePage"};
    w.mgr.closeAll(true, keep);
    EXPECT_EQ(w.mgr.builtNames(), Events{"fixturePage"});
    EXPECT_EQ(w.mgr.shownNames(), Events{"fixturePage"});
    EXPECT_EQ(w.full.names(), Events{"fixturePage"});
    EXPECT_EQ(w.all.names(), Events{"fixturePage"});
    EXPECT_EQ(w.pop.size(), 0u);
    EXPECT_EQ(w.journal->of("fixtureBoxB"), Events{"onEnd"}) << "a cached panel's onEnd runs again";
    EXPECT_EQ(w.journal->of("fixturePopup"), (Events{"onEnd", "onExit"}));
    EXPECT_TRUE(w.mgr.get("fixturePage")->node().isVisible());
}

// A popup whose layout lacks the child its row animates.
class BarePopup final : public Panel {
public:
    using Panel::Panel;
};

TEST(pnlMgr, APopupWithoutItsAnimationChildStillCloses) {
    test::ScreenWorld w;
    w.rows.set("barePopup",
               PanelRow{.path = "game.ui.x.barePopup", .csbName = "fixtureTitled", .openType = 1});
    w.panels.add<BarePopup>("barePopup");
    w.mgr.open("barePopup");
    ASSERT_TRUE(w.mgr.isShow("barePopup"));
    EXPECT_EQ(w.guard.count(), 0) << "no animation, no shield";
    w.mgr.close("barePopup");
    EXPECT_FALSE(w.mgr.isShow("barePopup"));
    EXPECT_EQ(w.pop.size() + w.all.size() + w.mgr.getSize(), 0u);
    bool logged = false;
    for (const std::string& l : w.logLines)
        logged |= l.find("barePopup") != std::string::npos && l.find("layerBg") != std::string::npos;
    EXPECT_TRUE(logged) << "the missing child is named";
}

// Registers something of every kind the base owns.
class Registrar final : public Panel {
public:
    using Panel::Panel;
    void init() override {
        refusedInInit = !setHandler("registrar_refresh", [](const Value&) { return Value(); });
    }
    void onEnter() override {
        setHandler("registrar_refresh", [](const Value&) { return Value(); });
        watch("user", "diamond", [this](const Value&, const Value&, KeyRef) { ++storeCalls; });
        watchField("items", [](const Value&, bool) {});
        listen("refreshGold", [this] { ++goldCalls; });
        addEventListener("EV_TEST", [this](const GEventType&, GEvent::Args) { ++busCalls; });
        addEventListener("EV_TEST", [this](const GEventType&, GEvent::Args) { busCalls += 10; });
        schedule(
            "tick", [this](float) { ++ticks; }, 0.5f);
        after(2, [this] { ++late; });
        reply = whileShown([this](int v) { replied += v; });
    }
    bool refusedInInit = false;
    int storeCalls = 0, goldCalls = 0, busCalls = 0, ticks = 0, late = 0, replied = 0;
    std::function<void(int)> reply;
};

TEST(Panel, WhatAPanelRegistersGoesWhenItLeavesTheScreen) {
    test::ScreenWorld w;
    w.rows.set("registrar", PanelRow{.path = "game.ui.x.registrar", .csbName = "fixtureBox"});
    w.panels.add<Registrar>("registrar");
    const size_t scheduled = w.director.getScheduler().size();
    w.mgr.open("registrar");
    auto* r = w.as<Registrar>("registrar");
    ASSERT_NE(r, nullptr);
    EXPECT_TRUE(r->refusedInInit) << "nothing would ever drop it";
    ASSERT_EQ(w.errors.size(), 1u);
    EXPECT_NE(w.errors[0].find("registrar_refresh"), std::string::npos);
    w.errors.clear();

    EXPECT_TRUE(w.otherHandler.has("registrar_refresh"));
    w.data.set("user", "diamond", Value(5));
    w.listen.execListenEvent("refreshGold");
    w.gevent.send("EV_TEST");
    w.screen.wait(1.05);
    r->reply(1);
    EXPECT_EQ(r->storeCalls, 1);
    EXPECT_EQ(r->goldCalls, 1);
    EXPECT_EQ(r->busCalls, 10) << "a second listener for the same type replaced the first";
    EXPECT_EQ(r->ticks, 2);
    EXPECT_EQ(r->replied, 1);
    EXPECT_EQ(r->ownedCount(), 7u);

    auto staleReply = r->reply;
    w.mgr.close("registrar");
    EXPECT_EQ(r->ownedCount(), 0u);
    EXPECT_FALSE(w.otherHandler.has("registrar_refresh"));
    EXPECT_EQ(w.handles.heldCount(), 0u) << "every subscription and listen event gave its id back";
    EXPECT_EQ(w.gevent.listenerCount(), 0u);
    EXPECT_EQ(w.director.getScheduler().size(), scheduled);
    w.data.set("user", "diamond", Value(6));
    w.listen.execListenEvent("refreshGold");
    w.gevent.send("EV_TEST");
    w.screen.wait(3);
    staleReply(5);
    EXPECT_EQ(r->storeCalls, 1);
    EXPECT_EQ(r->goldCalls, 1);
    EXPECT_EQ(r->busCalls, 10);
    EXPECT_EQ(r->ticks, 2);
    EXPECT_EQ(r->late, 0) << "the timer went with the panel";
    EXPECT_EQ(r->replied, 1) << "a reply after the close reaches nothing";
    EXPECT_TRUE(w.errors.empty()) << w.errors.front();

    // Released, the panel object itself is gone and a late reply still reaches nothing.
    w.mgr.open("registrar");
    auto lastReply = w.as<Registrar>("registrar")->reply;
    w.mgr.close("registrar", false, true);
    lastReply(7);
    EXPECT_EQ(w.handles.heldCount(), 0u);
}

// Redraws from two store fields, counting its redraws and what each read; it can write a field it watches
// from inside the redraw, as a redraw that clears a "seen" mark does.
class StoreRedraw final : public Panel {
public:
    using Panel::Panel;
    void onEnter() override {
        refreshOnWrite({"items", "my_equip"}, [this] {
            ++redraws;
            seen = ctx().data.get("items", 1).getInt("cur", -1);
            if (writeBack)
                ctx().data.set("items", 2, Value::record({{"gid", Value(2)}, {"cur", Value(redraws)}}));
        });
    }
    void skip() { skipPendingRefresh(); }
    int redraws = 0;
    int64_t seen = 0;
    bool writeBack = false;
};

TEST(Panel, StoreWritesRedrawOnceOnTheNextFrameAndNothingAfterTheClose) {
    test::ScreenWorld w;
    w.rows.set("storeRedraw", PanelRow{.path = "game.ui.x.storeRedraw", .csbName = "fixtureBox"});
    w.panels.add<StoreRedraw>("storeRedraw");
    const size_t scheduled = w.director.getScheduler().size();
    w.mgr.open("storeRedraw");
    auto* p = w.as<StoreRedraw>("storeRedraw");
    ASSERT_NE(p, nullptr);
    auto item = [](int64_t cur) { return Value::record({{"gid", Value(1)}, {"cur", Value(cur)}}); };

    // One reply's writes: several entries of both fields, then one redraw over what they left.
    w.data.set("items", 1, item(3));
    w.data.set("items", 1, item(4));
    w.data.set("my_equip", 7, Value::record({{"uuid", Value(7)}}));
    EXPECT_EQ(p->redraws, 0) << "nothing is drawn inside the storing";
    w.screen.frame();
    EXPECT_EQ(p->redraws, 1) << "one redraw for all the writes";
    EXPECT_EQ(p->seen, 4) << "over the store as the last write left it";
    w.screen.wait(0.2);
    EXPECT_EQ(p->redraws, 1) << "and no other without a write";
    EXPECT_EQ(w.data.subscriberCount("items"), 0u) << "it reads the write counts and subscribes to nothing";

    // Writes that call no subscriber redraw all the same: a nested write, a removal, a whole field.
    const std::pair<const char*, std::function<void()>> silent[] = {
        {"setOneValue",
         [&] {
             w.data.setOneValue("items", {KeyRef(1), KeyRef("cur")}, Value(int64_t{11}));
         }},
        {"setType removal", [&] { w.data.setType("my_equip", 7, Value(), true); }},
        {"setDataByField",
         [&] {
             Value items = Value::newTable();
             items.set(1, item(12));
             w.data.setDataByField("items", items);
         }},
    };
    for (const auto& [name, write] : silent) {
        const int before = p->redraws;
        write();
        w.screen.frame();
        EXPECT_EQ(p->redraws, before + 1) << name;
    }
    EXPECT_EQ(p->seen, 12) << "over the field the last one put in";
    const int afterSilent = p->redraws;

    // A redraw that writes what it watches asks for no second one.
    p->writeBack = true;
    w.data.set("items", 1, item(5));
    w.screen.wait(0.2);
    EXPECT_EQ(p->redraws, afterSilent + 1);
    p->writeBack = false;

    // A reply that redraws in its own way drops the redraw its writes asked for, and the next write still
    // asks for one.
    w.data.set("items", 1, item(6));
    p->skip();
    w.screen.wait(0.2);
    EXPECT_EQ(p->redraws, afterSilent + 1);
    w.data.set("items", 1, item(7));
    w.screen.frame();
    EXPECT_EQ(p->redraws, afterSilent + 2);

    // Closed with a write not yet drawn: it is never drawn, and later writes reach nothing.
    w.data.set("items", 1, item(8));
    EXPECT_EQ(p->ownedCount(), 1u) << "the look at the write counts, once a frame";
    w.mgr.close("storeRedraw");
    EXPECT_EQ(p->ownedCount(), 0u);
    EXPECT_EQ(w.director.getScheduler().size(), scheduled);
    w.data.set("items", 1, item(9));
    w.screen.wait(0.2);
    EXPECT_EQ(p->redraws, afterSilent + 2) << "a write after the close reaches nothing";
    EXPECT_EQ(w.data.subscriberCount("items"), 0u);

    // Opened again, the panel looks at the counts anew: the next write redraws.
    w.mgr.open("storeRedraw");
    ASSERT_EQ(w.as<StoreRedraw>("storeRedraw"), p) << "fixture: the panel is cached";
    w.data.set("items", 1, item(10));
    w.screen.frame();
    EXPECT_EQ(p->redraws, afterSilent + 3);
    EXPECT_EQ(p->seen, 10);
    w.mgr.close("storeRedraw");
    EXPECT_TRUE(w.errors.empty()) << w.errors.front();
}

}  // namespace
}  // namespace zq
