#include "engine/assets/Skeleton.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "unit/engine/core/EngineFixtures.h"

namespace eng {
namespace {

using test::kEngineFixtures;

struct SkeletonStage {
    FileUtils files;
    SkeletonCache cache{files};
    Director director;
    ScenePtr scene = Scene::create();
    std::shared_ptr<SkeletonNode> hero;
    std::vector<std::string> log;
    SkeletonStage() {
        files.setSearchPaths({kEngineFixtures});
        director.runWithScene(scene);
        auto data = cache.load("hero", "spine/test/hero.skel", "spine/test/hero.atlas");
        hero = SkeletonNode::create(data);
        scene->addChild(hero);
        hero->setEventListener([this](SkeletonNode&, const SkeletonEvent& e) {
            log.push_back(e.data->name + "@" + std::to_string(director.getFrameCount() + 1));
        });
        hero->setCompleteListener([this](SkeletonNode&, int track, const std::string& anim) {
            log.push_back("complete:" + anim + "/" + std::to_string(track) + "@" +
                          std::to_string(director.getFrameCount() + 1));
        });
    }
    void frames(int n, double dt = 0.1) {
        for (int i = 0; i < n; ++i) director.step(dt);
    }
};

TEST(Skeleton, CacheLoadsOnceAndRefusesMissingFiles) {
    FileUtils files;
    files.setSearchPaths({kEngineFixtures});
    SkeletonCache cache(files);
    EXPECT_FALSE(cache.has("hero"));
    auto a = cache.load("hero", "spine/test/hero.skel", "spine/test/hero.atlas");
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(cache.has("hero"));
    EXPECT_EQ(cache.load("hero", "spine/test/hero.skel", "spine/test/hero.atlas"), a);
    EXPECT_EQ(a->size, (Size{200, 300}));
    EXPECT_EQ(a->skins, (std::vector<std::string>{"default", "gold"}));

    struct Case {
        const char* name;
        const char* skel;
        const char* atlas;
        std::string error;
    };
    const Case cases[] = {
        {"NoAtlas", "spine/test/noatlas.skel", "spine/test/noatlas.atlas",
         "skeleton k: atlas spine/test/noatlas.atlas not found"},
        {"NoSkeleton", "spine/test/none.skel", "spine/test/hero.atlas",
         "skeleton k: spine/test/none.skel not found"},
        {"NotASkeleton", "spine/test/hero.atlas", "spine/test/hero.atlas", "skeleton k: not a JSON object"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_EQ(cache.load("k", c.skel, c.atlas, &error), nullptr);
        EXPECT_EQ(error, c.error);
        EXPECT_FALSE(cache.has("k"));
    }
    cache.dropAll();
    EXPECT_FALSE(cache.has("hero"));
}

TEST(Skeleton, HitAndCompletionAtTheirTimesScaledByTimeScale) {
    struct Case {
        const char* name;
        float timeScale;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"Normal", 1, {"hit@4", "sound@7", "complete:1000/0@10"}},
        {"Double", 2, {"hit@2", "sound@4", "complete:1000/0@5"}},
        {"Half", 0.5f, {"hit@8", "sound@14", "complete:1000/0@20"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SkeletonStage s;
        s.hero->setTimeScale(c.timeScale);
        ASSERT_TRUE(s.hero->setAnimation(0, "1000", false));
        s.frames(30);
        EXPECT_EQ(s.log, c.expected);
        EXPECT_EQ(*s.hero->getCurrentAnimation(0), "1000") << "a play-once animation holds its last pose";
    }
}

TEST(Skeleton, LoopsQueuesAndLongSteps) {
    SkeletonStage s;
    s.hero->setAnimation(0, "1000", false);
    s.hero->addAnimation(0, "1001", true);
    s.director.step(2.2);
    // 1000 ends at 1.0, then 1001 loops every 0.5 s: 1.5, 2.0 — all in one step, in time order.
    EXPECT_EQ(s.log, (std::vector<std::string>{"hit@1", "sound@1", "complete:1000/0@1", "complete:1001/0@1",
                                               "complete:1001/0@1"}));
    EXPECT_EQ(*s.hero->getCurrentAnimation(0), "1001");
}

TEST(Skeleton, EventAtTimeZeroFiresOnTheFirstStepAndClearStopsEverything) {
    SkeletonStage s;
    s.hero->setAnimation(1, "idle", true);
    s.frames(1);
    EXPECT_EQ(s.log, (std::vector<std::string>{"start@1"}));
    s.hero->clearTracks();
    s.frames(30);
    EXPECT_EQ(s.log.size(), 1u);
    EXPECT_EQ(s.hero->getCurrentAnimation(1), nullptr);
}

TEST(Skeleton, ListenerThatReplacesItselfAndReplacedAnimationsDropTheirEvents) {
    SkeletonStage s;
    int second = 0;
    s.hero->setEventListener([&](SkeletonNode& n, const SkeletonEvent& e) {
        s.log.push_back("first:" + e.data->name);
        n.setEventListener([&](SkeletonNode&, const SkeletonEvent&) { ++second; });
        n.setAnimation(0, "1001", false);  // "sound" and the completion of 1000 belong to a play that is gone
    });
    s.hero->setAnimation(0, "1000", false);
    s.director.step(2);
    EXPECT_EQ(s.log, (std::vector<std::string>{"first:hit"}));
    EXPECT_EQ(second, 0);
    s.director.step(1);
    EXPECT_EQ(s.log.back(), "complete:1001/0@2");
}

TEST(Skeleton, UnknownNamesAndLooks) {
    SkeletonStage s;
    EXPECT_FALSE(s.hero->setAnimation(0, "nope", true));
    EXPECT_FALSE(s.hero->addAnimation(0, "nope", true));
    EXPECT_EQ(s.hero->getAnimationDuration("idle"), 2.0f);
    EXPECT_EQ(s.hero->getAnimationDuration("nope"), std::nullopt);
    EXPECT_TRUE(s.hero->setSkin("gold"));
    EXPECT_FALSE(s.hero->setSkin("silver"));
    EXPECT_EQ(s.hero->getSkin(), "gold");
    s.hero->setScale(0.8f);
    s.hero->setMirrored(true, false);
    EXPECT_FLOAT_EQ(s.hero->getScaleX(), -0.8f);
    EXPECT_TRUE(s.hero->isMirroredX());
    EXPECT_FALSE(s.hero->isMirroredY());
}

TEST(Skeleton, DetachedOrFreedNodeGetsNoCallbacksAndPlaysAgainWhenShown) {
    SkeletonStage s;
    s.hero->setAnimation(0, "1000", true);
    s.hero->removeFromParent(true);
    s.frames(20);
    EXPECT_TRUE(s.log.empty());
    s.scene->addChild(s.hero);
    s.frames(4);
    EXPECT_EQ(s.log, (std::vector<std::string>{"hit@24"}));

    // A listener that removes its own node: the other queued callbacks of the step find it gone.
    s.log.clear();
    s.hero->setEventListener([&](SkeletonNode& n, const SkeletonEvent&) { n.removeFromParent(); });
    std::weak_ptr<Node> weak = s.hero;
    s.hero.reset();
    s.director.step(5);
    EXPECT_TRUE(weak.expired());
    EXPECT_TRUE(s.log.empty());
}

// ---- The rig ----------------------------------------------------------------------------------------------

// A skeleton of the text, which must parse.
std::shared_ptr<SkeletonData> rigOf(const std::string& text) {
    std::string error;
    auto data = SkeletonData::parse(text, "rig", &error);
    EXPECT_NE(data, nullptr) << error;
    if (data) {
        EXPECT_EQ(data->rigError, "");
    }
    return data;
}

int boneIndex(const SkeletonData& d, std::string_view name) {
    for (size_t i = 0; i < d.bones.size(); ++i)
        if (d.bones[i].name == name) return static_cast<int>(i);
    ADD_FAILURE() << "no bone " << name;
    return 0;
}

// The world position of a bone's origin after the animation at a time.
Vec2 boneAt(const SkeletonData& d, std::string_view animation, float time, std::string_view bone) {
    SkeletonPose pose(d);
    pose.setToSetup();
    if (!animation.empty()) pose.apply(*d.findAnimation(animation), time);
    pose.updateWorld();
    const SkeletonAffine& w = pose.world(boneIndex(d, bone));
    return {w.x, w.y};
}

::testing::AssertionResult near(Vec2 got, Vec2 want, float tolerance = 0.01f) {
    if (std::fabs(got.x - want.x) <= tolerance && std::fabs(got.y - want.y) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << got.x << ", " << got.y << ") is not (" << want.x << ", " << want.y << ")";
}

const std::string kArm = R"({
  "bones": [{"name": "root"},
            {"name": "upper", "parent": "root", "rotation": 90, "length": 10},
            {"name": "lower", "parent": "upper", "x": 10, "scaleX": 2},
            {"name": "hand", "parent": "lower", "x": 5}],
  "animations": {
    "bend": {"duration": 1, "bones": {"upper": {"rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": -90}]}}},
    "grow": {"duration": 1, "bones": {"lower": {"scale": [{"time": 0, "x": 1.5, "y": 1}]},
                                      "root": {"translate": [{"time": 0.5, "x": 100, "y": -50}]}}},
    "linear": {"duration": 1, "bones": {"root": {"translate": [{"time": 0, "x": 0}, {"time": 1, "x": 100}]}}},
    "stepped": {"duration": 1, "bones": {"root": {"translate": [{"time": 0, "x": 0, "curve": "stepped"}, {"time": 1, "x": 100}]}}},
    "easeInOut": {"duration": 1, "bones": {"root": {"translate": [{"time": 0, "x": 0, "curve": [0.42, 0, 0.58, 1]}, {"time": 1, "x": 100}]}}}
  }
})";

TEST(SkeletonRig, BonesPoseThroughTheirParentsRelativeToTheirSetup) {
    auto d = rigOf(kArm);
    ASSERT_TRUE(d && d->hasRig());
    // Setup: the upper arm turned a quarter, the lower arm 10 along it, the hand 5 x 2 further.
    EXPECT_TRUE(near(boneAt(*d, "", 0, "lower"), {0, 10}));
    EXPECT_TRUE(near(boneAt(*d, "", 0, "hand"), {0, 20}));
    // A keyed rotation adds to the setup one and carries the children along.
    EXPECT_TRUE(
        near(boneAt(*d, "bend", 0.5f, "lower"), {10 * std::cos(0.7853982f), 10 * std::sin(0.7853982f)}));
    EXPECT_TRUE(near(boneAt(*d, "bend", 1, "hand"), {20, 0}));
    // A keyed scale multiplies the setup one (2 x 1.5); a timeline before its first key leaves the bone be.
    EXPECT_TRUE(near(boneAt(*d, "grow", 0.2f, "hand"), {0, 10 + 5 * 3}));
    EXPECT_TRUE(near(boneAt(*d, "grow", 0.75f, "hand"), {100, -50 + 25}));
}

TEST(SkeletonRig, CurvesShapeTheSegmentAfterTheirKey) {
    auto d = rigOf(kArm);
    ASSERT_TRUE(d);
    struct Case {
        const char* animation;
        float time;
        float x;
        float tolerance;
    };
    const Case cases[] = {
        {"linear", 0.25f, 25, 0.01f},       {"linear", 1, 100, 0.01f},     {"stepped", 0.99f, 0, 0.01f},
        {"stepped", 1, 100, 0.01f},         {"easeInOut", 0.5f, 50, 0.5f}, {"easeInOut", 0.15f, 4.52f, 0.1f},
        {"easeInOut", 0.85f, 95.48f, 0.1f}, {"easeInOut", 1, 100, 0.01f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.animation) + " at " + std::to_string(c.time));
        EXPECT_NEAR(boneAt(*d, c.animation, c.time, "root").x, c.x, c.tolerance);
    }
}

const std::string kLayers = R"({
  "bones": [{"name": "root"}, {"name": "a", "parent": "root"}, {"name": "b", "parent": "root"}],
  "slots": [{"name": "front", "bone": "a", "attachment": "box"}, {"name": "back", "bone": "b", "attachment": "box"}],
  "attachments": {"default": {"front": {"box": {"width": 10, "height": 10}},
                              "back": {"box": {"width": 10, "height": 10}, "other": {"width": 4, "height": 4}}}},
  "mix": {"default": 0.2, "pairs": [{"from": "zero", "to": "quarter", "duration": 0.4}]},
  "animations": {
    "zero": {"duration": 0.3, "bones": {"a": {"rotate": [{"time": 0, "angle": 0}]}}},
    "quarter": {"duration": 1, "bones": {"a": {"rotate": [{"time": 0, "angle": 90}]}}},
    "half": {"duration": 1, "bones": {"a": {"rotate": [{"time": 0, "angle": 180}]}}},
    "lift": {"duration": 1, "bones": {"b": {"translate": [{"time": 0, "x": 0, "y": 30}]}}},
    "swap": {"duration": 1,
             "slots": {"back": {"attachment": [{"time": 0.5, "name": "other"}],
                                "color": [{"time": 0, "color": "ffffffff"}, {"time": 1, "color": "00000000"}]}},
             "drawOrder": [{"time": 0.5, "order": ["back", "front"]}]}
  }
})";

struct RigStage {
    Director director;
    ScenePtr scene = Scene::create();
    std::shared_ptr<SkeletonNode> node;
    explicit RigStage(const std::string& text) {
        director.runWithScene(scene);
        node = SkeletonNode::create(rigOf(text));
        scene->addChild(node);
    }
    float rotation(std::string_view bone) const {
        return node->getPose()->local(boneIndex(node->getData(), bone)).rotation;
    }
};

TEST(SkeletonRig, ANewAnimationFadesFromThePoseBeforeOverItsMixTime) {
    {
        SCOPED_TRACE("the default mix, set over the one playing");
        RigStage s(kLayers);
        s.node->setAnimation(0, "half", true);
        s.director.step(0.1);
        EXPECT_FLOAT_EQ(s.rotation("a"), 180);
        s.node->setAnimation(0, "quarter", true);
        EXPECT_FLOAT_EQ(s.rotation("a"), 180) << "it starts where the one before stood";
        s.director.step(0.1);
        EXPECT_NEAR(s.rotation("a"), 135, 0.01);
        s.director.step(0.1);
        EXPECT_NEAR(s.rotation("a"), 90, 0.01);
    }
    {
        SCOPED_TRACE("a pair's own mix, queued after the one before");
        RigStage s(kLayers);
        s.node->setAnimation(0, "zero", false);
        s.node->addAnimation(0, "quarter", true);
        s.director.step(0.4);  // "zero" ends at 0.3: "quarter" has faded in for 0.1 of its 0.4
        EXPECT_EQ(*s.node->getCurrentAnimation(0), "quarter");
        EXPECT_NEAR(s.rotation("a"), 22.5, 0.01);
        s.director.step(0.3);
        EXPECT_NEAR(s.rotation("a"), 90, 0.01);
    }
    {
        SCOPED_TRACE("an empty track does not fade, and a cleared track returns to the setup pose");
        RigStage s(kLayers);
        s.node->setAnimation(0, "quarter", true);
        s.director.step(0.05);
        EXPECT_NEAR(s.rotation("a"), 90, 0.01);
        s.node->clearTrack(0);
        EXPECT_NEAR(s.rotation("a"), 0, 0.01);
    }
}

TEST(SkeletonRig, HigherTracksReplaceWhatTheyKeyAndLeaveTheRest) {
    RigStage s(kLayers);
    s.node->setAnimation(0, "quarter", true);
    s.node->setAnimation(1, "lift", true);
    s.director.step(0.1);
    const SkeletonPose* pose = s.node->getPose();
    EXPECT_NEAR(s.rotation("a"), 90, 0.01) << "track 0's key stands where track 1 keys nothing";
    EXPECT_NEAR(pose->world(boneIndex(s.node->getData(), "b")).y, 30, 0.01);
    s.node->setAnimation(1, "half", true);  // over "lift": the default mix fades it in
    s.director.step(0.3);
    EXPECT_NEAR(s.rotation("a"), 180, 0.01) << "track 1 replaces track 0's key";
    EXPECT_NEAR(s.node->getPose()->world(boneIndex(s.node->getData(), "b")).y, 0, 0.01);
}

TEST(SkeletonRig, SlotTimelinesSwitchAttachmentsFadeColoursAndReorder) {
    RigStage s(kLayers);
    s.node->setAnimation(0, "swap", false);
    s.director.step(0.25);
    const SkeletonPose* pose = s.node->getPose();
    EXPECT_EQ(pose->drawOrder(), (std::vector<int>{0, 1}));
    EXPECT_EQ(pose->attachment(1, 0)->name, "box");
    EXPECT_NEAR(pose->slotColor(1).a, 0.75, 0.01);
    EXPECT_NEAR(pose->slotColor(1).r, 0.75, 0.01);
    s.director.step(0.5);
    pose = s.node->getPose();
    EXPECT_EQ(pose->drawOrder(), (std::vector<int>{1, 0})) << "the listed slots trade their places";
    EXPECT_EQ(pose->attachment(1, 0)->name, "other");
    EXPECT_EQ(s.node->getPoseBounds().size, (Size{10, 10})) << "the bounds follow what is shown";
    s.director.step(0.5);
    EXPECT_NEAR(s.node->getPose()->slotColor(1).a, 0, 0.01) << "a play-once animation holds its last key";
}

TEST(SkeletonRig, SkinsFallBackToTheDefaultSkinForSlotsTheyLack) {
    auto d = rigOf(R"({
      "skins": ["plain", "gold"],
      "bones": [{"name": "root"}],
      "slots": [{"name": "body", "bone": "root", "attachment": "body"}, {"name": "cape", "bone": "root", "attachment": "cape"}],
      "attachments": {"default": {"body": {"body": {"width": 10, "height": 20}}, "cape": {"cape": {"width": 6, "height": 6}}},
                      "gold": {"body": {"body": {"width": 30, "height": 40}}}},
      "animations": {"idle": {"duration": 1}}
    })");
    ASSERT_TRUE(d);
    SkeletonPose pose(*d);
    EXPECT_EQ(pose.attachment(0, 0)->width, 10) << "a skin without its own attachment shows the default's";
    EXPECT_EQ(pose.attachment(0, 1)->width, 30);
    EXPECT_EQ(pose.attachment(1, 1)->width, 6);
    auto node = SkeletonNode::create(d);
    EXPECT_EQ(node->getSkinIndex(), 0);
    EXPECT_TRUE(node->setSkin("gold"));
    EXPECT_EQ(node->getSkinIndex(), 1);
    EXPECT_EQ(node->getPoseBounds().size, (Size{30, 40}));
}

TEST(SkeletonRig, TheBoxIsTheSetupBoundsWithoutASizeAndHitsFollowThePose) {
    const std::string figure = R"({
      "size": [0, 0],
      "bones": [{"name": "root"}, {"name": "body", "parent": "root", "y": 50}],
      "slots": [{"name": "body", "bone": "body", "attachment": "body"}],
      "attachments": {"default": {"body": {"body": {"width": 40, "height": 100}}}},
      "animations": {"walk": {"duration": 1, "bones": {"body": {"translate": [{"time": 0, "x": 100, "y": 0}]}}}}
    })";
    auto d = rigOf(figure);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->size, (Size{40, 100}));
    EXPECT_NEAR(d->anchor.x, 0.5, 1e-5);
    EXPECT_NEAR(d->anchor.y, 0, 1e-5) << "the figure stands on its origin";
    RigStage s(figure);
    s.node->setPosition(300, 200);
    EXPECT_EQ(s.node->getContentSize(), (Size{40, 100}));
    EXPECT_EQ(s.node->getPoseBounds(), (Rect{0, 0, 40, 100}));
    EXPECT_TRUE(s.node->hitTestPose({300, 290}));
    EXPECT_FALSE(s.node->hitTestPose({300, 190}));
    s.node->setAnimation(0, "walk", true);
    s.director.step(0.1);
    EXPECT_EQ(s.node->getPoseBounds(), (Rect{100, 0, 40, 100}));
    EXPECT_FALSE(s.node->hitTestPose({300, 290}));
    EXPECT_TRUE(s.node->hitTestPose({400, 290}));
    s.node->setMirrored(true, false);
    EXPECT_TRUE(s.node->hitTestPose({200, 290})) << "a mirrored figure walks the other way";

    // A given size keeps the box centred on the origin, as the files without a rig have it.
    auto sized =
        rigOf(R"({"size": [200, 300], "bones": [{"name": "root"}], "animations": {"a": {"duration": 1}}})");
    ASSERT_TRUE(sized);
    EXPECT_EQ(sized->size, (Size{200, 300}));
    EXPECT_EQ(sized->anchor, (Vec2{0.5f, 0.5f}));
}

TEST(SkeletonRig, AMalformedRigIsDroppedNamingItsFieldAndTheTimingStays) {
    // Each case is a rig around the same timing; the reason names the field that is wrong.
    struct Case {
        const char* name;
        std::string rig;
        std::string reason;
    };
    const std::string slot = R"("slots": [{"name": "s", "bone": "root", "attachment": "a"}],
        "attachments": {"default": {"s": {"a": {"width": 1, "height": 1}}}})";
    const Case cases[] = {
        {"UnknownParent", R"("bones": [{"name": "root"}, {"name": "arm", "parent": "torso"}])",
         "bones[1] \"arm\".parent: unknown bone \"torso\""},
        {"Cycle",
         R"("bones": [{"name": "root"}, {"name": "a", "parent": "b"}, {"name": "b", "parent": "a"}])",
         "bones[1] \"a\".parent: bone \"b\" comes after it (parents go first; a cycle?)"},
        {"SecondRoot", R"("bones": [{"name": "root"}, {"name": "loose"}])",
         "bones[1] \"loose\".parent: missing: only the first bone is a root"},
        {"SlotOnNoBone", R"("bones": [{"name": "root"}], "slots": [{"name": "s", "bone": "arm"}])",
         "slots[0] \"s\".bone: unknown bone \"arm\""},
        {"AttachmentNoSkinHas",
         R"("bones": [{"name": "root"}], "slots": [{"name": "s", "bone": "root", "attachment": "hat"}])",
         "slots[0] \"s\".attachment: no skin has \"hat\""},
        {"TimelineOnMissingBone",
         R"("bones": [{"name": "root"}], "animations": {"hit": {"duration": 1, "events": [{"time": 0.5, "name": "hit"}], "bones": {"tail": {"rotate": [{"time": 0}]}}}})",
         "animations.hit.bones.tail: not a bone"},
        {"KeysOutOfOrder",
         R"("bones": [{"name": "root"}], "animations": {"hit": {"duration": 1, "events": [{"time": 0.5, "name": "hit"}], "bones": {"root": {"rotate": [{"time": 0.5}, {"time": 0.2}]}}}})",
         "animations.hit.bones.root.rotate[1].time: keys out of order"},
        {"KeyPastTheEnd",
         R"("bones": [{"name": "root"}], "animations": {"hit": {"duration": 1, "events": [{"time": 0.5, "name": "hit"}], "bones": {"root": {"translate": [{"time": 2}]}}}})",
         "animations.hit.bones.root.translate[0].time: outside the animation"},
        {"OutOfRange", R"("bones": [{"name": "root", "x": 1e300}])",
         "bones[0] \"root\".x: not a finite number within range"},
        {"BadColour",
         R"("bones": [{"name": "root"}], "slots": [{"name": "s", "bone": "root", "color": "fffzffff"}])",
         "slots[0] \"s\".color: not hexadecimal"},
        {"UnknownSkin",
         R"("bones": [{"name": "root"}], "slots": [{"name": "s", "bone": "root"}], "attachments": {"golden": {}})",
         "attachments.golden: not one of the skins"},
        {"DrawOrderTwice",
         R"("bones": [{"name": "root"}], )" + slot +
             R"(, "animations": {"hit": {"duration": 1, "events": [{"time": 0.5, "name": "hit"}], "drawOrder": [{"time": 0, "order": ["s", "s"]}]}})",
         "animations.hit.drawOrder[0].order: names \"s\" twice"},
        {"BadCurve",
         R"("bones": [{"name": "root"}], "animations": {"hit": {"duration": 1, "events": [{"time": 0.5, "name": "hit"}], "bones": {"root": {"rotate": [{"time": 0, "curve": "bouncy"}]}}}})",
         "animations.hit.bones.root.rotate[0].curve: not linear, stepped or a bezier"},
        {"MixOfNoAnimation",
         R"("bones": [{"name": "root"}], "mix": {"pairs": [{"from": "hit", "to": "run"}]})",
         "mix.pairs[0].to: unknown animation \"run\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = "{" + c.rig;
        if (c.rig.find("\"animations\"") == std::string::npos)
            text += R"(, "animations": {"hit": {"duration": 1, "events": [{"time": 0.5, "name": "hit"}]}})";
        text += R"(, "skins": ["default"], "size": [30, 40]})";
        std::string error;
        auto d = SkeletonData::parse(text, "spine/fight/bad", &error);
        ASSERT_NE(d, nullptr) << error;
        EXPECT_FALSE(d->hasRig());
        EXPECT_EQ(d->rigError, "skeleton spine/fight/bad: " + c.reason);
        const SkeletonAnimation* hit = d->findAnimation("hit");
        ASSERT_NE(hit, nullptr);
        ASSERT_EQ(hit->events.size(), 1u);
        EXPECT_FLOAT_EQ(hit->events[0].time, 0.5f);
        EXPECT_EQ(d->size, (Size{30, 40}));
        auto node = SkeletonNode::create(d);
        EXPECT_EQ(node->getPose(), nullptr) << "nothing to draw";
        EXPECT_EQ(node->getPoseBounds().size, Size{});
    }
}

TEST(SkeletonRig, AtlasPagesAndRegions) {
    std::string error;
    auto atlas = SkeletonAtlas::parse(
        "hero.png\nsize: 256,128\nformat: RGBA8888\nbody\n  xy: 0, 0\n  size: 40, 60\n"
        "  rotate: false\nhead\n\txy: 40,0\n  size: 32, 64\n  rotate: true\n  orig: 32, 64\n"
        "\nfx.png\nsize: 16,16\nspark\n  xy: 0, 0\n  size: 16, 16\n",
        &error);
    ASSERT_TRUE(atlas) << error;
    ASSERT_EQ(atlas->pages.size(), 2u);
    EXPECT_EQ(atlas->pages[1].file, "fx.png");
    EXPECT_EQ(atlas->pages[0].size, (Size{256, 128}));
    ASSERT_EQ(atlas->regions.size(), 3u);
    const SkeletonAtlasRegion* head = atlas->find("head");
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->rect, (Rect{40, 0, 32, 64}));
    EXPECT_TRUE(head->rotated);
    EXPECT_EQ(atlas->find("spark")->page, 1);
    EXPECT_TRUE(SkeletonAtlas::parse("431001.png\nsize: 120,120\n", &error)) << "today's atlases stay valid";

    struct Case {
        const char* name;
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"NoXy", "p.png\nsize: 64,64\nbody\n  size: 4, 4\n", "line 3: region \"body\": no xy"},
        {"NoSize", "p.png\nsize: 64,64\nbody\n  xy: 0, 0\nhead\n  xy: 1, 1\n  size: 2, 2\n",
         "line 3: region \"body\": no size"},
        {"OutsideThePage", "p.png\nsize: 64,64\nbody\n  xy: 60, 0\n  size: 8, 8\n",
         "line 3: region \"body\": lies outside its page"},
        {"TurnedOutsideThePage", "p.png\nsize: 64,32\nbody\n  xy: 0, 0\n  size: 40, 16\n  rotate: true\n",
         "line 3: region \"body\": lies outside its page"},
        {"NotANumber", "p.png\nsize: 64,64\nbody\n  xy: nan, 0\n",
         "line 4: region \"body\": xy: not two pixel numbers"},
        {"Infinite", "p.png\nsize: 64,64\nbody\n  xy: 0, 1e999\n",
         "line 4: region \"body\": xy: not two pixel numbers"},
        {"EmptyRegion", "p.png\nsize: 64,64\nbody\n  xy: 0, 0\n  size: 0, 4\n",
         "line 5: region \"body\": size: not two positive pixel numbers"},
        {"BadRotate", "p.png\nsize: 64,64\nbody\n  rotate: 45\n",
         "line 4: region \"body\": rotate: not true or false"},
        {"Twice", "p.png\nsize: 64,64\nbody\n  xy: 0, 0\n  size: 4, 4\nbody\n",
         "line 6: region \"body\": named twice"},
        {"PropertyOutsideARegion", "p.png\n  xy: 0, 0\n", "line 2: \"xy\" outside a region"},
        {"RegionBeforeThePageSize", "p.png\nbody\n", "line 2: page \"p.png\": no size before its regions"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        error.clear();
        EXPECT_FALSE(SkeletonAtlas::parse(c.text, &error));
        EXPECT_EQ(error, c.error);
    }
}

}  // namespace
}  // namespace eng
