// The SDL_mixer audio backend under SDL's dummy driver: sounds decode, play, loop and stop, and a short
// sound ends on its own.

#include "engine/render/SdlAudio.h"

#include <gtest/gtest.h>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/assets/FileUtils.h"

namespace eng {
namespace {

// A mono 8-bit PCM wave of `samples` samples at 8 kHz.
std::string writeWave(const std::string& path, uint32_t samples) {
    auto le32 = [](std::string& s, uint32_t v) {
        for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    auto le16 = [](std::string& s, uint16_t v) {
        s.push_back(static_cast<char>(v & 0xFF));
        s.push_back(static_cast<char>(v >> 8));
    };
    std::string w = "RIFF";
    le32(w, 36 + samples);
    w += "WAVEfmt ";
    le32(w, 16);
    le16(w, 1);     // PCM
    le16(w, 1);     // mono
    le32(w, 8000);  // sample rate
    le32(w, 8000);  // byte rate
    le16(w, 1);     // block align
    le16(w, 8);     // bits per sample
    w += "data";
    le32(w, samples);
    w.append(samples, static_cast<char>(0x80));
    EXPECT_TRUE(FileUtils::writeFile(path, w));
    return path;
}

class SdlAudio : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        const char* tmp = std::getenv("ZQ_TEST_TMP");
        dir = std::string(tmp ? tmp : "/tmp") + "/sdl-audio";
        FileUtils::createDirectory(dir);
        std::string error;
        audio = SdlAudioEngine::open(&error);
        ASSERT_TRUE(audio) << error;
    }
    std::string dir;
    std::unique_ptr<SdlAudioEngine> audio;
};

TEST_F(SdlAudio, PlaysLoopsStopsAndRefusesMissingFiles) {
    const std::string loop = writeWave(dir + "/loop.wav", 8000);
    EXPECT_EQ(audio->play2d(dir + "/missing.wav"), kInvalidAudioId);
    const int id = audio->play2d(loop, /*loop=*/true, 0.5f);
    ASSERT_NE(id, kInvalidAudioId);
    EXPECT_TRUE(audio->isPlaying(id));
    EXPECT_EQ(audio->volume(id), 0.5f);
    EXPECT_EQ(audio->cachedCount(), 1u);
    audio->stop(id);
    EXPECT_FALSE(audio->isPlaying(id));
    audio->uncacheAll();
    EXPECT_EQ(audio->cachedCount(), 0u);
}

TEST_F(SdlAudio, AProfileBoundsVoicesAndAShortSoundEndsOnItsOwn) {
    const std::string blip = writeWave(dir + "/blip.wav", 80);  // 10 ms
    const AudioProfile two{.name = "two", .maxInstances = 2};
    const int a = audio->play2d(blip, false, 1.0f, &two);
    const int b = audio->play2d(blip, false, 1.0f, &two);
    EXPECT_NE(a, kInvalidAudioId);
    EXPECT_NE(b, kInvalidAudioId);
    EXPECT_EQ(audio->play2d(blip, false, 1.0f, &two), kInvalidAudioId) << "a third voice of a full profile";
    // The dummy driver mixes in real time: give the 10 ms sound a bounded while to play out.
    for (int i = 0; i < 100 && audio->playingCount("two") > 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        audio->update();
    }
    EXPECT_EQ(audio->playingCount("two"), 0);
}

}  // namespace
}  // namespace eng
