// Layout binding: the stop markers, duplicate names, which texts are localised, the animations that custom
// properties attach (and their fallback), a second binding, the release of a panel's direct children, and
// the moving tip of loading bars.

#include <gtest/gtest.h>

#include "engine/core/BuildPaths.h"
#include "engine/ui/Button.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactories.h"
#include "game/ui/LayoutBinding.h"
#include "game/ui/LoadingBarEx.h"
#include "game/ui/ResPaths.h"
#include "unit/ui/FixtureScreens.h"
#include "unit/ui/ScreenWorld.h"

namespace zq {
namespace {

using test::kScreenFixtures;

// Layouts from text, and the binding's services over the fixture skeletons (found before shipped ones of the
// same name) and the shipped and generated resources (where the fallback skeleton is); without them there
// is no fallback.
struct BindWorld {
    explicit BindWorld(bool shipped = true) {
        if (shipped) {
            std::vector<std::string> roots = resSearchRoots(ZQ_RES_DIR, ZQ_GEN_DIR);
            roots.insert(roots.begin(), kScreenFixtures);
            files.setSearchPaths(roots);
        } else {
            files.setSearchPaths({kScreenFixtures});
        }
        // Must come before the first build(), because the loader turns kinds such as Text, Button
        // and LoadingBar into widgets through the factories registered here.
        eng::registerUiWidgets(layouts.factories(), nullptr);
    }
    // Takes just the root node's JSON and wraps it in the object the reader expects. A load error
    // is reported with EXPECT and not ASSERT, since gtest's ASSERT macros need a function
    // returning void; the test goes on with whatever root the load holds.
    eng::NodePtr build(std::string_view rootJson) {
        eng::LayoutLoad load =
            layouts.loadFromString(std::string(R"({"root": )") + std::string(rootJson) + "}", "test");
        EXPECT_TRUE(load) << load.error;
        return load.root;
    }
    // The result points at this world's members, and its log hook captures this, so it must not
    // outlive the world. The hook drops the level and keeps the text of each line, in order.
    BindEnv env() {
        return BindEnv{.text = &text,
                       .skeletons = &skeletons,
                       .log = LogHook{[this](LogHook::Level, std::string_view l) { logs.emplace_back(l); }}};
    }
    // Gives null for a null node, for a node without a child of that name, and for one whose child
    // of that name is no skeleton. The last is the case of nodeHas in kTree, whose nodeSpine is a
    // plain node.
    static eng::SkeletonNode* spineOf(eng::Node* n) {
        return n ? dynamic_cast<eng::SkeletonNode*>(n->getChildByName(kSpineChildName)) : nullptr;
    }
    // Completions of track 0 after `seconds`: one for a play-once animation, one per round for a loop.
    static int completionsAfter(eng::SkeletonNode& s, float seconds) {
        int n = 0;
        s.setCompleteListener([&n](eng::SkeletonNode&, int, const std::string&) { ++n; });
        // One update covers the whole span, so a loop has to report each round that ended inside
        // it: 2.5 rounds count 2, while a play-once animation counts 1.
        s.update(seconds);
        return n;
    }

    // Members are built in this order: layouts and skeletons are constructed from files, and text
    // from lang, so both sources have to be declared first.
    eng::FileUtils files;
    eng::LayoutReader layouts{files};
    eng::SkeletonCache skeletons{files};
    test::OneTextLang lang;
    TextLookup text{lang, "en"};
    std::vector<std::string> logs;
};

// Near misses stand beside the real stop markers: tag 9999 beside 99999, custom "item" beside "i",
// "spines" beside "spine". A spine property reads word:path:animation:tint:loop, and the dots of
// its path become slashes, so ui.431101 loads spine/ui/431101.
constexpr std::string_view kTree = R"({
  "kind": "Layout", "name": "root", "children": [
    {"kind": "Text", "name": "lblOk", "text": "确定"},
    {"kind": "Text", "name": "lblPlain", "text": "Hello"},
    {"kind": "Text", "name": "lblEmpty", "text": ""},
    {"kind": "Button", "name": "btnOk", "title": "确定"},
    {"kind": "TextBMFont", "name": "fntOk", "text": "确定"},
    {"kind": "Node", "name": "nodeBar", "tag": 99999, "children": [{"kind": "Text", "name": "lblInBar", "text": "确定"}]},
    {"kind": "Node", "name": "nodeNine", "tag": 9999, "children": [{"kind": "Node", "name": "inNine"}]},
    {"kind": "Node", "name": "nodeItem", "custom": "i", "children": [{"kind": "Node", "name": "inItem"}]},
    {"kind": "Node", "name": "nodeLonger", "custom": "item", "children": [
      {"kind": "Node", "name": "inLonger"},
      {"kind": "Node", "name": "nodeDeep", "custom": "spine:ui.431103"}]},
    {"kind": "Node", "name": "dup", "tag": 1, "children": [{"kind": "Node", "name": "dup", "tag": 2}]},
    {"kind": "Node", "name": "sib", "tag": 3, "children": [{"kind": "Node", "name": "sibChild"}]},
    {"kind": "Node", "name": "sib", "tag": 4},
    {"kind": "Node", "name": "nodeA", "custom": "spine:ui.431101:4:1:0"},
    {"kind": "Node", "name": "nodeB", "custom": "spine:ui.431103"},
    {"kind": "Node", "name": "nodeC", "custom": "spine:ui.435024:1:0:0:extra"},
    {"kind": "Node", "name": "nodeMissing", "custom": "spine:ui.439999:7"},
    {"kind": "Node", "name": "nodeHas", "custom": "spine:ui.431101:4", "children": [{"kind": "Node", "name": "nodeSpine"}]},
    {"kind": "Node", "name": "nodeNoPath", "custom": "spine"},
    {"kind": "Node", "name": "nodeOther", "custom": "spines:ui.431101"},
    {"kind": "Node", "name": "nodeStopSpine", "tag": 99999, "custom": "spine:ui.431103:1"}
  ]})";

TEST(LayoutBinding, BindsTheTreeUpToItsStopMarkersAndLocalisesTextsAndButtonTitles) {
    BindWorld w;
    eng::NodePtr root = w.build(kTree);
    BoundChildren fields;
    iterChild(fields, *root, w.env());

    EXPECT_FALSE(fields.has("root")) << "the node handed in is not bound";
    struct Case {
        const char* name;
        bool bound;
    };
    // nodeBar (tag 99999) and nodeItem (custom "i") stop the walk: they are bound themselves and
    // their children are not. Tag 9999 and custom "item" must let it through, so inNine and
    // inLonger are bound.
    const Case cases[] = {{"nodeBar", true},    {"lblInBar", false}, {"nodeNine", true},
                          {"inNine", true},     {"nodeItem", true},  {"inItem", false},
                          {"nodeLonger", true}, {"inLonger", true},  {"nodeStopSpine", true},
                          {"lblOk", true}};
    for (const Case& c : cases) EXPECT_EQ(fields.has(c.name), c.bound) << c.name;

    // A name bound twice keeps the later node. The walk binds a parent before its children, so dup
    // with tag 1 goes in first and its child with tag 2 replaces it.
    EXPECT_EQ(fields.get("dup")->getTag(), 2) << "a node below a named node comes after it";
    // Here the order is sib (3), sibChild, sib (4), so the second sibling is the one left under
    // the name.
    EXPECT_EQ(fields.get("sib")->getTag(), 4) << "a later sibling comes after the earlier one's subtree";

    // For names known to be texts, as the cast is not checked. fntOk goes through it too: a
    // bitmap-font label is also an eng::Text, so the binding needs more than this cast to leave
    // its text alone.
    auto text = [&](const char* name) { return dynamic_cast<eng::Text*>(fields.get(name))->getString(); };
    EXPECT_EQ(text("lblOk"), "OK");
    EXPECT_EQ(text("lblPlain"), "Hello");
    EXPECT_EQ(text("lblEmpty"), "");
    EXPECT_EQ(text("fntOk"), "确定") << "bitmap-font labels keep their layout text";
    EXPECT_EQ(dynamic_cast<eng::Button*>(fields.get("btnOk"))->getTitleText(), "OK") << "a button title too";
    // Read through the tree, because lblInBar is below a stop marker and so has no entry in
    // fields.
    EXPECT_EQ(
        dynamic_cast<eng::Text*>(root->getChildByName("nodeBar")->getChildByName("lblInBar"))->getString(),
        "确定")
        << "nothing below a stop marker is localised";

    // The node handed in is not localised either, even when it is a text.
    eng::NodePtr lone = w.build(R"({"kind": "Text", "name": "lone", "text": "确定"})");
    BoundChildren none;
    iterChild(none, *lone, w.env());
    EXPECT_EQ(dynamic_cast<eng::Text*>(lone.get())->getString(), "确定");
    EXPECT_EQ(none.size(), 0u);
}

TEST(LayoutBinding, AttachesTheAnimationsThatCustomPropertiesAskFor) {
    BindWorld w;
    eng::NodePtr root = w.build(kTree);
    BoundChildren fields;
    iterChild(fields, *root, w.env());

    struct Case {
        const char* node;
        const char* key;        // the skeleton loaded; nullptr: none attached
        const char* animation;  // on track 0; nullptr: none started
        bool tint;
        int completions;  // after 2.5 rounds of a 1 s / 0.5 s / 0.8 s animation: 1 once, more looping
    };
    // nodeC sets tint and loop to 0 and so plays once, untinted; nodeStopSpine leaves both out and
    // is untinted but loops. nodeMissing asks for "7" and still gets "1", since the fallback
    // brings its own animation with it.
    const Case cases[] = {
        {"nodeA", "spine/ui/431101", "4", true, 1},          // "spine:ui.431101:4:1:0": tinted, once
        {"nodeB", "spine/ui/431103", nullptr, false, 0},     // no animation started
        {"nodeC", "spine/ui/435024", "1", false, 1},         // fields past the fifth are ignored
        {"nodeMissing", "spine/ui/431001", "1", false, 2},   // the fallback: "1", looping, not tinted
        {"nodeNoPath", "spine/ui/431001", "1", false, 2},    // no path: the fallback too
        {"nodeOther", nullptr, nullptr, false, 0},           // another handler word
        {"nodeDeep", "spine/ui/431103", nullptr, false, 0},  // below a node whose property is longer than "i"
        {"nodeStopSpine", "spine/ui/431103", "1", false, 2},  // a stop marker gets its animation all the same
    };
    for (const Case& c : cases) {
        // Searches below the direct children as well, which nodeDeep needs: it hangs under
        // nodeLonger.
        eng::Node* carrier = root->findChildByName(c.node);
        ASSERT_TRUE(carrier) << c.node;
        eng::SkeletonNode* s = BindWorld::spineOf(carrier);
        if (!c.key) {
            EXPECT_EQ(s, nullptr) << c.node;
            continue;
        }
        ASSERT_TRUE(s) << c.node;
        EXPECT_EQ(s->getData().key, c.key) << c.node;
        // Null when track 0 has nothing on it; the comparison below treats that as an empty name,
        // the same as a null in the table.
        const std::string* playing = s->getCurrentAnimation(0);
        EXPECT_EQ(playing ? *playing : "", c.animation ? c.animation : "") << c.node;
        EXPECT_EQ(s->isTwoColorTint(), c.tint) << c.node;
        EXPECT_EQ(s->getPosition(), eng::Vec2{}) << c.node;
        EXPECT_EQ(s->getScaleX(), 1.f) << c.node;
        // Where no animation is expected, the length of "1" stands in, or one second if the
        // skeleton lacks it; the count must be 0 whatever the span. Stopping at 2.5 rounds keeps
        // clear of a round's end: 0.8 s gives 2.0 s, with ends at 0.8 and 1.6.
        const float round = s->getData().findAnimation(c.animation ? c.animation : "1")
                                ? *s->getAnimationDuration(c.animation ? c.animation : "1")
                                : 1.f;
        EXPECT_EQ(BindWorld::completionsAfter(*s, round * 2.5f), c.completions) << c.node;
    }
    // The count stays at the one plain node from the layout, so a child of that name blocks the
    // attachment even when it is no skeleton.
    EXPECT_EQ(root->getChildByName("nodeHas")->getChildrenCount(), 1u)
        << "a node with a nodeSpine child of its own gets no animation";
    // An attached skeleton is a child like others, so the walk binds it under nodeSpine and later
    // ones replace earlier ones. After nodeHas's own nodeSpine comes nodeNoPath's; nodeOther gets
    // none, and nodeStopSpine's lies below a stop marker.
    EXPECT_EQ(fields.get("nodeSpine"), BindWorld::spineOf(root->getChildByName("nodeNoPath")))
        << "the target's nodeSpine is the one attached last in the walk (a stop marker's is not walked)";

    // A second binding of the same tree adds nothing.
    iterChild(fields, *root, w.env());
    for (const char* name : {"nodeA", "nodeMissing", "nodeStopSpine"})
        EXPECT_EQ(root->getChildByName(name)->getChildrenCount(), 1u) << name;
}

TEST(LayoutBinding, WithoutTheFallbacksFilesNothingIsAttached) {
    BindWorld w(/*shipped=*/false);
    // The missing skeleton comes first, so finding nodeFound's shows that a failed attachment does
    // not end the walk.
    eng::NodePtr root = w.build(R"({"kind": "Node", "children": [
        {"kind": "Node", "name": "nodeMissing", "custom": "spine:ui.439999:1"},
        {"kind": "Node", "name": "nodeFound", "custom": "spine:ui.431103"}]})");
    BoundChildren fields;
    iterChild(fields, *root, w.env());
    EXPECT_EQ(BindWorld::spineOf(fields.get("nodeMissing")), nullptr);
    EXPECT_NE(BindWorld::spineOf(fields.get("nodeFound")), nullptr);
    EXPECT_EQ(createSpineByFormat(w.skeletons, "spine:ui.439999:1"), nullptr);
    // ASSERT, because front() on an empty vector is undefined. The first line has to name the
    // skeleton asked for, 439999, and not the fallback that was tried in its place.
    ASSERT_FALSE(w.logs.empty());
    EXPECT_NE(w.logs.front().find("spine/ui/439999"), std::string::npos) << w.logs.front();
}

TEST(LayoutBinding, TheFactoryFromAPathTintsAndLoopsByDefault) {
    BindWorld w;
    // Here the path is given with slashes, and the fourth argument is the scale. The defaults
    // differ from those of a custom property, which leaves the tint off unless asked.
    auto s = createSpineByFilename(w.skeletons, "ui/435024", "1", 0.5f);
    ASSERT_TRUE(s);
    EXPECT_TRUE(s->isTwoColorTint());
    EXPECT_EQ(s->getScaleX(), 0.5f);
    // 0.8 s times 2.5 is 2.0 s, so the loop completes at 0.8 and 1.6; the play-once one below
    // completes just at 0.8.
    EXPECT_EQ(BindWorld::completionsAfter(*s, 0.8f * 2.5f), 2);
    auto once = createSpineByFilename(w.skeletons, "ui/435024", "1", 1, false, false);
    EXPECT_FALSE(once->isTwoColorTint());
    EXPECT_EQ(BindWorld::completionsAfter(*once, 0.8f * 2.5f), 1);
    EXPECT_EQ(createSpineByFilename(w.skeletons, "ui/439999")->getData().key, "spine/ui/431001");
}

TEST(LayoutBinding, ReleaseTakesTheAnimationsOfTheDirectChildrenOnly) {
    BindWorld w;
    eng::NodePtr root = w.build(kTree);
    BoundChildren fields;
    iterChild(fields, *root, w.env());
    // The checks below look up carriers in fields, as these stay in the tree. The nodeSpine entry
    // is left alone: it names nodeNoPath's skeleton, which has just been taken off.
    releaseChild(*root);
    EXPECT_EQ(BindWorld::spineOf(fields.get("nodeA")), nullptr);
    EXPECT_EQ(BindWorld::spineOf(fields.get("nodeMissing")), nullptr);
    EXPECT_EQ(root->getChildByName("nodeHas")->getChildByName("nodeSpine"), nullptr)
        << "a carrier's nodeSpine goes whoever put it there";
    EXPECT_NE(BindWorld::spineOf(fields.get("nodeDeep")), nullptr) << "deeper animations stay";
}

// A panel that asks for a child its layout lacks, and for one of another kind.
class AsksTooMuch final : public Panel {
public:
    using Panel::Panel;
    // The first bind misses its node and the second finds a text where a button is asked for. The
    // first failure must not end init, or the single error could not name both children.
    void init() override {
        bind<eng::Text>("layerBg/lblNope");
        bind<eng::Button>("lblTitle");
    }
};

TEST(LayoutBinding, APanelLackingAChildItNeedsDoesNotOpenAndOneErrorNamesPanelAndChildren) {
    test::ScreenWorld w;
    // The id "subject" joins this row to the class registered below, and csbName picks the layout,
    // which the error must give as layouts/fixtureBox.json.
    w.rows.set("subject", PanelRow{.path = "game.ui.x.subject", .csbName = "fixtureBox"});
    w.panels.add<AsksTooMuch>("subject");
    EXPECT_FALSE(w.mgr.open("subject"));
    ASSERT_EQ(w.errors.size(), 1u);
    EXPECT_NE(w.errors[0].find("panel \"subject\""), std::string::npos) << w.errors[0];
    EXPECT_NE(w.errors[0].find("layouts/fixtureBox.json"), std::string::npos) << w.errors[0];
    EXPECT_NE(w.errors[0].find("\"layerBg/lblNope\" is missing"), std::string::npos) << w.errors[0];
    EXPECT_NE(w.errors[0].find("\"lblTitle\" is a"), std::string::npos) << w.errors[0];
    EXPECT_NE(w.errors[0].find("not the kind asked for"), std::string::npos) << w.errors[0];
    EXPECT_FALSE(w.mgr.isShow("subject"));
    EXPECT_EQ(w.mgr.isExist("subject"), nullptr) << "nothing half-built is kept";

    // The next open builds it anew and refuses again, with its one line.
    EXPECT_FALSE(w.mgr.open("subject"));
    // The errors are not cleared between the two opens, so 2 means one line for each refusal.
    EXPECT_EQ(w.errors.size(), 2u);
}

// A panel with a child its layout lacks by design, and one it binds only once shown.
class LacksByDesign final : public Panel {
public:
    using Panel::Panel;
    void init() override {
        title = bind<eng::Text>("lblTitle");
        extra = bindOptional<eng::Text>("lblNope");
    }
    // Runs once init has been accepted, so a missing child here gives null and an error line but
    // no longer keeps the panel from opening.
    void onEnter() override { late = bind<eng::Text>("lblLate"); }
    // The pointers start as null, so title shows that init bound it, while null in extra or late
    // is what a missing child leaves. That onEnter ran at all is shown by the error about lblLate.
    eng::Text* title = nullptr;
    eng::Text* extra = nullptr;
    eng::Text* late = nullptr;
};

TEST(LayoutBinding, AnOptionalChildMayBeMissingAndOneBoundOnceShownIsReportedAsBefore) {
    test::ScreenWorld w;
    w.rows.set("subject", PanelRow{.path = "game.ui.x.subject", .csbName = "fixtureBox"});
    w.panels.add<LacksByDesign>("subject");
    EXPECT_TRUE(w.mgr.open("subject"));
    auto* panel = w.as<LacksByDesign>("subject");
    ASSERT_NE(panel, nullptr);
    EXPECT_NE(panel->title, nullptr);
    EXPECT_EQ(panel->extra, nullptr);
    EXPECT_EQ(panel->late, nullptr);
    // Only the late one is reported: past init the panel is open already.
    ASSERT_EQ(w.errors.size(), 1u);
    EXPECT_NE(w.errors[0].find("\"lblLate\" is missing from its layout"), std::string::npos) << w.errors[0];
    // lblNope is absent from this list as well as from the errors: a child bound as optional is
    // not recorded as missing.
    EXPECT_EQ(panel->missingChildren(), std::vector<std::string>{"subject: lblLate"});
    EXPECT_TRUE(w.mgr.isShow("subject"));
}

TEST(LoadingBarEx, TheTipRidesTheFillEdgeWhileTheBarIsOnScreen) {
    BindWorld w;
    // Tag 99999 on a bar's child makes it the moving tip as well as a stop marker. The bars are
    // 200 wide and start at 30 percent, so the fill edge is at 60 from the left, or at 140 when
    // filling from the right.
    eng::NodePtr root = w.build(R"({"kind": "Node", "children": [
        {"kind": "LoadingBar", "name": "bar", "size": [200, 20], "ignoreSize": false, "percent": 30,
         "children": [{"kind": "Node", "name": "tip", "tag": 99999, "children": [{"kind": "Node", "name": "tipChild"}]}]},
        {"kind": "LoadingBar", "name": "barRight", "size": [200, 20], "ignoreSize": false, "percent": 30,
         "direction": "right", "children": [{"kind": "Node", "name": "tipRight", "tag": 99999}]},
        {"kind": "LoadingBar", "name": "barPlain", "size": [200, 20], "ignoreSize": false, "percent": 30,
         "children": [{"kind": "Node", "name": "notTip", "tag": 5}]}]})");
    BoundChildren fields;
    iterChild(fields, *root, w.env());
    EXPECT_TRUE(fields.has("tip")) << "the tip is bound";
    EXPECT_FALSE(fields.has("tipChild")) << "its own children are not";

    // Time moves just by what step() is given, so each check below follows a known number of
    // frames.
    auto clock = std::make_shared<eng::ManualClock>();
    eng::Director director(clock);
    eng::ScenePtr scene = eng::Scene::create();
    director.runWithScene(scene);
    director.step(0);
    scene->addChild(root);
    auto* bar = dynamic_cast<eng::LoadingBar*>(fields.get("bar"));
    eng::Node* tip = fields.get("tip");
    director.step(0.03f);
    EXPECT_EQ(tip->getPosition(), (eng::Vec2{60, 10}));
    EXPECT_EQ(tip->getScaleX(), 1.f);
    EXPECT_EQ(fields.get("tipRight")->getPosition(), (eng::Vec2{140, 10})) << "a bar filling from the right";
    EXPECT_EQ(fields.get("notTip")->getPosition(), eng::Vec2{}) << "a bar without a tip is not extended";

    struct Case {
        float percent;
        float x, scale;
        bool visible;
    };
    // The order matters: 99 comes after 100 to show that a tip hidden on a full bar is made
    // visible again, and it leaves the tip at 198 for the check off the screen. At 10 percent the
    // tip has half its size, at 20 its full size.
    for (const Case& c : {Case{10, 20, 0.5f, true}, Case{20, 40, 1, true}, Case{100, 200, 1, false},
                          Case{99, 198, 1, true}}) {
        bar->setPercent(c.percent);
        // The tip follows during a frame, so its position is read after a step.
        director.step(0.03f);
        EXPECT_EQ(tip->getPositionX(), c.x) << c.percent;
        EXPECT_EQ(tip->getScaleX(), c.scale) << c.percent;
        EXPECT_EQ(tip->isVisible(), c.visible) << c.percent;
    }

    // Off the screen the bar is not watched; back on it, the tip catches up.
    root->removeFromParent(false);
    bar->setPercent(50);
    director.step(0.1f);
    // Still 99 percent of 200 from the loop's last round, although the bar is now at 50; the next
    // frame on the screen brings the tip to 100.
    EXPECT_EQ(tip->getPositionX(), 198);
    scene->addChild(root);
    director.step(0.03f);
    EXPECT_EQ(tip->getPositionX(), 100);
}

}  // namespace
}  // namespace zq
