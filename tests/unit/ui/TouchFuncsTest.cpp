// The touch functions through the engine's dispatcher: the click rules of buttons and cells, the press
// interval on the monotonic clock, long presses and drags on virtual time, and the sliding row.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Clock.h"
#include "engine/core/Director.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "game/ui/TouchFuncs.h"

namespace zq {
namespace {

// Every sound started, by file.
class RecordingAudio final : public eng::AudioEngine {
public:
    // The journal belongs to the caller and is shared with the callbacks' notes, so the order of
    // sounds and clicks can be compared in one list.
    explicit RecordingAudio(std::vector<std::string>& journal) : journal_(journal) {}

protected:
    bool startVoice(int, const std::string& path, bool, float) override {
        journal_.push_back("sound " + path);
        return true;
    }
    void setVoiceVolume(int, float) override {}
    void stopVoice(int) override {}
    // Each voice counts as over at once, so nothing has to wait for a sound to finish.
    bool voiceEnded(int) override { return true; }
    bool loadSound(const std::string&) override { return true; }
    void unloadSound(const std::string&) override {}
    void unloadAllSounds() override {}

private:
    std::vector<std::string>& journal_;
};

// Members are built in the order they are declared: the clock before the director that takes it,
// the journal before the audio, and the sound and margins before env. Since env keeps raw pointers
// to its neighbours, a copy of this struct would still point into the original.
struct TouchWorld {
    TouchWorld() {
        // A margin of 30 on both axes is the default here; the cellTouch cases set their own.
        define.offsetX = define.offsetY = 30;
        director.runWithScene(scene);
        director.step(0);
    }
    template <class W = eng::Widget>
    std::shared_ptr<W> widget(eng::Vec2 centre, eng::Size size = {100, 100}) {
        auto w = std::make_shared<W>();
        // The size set below has to hold, whatever the widget's content would measure.
        w->ignoreContentAdaptWithSize(false);
        w->setAnchorPoint({0.5f, 0.5f});
        w->setContentSize(size);
        w->setPosition(centre);
        w->setTouchEnabled(true);
        scene->addChild(w);
        return w;
    }
    // Press, move and release all use touch id 0, so they describe one finger and must come in
    // that order.
    void press(eng::Vec2 p) { director.getEventDispatcher().injectTouchBegan(0, p); }
    void moveTo(eng::Vec2 p) { director.getEventDispatcher().injectTouchMoved(0, p); }
    void release(eng::Vec2 p) { director.getEventDispatcher().injectTouchEnded(0, p); }
    // Frames of 1/60 s of virtual time; the monotonic clock moves with them.
    void wait(double seconds) {
        // The last frame may be shorter than the rest, so the total matches the seconds asked for.
        // The bound of 1e-9 keeps a rounding remainder from adding one more frame.
        for (double left = seconds; left > 1e-9; left -= kFrame) {
            const double dt = std::min(left, kFrame);
            clock->advance(dt);
            // Both times move before the step, so a callback run by that frame reads the time at
            // its end.
            now += dt;
            director.step(static_cast<float>(dt));
        }
    }
    // A second on the clocks, so that the next press is not too soon after the last.
    void pause() { clock->advance(1); }
    void note(std::string what) { journal.push_back(std::move(what)); }

    static constexpr double kFrame = 1.0 / 60;
    std::shared_ptr<eng::ManualClock> clock = std::make_shared<eng::ManualClock>(1000, 1000, 0);
    eng::Director director{clock};
    eng::ScenePtr scene = eng::Scene::create();
    std::vector<std::string> journal;
    RecordingAudio audio{journal};
    GSound sound{audio, director.getScheduler()};
    Define define;
    // One PressInterval serves every widget set up with this env, which is why a press on one
    // button can hold back a press on another.
    TouchEnv env{
        .sound = &sound, .clock = clock.get(), .press = std::make_shared<PressInterval>(), .define = &define};
    double now = 0;
};

constexpr eng::Vec2 kCentre{360, 640};
// Turns an offset from the centre into a scene point, so the cases can be written as distances
// from the press.
eng::Vec2 at(eng::Vec2 d) {
    return {kCentre.x + d.x, kCentre.y + d.y};
}

// ---- touch ------------------------------------------------------------------------------------------------

TEST(touch, ASlidOffReleaseClicksWithin15OnEachAxisAndTheRestScaleComesBack) {
    struct Case {
        eng::Vec2 end;
        bool click;
    };
    // Each axis is checked by itself: (-15, 15) is about 21 away from the press and still clicks,
    // while (16, 0) is nearer and does not.
    const Case cases[] = {
        {{15, -3}, true}, {{16, 0}, false}, {{0, 15}, true}, {{-15, 15}, true}, {{0, -16}, false}};
    for (const Case& c : cases) {
        TouchWorld w;
        auto button = w.widget(kCentre, {20, 20});  // every end point above lies off it: a canceled release
        button->setScale(0.8f);
        touch(
            button.get(),
            [&w](eng::Widget&, eng::TouchEventType type, bool doaction) {
                w.note(std::string(type == eng::TouchEventType::Canceled ? "canceled" : "other") +
                       (doaction ? " click" : ""));
            },
            {.scale = 0.1f}, w.env);
        w.press(kCentre);
        // The growth is added to the rest scale, 0.8 + 0.1 = 0.9; multiplying by 1.1 would give
        // 0.88.
        EXPECT_FLOAT_EQ(button->getScaleX(), 0.9f) << "grown while pressed";
        w.moveTo(at(c.end));
        w.release(at(c.end));
        EXPECT_FLOAT_EQ(button->getScaleX(), 0.8f) << "the rest scale either way";
        // The sound comes before the callback here. A canceled release that is no click is not
        // reported at all, since these options do not set all.
        const std::vector<std::string> expected =
            c.click ? std::vector<std::string>{"sound sounds/32003.mp3", "canceled click"}
                    : std::vector<std::string>{};
        EXPECT_EQ(w.journal, expected) << c.end.x << "," << c.end.y;
    }
}

TEST(touch, APressTooSoonAfterTheLastGetsNoFeedbackButItsReleaseStillClicks) {
    TouchWorld w;
    auto a = w.widget({200, 640});
    auto b = w.widget({500, 640});
    auto record = [&w](const char* who) {
        return [&w, who](eng::Widget&, eng::TouchEventType type, bool doaction) {
            w.note(std::string(who) + " " + std::to_string(static_cast<int>(type)) +
                   (doaction ? " click" : ""));
        };
    };
    touch(a.get(), record("a"), {.scale = 0.1f}, w.env);
    // With all set, b would normally hear of its presses too, so an empty journal after the early
    // press shows that the press was held back and not merely filtered out.
    touch(b.get(), record("b"), {.scale = 0.1f, .all = true}, w.env);

    w.press({200, 640});
    w.release({200, 640});
    w.clock->advance(0.03);
    w.journal.clear();
    w.press({500, 640});
    EXPECT_FLOAT_EQ(b->getScaleX(), 1) << "no growth 0.03 s after the last accepted press";
    EXPECT_TRUE(w.journal.empty()) << "its press is not passed on, even with all";
    w.release({500, 640});
    // The 2 is the numeric value of the event type for a release on the widget.
    EXPECT_EQ(w.journal, (std::vector<std::string>{"sound sounds/32003.mp3", "b 2 click"}));

    // The interval runs from the last accepted press: 0.03 + 0.03 is past it.
    w.clock->advance(0.03);
    // Had the rejected press restarted the interval, this one would come only 0.03 s after it and
    // be held back as well.
    w.press({500, 640});
    EXPECT_FLOAT_EQ(b->getScaleX(), 1.1f);
    w.release({500, 640});

    // Measured on the monotonic clock: processor time that stands still does not hold a press back, and
    // processor time that runs on does not let one through.
    w.clock->setHighRes(w.clock->highResSeconds() + 1);
    w.press({500, 640});
    EXPECT_FLOAT_EQ(b->getScaleX(), 1.1f) << "accepted a second later on the monotonic clock";
    w.release({500, 640});
    w.clock->setProcessor(w.clock->processorSeconds() + 1);
    // Processor time has just run on by a whole second, but only these 0.01 s since the press
    // accepted above count.
    w.clock->setHighRes(w.clock->highResSeconds() + 0.01);
    w.press({500, 640});
    EXPECT_FLOAT_EQ(b->getScaleX(), 1) << "0.01 s later on the monotonic clock, whatever processor time says";
    w.release({500, 640});
}

TEST(touch, TheLastSetUpWinsAndEffectZeroPlaysNothing) {
    TouchWorld w;
    auto button = w.widget(kCentre);
    touch(
        button.get(), [&w](eng::Widget&, eng::TouchEventType, bool) { w.note("first"); }, {}, w.env);
    touch(
        button.get(), [&w](eng::Widget&, eng::TouchEventType, bool) { w.note("second"); }, {.effect = "0"},
        w.env);
    touch(button.get(), nullptr, {}, w.env);  // no callback: the one it has stays
    // One click gives a single "second": the later set-up replaced the first callback instead of
    // joining it. The missing sound shows that the call with a null callback also left the silent
    // effect in place, though its own options were the defaults.
    w.press(kCentre);
    w.release(kCentre);
    EXPECT_EQ(w.journal, (std::vector<std::string>{"second"}));
}

// ---- cellTouch --------------------------------------------------------------------------------------------

TEST(cellTouch, AFingerThatWentBeyondTheMarginDoesNotClickEvenWhenItCameBack) {
    struct Case {
        const char* name;
        std::vector<eng::Vec2> moves;
        double margin;
        bool click;
    };
    // A view scale of 1.5 turns the margin of 30 into 45, so 40 stays within it and 46 does not.
    // The case that goes to 31 and returns to 0 shows that the moves are judged as they come, not
    // just the point of release.
    const Case cases[] = {
        {"still", {}, 30, true},
        {"30 across", {{30, 0}}, 30, true},
        {"31 across and back", {{31, 0}, {0, 0}}, 30, false},
        {"31 up", {{0, 31}}, 30, false},
        {"40 at view scale 1.5", {{40, 0}}, 45, true},
        {"46 at view scale 1.5", {{-46, 0}}, 45, false},
    };
    for (const Case& c : cases) {
        TouchWorld w;
        w.define.offsetX = w.define.offsetY = c.margin;
        // The cell reaches 100 from its centre on each side, so every release lands on it and the
        // margin alone decides about the click.
        auto cell = w.widget(kCentre, {200, 200});
        cellTouch(
            cell.get(), [&w](eng::Widget&) { w.note("click"); }, {}, w.env);
        EXPECT_FALSE(cell->isSwallowTouches()) << "a list beneath still scrolls";
        w.press(kCentre);
        for (eng::Vec2 d : c.moves) w.moveTo(at(d));
        w.release(at(c.moves.empty() ? eng::Vec2{} : c.moves.back()));
        // The order is the reverse of touch: the callback comes first, then the sound.
        const std::vector<std::string> expected =
            c.click ? std::vector<std::string>{"click", "sound sounds/32003.mp3"}
                    : std::vector<std::string>{};
        EXPECT_EQ(w.journal, expected) << c.name << ": the callback, then the sound";
    }
}

TEST(cellTouch, PressedCellsShrinkButButtonsKeepTheirOwnLook) {
    TouchWorld w;
    auto image = w.widget<eng::ImageView>({200, 640});
    auto button = w.widget<eng::Button>({500, 640});
    // A null callback is accepted and the look on press is still set up.
    cellTouch(image.get(), nullptr, {.originalScale = 0.75f}, w.env);
    cellTouch(button.get(), nullptr, {.originalScale = 0.75f}, w.env);
    EXPECT_FLOAT_EQ(image->getScaleX(), 0.75f) << "the rest scale is applied at once";
    w.press({200, 640});
    // 0.735 is 0.98 of the rest scale of 0.75.
    EXPECT_FLOAT_EQ(image->getScaleX(), 0.735f);
    w.release({200, 640});
    EXPECT_FLOAT_EQ(image->getScaleX(), 0.75f);
    w.press({500, 640});
    // The button took the rest scale like the image did, but the press leaves that scale alone.
    EXPECT_FLOAT_EQ(button->getScaleX(), 0.75f);
    w.release({500, 640});
    EXPECT_FLOAT_EQ(button->getScaleX(), 0.75f);
}

// ---- Long presses -----------------------------------------------------------------------------------------

struct Kinds {
    std::vector<std::string> seen = {};  // "began", "long@0.60", ...
    // Points to the world's virtual time and is read on each Long tick, so it has to be set before
    // a touch can tick.
    double* now = nullptr;
    std::optional<int> stopAtTick = {};  // answer false at that tick
    int ticks = 0;

    // Builds a callback that logs each kind in order and answers true, except at the chosen tick.
    // It captures this object's address, so the object must stay where it is while touches are
    // injected.
    LongTouchFun fun() {
        return [this](eng::Widget&, TouchKind k) {
            switch (k) {
                case TouchKind::Began:
                    seen.push_back("began");
                    return true;
                case TouchKind::Moved:
                    seen.push_back("moved");
                    return true;
                case TouchKind::Ended:
                    seen.push_back("ended");
                    return true;
                case TouchKind::Canceled:
                    seen.push_back("canceled");
                    return true;
                case TouchKind::LongEnd:
                    seen.push_back("longEnd");
                    return true;
                case TouchKind::DragEnd:
                    seen.push_back("dragEnd");
                    return true;
                case TouchKind::Drag:
                    seen.push_back("drag");
                    return true;
                case TouchKind::Long: {
                    ++ticks;
                    char at[32];
                    std::snprintf(at, sizeof at, "long@%.2f", *now);
                    seen.push_back(at);
                    // The tick has already been counted, so with stopAtTick at 1 the first tick
                    // answers 1 < 1, which is false, and asks for no more. Without a stopAtTick
                    // the answer stays true.
                    return !stopAtTick || ticks < *stopAtTick;
                }
            }
            return true;
        };
    }
};

TEST(touch2, HeldStillItTicksAt06_08_10AndEndsWithLongEnd) {
    TouchWorld w;
    auto button = w.widget(kCentre);
    Kinds k{.now = &w.now};
    touch2(button.get(), k.fun());
    w.press(kCentre);
    // 1.1 s lies between the third tick at 1.00 and the one that would follow at 1.20, so rounding
    // in the frames cannot change the count.
    w.wait(1.1);
    w.release(kCentre);
    // After ticks the release is reported as longEnd in place of ended.
    EXPECT_EQ(k.seen, (std::vector<std::string>{"began", "long@0.60", "long@0.80", "long@1.00", "longEnd"}));
    auto idle = std::make_shared<eng::Widget>();
    touch2(idle.get(), k.fun());
    EXPECT_FALSE(idle->isTouchEnabled()) << "its touch-enabled state is its own";
}

TEST(touch2, TheEndsOfATouchWithoutTicks) {
    struct Case {
        const char* name;
        std::optional<eng::Vec2> moveAt03;
        double holdFor;
        std::optional<int> stopAtTick;
        std::vector<std::string> seen;
    };
    // Ticks stop in two ways with different ends. Once a tick has come, the release gives longEnd
    // even if the callback stopped further ticks. A move of 11 before 0.6 s rules the ticks out,
    // so holding on until 1.5 s still gives a plain ended; a move of 10 is not far enough for
    // that.
    const Case cases[] = {
        {"released before 0.6", {}, 0.5, {}, {"began", "ended"}},
        {"the callback stops the ticks", {}, 1.5, 1, {"began", "long@0.60", "longEnd"}},
        {"moved 11 before the first tick", eng::Vec2{11, 0}, 1.5, {}, {"began", "moved", "ended"}},
        {"moved 10: still ticking", eng::Vec2{0, 10}, 0.7, {}, {"began", "moved", "long@0.60", "longEnd"}},
    };
    for (const Case& c : cases) {
        TouchWorld w;
        auto button = w.widget(kCentre);
        Kinds k{.now = &w.now, .stopAtTick = c.stopAtTick};
        touch2(button.get(), k.fun());
        w.press(kCentre);
        w.wait(0.3);
        eng::Vec2 end = kCentre;
        if (c.moveAt03) {
            end = at(*c.moveAt03);
            w.moveTo(end);
        }
        // holdFor counts from the press, and 0.3 s of it have passed already.
        w.wait(c.holdFor - 0.3);
        w.release(end);
        // Time goes on after the release so that a tick left scheduled would show up in the list.
        w.wait(0.5);
        EXPECT_EQ(k.seen, c.seen) << c.name;
    }
}

TEST(touch4, TicksStartOnlyOnceTheFingerMovedAndRunAboutEveryFrame) {
    {
        TouchWorld w;
        auto card = w.widget(kCentre);
        Kinds k{.now = &w.now};
        touch4(card.get(), k.fun());
        w.press(kCentre);
        // One second is well past the 0.6 s after which touch2 starts to tick, yet no tick comes
        // here without a move.
        w.wait(1);
        w.release(kCentre);
        EXPECT_EQ(k.seen, (std::vector<std::string>{"began", "ended"}))
            << "pressed and released without moving";
    }
    TouchWorld w;
    auto card = w.widget(kCentre);
    Kinds k{.now = &w.now};
    touch4(card.get(), k.fun());
    w.press(kCentre);
    w.wait(0.2);
    w.moveTo(at({11, 0}));
    // Ten frames are asked to give at least 9 ticks, which leaves room for one lost to rounding.
    w.wait(TouchWorld::kFrame * 10);
    EXPECT_GE(k.ticks, 9) << "a tick on about every frame";
    // Entries 0 and 1 come from the press and the move. One frame after 0.2 s is 0.2167, written
    // as 0.22.
    EXPECT_EQ(k.seen[2], "long@0.22") << "the first on the frame after the move";
    // At 40 from the centre the finger is still on the card, which reaches 50 to each side, so the
    // later release is not a canceled one.
    w.moveTo(at({40, 0}));
    w.wait(TouchWorld::kFrame * 2);
    const int ticks = k.ticks;
    EXPECT_GE(ticks, 11) << "the ticks go on while the finger moves";
    w.release(at({40, 0}));
    w.wait(0.2);
    EXPECT_EQ(k.ticks, ticks) << "none after the end";
    EXPECT_EQ(k.seen.back(), "longEnd");
}

TEST(touch3, MovesWithinTenAreHeldBackThenComeAsDrags) {
    TouchWorld w;
    auto card = w.widget(kCentre);
    Kinds k{.now = &w.now};
    touch3(card.get(), k.fun());
    w.press(kCentre);
    // The distance counts from the press, not from the previous move: (5, 5) and (10, 0) are
    // within ten and report nothing, while (11, 0), one further on, is the first drag. No time
    // passes in between, so no tick can mix in.
    w.moveTo(at({5, 5}));
    w.moveTo(at({10, 0}));
    w.moveTo(at({11, 0}));
    w.moveTo(at({12, 0}));
    w.release(at({12, 0}));
    EXPECT_EQ(k.seen, (std::vector<std::string>{"began", "drag", "drag", "dragEnd"}));
}

// ---- cellTouchAndMove -------------------------------------------------------------------------------------

TEST(cellTouchAndMove, ASwipeBeyond50OpensOrClosesTheRowAndATapClicks) {
    TouchWorld w;
    auto row = w.widget(kCentre, {300, 80});
    // The returned state is shared with the row's touch handling: the caller writes show to let
    // the row slide, and reads it to learn whether the row is open.
    auto slide = cellTouchAndMove(
        row.get(), 119, [&w](eng::Widget&) { w.note("click"); }, w.env);
    auto swipe = [&](float dx) {
        // Starting from the row's present position keeps the press on the row after it has slid
        // open.
        const eng::Vec2 from = row->getPosition();
        w.press(from);
        w.moveTo({from.x + dx, from.y});
        w.release({from.x + dx, from.y});
        // Half a second lets the slide finish, so the next check or gesture finds the row at rest.
        w.wait(0.5);
    };
    auto tap = [&] {
        w.press(row->getPosition());
        w.release(row->getPosition());
        w.wait(0.5);
    };

    // An unset show is different from false. The swipe moves nothing and, as the single click
    // noted after the tap proves, does not count as a click either.
    swipe(-60);
    EXPECT_EQ(row->getPositionX(), kCentre.x) << "a row whose open state was never set does not slide";
    tap();
    EXPECT_EQ(w.journal, (std::vector<std::string>{"click"})) << "but it clicks";
    w.journal.clear();

    // false declares the row closed, and from here on swipes slide it.
    slide->show = false;
    swipe(-50);
    EXPECT_EQ(row->getPositionX(), kCentre.x) << "50 is not beyond 50";
    swipe(-51);
    // The row moves by the width given at set-up and not by the length of the swipe: 360 - 119 =
    // 241.
    EXPECT_FLOAT_EQ(row->getPositionX(), kCentre.x - 119) << "a leftward swipe of 51 opens it";
    EXPECT_EQ(slide->show, true);
    EXPECT_TRUE(w.journal.empty()) << "no click, no sound";
    // On an open row the tap does two things, closing the row and calling the click callback.
    tap();
    EXPECT_FLOAT_EQ(row->getPositionX(), kCentre.x) << "a tap on the open row closes it";
    EXPECT_EQ(w.journal, (std::vector<std::string>{"click"}));
    w.journal.clear();

    // The first swipe opens the row again. The second has the same direction but finds the row
    // open, so it closes it and does not push it further left.
    swipe(-51);
    swipe(-60);
    EXPECT_FLOAT_EQ(row->getPositionX(), kCentre.x) << "a leftward swipe on an open row closes it";
    EXPECT_TRUE(w.journal.empty()) << "without a click";
    // Opened once more, the row now closes by the opposite swipe, and show follows back to false.
    swipe(-51);
    swipe(51);
    EXPECT_FLOAT_EQ(row->getPositionX(), kCentre.x) << "a rightward swipe beyond 50 closes it";
    EXPECT_EQ(slide->show, false);
    EXPECT_FALSE(row->isSwallowTouches());
}

}  // namespace
}  // namespace zq
