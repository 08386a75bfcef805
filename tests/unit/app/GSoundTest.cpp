// gsound on the virtual clock: the fade of a looping tune, tunes not restarted, switches, and the stop
// and unload paths the restarts use.

#include <gtest/gtest.h>

#include "AppFixture.h"
#include "game/core/GSound.h"

namespace zq {
namespace {

struct SoundRig {
    eng::Director director;
    eng::RecordingAudioEngine audio;
    GSound sound{audio, director.getScheduler()};

    SoundRig() { sound.init(); }
    void step(double dt) { director.step(dt); }
    size_t plays() const {
        size_t n = 0;
        for (const std::string& c : audio.calls()) n += c.rfind("play ", 0) == 0 ? 1 : 0;
        return n;
    }
    std::string lastPlay() const {
        std::string last;
        for (const std::string& c : audio.calls())
            if (c.rfind("play ", 0) == 0) last = c;
        return last;
    }
    float volume() const { return audio.volume(sound.bgmAudioId()).value_or(-1); }
};

TEST(GSound, ALoopingTuneFadesInByOneEveryHundredthOfASecond) {
    SoundRig rig;
    EXPECT_EQ(rig.audio.cached(), std::vector<std::string>{"sounds/30001.mp3"}) << "init preloads the click";
    rig.sound.playBgm(Value("30002"));
    ASSERT_NE(rig.sound.bgmAudioId(), eng::kInvalidAudioId);
    EXPECT_NE(rig.lastPlay().find("sounds/30002.mp3 loop 1"), std::string::npos) << rig.lastPlay();
    EXPECT_EQ(rig.volume(), 0.0f) << "silent at once";

    rig.step(0.009);
    EXPECT_EQ(rig.sound.getCurBgmVolumn(), 0);
    EXPECT_TRUE(rig.sound.fading());
    rig.step(0.001);
    EXPECT_EQ(rig.sound.getCurBgmVolumn(), 0)
        << "the fade-out ends at its first step and stays silent for it";

    std::vector<int> volumes;
    for (int i = 0; i < 101; ++i) {
        rig.step(0.01);
        volumes.push_back(rig.sound.getCurBgmVolumn());
    }
    for (int i = 0; i < 100; ++i) EXPECT_EQ(volumes[static_cast<size_t>(i)], i + 1) << "step " << i;
    EXPECT_EQ(volumes.back(), 100);
    EXPECT_FALSE(rig.sound.fading()) << "the fade ends at the target";
    EXPECT_FLOAT_EQ(rig.volume(), 1.0f);
}

TEST(GSound, AJingleGoesAtFullVolumeAndATuneIsNotRestarted) {
    SoundRig rig;
    rig.sound.playBgm(Value(30001));
    rig.sound.playBgm(Value("30001"));
    EXPECT_EQ(rig.plays(), 1u) << "asking for the current tune again starts nothing";

    rig.sound.playBgm(Value("33004"), false);
    EXPECT_EQ(rig.plays(), 2u);
    EXPECT_FALSE(rig.sound.fading());
    EXPECT_FLOAT_EQ(rig.volume(), 1.0f);
    EXPECT_EQ(rig.sound.getBgmName(), "33004");

    rig.sound.stopAll();
    EXPECT_EQ(rig.sound.getBgmName(), "");
    EXPECT_EQ(rig.sound.bgmAudioId(), eng::kInvalidAudioId);
    rig.sound.playBgm(Value("33004"), false);
    EXPECT_EQ(rig.plays(), 3u) << "after stopAll the same tune starts again";

    rig.sound.playBgm(Value("not-a-number"));
    EXPECT_EQ(rig.plays(), 3u) << "an id that is no number plays nothing";
}

TEST(GSound, SwitchesGateMusicAndEffects) {
    SoundRig rig;
    rig.sound.setCanPlayBGM(false);
    rig.sound.playBgm(Value("33004"), false);
    EXPECT_EQ(rig.plays(), 0u) << "music off plays nothing";
    EXPECT_EQ(rig.sound.lastBGM(), "33004") << "but the tune is remembered";

    rig.sound.setCanPlayBGM(true);
    ASSERT_EQ(rig.plays(), 1u);
    EXPECT_NE(rig.lastPlay().find("sounds/33004.mp3 loop 1"), std::string::npos) << "switched on: looping";
    EXPECT_TRUE(rig.sound.fading());

    rig.sound.setCanPlayEffect(false);
    EXPECT_EQ(rig.sound.playEffect(Value(40001)), eng::kInvalidAudioId);
    rig.sound.setCanPlayEffect(true);
    EXPECT_NE(rig.sound.playEffect(Value(40001)), eng::kInvalidAudioId);

    rig.sound.stopBgm();
    EXPECT_FALSE(rig.sound.fading()) << "a stop cancels the fade";
    EXPECT_EQ(rig.director.getScheduler().size(), 0u);
    rig.sound.unloadAll();
    EXPECT_TRUE(rig.audio.cached().empty());
}

TEST(GSound, FadeOutRunsItsCallbackAndDestructionLeavesNoEntry) {
    eng::Director director;
    eng::RecordingAudioEngine audio;
    {
        GSound sound(audio, director.getScheduler());
        sound.init();
        sound.playBgm(Value("30003"), false);
        sound.setBgmVolumn(50);
        int done = 0;
        sound.fadeOut([&] { ++done; });
        director.step(0.01);
        EXPECT_EQ(done, 1) << "from 0, the fade-out ends at its first step";
        sound.fadeIn(10);
        EXPECT_EQ(director.getScheduler().size(), 1u);
    }
    EXPECT_EQ(director.getScheduler().size(), 0u) << "the fade does not outlive the sound manager";
    director.step(0.5);
}

TEST(SoundSwitches, PersistWithoutTheUserPrefix) {
    test::TestHost host("sound-switches");
    AppUserDefault& ud = host.runtime.userDefault;
    EXPECT_TRUE(getUserDefaultBgMusic(ud)) << "on when never stored";
    EXPECT_TRUE(getUserDefaultClickEffect(ud));
    ud.resetPath(42);
    setUserDefaultBgMusic(ud, false);
    setUserDefaultClickEffect(ud, false);
    ud.flush();
    ud.resetPath(7);  // another account on the same device
    EXPECT_FALSE(getUserDefaultBgMusic(ud));
    EXPECT_FALSE(getUserDefaultClickEffect(ud));
    EXPECT_FALSE(host.store->getBoolForKey("is_play_music", true));
}

}  // namespace
}  // namespace zq
