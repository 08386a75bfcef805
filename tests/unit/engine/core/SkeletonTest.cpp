#include "engine/assets/Skeleton.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace eng
