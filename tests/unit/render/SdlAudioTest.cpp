// The SDL_mixer audio backend under SDL's dummy driver: sounds decode, play, loop and stop, and a short
// sound ends on its own.

#include "engine/render/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <string>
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

// What the mixer has mixed since it was installed, counted by the mixer's own thread after each pass, so a
// test waits for an amount of mixed sound instead of an amount of wall-clock time (under load the audio
// thread may run late, but each pass still mixes a whole buffer).
class MixedFrames {
public:
    MixedFrames() {
        int freq = 0, channels = 0;
        Uint16 format = 0;
        EXPECT_EQ(Mix_QuerySpec(&freq, &format, &channels), 1);
        rate_ = freq;
        bytesPerFrame_ = static_cast<uint64_t>(SDL_AUDIO_BITSIZE(format) / 8 * channels);
        Mix_SetPostMix(&MixedFrames::count, this);
    }
    ~MixedFrames() { Mix_SetPostMix(nullptr, nullptr); }
    MixedFrames(const MixedFrames&) = delete;
    MixedFrames& operator=(const MixedFrames&) = delete;

    // Starts counting afresh; call with the audio device locked, so no pass is under way.
    void reset() {
        std::lock_guard<std::mutex> lock(m_);
        bytes_ = 0;
    }
    // Waits until the mixer has mixed `seconds` of sound; false only when its thread stopped mixing.
    bool waitFor(double seconds) {
        const auto frames = static_cast<uint64_t>(seconds * rate_ + 0.5);
        std::unique_lock<std::mutex> lock(m_);
        return cv_.wait_for(lock, std::chrono::seconds(60),
                            [&] { return bytesPerFrame_ && bytes_ / bytesPerFrame_ >= frames; });
    }

private:
    static void count(void* self, Uint8*, int len) {
        auto* c = static_cast<MixedFrames*>(self);
        {
            std::lock_guard<std::mutex> lock(c->m_);
            c->bytes_ += static_cast<uint64_t>(len);
        }
        c->cv_.notify_all();
    }
    std::mutex m_;
    std::condition_variable cv_;
    uint64_t bytes_ = 0;
    uint64_t bytesPerFrame_ = 0;
    int rate_ = 0;
};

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
    MixedFrames mixed;
    // Nothing mixes while the device is locked, so the first two voices cannot have ended (and freed their
    // slots) by the time the third asks, however long the test's thread waits between the calls.
    SDL_LockAudio();
    const int a = audio->play2d(blip, false, 1.0f, &two);
    const int b = audio->play2d(blip, false, 1.0f, &two);
    const int c = audio->play2d(blip, false, 1.0f, &two);
    mixed.reset();
    SDL_UnlockAudio();
    EXPECT_NE(a, kInvalidAudioId);
    EXPECT_NE(b, kInvalidAudioId);
    EXPECT_EQ(c, kInvalidAudioId) << "a third voice of a full profile";
    EXPECT_EQ(audio->playingCount("two"), 2);
    // Both started with the next pass; once twice their length is mixed they have played out.
    ASSERT_TRUE(mixed.waitFor(2 * 0.010)) << "the mixer stopped mixing";
    audio->update();
    EXPECT_EQ(audio->playingCount("two"), 0);
}

}  // namespace
}  // namespace eng
