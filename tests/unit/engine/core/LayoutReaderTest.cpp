/*
 * Loads JSON layouts into node trees and plays the timelines stored with them, checking names,
 * properties, percentages, errors, warnings and the reuse of parsed files. A load goes from a
 * layout name through the search paths of FileUtils to LayoutReader, which returns a tree together
 * with any error or warnings. The timeline tests put such a tree in a running scene and step the
 * Director, so callbacks arrive in the same way as during frames. Each test builds its own reader,
 * so registered factories and parsed files do not carry over.
 */
#include "engine/assets/LayoutReader.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "unit/engine/core/EngineFixtures.h"

namespace eng {
namespace {

using test::kEngineFixtures;

// The reader is constructed from files, so files has to be declared first: members are initialised
// in declaration order. The search paths are set only afterwards, in the constructor body, and the
// reader still finds layouts through them.
struct Fixture {
    FileUtils files;
    LayoutReader reader{files};
    Fixture() { files.setSearchPaths({kEngineFixtures}); }
};

TEST(LayoutReader, BuildsNamesTagsKindsAndProperties) {
    Fixture f;
    LayoutLoad load = f.reader.load("testPanel");
    ASSERT_TRUE(load) << load.error;
    Node& root = *load.root;
    EXPECT_EQ(root.getName(), "testPanel");
    EXPECT_EQ(root.kind(), "Layout");

    Node* title = root.getChildByPath("nodeTop/lblTitle");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getTag(), 3);
    auto* stub = dynamic_cast<LayoutNode*>(title);
    ASSERT_NE(stub, nullptr) << "no Text factory registered: a plain node that remembers its kind";
    EXPECT_EQ(stub->kind(), "Text");
    // value() falls back to the empty string when the key is absent, so a lost property shows up
    // as a mismatch and not as an exception.
    EXPECT_EQ(stub->props().value("text", ""), "英雄");
    EXPECT_FALSE(stub->props().contains("children"));

    Node* close = root.findChildByName("btnClose");
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->getTag(), 12);
    EXPECT_EQ(close->getLocalZOrder(), 2);
    EXPECT_EQ(close->getCustomProperty(), "i");

    Node* icon = root.getChildByName("imgIcon");
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->getTag(), 99999);
    EXPECT_EQ(icon->getCustomProperty(), "spine:ui.431101:4:1:0");
    EXPECT_FALSE(icon->isVisible());
    EXPECT_EQ(icon->getOpacity(), 128);
    EXPECT_EQ(icon->getColor(), (Color3B{255, 0, 0}));
    EXPECT_EQ(icon->getScaleY(), 2);
    EXPECT_EQ(root.getChildByName("numAnim")->kind(), "Node");
}

TEST(LayoutReader, PercentagesFollowTheParentOnEveryLayoutPass) {
    Fixture f;
    LayoutLoad load = f.reader.load("testPanel");
    ASSERT_TRUE(load);
    Node* top = load.root->getChildByName("nodeTop");
    EXPECT_EQ(top->getPosition(), (Vec2{360, 1280}));
    EXPECT_EQ(top->getContentSize(), (Size{720, 90}));
    // Percentages are worked out from the parent's current size, so the new size is set before the
    // layout pass. The height grows from 1280 to 1560 and y follows it, while x stays at 360
    // because the width is still 720.
    load.root->setContentSize({720, 1560});
    load.root->doLayout();
    EXPECT_EQ(top->getPosition(), (Vec2{360, 1560}));
}

TEST(LayoutReader, MalformedKeysAreSkippedAndReported) {
    Fixture f;
    LayoutLoad load = f.reader.load("testPanel");
    ASSERT_TRUE(load);
    Node* bad = load.root->getChildByName("bad");
    ASSERT_NE(bad, nullptr);
    // A tag that cannot be read leaves the node at -1; the load itself still succeeds and only
    // adds a warning.
    EXPECT_EQ(bad->getTag(), -1);
    EXPECT_EQ(bad->getPosition(), (Vec2{1, 2})) << "the rest of the node is built";
    // This has to be an ASSERT: with no warnings, the index below would read past the end of the
    // vector.
    ASSERT_EQ(load.warnings.size(), 1u);
    EXPECT_EQ(load.warnings[0], "layout layouts/testPanel.json: bad: bad \"tag\"");
}

TEST(LayoutReader, FailuresNameTheFile) {
    Fixture f;
    struct Case {
        const char* name;
        std::string text;
        std::string error;
    };
    // The second argument of loadFromString appears in the message as the source, hence "layout
    // x". The array case is valid JSON but gets the same error as broken text, because the top
    // level has to be an object.
    const Case cases[] = {
        {"NotJson", "{oops", "layout x: not a JSON object"},
        {"NotAnObject", "[1, 2]", "layout x: not a JSON object"},
        {"NoRoot", R"({"timeline": {}})", "layout x: no root node"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LayoutLoad load = f.reader.loadFromString(c.text, "x");
        EXPECT_FALSE(load);
        EXPECT_EQ(load.error, c.error);
    }
    EXPECT_EQ(f.reader.load("missing").error, "layout layouts/missing.json: file not found");
    // Joined to the layouts folder, this name would lead back to the existing testPanel file, so
    // the failure comes from the rule on names and not from a missing file.
    EXPECT_FALSE(f.reader.load("../layouts/testPanel")) << "names may not climb out of the search paths";
}

TEST(LayoutReader, AFileIsParsedOnceUntilItChangesAndEachLoadGetsItsOwnTree) {
    const std::string dir = ::testing::TempDir() + "layout-cache";
    FileUtils::removeDirectory(dir);
    ASSERT_TRUE(FileUtils::createDirectory(dir + "/layouts"));
    FileUtils files;
    files.setSearchPaths({dir});
    LayoutReader reader{files};
    const std::string path = dir + "/layouts/cell.json";
    ASSERT_TRUE(FileUtils::writeFile(path, R"({"root": {"name": "a", "children": [{"name": "b"}]}})"));

    LayoutLoad first = reader.load("cell");
    ASSERT_TRUE(first);
    // Renaming the first tree and emptying it would show in the second load if both shared nodes,
    // or if the reader kept the tree it handed out.
    first.root->setName("changed by its panel");
    first.root->removeAllChildren();
    LayoutLoad second = reader.load("cell");
    ASSERT_TRUE(second);
    EXPECT_EQ(second.root->getName(), "a") << "what a panel does to its tree never reaches the next load";
    EXPECT_NE(second.root->getChildByName("b"), nullptr);

    // A new version of the file (another size) is read again; a broken one is refused and not kept.
    ASSERT_TRUE(FileUtils::writeFile(path, R"({"root": {"name": "renamed"}})"));
    EXPECT_EQ(reader.load("cell").root->getName(), "renamed");
    ASSERT_TRUE(FileUtils::writeFile(path, "{oops"));
    EXPECT_EQ(reader.load("cell").error, "layout layouts/cell.json: not a JSON object");
    // A good file after the broken one must load again, which shows that the refusal is not
    // remembered either.
    ASSERT_TRUE(FileUtils::writeFile(path, R"({"root": {"name": "mended"}})"));
    EXPECT_EQ(reader.load("cell").root->getName(), "mended");

    // Written behind the file layer's back, the file is looked at again only once the files may have
    // changed: scrolling cells ask for their layouts every time and must not cost a status call each.
    {
        // The inner scope closes the stream, so the new text is on disk before the next load.
        // Writes through FileUtils::writeFile were noticed above without a further call; this one
        // needs noteFilesChanged.
        std::ofstream behind(path, std::ios::trunc);
        behind << R"({"root": {"name": "behind its back"}})";
    }
    EXPECT_EQ(reader.load("cell").root->getName(), "mended");
    FileUtils::noteFilesChanged();
    EXPECT_EQ(reader.load("cell").root->getName(), "behind its back");
    FileUtils::removeDirectory(dir);
}

TEST(LayoutReader, RegisteredFactoriesBuildTheirKinds) {
    struct Button : Node {
        std::string title;
        std::string_view kind() const override { return "Button"; }
    };
    Fixture f;
    int finished = 0;
    // create receives the node's own JSON and returns the bare object; the reader then applies the
    // common keys such as name and tag. The title expected below is "none", the fallback that
    // value() gives when there is no such key. finish is counted to show that it runs once for the
    // button.
    f.reader.factories().add("Button", {.create = [](std::string_view, const nlohmann::json& j) -> NodePtr {
                                            auto b = std::make_shared<Button>();
                                            b->title = j.value("title", "none");
                                            return b;
                                        },
                                        .finish = [&](Node&, const nlohmann::json&) { ++finished; }});
    LayoutLoad load = f.reader.load("testPanel");
    ASSERT_TRUE(load);
    auto* b = dynamic_cast<Button*>(load.root->findChildByName("btnClose"));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->title, "none");
    EXPECT_EQ(b->getTag(), 12) << "common keys are applied to factory-made nodes too";
    EXPECT_EQ(finished, 1);
}

// Holds a loaded panel that is running in a scene, with its timeline attached and its callbacks
// written to log. The callbacks capture this, so a Played must stay where it was built. The
// director is declared first and is therefore destroyed last, after the scene and the nodes.
struct Played {
    Director director;
    ScenePtr scene = Scene::create();
    Fixture f;
    NodePtr root;
    std::shared_ptr<Timeline> timeline;
    std::vector<std::string> log;
    Played() {
        director.runWithScene(scene);
        root = f.reader.load("testPanel").root;
        scene->addChild(root);
        timeline = f.reader.createTimeline("testPanel");
        root->addAnimator(timeline);
        timeline->setFrameEventCallFunc([this](const FrameEvent& e) {
            // The director's count does not yet include the step in progress, so 1 is added: an
            // event in the very first step is logged as "@1".
            log.push_back(e.name + "@" + std::to_string(director.getFrameCount() + 1) +
                          (e.node ? ":" + e.node->getName() : ""));
        });
        timeline->setLastFrameCallFunc(
            [this] { log.push_back("last@" + std::to_string(director.getFrameCount() + 1)); });
    }
    void frames(int n) {
        // At normal speed one such step moves the timeline by one frame, so step numbers and frame
        // numbers can be compared directly.
        for (int i = 0; i < n; ++i) director.step(1.0 / 60);
    }
};

TEST(Timeline, FrameEventsFireAtTheirFrameAndTheLastFrameCallsBack) {
    Played p;
    ASSERT_NE(p.timeline, nullptr);
    EXPECT_TRUE(p.timeline->play("begin", false));
    // Ten steps more than the 30 frames of "begin": they must add nothing to the log, and the
    // timeline must stay on frame 30.
    p.frames(40);
    EXPECT_EQ(p.log, (std::vector<std::string>{"open@1:testPanel", "shake@20:numAnim", "last@30"}));
    EXPECT_FALSE(p.timeline->isPlaying());
    EXPECT_EQ(p.timeline->getCurrentFrame(), 30);
    EXPECT_EQ(p.root->getChildByName("numAnim")->getPosition(), (Vec2{400, 100}));
}

TEST(Timeline, SpeedScalesFramesAndLoopsRepeat) {
    Played p;
    // Each step now covers two frames, so the event of frame 20 comes in step 10 and the end at
    // frame 30 in step 15. The next pass starts within that same step, which is why "last@15" is
    // followed by "open@15". The second pass repeats this 15 steps later, at 25 and 30.
    p.timeline->setTimeSpeed(2);
    p.timeline->play("begin", true);
    p.frames(30);  // two passes at double speed
    EXPECT_EQ(p.log, (std::vector<std::string>{"open@1:testPanel", "shake@10:numAnim", "last@15",
                                               "open@15:testPanel", "shake@25:numAnim", "last@30",
                                               "open@30:testPanel"}));
    EXPECT_TRUE(p.timeline->isPlaying());
}

TEST(Timeline, OneLongStepFiresEverythingInOrder) {
    Played p;
    p.timeline->gotoFrameAndPlay(0, 60, false);
    // Five seconds are 300 frames, far beyond the end at 60. Events that were passed over still
    // fire in frame order, all logged under step 1, and the last-frame callback comes after them,
    // once.
    p.director.step(5);
    EXPECT_EQ(p.log, (std::vector<std::string>{"open@1:testPanel", "shake@1:numAnim", "hitStart@1:testPanel",
                                               "last@1"}));
}

TEST(Timeline, GotoFrameAndPausePosesWithoutEvents) {
    Played p;
    Node* num = p.root->getChildByName("numAnim");
    Node* close = p.root->findChildByName("btnClose");
    // Frame 15 lies between keyframes, so x reads 250 on its way to the 400 that it has at frame
    // 30.
    p.timeline->gotoFrameAndPause(15);
    EXPECT_EQ(num->getPosition(), (Vec2{250, 100}));
    EXPECT_FALSE(close->isVisible());
    p.timeline->gotoFrameAndPause(50);
    EXPECT_EQ(num->getPosition(), (Vec2{400, 400})) << "a keyframe without tween holds its value";
    EXPECT_TRUE(close->isVisible());
    p.frames(10);
    EXPECT_TRUE(p.log.empty());
    EXPECT_EQ(p.timeline->getCurrentFrame(), 50);
}

TEST(Timeline, CallbackMayReplaceItselfAndUnknownNamesAreRefused) {
    Played p;
    int second = 0;
    // The callback is replaced while it is running. The end of the first pass, on frame 29, only
    // installs the counter, so the ends on 58 and 87 are the two that count.
    p.timeline->setLastFrameCallFunc([&] { p.timeline->setLastFrameCallFunc([&] { ++second; }); });
    EXPECT_FALSE(p.timeline->play("nope", false));
    EXPECT_TRUE(p.timeline->isAnimationInfoExists("hit"));
    p.timeline->play("hit", true);
    p.frames(90);  // passes of 29 frames end on frames 29, 58 and 87
    EXPECT_EQ(second, 2) << "the replacement runs from the next pass";
}

TEST(Timeline, ADetachedRootGetsNoCallbacks) {
    Played p;
    p.timeline->play("begin", false);
    p.frames(5);
    p.log.clear();
    // The fixture still holds the root and the timeline, so the silence comes from the detachment
    // and not from their destruction. The 40 steps would otherwise have reached both the event at
    // frame 20 and the end at frame 30.
    p.root->removeFromParent(true);
    p.frames(40);
    EXPECT_TRUE(p.log.empty());
}

}  // namespace
}  // namespace eng
