// The carousel and the ring carousel on a running scene: drags through the engine's touch dispatcher with
// the processor clock moving exactly as the test says, steps, jumps and the seam of the ring.

#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "engine/ui/Layout.h"
#include "game/ui/widget/RingSelectList.h"
#include "game/ui/widget/SelectList.h"
#include "unit/ui/WidgetWorld.h"

namespace zq {
namespace {

using test::WidgetWorld;

// A carousel in the scene at (0, 0) with items that record what they were filled with.
struct Carousel {
    WidgetWorld& w;
    std::shared_ptr<SelectList> list;
    std::vector<std::string> events;
    int sets = 0;

    Carousel(WidgetWorld& world, SelectList::Params p, bool ring = false) : w(world) {
        p.create = [](int) {
            auto item = eng::Layout::create();
            item->setContentSize({80, 80});
            return eng::NodePtr(item);
        };
        p.set = [this](eng::Node& item, int id) {
            item.setTag(id);
            ++sets;
        };
        p.onSelect = [this](eng::Node&, int id) { events.push_back("select " + std::to_string(id)); };
        p.onCancel = [this](eng::Node&, int id) { events.push_back("cancel " + std::to_string(id)); };
        p.onMoveEnd = [this] { events.push_back("moveEnd"); };
        if (p.size.width == 0) p.size = {720, 300};
        if (p.rate == 0) p.rate = 100;
        list = ring ? std::static_pointer_cast<SelectList>(RingSelectList::create(w.env(), std::move(p)))
                    : SelectList::create(w.env(), std::move(p));
        if (list) w.scene->addChild(list);
    }
    // Ids shown per slot (0 for a hidden item).
    std::vector<int> shown() const {
        std::vector<int> out;
        for (int k = 1; k <= list->slotCount(); ++k) {
            eng::Node* item = list->getItemAt(k);
            out.push_back(item && item->isVisible() ? item->getTag() : 0);
        }
        return out;
    }
    // One move event of `dx` (and `dy`), `dt` processor seconds after the previous event.
    void move(eng::Vec2 d, double dt = 1.0 / 60) {
        w.clock->advance(dt);
        at = at + d;
        w.director.getEventDispatcher().injectTouchMoved(0, at);
    }
    void press(eng::Vec2 p = {360, 150}) {
        at = p;
        w.director.getEventDispatcher().injectTouchBegan(0, at);
    }
    void lift(double dt = 1.0 / 60) {
        w.clock->advance(dt);
        w.director.getEventDispatcher().injectTouchEnded(0, at);
    }
    eng::Vec2 at;
};

TEST(SelectList, IsNotBuiltWithoutItsRequiredParametersAndAnEmptyListTakesNoTouch) {
    WidgetWorld w;
    struct Case {
        const char* name;
        SelectList::Params p;
    };
    auto item = [](int) { return eng::Node::create(); };
    auto fill = [](eng::Node&, int) {};
    const Case cases[] = {
        {"no size", {.rate = 100, .create = item, .set = fill}},
        {"rate 0", {.size = {100, 100}, .rate = 0, .create = item, .set = fill}},
        {"no create", {.size = {100, 100}, .rate = 100, .set = fill}},
        {"no set", {.size = {100, 100}, .rate = 100, .create = item}},
    };
    for (const Case& c : cases) {
        const size_t before = w.logLines.size();
        EXPECT_EQ(SelectList::create(w.env(), c.p), nullptr) << c.name;
        EXPECT_EQ(w.logLines.size(), before + 1) << c.name;
    }

    Carousel empty(w, {.max = 0});
    ASSERT_TRUE(empty.list);
    empty.list->setSelect(1);
    EXPECT_EQ(empty.shown(), std::vector<int>(7, 0));
    EXPECT_EQ(empty.list->getLoopId(3), 3);
    empty.press();
    empty.move({60, 0});
    empty.lift();
    EXPECT_EQ(empty.list->curId, 0) << "no touch taken";
}

TEST(SelectList, LoopIdsAndTheWindowOfAJump) {
    WidgetWorld w;
    Carousel loop(w, {.max = 5, .loop = true});
    for (auto [id, want] : {std::pair{0, 5}, {-1, 4}, {6, 1}, {12, 2}, {5, 5}, {-5, 5}})
        EXPECT_EQ(loop.list->getLoopId(id), want) << id;

    Carousel c(w, {.max = 3});
    EXPECT_EQ(c.list->itemCount(), 7u) << "one item per slot";
    c.list->setSelect(1);
    EXPECT_EQ(c.shown(), (std::vector<int>{0, 0, 0, 1, 2, 3, 0}));
    c.list->setSelect(9);
    EXPECT_EQ(c.list->curId, 3);
    EXPECT_EQ(c.shown(), (std::vector<int>{0, 1, 2, 3, 0, 0, 0}));
    c.events.clear();
    c.list->setSelect(0);
    EXPECT_EQ(c.list->curId, 3) << "ids below 1 are ignored";
    EXPECT_TRUE(c.events.empty());
}

TEST(SelectList, StepsAreCutAtTheEndsAndTakeTheirWholeTime) {
    WidgetWorld w;
    Carousel c(w, {.max = 10});
    c.list->setSelect(2);
    c.events.clear();
    ASSERT_TRUE(c.list->shift(2, 0.4f));
    EXPECT_EQ(c.events, (std::vector<std::string>{"cancel 2"}));
    w.wait(0.38);
    EXPECT_TRUE(c.list->isMovingNow()) << "one step, cut from two, takes the whole 0.4 s";
    w.wait(0.05);
    EXPECT_FALSE(c.list->isMovingNow());
    EXPECT_EQ(c.list->curId, 1);
    EXPECT_EQ(c.events, (std::vector<std::string>{"cancel 2", "select 1"}));
    EXPECT_EQ(c.shown(), (std::vector<int>{0, 0, 0, 1, 2, 3, 4}));
    EXPECT_FALSE(c.list->shift(5, 0.3f)) << "at id 1 nothing lies below";
    EXPECT_FALSE(c.list->shift(0, 0.3f));

    // A drag toward lower ids at id 1 moves nothing.
    const eng::Vec2 before = c.list->getSelectItem()->getPosition();
    c.press();
    c.move({20, 0});
    c.move({30, 0});
    EXPECT_EQ(c.list->getSelectItem()->getPosition(), before);
    c.lift();

    // With looping a step past the last id ends on the first.
    Carousel loop(w, {.max = 5, .loop = true});
    loop.list->setSelect(5);
    ASSERT_TRUE(loop.list->shift(-1, 0.2f));
    w.wait(0.25);
    EXPECT_EQ(loop.list->curId, 1);
    EXPECT_EQ(loop.list->getSelectItem()->getTag(), 1);
}

TEST(SelectList, ReleaseSpeedsGiveUpToThreeSteps) {
    struct Case {
        double speed;  // points a second
        int steps;
    };
    for (const Case& k : {Case{440, 0}, Case{460, 1}, Case{890, 1}, Case{910, 2}, Case{1340, 2},
                          Case{1360, 3}, Case{4000, 3}}) {
        WidgetWorld w;
        // Items 200 apart, so the drag itself stays on id 10.
        Carousel c(w, {.max = 20, .rate = 200});
        c.list->setSelect(10);
        c.press();
        c.move({16, 0}, 0.01);  // starts the scroll
        // The last move, 0.01 s after the one before, and the release 0.01 s later: 0.02 s in all.
        const float s = static_cast<float>(k.speed * 0.02);
        c.move({s, 0}, 0.01);
        c.lift(0.01);
        if (k.steps == 0) {
            EXPECT_TRUE(c.list->isMovingNow()) << k.speed << ": settles";
            w.wait(0.12);
            EXPECT_EQ(c.list->curId, 10) << k.speed;
            continue;
        }
        w.wait(0.1 * k.steps - 0.02);
        EXPECT_TRUE(c.list->isMovingNow()) << k.speed;
        w.wait(0.05);
        EXPECT_FALSE(c.list->isMovingNow()) << k.speed;
        EXPECT_EQ(c.list->curId, 10 - k.steps) << k.speed;
    }

    // No time between the last two events counts as 900: two steps. A move below the start threshold still
    // counts: 10 points, 0.01 s after the press and 0.01 s before the release, is 500 a second.
    WidgetWorld w;
    Carousel c(w, {.max = 20});
    c.list->setSelect(10);
    c.press();
    c.move({20, 0}, 0);
    c.move({10, 0}, 0);
    c.lift(0);
    w.wait(0.3);
    EXPECT_EQ(c.list->curId, 8);
    c.press();
    c.move({10, 0}, 0.01);
    c.lift(0.01);
    w.wait(0.2);
    EXPECT_EQ(c.list->curId, 7);
}

TEST(SelectList, DragModeDecidesByTheAngleOfTheFirstMovePastTheThreshold) {
    struct Case {
        eng::Vec2 first;
        bool drag;
    };
    for (const Case& k :
         {Case{{16, 6}, true}, Case{{16, 5}, false}, Case{{0, 15}, true}, Case{{16, 0}, false}}) {
        WidgetWorld w;
        Carousel c(w, {.max = 20, .drag = true});
        c.list->setSelect(10);
        c.press();
        c.move(k.first);
        c.move({30, 0});
        EXPECT_EQ(c.list->isCanDrag(), k.drag) << k.first.x << "," << k.first.y;
        EXPECT_EQ(c.list->sign() != -1000, !k.drag) << "a drag never moves the list";
        c.lift();
        EXPECT_FALSE(c.list->isCanDrag());
    }

    // Direction 3 switches drag mode off for good at the first scroll.
    WidgetWorld w;
    Carousel c(w, {.dir = 3, .max = 20, .drag = true});
    c.list->setSelect(10);
    c.press();
    c.move({0, 20});
    EXPECT_FALSE(c.list->isCanDrag());
    EXPECT_FALSE(c.list->_dragMod);
    c.lift();
}

TEST(SelectList, TouchTypesAndWholeItemMoves) {
    WidgetWorld w;
    // Touch type 2: one animated step of 0.2 s once the finger passed 50; the rest of the touch does nothing.
    Carousel two(w, {.max = 20, .touchType = 2});
    two.list->setSelect(10);
    two.press();
    two.move({20, 0});
    two.move({31, 0});
    EXPECT_TRUE(two.list->isMovingNow());
    two.move({60, 0});
    two.lift();
    w.wait(0.25);
    EXPECT_EQ(two.list->curId, 9);

    // A single move of 2.5 items jumps two ids; at id 2 the jump would leave the list and does nothing; near
    // the end it lands on max.
    Carousel one(w, {.max = 20});
    for (auto [from, dx, want] : {std::tuple{10, 250.0f, 8}, {2, 250.0f, 2}, {19, -250.0f, 20}}) {
        one.list->setSelect(from);
        one.press();
        one.move({dx, 0});
        EXPECT_EQ(one.list->curId, want) << from;
        one.lift(0);
        w.wait(0.5);
    }
}

TEST(SelectList, ProgressFollowsTheItemWithIdFive) {
    WidgetWorld w;
    std::vector<float> reports;
    Carousel c(w, {.max = 20, .onRefreshProgress = [&](float p) { reports.push_back(p); }});
    c.list->setSelect(12);
    c.list->refreshProgress();
    EXPECT_EQ(reports.back(), 0) << "the window lies above id 5";
    c.list->setSelect(1);
    c.list->refreshProgress();
    EXPECT_EQ(reports.back(), 100) << "below it";
    c.list->setSelect(5);
    c.list->getSelectItem()->setPositionX(360);
    c.list->refreshProgress();
    EXPECT_FLOAT_EQ(reports.back(), 50);
    c.list->getSelectItem()->setPositionX(-20);
    c.list->refreshProgress();
    EXPECT_EQ(reports.back(), 0);
}

// ---- Ring ------------------------------------------------------------------------------------------------

TEST(RingSelectList, ADragPassesTheSeamBothWaysWithoutAJump) {
    WidgetWorld w;
    Carousel c(w, {.max = 10, .loop = true}, true);
    c.list->setSelect(1);
    c.press();
    c.move({20, 0});  // starts the scroll: 0.2 toward lower ids
    eng::Node* selected = c.list->getSelectItem();
    float x = selected->getPositionX();
    std::vector<int> ids;
    for (int i = 0; i < 12; ++i) {
        c.move({10, 0});
        ids.push_back(c.list->curId);
        // The item that was selected keeps moving right by one tenth of a slot step each time.
        const float now = selected->getPositionX();
        EXPECT_GT(now, x) << i;
        EXPECT_LT(now - x, 40) << i << ": no jump";
        x = now;
    }
    EXPECT_EQ(ids.front(), 1);
    EXPECT_EQ(ids.back(), 10) << "past the half-item point the selection is 10";
    EXPECT_NEAR(std::fabs(c.list->sign()) / 100, 9.6, 1e-4) << "the position went on to 9.6";
    for (int i = 0; i < 12; ++i) c.move({-10, 0});
    EXPECT_EQ(c.list->curId, 1) << "back through the seam";
    c.lift();
    w.wait(0.6);
    EXPECT_EQ(c.list->curId, 1);
    EXPECT_EQ(c.list->getSelectItem()->getTag(), 1);

    // A single move of 2.5 items at id 1 jumps to 9.
    c.press();
    c.move({250, 0});
    EXPECT_EQ(c.list->curId, 9);
    c.lift();
}

TEST(RingSelectList, AnExactRingNeverRefillsAndALargerOneShowsEachSlotsId) {
    WidgetWorld w;
    const std::vector<SlotInfo> seven = SelectList::defaultSlots();
    std::vector<SlotInfo> five(seven.begin() + 1, seven.end() - 1);
    Carousel exact(w, {.info = five, .sel = 3, .max = 5, .loop = true}, true);
    exact.list->setSelect(1);
    std::map<const eng::Node*, int> ids;
    for (int k = 1; k <= 5; ++k) ids[exact.list->getItemAt(k)] = exact.list->getItemAt(k)->getTag();
    auto same = [&](const char* when) {
        for (int k = 1; k <= 5; ++k) {
            const eng::Node* item = exact.list->getItemAt(k);
            EXPECT_EQ(item->getTag(), ids[item]) << when << ": the item keeps its id";
            EXPECT_EQ(item->getTag(), exact.list->getLoopId(exact.list->curId - 3 + k)) << when << " slot " << k;
        }
    };
    exact.list->shift(2, std::nullopt);
    w.wait(0.35);
    same("after two steps toward lower ids");
    exact.list->shift(-3, 0.3f);
    w.wait(0.35);
    same("after three toward higher ids");
    exact.press();
    for (int i = 0; i < 15; ++i) {
        exact.move({-20, 0});
        for (int k = 1; k <= 5; ++k) {
            const eng::Node* item = exact.list->getItemAt(k);
            EXPECT_EQ(item->getTag(), ids[item]) << "drag move " << i;
        }
    }
    exact.lift();
    w.wait(0.6);
    same("after a drag");

    Carousel ring(w, {.max = 10, .loop = true}, true);
    ring.list->setSelect(1);
    auto expectSlots = [&](const char* when) {
        const int cur = ring.list->curId;
        for (int k = 1; k <= 7; ++k)
            EXPECT_EQ(ring.list->getItemAt(k)->getTag(), ring.list->getLoopId(cur - 4 + k))
                << when << " slot " << k;
    };
    ring.list->shift(-2, std::nullopt);
    w.wait(0.35);
    expectSlots("after steps toward higher ids");
    ring.list->shift(4, std::nullopt);
    w.wait(0.35);
    expectSlots("after steps toward lower ids");
    EXPECT_EQ(ring.list->curId, 9);
    ring.press();
    for (int i = 0; i < 9; ++i) ring.move({-20, 0});
    ring.lift();
    w.wait(0.6);
    expectSlots("after a drag and its settle");
}

TEST(RingSelectList, SettlesAndChainsEndWithOneMoveEnd) {
    WidgetWorld w;
    Carousel c(w, {.max = 10, .loop = true}, true);
    c.list->setSelect(5);
    c.events.clear();
    ASSERT_TRUE(c.list->shift(3, std::nullopt));
    w.wait(0.29);
    EXPECT_TRUE(c.list->isMovingNow()) << "0.3 s in all";
    w.wait(0.1);
    EXPECT_EQ(c.events, (std::vector<std::string>{"cancel 5", "select 2", "moveEnd"}));

    // A fast swipe settles (no fling) in 0.5 s.
    c.events.clear();
    c.press();
    c.move({20, 0}, 0.01);
    c.move({30, 0}, 0.01);
    c.lift(0.01);
    EXPECT_TRUE(c.list->isMovingNow());
    w.wait(0.45);
    EXPECT_TRUE(c.list->isMovingNow());
    w.wait(0.1);
    EXPECT_FALSE(c.list->isMovingNow());
    EXPECT_EQ(c.list->curId, 2);
    EXPECT_EQ(std::count(c.events.begin(), c.events.end(), "moveEnd"), 1);
    c.list->allItemRun();
    EXPECT_FALSE(c.list->isMovingNow()) << "everything in place: nothing to settle";

    // A jump takes the loop id.
    c.list->setSelect(13);
    EXPECT_EQ(c.list->curId, 3);
    c.list->setSelect(0);
    EXPECT_EQ(c.list->curId, 10);
}

}  // namespace
}  // namespace zq
