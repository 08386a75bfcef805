// Rich-text runs of a placeholder sentence, the countdown on virtual time, the bar percent mapping, the
// label width limit, the node turned into a widget and the container freed over frames.

#include <gtest/gtest.h>

#include "WidgetWorld.h"
#include "engine/assets/FileUtils.h"
#include "engine/ui/Controls.h"
#include "game/core/Formats.h"
#include "game/ui/RichTextRuns.h"
#include "game/ui/ShaderModules.h"
#include "game/ui/SpriteFrameAction.h"
#include "game/ui/WidgetUtils.h"

namespace zq {
namespace {

// Checks a set of loose UI helpers, partly as plain functions and partly on a running scene. The
// pure ones are fed tables or single values and their results compared. The timed ones, such as
// the countdown, the delayed removal and the flying icons, need a WidgetWorld: the test starts the
// action, moves time on with wait, and then looks at the nodes. Because time moves when a test
// asks for it, the order of start, wait and check decides what is seen.
constexpr eng::Color3B kRed{255, 0, 0};
constexpr eng::Color3B kGreen{0, 255, 0};
constexpr eng::Color3B kWhite = eng::Color3B::white();

// What a run shows, for comparing run lists.
struct Shown {
    std::string str;
    eng::Color3B color;
    // Matches the size a run gets when the caller passes no defaultSize, so the expected lists can
    // leave it out.
    float size = 23;
    bool operator==(const Shown&) const = default;
};
using Runs = std::vector<Shown>;

// Fields that are not set become values no test expects, "(none)", colour 1,2,3 and size -1, so a
// missing field fails the comparison instead of passing as a default.
Runs shown(const std::vector<RichRun>& runs) {
    Runs out;
    for (const RichRun& r : runs)
        out.push_back(
            {r.str.value_or("(none)"), r.color.value_or(eng::Color3B{1, 2, 3}), r.size.value_or(-1)});
    return out;
}

Shown plain(std::string s) {
    return {std::move(s), kWhite};
}

TEST(RichTextRuns, PlaceholdersBecomeColouredRunsWhereverTheTextPutsThem) {
    const std::vector<RichReplace> two = {{"A", kRed}, {"B", kGreen}};
    struct Case {
        std::optional<std::string> text;
        std::vector<RichReplace> data;
        Runs expected;
    };
    // Text between two marks always yields a run, even an empty one as in "{1}{2}", while nothing
    // is added before a leading mark or after a trailing one. If one replacement has no mark, as
    // in "only {1} here" with two replacements, the whole sentence stays plain. A mark is replaced
    // at its first occurrence, and later copies or unknown numbers stay as text.
    const std::vector<Case> cases = {
        {std::nullopt, two, {}},
        {"no marks", {}, {plain("no marks")}},
        {"x {1} y {2} z", two, {plain("x "), {"A", kRed}, plain(" y "), {"B", kGreen}, plain(" z")}},
        {"{2} then {1}", two, {{"B", kGreen}, plain(" then "), {"A", kRed}}},
        {"{1}{2}", two, {{"A", kRed}, plain(""), {"B", kGreen}}},
        {"only {1} here", two, {plain("only {1} here")}},
        {"{1} and {1} and {3}", {{"A", kRed}}, {{"A", kRed}, plain(" and {1} and {3}")}},
        {"<b>{1}</b>", {{"<i>", kRed}}, {plain("<b>"), {"<i>", kRed}, plain("</b>")}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(shown(getRichTextFormatDataByParams({.strContent = c.text, .replaceData = c.data})),
                  c.expected)
            << c.text.value_or("(none)");
}

TEST(RichTextRuns, AReplacementWithoutTextOrColourIsAnEmptyDefaultRunAndLogged) {
    std::vector<std::string> lines;
    const LogHook log{[&](LogHook::Level, std::string_view l) { lines.emplace_back(l); }};
    const Runs runs =
        shown(getRichTextFormatDataByParams({.strContent = "{1}:{2}",
                                             .replaceData = {{std::nullopt, kRed}, {"B", std::nullopt}},
                                             .defaultSize = 30},
                                            log));
    // A replacement needs both parts: without text the red is dropped too, and without a colour
    // the "B" is dropped. The empty runs keep their places around ":", and each incomplete
    // replacement logs one line.
    EXPECT_EQ(runs, (Runs{{"", kWhite, 30}, {":", kWhite, 30}, {"", kWhite, 30}}));
    EXPECT_EQ(lines.size(), 2u);
}

TEST(RichTextRuns, TheGameVersionIsTheNewerOfTheShippedAndTheInstalledManifest) {
    const std::string dir = ::testing::TempDir() + "game-version";
    // Clears what an earlier run may have left behind, as the first check needs both manifests to
    // be absent.
    eng::FileUtils::removeDirectory(dir);
    eng::FileUtils files;
    files.setSearchPaths({dir + "/res"});
    files.setWritablePath(dir + "/writable");
    EXPECT_EQ(getGameVersion(files), "") << "no manifest at all";

    ASSERT_TRUE(eng::FileUtils::writeFile(dir + "/res/manifest/project.manifest",
                                          R"({"version":"1.4.2","assets":{}})"));
    EXPECT_EQ(getGameVersion(files), "1.4.2") << "the shipped one";
    ASSERT_TRUE(eng::FileUtils::writeFile(dir + "/writable/patch/project.manifest",
                                          R"({"version":"1.4.10","assets":{}})"));
    // The parts compare as numbers, so 10 beats 2; compared as text, "1.4.10" would sort before
    // "1.4.2".
    EXPECT_EQ(getGameVersion(files), "1.4.10") << "an installed update that is newer";
    ASSERT_TRUE(eng::FileUtils::writeFile(dir + "/res/manifest/project.manifest", "not a manifest"));
    EXPECT_EQ(getGameVersion(files), "1.4.10") << "a broken shipped one leaves the installed one";
    eng::FileUtils::removeDirectory(dir);
}

TEST(WidgetUtils, PercentValueMapsOntoTheBarsSpanAndWrapsPastAHundred) {
    EXPECT_DOUBLE_EQ(getPercentValue(50), 50);
    EXPECT_DOUBLE_EQ(getPercentValue(0, 20, 80), 20);
    // When the end lies below the start the span runs through 100: from 90 to 10 is 20 long, so 50
    // percent gives 90 + 10 = 100. That value stays 100, and only results above it wrap, as 90 +
    // 20 = 110 becoming 10 on the next line.
    EXPECT_DOUBLE_EQ(getPercentValue(50, 90, 10), 100);
    EXPECT_DOUBLE_EQ(getPercentValue(100, 90, 10), 10);
    EXPECT_DOUBLE_EQ(getPercentValue(50, 30, 30), 80) << "equal ends: a whole turn";
}

// Both widgets are put in the scene before a countdown starts. The world is declared first, so it
// outlives the label and the bar.
struct CountDownTest : ::testing::Test {
    test::WidgetWorld w;
    std::shared_ptr<eng::Text> lab = std::make_shared<eng::Text>();
    std::shared_ptr<eng::LoadingBar> bar = std::make_shared<eng::LoadingBar>();
    void SetUp() override {
        w.scene->addChild(lab);
        w.scene->addChild(bar);
    }
};

TEST_F(CountDownTest, TicksOncePerSecondAndEndsOnceAtZero) {
    int ends = 0;
    std::vector<double> ticks;
    startCountDown(*lab, 65,
                   {.lab = lab.get(),
                    .per = bar.get(),
                    .total = 130,
                    .onEnd = [&] { ++ends; },
                    .onTimer = [&](double t) { ticks.push_back(t); }});
    EXPECT_EQ(lab->getString(), "00:01:05");
    // 65 of 130 seconds remain, so the bar starts half full, before any time has passed.
    EXPECT_FLOAT_EQ(bar->getPercent(), 50);
    // The extra hundredth puts the clock just past the one second mark rather than exactly on it.
    w.wait(1.01);
    EXPECT_EQ(lab->getString(), "00:01:04");
    w.wait(70);
    EXPECT_EQ(lab->getString(), "00:00:00");
    EXPECT_FLOAT_EQ(bar->getPercent(), 0);
    EXPECT_EQ(ends, 1);
    // Counting from 65 down to 0 with both ends included gives 66 values. The wait runs about six
    // seconds past zero, so a timer that failed to stop would show up as more.
    EXPECT_EQ(ticks.size(), 66u);
}

TEST_F(CountDownTest, ANewCountdownReplacesTheOldAndBadTotalsShowAFullOrEmptyBar) {
    int oldEnds = 0, newEnds = 0;
    startCountDown(*lab, 5, {.lab = lab.get(), .onEnd = [&] { ++oldEnds; }});
    // Started on the same node as the five second countdown, which is what makes it replace that
    // one; the old onEnd must stay silent even after ten seconds.
    startCountDown(*lab, 2, {.lab = lab.get(), .per = bar.get(), .total = 0, .onEnd = [&] { ++newEnds; }});
    EXPECT_FLOAT_EQ(bar->getPercent(), 100);
    w.wait(10);
    EXPECT_EQ(oldEnds, 0);
    EXPECT_EQ(newEnds, 1);

    // A total of 0 cannot be divided by, so the bar counts as full, and reverse turns that into
    // empty.
    startCountDown(*lab, 3, {.per = bar.get(), .total = 0, .reverse = true});
    EXPECT_FLOAT_EQ(bar->getPercent(), 0);
    startCountDown(*lab, 300, {.per = bar.get(), .total = 100});
    EXPECT_FLOAT_EQ(bar->getPercent(), 100) << "clamped";

    int ends = 0;
    // Sets a value that is neither end, so the 100 below can come only from the call itself.
    bar->setPercent(30);
    // A negative time counts as nothing left, which reverse shows as a full bar. No countdown
    // runs, so onEnd is not called, neither at once nor later.
    startCountDown(*lab, -4, {.per = bar.get(), .total = 10, .onEnd = [&] { ++ends; }, .reverse = true});
    EXPECT_FLOAT_EQ(bar->getPercent(), 100);
    w.wait(3);
    EXPECT_EQ(ends, 0);
}

TEST(WidgetUtils, LimitTextWidthShrinksOnlyWiderLabels) {
    eng::Node wide, narrow;
    wide.setContentSize({300, 20});
    narrow.setContentSize({150, 20});
    limitTextWidth(wide, 200);
    limitTextWidth(narrow, 200);
    // 200 / 300 gives 2/3, applied to both axes so the label keeps its proportions; the 150 wide
    // one already fits and keeps its scale.
    EXPECT_FLOAT_EQ(wide.getScaleX(), 2.f / 3);
    EXPECT_FLOAT_EQ(wide.getScaleY(), 2.f / 3);
    EXPECT_FLOAT_EQ(narrow.getScaleX(), 1);
}

TEST(WidgetUtils, ReplaceNodeWithWidgetMovesTheChildrenAndTakesTheNodesPlace) {
    auto parent = eng::Node::create();
    auto node = eng::Node::create();
    node->setName("box");
    node->setPosition(10, 20);
    node->setScaleX(2);
    parent->addChild(node, 7);
    auto a = eng::Node::create();
    a->setName("a");
    node->addChild(a, 3);
    // A second child with a negative order, so the count below also proves that children drawn
    // behind the node are moved.
    node->addChild(eng::Node::create(), -1);
    auto w = replaceNodeWithWidget(*node);
    EXPECT_EQ(w->getParent(), parent.get());
    EXPECT_EQ(w->getLocalZOrder(), 7);
    // The test's own pointer keeps the old node alive, which is why it can still be inspected
    // after it has left its parent.
    EXPECT_EQ(node->getParent(), nullptr);
    EXPECT_EQ(node->getChildrenCount(), 0u);
    EXPECT_EQ(w->getName(), "box");
    EXPECT_FLOAT_EQ(w->getScaleX(), 2);
    ASSERT_EQ(w->getChildrenCount(), 2u);
    EXPECT_EQ(w->getChildByName("a")->getLocalZOrder(), 3);

    auto lone = eng::Node::create();
    lone->addChild(eng::Node::create());
    // Without a parent there is no place to take over, yet the children still move to the new
    // widget.
    auto detached = replaceNodeWithWidget(*lone);
    EXPECT_EQ(detached->getParent(), nullptr);
    EXPECT_EQ(detached->getChildrenCount(), 1u);
}

TEST(WidgetUtils, DelayRemoveTakesTheControlOutAtOnceAndFreesItAfterItsLastChild) {
    test::WidgetWorld w;
    EngineOnceScheduler once(w.director.getScheduler());
    auto ctrl = eng::Node::create();
    w.scene->addChild(ctrl);
    for (int i = 0; i < 5; ++i) ctrl->addChild(eng::Node::create());
    std::weak_ptr<eng::Node> weak = ctrl;
    delayRemove(ctrl, once, *w.clock);
    EXPECT_EQ(ctrl->getParent(), nullptr);
    // Drops the test's own reference, so from here the weak pointer tells whether the pending
    // removal still owns the control.
    ctrl.reset();
    ASSERT_FALSE(weak.expired()) << "kept while children remain";
    w.wait(0.5);
    EXPECT_TRUE(weak.expired());

    auto empty = eng::Node::create();
    w.scene->addChild(empty);
    std::weak_ptr<eng::Node> weakEmpty = empty;
    delayRemove(empty, once, *w.clock);
    empty.reset();
    // No wait comes before this check: a control without children must be released within the call
    // itself, not on a later frame.
    EXPECT_TRUE(weakEmpty.expired()) << "nothing to wait for";
}

TEST(WidgetUtils, CreateSpriteOfAMissingPictureIsEmptyAndGetProgressIsAClockwiseRadialTimer) {
    auto ui = std::make_shared<eng::UiContext>();
    // A missing picture still gives a usable sprite, so callers get a node with no picture instead
    // of null; the unknown type 7 below also gives one.
    auto s = createSprite("no/such.png", 0, ui);
    ASSERT_TRUE(s);
    EXPECT_TRUE(s->getPicture().empty());
    EXPECT_TRUE(createSprite("x", 7, ui));
    auto timer = getProgress(eng::Sprite::create(ui));
    EXPECT_EQ(timer->getType(), eng::ProgressTimerType::Radial);
    EXPECT_FALSE(timer->isReverseDirection());
}

TEST(CollectAnimation, ChangeNumberStepsTheLowestDifferingPlaceTowardTheTarget) {
    auto run = [](int64_t from, int64_t to) {
        std::vector<int64_t> steps;
        // The start value is not recorded, so equal ends give an empty list. The limit of 100
        // steps ends the loop if the number never reaches its target.
        for (std::optional<int64_t> cur = from; *cur != to && steps.size() < 100;)
            steps.push_back(*(cur = changeNumber(cur, to)));
        return steps;
    };
    // The direction comes from the whole numbers, not the digits: 5 counts up until its last digit
    // is 3, at 13, and then one step of ten reaches 23. Downward, 100 goes by ones to 95 and then
    // by tens to 5.
    EXPECT_EQ(run(5, 23), (std::vector<int64_t>{6, 7, 8, 9, 10, 11, 12, 13, 23}));
    EXPECT_EQ(run(100, 5), (std::vector<int64_t>{99, 98, 97, 96, 95, 85, 75, 65, 55, 45, 35, 25, 15, 5}));
    EXPECT_EQ(run(7, 7), std::vector<int64_t>{});
    EXPECT_EQ(changeNumber(std::nullopt, 42), 42);
}

TEST(CollectAnimation, IconsFlyToTheirSlotOneForEveryFiftyUpToTenAndTheNumberRolls) {
    test::WidgetWorld w;
    // A fixed seed makes the random part of the animation the same on each run.
    Random random(7);
    const ResCollectEnv env{.ui = w.ui, .random = random, .adaptHeight = 1280};
    auto bar = std::make_shared<eng::Node>();
    auto effect = std::make_shared<eng::Node>();
    effect->setName("effect");
    auto slot = std::make_shared<eng::Node>();
    slot->setName("pnlRes2");
    slot->setPosition(300, 0);
    auto label = std::make_shared<eng::Text>();
    label->setName("lblRes2");
    // The cast gives the list a single element type, which the braced loop needs.
    for (const auto& n : {effect, slot, std::static_pointer_cast<eng::Node>(label)}) bar->addChild(n);
    w.scene->addChild(bar);

    struct Case {
        int64_t nums;
        size_t icons;
    };
    // One icon stands for up to fifty: 120 / 50 is 2.4 and rounds up to 3, while 5000 would give
    // 100 and is capped at 10. The zero case has to come first, because the label is shared and
    // keeps its text once a later case has filled it.
    for (const Case& c : {Case{0, 0}, Case{120, 3}, Case{5000, 10}}) {
        loadResCollecteAction(env, *bar, 12, {100, 200}, c.nums, 1000);
        EXPECT_EQ(effect->getChildrenCount(), 0u) << c.nums << ": not before 0.2 s";
        w.wait(0.25);
        EXPECT_EQ(effect->getChildrenCount(), c.icons) << c.nums;
        for (const auto& icon : effect->getChildren()) {
            // Icon tags start with the resource number, 1200 to 1299 for 12, and the same value
            // serves as the draw order.
            EXPECT_EQ(icon->getTag() / 100, 12) << c.nums;
            EXPECT_EQ(icon->getLocalZOrder(), icon->getTag());
        }
        if (c.icons > 0) {
            w.wait(2.1);
            EXPECT_EQ(effect->getChildrenCount(), 0u) << c.nums << ": every icon arrived and went";
        }
        // The number keeps rolling after the icons have gone, so the label is read only after a
        // long wait.
        w.wait(30);
        EXPECT_EQ(label->getString(), c.nums > 0 ? getFormatUnit(1000) : "") << c.nums;
    }
    loadResCollecteAction(env, *bar, 12, {100, 200}, 80, 1000);
    w.wait(0.5);
    EXPECT_EQ(effect->getChildrenCount(), 2u);
    // Called half a second in, while the two icons for 80 are still on their way, to show that
    // icons in flight are removed too.
    removeCellResChildren(*bar);
    EXPECT_EQ(effect->getChildrenCount(), 0u);
}

TEST(ShaderModules, EveryProgramHasBothTextsDeclaringTheUniformsItReads) {
    struct Case {
        std::string_view name;
        std::vector<std::string> uniforms;  // "type name", in either text
    };
    const std::vector<Case> cases = {
        {"blur", {"vec2 resolution", "float blurRadius", "float sampleNum"}},
        {"highLight", {}},
        {"normal", {}},
        {"water1", {"float act_time"}},
        {"Dissolve", {"float time", "sampler2D texture1"}},
        {"Light2", {}},
        {"fluxay", {"float time"}},
        {"rgb", {"float r", "float g", "float b", "float p"}},
        {"shadow", {}},
        {"shadow2", {}},
        {"water2", {"sampler2D u_bumpTex", "sampler2D u_refleTex", "sampler2D u_refraTex", "vec4 u_color"}},
        {"water3",
         {"float u_time", "float u_1DivLevelWidth", "float u_1DivLevelHeight", "float WAVE_HEIGHT",
          "float WAVE_MOVEMENT", "vec3 SHORE_DARK", "vec3 SHORE_LIGHT", "vec3 SEA_DARK", "vec3 SEA_LIGHT",
          "vec3 u_lightPos", "sampler2D normal0", "float u_reflectionFactor"}},
    };
    for (const Case& c : cases) {
        const ShaderModule* m = shaderModule(c.name);
        // Stops the test on a missing program, since the following lines read through the pointer.
        ASSERT_NE(m, nullptr) << c.name;
        EXPECT_NE(m->vertex.find("void main()"), std::string_view::npos) << c.name;
        EXPECT_NE(m->vertex.find("gl_Position"), std::string_view::npos) << c.name;
        EXPECT_NE(m->fragment.find("gl_FragColor"), std::string_view::npos) << c.name;
        // Precision only under GL_ES, so desktop GL builds the same text.
        const size_t precision = m->fragment.find("precision");
        // Each fragment text must contain the GL_ES check, and any precision line must come after
        // it. If there is no precision line, find returns npos, the largest value, and the
        // comparison still holds.
        EXPECT_LT(m->fragment.find("#ifdef GL_ES"), precision) << c.name;
        const std::string both = std::string(m->vertex) + std::string(m->fragment);
        // The match includes the keyword and the semicolon, so each uniform needs its own
        // declaration; several names in one statement would not be found.
        for (const std::string& u : c.uniforms)
            EXPECT_NE(both.find("uniform " + u + ";"), std::string::npos) << c.name << ": " << u;
    }
    EXPECT_EQ(shaderModule("sparkle"), nullptr);
}

}  // namespace
}  // namespace zq
