// The tab group, tapped through the touch dispatcher.

#include <gtest/gtest.h>

#include "engine/ui/Controls.h"
#include "engine/ui/Layout.h"
#include "game/ui/widget/Tabs.h"
#include "unit/ui/WidgetWorld.h"

namespace zq {
namespace {

using test::WidgetWorld;
using Events = std::vector<std::string>;

// Builds a row of check boxes under one container, puts a Tabs component on that container and
// checks which tabs end up selected and in what order the callbacks ran. The fixture keeps the
// tabs and one event log, which the callbacks given to init append to as short strings. A test
// builds the group, calls init, then acts through tap or setTab and reads events, selected and
// sounds. Since tap empties the event log and the audio log first, both describe the latest tap,
// while a test that calls setTab directly clears events itself where older entries would mix in.
struct Group {
    WidgetWorld& w;
    eng::NodePtr container = eng::Node::create();
    std::vector<std::shared_ptr<eng::CheckBox>> tabs;
    Events events;

    // Tabs tagged `tags` side by side; those in `looks` carry the selected-look child. Mode 2 wraps each tab
    // in a holder and tags it by position.
    Group(WidgetWorld& world, std::vector<int> tags, std::vector<int> looks, int mode = 1) : w(world) {
        w.scene->addChild(container);
        float x = 0;
        for (size_t i = 0; i < tags.size(); ++i) {
            auto tab = eng::CheckBox::create();
            tab->ignoreContentAdaptWithSize(false);
            tab->setContentSize({100, 50});
            tab->setTouchEnabled(true);
            tab->setName("tab" + std::to_string(i + 1));
            tab->setTag(tags[i]);
            // The look is matched by the tag passed in, before mode 2 overwrites that tag with the
            // position.
            if (std::find(looks.begin(), looks.end(), tags[i]) != looks.end()) {
                auto look = eng::Layout::create();
                look->setVisible(false);
                tab->addChild(look, 0, Tabs::kSelectedLookTag);
            }
            if (mode == 2) {
                auto holder = eng::Node::create();
                holder->setPosition(x, 0);
                tab->setTag(static_cast<int>(i) + 1);
                holder->addChild(tab);
                container->addChild(holder);
            } else {
                tab->setPosition(x, 0);
                container->addChild(tab);
            }
            tabs.push_back(tab);
            // Tabs are 100 wide and start 120 apart, so a 20 wide gap keeps a tap on one tab's
            // centre off its neighbours.
            x += 120;
        }
    }
    // The callbacks capture this, so the Group has to stay alive and in place for as long as its
    // container can call them.
    void init(int mode, bool cancel) {
        Tabs::extend(*container)
            .init(Tabs::Settings{
                .onSelect =
                    [this](int tag, const Value& p) {
                        // The click sound has played by the time any callback runs.
                        const bool sounded = !w.audio.calls().empty();
                        // Tag, tap and sound are folded into one string, so a single comparison
                        // checks all three along with the order: a tap on tag 2 gives "select 2
                        // tap after sound", a plain setTab(1) gives "select 1".
                        events.push_back("select " + std::to_string(tag) +
                                         (p.getBool("isTouch") ? " tap" : "") +
                                         (sounded ? " after sound" : ""));
                    },
                .onSelectEffect = [this](eng::CheckBox& t,
                                         const Value&) { events.push_back("effect " + t.getName()); },
                .onCancelEffect = [this](eng::CheckBox& t,
                                         const Value&) { events.push_back("cancel " + t.getName()); },
                .mode = mode,
                .isCanCancel = cancel,
                .sound = &w.sound});
    }
    Tabs& group() { return *findComponent<Tabs>(*container); }
    void tap(size_t i) {
        w.audio.clearCalls();
        events.clear();
        const eng::Size s = tabs[i]->getContentSize();
        // The centre goes through the tab's own world transform, so the tap also lands correctly
        // when a holder carries the offset, as in mode 2.
        w.director.getEventDispatcher().injectTap(tabs[i]->convertToWorldSpace({s.width / 2, s.height / 2}));
    }
    std::vector<bool> selected() const {
        std::vector<bool> out;
        for (const auto& t : tabs) out.push_back(t->isSelected());
        return out;
    }
    // Counts the recorded audio calls whose text contains 32005; other audio calls do not add to
    // the number.
    size_t sounds() const {
        size_t n = 0;
        for (const std::string& c : w.audio.calls()) n += c.find("32005") != std::string::npos;
        return n;
    }
};

TEST(Tabs, ATapSoundsFirstThenRunsTheCallbacksInChildOrder) {
    WidgetWorld w;
    Group g(w, {1, 2, 3}, {2});
    // The component exists from here on but has no settings yet, so this setTab must change no
    // state and call nothing.
    Tabs::extend(*g.container).setTab(1);
    EXPECT_TRUE(g.events.empty()) << "nothing before init";
    EXPECT_EQ(g.selected(), (std::vector<bool>{false, false, false}));
    g.init(1, false);
    g.group().setTab(1);
    // The group walks its children once: tab1 matches and gets its select followed by its effect,
    // then tab2 and tab3 each get a cancel.
    EXPECT_EQ(g.events, (Events{"select 1", "effect tab1", "cancel tab2", "cancel tab3"}))
        << "a screen's own setTab plays no sound and passes no tap";
    EXPECT_TRUE(w.audio.calls().empty());

    g.tap(1);
    EXPECT_EQ(g.sounds(), 1u);
    // The cancel of tab1 comes before the select of tab2 because the walk follows child order, not
    // selection first.
    EXPECT_EQ(g.events, (Events{"cancel tab1", "select 2 tap after sound", "effect tab2", "cancel tab3"}));
    EXPECT_EQ(g.selected(), (std::vector<bool>{false, true, false}));
    // The container's own tag holds the tag of the tapped tab.
    EXPECT_EQ(g.container->getTag(), 2);
    eng::Node* look = g.tabs[1]->getChildByTag(Tabs::kSelectedLookTag);
    EXPECT_TRUE(look->isVisible());
    EXPECT_FALSE(g.tabs[1]->isBackgroundVisible());
    EXPECT_FALSE(g.tabs[1]->isTouchEnabled()) << "a selected tab with its look cannot be tapped";

    // A selected tab without the look stays touchable; tapping it again is undone, with the sound only.
    g.tap(2);
    // This tap starts with empty logs, so the one sound and the missing events below belong to the
    // second tap alone.
    g.tap(2);
    EXPECT_EQ(g.sounds(), 1u);
    EXPECT_TRUE(g.events.empty());
    EXPECT_EQ(g.selected(), (std::vector<bool>{false, false, true}));
    // Moving the selection to tab3 gave tab2 its touch and its background back; without that it
    // could not be chosen again.
    EXPECT_TRUE(g.tabs[1]->isTouchEnabled());
    EXPECT_TRUE(g.tabs[1]->isBackgroundVisible());

    // A tag no tab has: every tab unselected, every cancel effect, no select.
    g.events.clear();
    g.group().setTab(7);
    EXPECT_EQ(g.events, (Events{"cancel tab1", "cancel tab2", "cancel tab3"}));
    EXPECT_EQ(g.selected(), (std::vector<bool>{false, false, false}));
    g.events.clear();
    g.group().setTab(2, true);
    EXPECT_TRUE(g.events.empty()) << "noCall changes only the states";
    EXPECT_EQ(g.selected(), (std::vector<bool>{false, true, false}));
}

TEST(Tabs, ACancellingGroupClearsOnASecondTap) {
    WidgetWorld w;
    // Tabs two and three share tag 2 on purpose, for the duplicate case at the end.
    Group g(w, {1, 2, 2}, {1});
    g.init(1, true);
    g.tap(0);
    EXPECT_TRUE(g.tabs[0]->isTouchEnabled()) << "with cancelling, the selected tab takes touches";
    g.tap(0);
    EXPECT_EQ(g.sounds(), 1u);
    // Clearing is reported as a select with tag 0, after all the cancels and with no effect call,
    // since no tab is selected.
    EXPECT_EQ(g.events, (Events{"cancel tab1", "cancel tab2", "cancel tab3", "select 0 tap after sound"}));
    EXPECT_EQ(g.selected(), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(g.container->getTag(), 1) << "the tab tapped last";

    // Two tabs with one tag are both selected, each with its select.
    g.tap(1);
    EXPECT_EQ(g.selected(), (std::vector<bool>{false, true, true}));
    EXPECT_EQ(std::count(g.events.begin(), g.events.end(), "select 2 tap after sound"), 2);
}

TEST(Tabs, ModeTwoFindsTabsByPosition) {
    WidgetWorld w;
    // All three tabs carry the look, and cancelling is on, which in mode 1 would leave a selected
    // tab touchable.
    Group g(w, {1, 2, 3}, {1, 2, 3}, 2);
    g.init(2, true);
    g.tap(2);
    EXPECT_EQ(g.selected(), (std::vector<bool>{false, false, true}));
    EXPECT_FALSE(g.tabs[2]->isTouchEnabled()) << "mode 2: a selected tab with its look never takes touches";
    // Tab3 refuses touches now, but setTab does not depend on touch and can still move the
    // selection away from it.
    g.group().setTab(1);
    EXPECT_EQ(g.selected(), (std::vector<bool>{true, false, false}));
}

}  // namespace
}  // namespace zq
