// The monkey over the fixture panels on the virtual clock: the same seed plays the same steps, and each of
// its failure rules catches a panel broken on purpose. The broken panels live here only: they are registered
// by these tests and by nothing that ships.

#include "game/app/Monkey.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "AppFixture.h"
#include "engine/ui/Text.h"
#include "game/app/GameNetUi.h"
#include "game/ui/FixturePanels.h"
#include "game/ui/Panel.h"
#include "game/ui/ScreenDriver.h"
#include "game/ui/UiCommon.h"
#include "game/ui/widget/TouchBase.h"

namespace zq::test {
namespace {

// A box over the screen that the back key leaves alone; its one button does what the subclass says.
class BrokenBox : public Panel {
public:
    BrokenBox(PanelContext& ctx, std::function<void(BrokenBox&)> onButton)
        : Panel(ctx), onButton_(std::move(onButton)) {}
    void init() override {
        onTap("btnClose", [this] {
            if (onButton_) onButton_(*this);
        });
    }
    void onReturn() override {}

    using Panel::bind;
    using Panel::child;
    using Panel::ctx;
    using Panel::keep;

private:
    std::function<void(BrokenBox&)> onButton_;
};

struct Broken {
    std::string name;
    std::function<void(BrokenBox&)> onButton;
};

// The fixture panels, and the given broken one over the fixture box's layout.
GameHost::Wiring withPanels(std::optional<Broken> broken, GameHost::Wiring more = {}) {
    return [broken = std::move(broken), more = std::move(more)](Game& g) {
        registerFixturePanels(g.popInfo, g.panels);
        if (broken) {
            g.popInfo.set(
                broken->name,
                PanelRow{.path = "test.monkey.broken", .csbName = "fixtureBox", .swallowTouches = true});
            g.panels.add(broken->name, [onButton = broken->onButton](PanelContext& c) {
                return std::make_shared<BrokenBox>(c, onButton);
            });
        }
        if (more) more(g);
    };
}

// A box panel of the given kind and the tips panel it shows while a finger is down, both over the fixture
// box's layout.
template <class Box>
GameHost::Wiring boxAndTips(const std::string& box, const std::string& tips) {
    return [box, tips](Game& g) {
        for (const std::string& name : {box, tips})
            g.popInfo.set(name, PanelRow{.path = "test.monkey." + box, .csbName = "fixtureBox"});
        g.panels.add(box, [](PanelContext& c) { return std::make_shared<Box>(c); });
        g.panels.add(tips, [](PanelContext& c) { return std::make_shared<BrokenBox>(c, nullptr); });
    };
}

struct Played {
    std::vector<std::string> steps;
    std::string failure;
    std::string summary;
    size_t opened = 0;
    std::vector<std::string> notReached;
};

// A fresh game with `open` shown over its scene, played by the monkey until it fails or took `steps` steps.
// The bare test scene offers nothing to play: once the monkey has closed every panel, `open` comes back, as
// the city hub would stand under everything.
Played play(const std::string& name, uint64_t seed, int steps, GameHost::Wiring wiring,
            const std::string& open, bool reportCrashes = false, bool server = false,
            std::span<const KnownLogLine> known = monkeyKnownErrorLines()) {
    TestHost host(name);
    GameHost gameHost(host.services(), std::move(wiring));
    EXPECT_TRUE(gameHost.start());
    auto frame = [&] {
        host.clock->advance(ScreenDriver::kFrameSeconds);
        gameHost.frame(ScreenDriver::kFrameSeconds);
    };
    for (int i = 0; i < 6; ++i) frame();
    // The login scene's own panel would stand under everything; these runs play `open` alone.
    gameHost.game()->pnlMgr.closeAll(true);
    gameHost.game()->pnlMgr.open(open);
    frame();

    Played out;
    if (reportCrashes) Monkey::installCrashReport();
    Monkey monkey(gameHost,
                  MonkeyOptions{.seed = seed,
                                .server = server,
                                .onStep = [&](const std::string& line) { out.steps.push_back(line); },
                                .knownErrors = known});
    for (int i = 0; i < steps * 100 && !monkey.failed() && monkey.steps() <= steps; ++i) {
        frame();
        monkey.afterFrame(ScreenDriver::kFrameSeconds, true);
        if (gameHost.game()->pnlMgr.shownNames().empty()) gameHost.game()->pnlMgr.open(open);
    }
    out.failure = monkey.failure();
    out.summary = monkey.summary();
    out.opened = monkey.panelsOpened().size();
    out.notReached = monkey.panelsNotReached();
    return out;
}

TEST(Monkey, TheSameSeedPlaysTheSameStepsAndReachesPanels) {
    const Played a = play("monkey-a", 11, 300, withPanels(std::nullopt), "fixturePage");
    const Played b = play("monkey-b", 11, 300, withPanels(std::nullopt), "fixturePage");
    const Played c = play("monkey-c", 12, 300, withPanels(std::nullopt), "fixturePage");
    ASSERT_EQ(a.failure, "");
    ASSERT_GT(a.steps.size(), 300u);
    EXPECT_EQ(a.steps, b.steps);
    EXPECT_NE(a.steps, c.steps);
    // Every kind of step came up, each naming its panel; taps name the child they went for.
    for (const char* kind : {": tap fixture", ": back key over ", ": wait ", ": tap at ("}) {
        EXPECT_TRUE(std::any_of(a.steps.begin(), a.steps.end(), [&](const std::string& s) {
            return s.find(kind) != std::string::npos;
        })) << kind;
    }
    EXPECT_TRUE(std::any_of(a.steps.begin(), a.steps.end(), [](const std::string& s) {
        return s.find("tap fixturePage/pageRoot/") != std::string::npos;
    })) << a.steps.front();
    // The page, and the popup its button opens.
    EXPECT_GE(a.opened, 2u);
    EXPECT_NE(a.summary.find("seed 11: 301 steps; "), std::string::npos) << a.summary;
    EXPECT_NE(a.summary.find(" registered panels reached"), std::string::npos) << a.summary;
}

TEST(Monkey, DragsAndFlingsTheLists) {
    const Played run = play("monkey-lists", 5, 200, withPanels(std::nullopt), "fixtureLists");
    EXPECT_EQ(run.failure, "");
    EXPECT_TRUE(std::any_of(run.steps.begin(), run.steps.end(), [](const std::string& s) {
        return s.find(": drag fixtureLists/") != std::string::npos;
    }));
    EXPECT_TRUE(std::any_of(run.steps.begin(), run.steps.end(), [](const std::string& s) {
        return s.find(": fling fixtureLists/") != std::string::npos;
    }));
}

// A popup shown only while a finger stays on a button (as the tips of a long press are) is reached by the
// monkey's long presses; a tap opens and closes it within one frame.
TEST(Monkey, ReachesWhatALongPressShows) {
    // The box's button opens the tips when pressed and closes them when let go.
    class HoldBox final : public BrokenBox {
    public:
        explicit HoldBox(PanelContext& ctx) : BrokenBox(ctx, {}) {}
        void init() override {
            bind<eng::Widget>("btnClose")
                ->addTouchEventListener([this](eng::Widget&, eng::TouchEventType type) {
                    if (type == eng::TouchEventType::Began) ctx().panels->open("monkeyHeldTips");
                    if (type == eng::TouchEventType::Ended || type == eng::TouchEventType::Canceled)
                        ctx().panels->close("monkeyHeldTips", true);
                });
        }
    };
    const GameHost::Wiring boxes = boxAndTips<HoldBox>("monkeyHoldBox", "monkeyHeldTips");
    // Fewer steps than the still rule's 200: the screen looks the same before and after each press.
    const Played run = play("monkey-hold", 3, 150, withPanels(std::nullopt, boxes), "monkeyHoldBox");
    EXPECT_EQ(run.failure, "");
    EXPECT_TRUE(std::any_of(run.steps.begin(), run.steps.end(), [](const std::string& s) {
        return s.find(": hold monkeyHoldBox/") != std::string::npos && s.find(" frames") != std::string::npos;
    }));
    EXPECT_EQ(std::count(run.notReached.begin(), run.notReached.end(), "monkeyHeldTips"), 0) << run.summary;
}

// A skill cell takes no touches itself: its screen's touch layer shows the skill's tip while a finger stays
// on the cell and closes it when the finger lifts, so only a long press on the cell reaches the tip. The
// monkey holds such cells.
TEST(Monkey, HoldsASkillCellWhoseScreenShowsItsTipWhileHeld) {
    class SkillBox final : public BrokenBox {
    public:
        explicit SkillBox(PanelContext& ctx) : BrokenBox(ctx, {}) {}
        void init() override {
            auto cell = eng::Widget::create();
            cell->setName("pnlSkillItem");
            cell->setTouchEnabled(false);
            cell->setContentSize({100, 100});
            cell->setPosition({200, 300});
            node().addChild(cell);
            auto layer = TouchBase::create();
            layer->onBegan = [this, at = cell.get()](TouchBase&, const eng::Touch& t) {
                if (!isPointInNode(t.getLocation(), at)) return false;
                ctx().panels->open("monkeySkillTips");
                return true;
            };
            auto lift = [this](TouchBase&, const eng::Touch&) {
                ctx().panels->close("monkeySkillTips", true);
            };
            layer->onEnded = lift;
            layer->onCancelled = lift;
            node().addChild(layer, 10);
        }
    };
    const GameHost::Wiring boxes = boxAndTips<SkillBox>("monkeySkillBox", "monkeySkillTips");
    const Played run = play("monkey-skill", 3, 150, withPanels(std::nullopt, boxes), "monkeySkillBox");
    EXPECT_EQ(run.failure, "");
    const auto held = std::count_if(run.steps.begin(), run.steps.end(), [](const std::string& s) {
        return s.find(": hold monkeySkillBox/pnlSkillItem at ") != std::string::npos;
    });
    const auto tapped = std::count_if(run.steps.begin(), run.steps.end(), [](const std::string& s) {
        return s.find(": tap monkeySkillBox/pnlSkillItem at ") != std::string::npos;
    });
    EXPECT_GT(held, 0);
    EXPECT_EQ(tapped, 0) << "a tap on the cell does nothing a player would see";
    EXPECT_EQ(std::count(run.notReached.begin(), run.notReached.end(), "monkeySkillTips"), 0) << run.summary;
}

// Each broken panel fails the run at the step that tapped its button (or, for the still one, 200 steps on),
// naming the panel, the child and the reason.
TEST(Monkey, FailsOnEachBrokenPanelNamingTheStep) {
    struct Case {
        Broken panel;
        std::string reason;
        GameHost::Wiring more = {};
        bool server = false;
    };
    const std::vector<Case> cases = {
        {{"monkeyReports", [](BrokenBox& p) { p.bind<eng::Text>("lblMissing"); }},
         "the error hook was given"},
        {{"monkeyLogsError", [](BrokenBox& p) { p.ctx().log.error("the box broke on purpose"); }},
         "an ERROR line was logged over monkeyLogsError: the box broke on purpose"},
        {{"monkeyGuard",
          [](BrokenBox& p) { p.keep(p.ctx().returnKey.addAndroidReturnKeyCount("never released")); }},
         "the back-key guard counter has been held ("},
        {{"monkeyStill", {}}, "200 steps in a row changed nothing on the screen"},
        {{"monkeyUnknown", [](BrokenBox& p) { p.ctx().apis->UserApi.GetAccountRoles({}); }},
         "the server does not handle ReqGetAccountRoles yet (result 2)",
         [](Game& g) {
             g.requestRoute.setSink([](const std::string&, const std::string&, RpcCallback callback, Value) {
                 if (callback) callback(RpcRet{.retcode = Monkey::kNotHandled}, Value::newTable());
             });
         }},
        // The waiting panel, not for the game server (which would offer a restart), left up for good.
        {{"monkeyWaits",
          [](BrokenBox& p) {
              p.ctx().panels->open(GameNetUi::kWaitingPanel,
                                   PanelParams(Value::record({{"from", Value(int64_t{2})}})));
          }},
         "the waiting panel has been shown for more than 15 s, since step ",
         {},
         true},
    };
    for (const Case& c : cases) {
        const Played run = play("monkey-" + c.panel.name, 3, 400, withPanels(c.panel, c.more), c.panel.name,
                                false, c.server);
        EXPECT_NE(run.failure.find(c.reason), std::string::npos) << c.panel.name << ": " << run.failure;
        EXPECT_NE(run.failure.find("seed 3, step "), std::string::npos) << run.failure;
        if (c.panel.name == "monkeyStill") continue;
        // The step at fault: the tap (or long press) on the broken button (for the guard, the step it was
        // raised under).
        EXPECT_TRUE(run.failure.find("(tap " + c.panel.name + "/") != std::string::npos ||
                    run.failure.find("(hold " + c.panel.name + "/") != std::string::npos)
            << run.failure;
        EXPECT_NE(run.failure.find("/btnClose at ("), std::string::npos) << run.failure;
    }
}

// A listed ERROR line and a WARN line are counted in the summary, not failed; the summary names the
// registered panels the run never showed.
TEST(Monkey, CountsKnownErrorLinesAndWarningsAndNamesThePanelsNotReached) {
    const Broken noisy{"monkeyNoisy", [](BrokenBox& p) {
                           p.ctx().log.warn("the box is loud");
                           p.ctx().log.error("the box's listed fault");
                       }};
    const std::vector<KnownLogLine> known = {{"listed fault", "the test lists it"}};
    // Fewer steps than the still rule's 200: the box's button changes nothing on the screen.
    const Played run = play("monkey-noisy", 3, 150, withPanels(noisy), noisy.name, false, false, known);
    EXPECT_EQ(run.failure, "");
    EXPECT_EQ(run.summary.find("; 0 WARN lines"), std::string::npos) << run.summary;
    EXPECT_EQ(run.summary.find(", 0 known ERROR lines"), std::string::npos) << run.summary;
    ASSERT_FALSE(run.notReached.empty());
    EXPECT_TRUE(std::is_sorted(run.notReached.begin(), run.notReached.end()));
    EXPECT_EQ(std::count(run.notReached.begin(), run.notReached.end(), noisy.name), 0);
    EXPECT_NE(run.summary.find("; not reached: " + run.notReached.front() + " "), std::string::npos)
        << run.summary;

    const Played strict = play("monkey-noisy-strict", 3, 150, withPanels(noisy), noisy.name);
    EXPECT_NE(strict.failure.find("an ERROR line was logged over monkeyNoisy: the box's listed fault"),
              std::string::npos)
        << strict.failure;
}

// A panel that dereferences a child its layout does not have takes the process down; the monkey's last
// words name the step, the panel and the child it tapped.
TEST(MonkeyDeathTest, ACrashNamesTheStepAndThePanel) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const Broken crashes{"monkeyCrashes", [](BrokenBox& p) { p.child("lblMissing")->setVisible(false); }};
    EXPECT_DEATH(play("monkey-crash", 3, 400, withPanels(crashes), crashes.name, true),
                 "monkey: .* during step [0-9]+ of seed 3: (tap|hold) monkeyCrashes/.*btnClose");
}

}  // namespace
}  // namespace zq::test
