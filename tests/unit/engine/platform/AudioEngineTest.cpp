/*
 * Exercises the voice bookkeeping of the audio engine through RecordingAudioEngine, which logs its
 * calls as text and lets a test end a voice by hand. Each test builds its own engine, so ids,
 * cache and log start fresh. Plays return a positive id or kInvalidAudioId, and later calls
 * address the voice by that id.
 */
#include "engine/platform/AudioEngine.h"

#include "TestTmp.h"

#include <gtest/gtest.h>
#include <set>

namespace eng {
namespace {

// The zero minDelay lets the tests start voices back to back, so only the limit of 8 can refuse
// one.
const AudioProfile kShared{.name = "AudioProfile", .maxInstances = 8, .minDelay = 0.0};

TEST(AudioEngine, ProfileBoundsVoicesUntilOneEnds) {
    RecordingAudioEngine audio;
    std::vector<int> ids;
    for (int i = 0; i < 8; ++i) ids.push_back(audio.play2d("sounds/30001.mp3", false, 1.0f, &kShared));
    for (int id : ids) EXPECT_GT(id, 0);
    EXPECT_EQ(std::set<int>(ids.begin(), ids.end()).size(), 8u) << "ids are distinct";
    EXPECT_EQ(audio.play2d("sounds/30002.mp3", false, 1.0f, &kShared), kInvalidAudioId) << "a ninth voice is refused";
    EXPECT_GT(audio.play2d("sounds/30002.mp3"), 0) << "another profile has its own slots";

    audio.finish(ids[3]);
    int again = audio.play2d("sounds/30002.mp3", false, 1.0f, &kShared);
    EXPECT_GT(again, 0) << "a voice that played out frees its slot";
    EXPECT_FALSE(audio.isPlaying(ids[3]));
    // Seven remaining voices plus the new one make 8; the voice started without kShared is not
    // counted here.
    EXPECT_EQ(audio.playingCount("AudioProfile"), 8);
    EXPECT_NE(again, ids[3]) << "ids are never reused";
}

TEST(AudioEngine, VolumeStopAndStopAll) {
    RecordingAudioEngine audio;
    int music = audio.play2d("m.mp3", true, 1.0f, &kShared);
    int effect = audio.play2d("e.mp3", false, 2.0f, &kShared);
    EXPECT_EQ(audio.volume(effect), 1.0f) << "volumes are clamped to 0..1";
    EXPECT_TRUE(audio.setVolume(music, 0.25f));
    EXPECT_EQ(audio.volume(music), 0.25f);
    audio.stop(effect);
    EXPECT_FALSE(audio.setVolume(effect, 0.5f)) << "a stopped voice has no volume";
    audio.stop(effect);
    audio.stopAll();
    EXPECT_FALSE(audio.isPlaying(music));
    // The log holds only calls that took effect: the clamped 2.0 appears as volume 1, and neither
    // the failed setVolume nor the second stop of voice 2 adds an entry.
    EXPECT_EQ(audio.calls(), (std::vector<std::string>{"play 1 m.mp3 loop 1 volume 1", "play 2 e.mp3 loop 0 volume 1",
                                                       "volume 1 0.25", "stop 2", "stop 1"}));
}

TEST(AudioEngine, MissingFilesAndRefusedPlaysGiveTheInvalidId) {
    std::string dir = test::freshDir("audio");
    FileUtils::writeFile(dir + "/sounds/30001.mp3", "not really mp3");
    FileUtils files;
    files.setSearchPaths({dir});
    RecordingAudioEngine audio;
    audio.setFileUtils(&files);
    EXPECT_GT(audio.play2d("sounds/30001.mp3"), 0);
    EXPECT_EQ(audio.play2d("sounds/39999.mp3"), kInvalidAudioId);
    EXPECT_EQ(audio.play2d(""), kInvalidAudioId);
    EXPECT_FALSE(audio.preload("sounds/39999.mp3"));
    // The refusal is keyed by the full path found through the search path, although play2d is
    // given the relative name.
    audio.refuse(dir + "/sounds/30001.mp3");
    EXPECT_EQ(audio.play2d("sounds/30001.mp3"), kInvalidAudioId);
}

TEST(AudioEngine, UncacheStopsTheVoicesOfThatSound) {
    RecordingAudioEngine audio;
    EXPECT_TRUE(audio.preload("a.mp3"));
    EXPECT_TRUE(audio.preload("b.mp3"));
    int a = audio.play2d("a.mp3");
    int b = audio.play2d("b.mp3");
    audio.uncache("a.mp3");
    EXPECT_FALSE(audio.isPlaying(a));
    EXPECT_TRUE(audio.isPlaying(b));
    EXPECT_EQ(audio.cached(), std::vector<std::string>{"b.mp3"});
    audio.uncacheAll();
    EXPECT_FALSE(audio.isPlaying(b));
    EXPECT_TRUE(audio.cached().empty());
}

TEST(AudioEngine, MinimumDelayBetweenStartsOfAProfile) {
    double now = 100.0;
    RecordingAudioEngine audio;
    // Captured by reference, so adding to now moves the engine's clock.
    audio.setTimeSource([&now] { return now; });
    AudioProfile spaced{.name = "spaced", .maxInstances = 8, .minDelay = 0.5};
    EXPECT_GT(audio.play2d("a.mp3", false, 1.0f, &spaced), 0);
    now += 0.2;
    EXPECT_EQ(audio.play2d("a.mp3", false, 1.0f, &spaced), kInvalidAudioId);
    now += 0.3;
    // The refused attempt at 0.2 must not restart the delay, or only 0.3 of the required 0.5 would
    // have passed here.
    EXPECT_GT(audio.play2d("a.mp3", false, 1.0f, &spaced), 0);
}

}  // namespace
}  // namespace eng
