#pragma once
// An audio backend that plays nothing: the headless client keeps every sound id and volume the game sets
// without opening an audio device. A voice lasts until it is stopped.

#include "engine/platform/AudioEngine.h"

namespace zq {

class SilentAudioEngine final : public eng::AudioEngine {
protected:
    bool startVoice(int, const std::string&, bool, float) override { return true; }
    void setVoiceVolume(int, float) override {}
    void stopVoice(int) override {}
    bool voiceEnded(int) override { return false; }
    bool loadSound(const std::string&) override { return true; }
    void unloadSound(const std::string&) override {}
    void unloadAllSounds() override {}
};

}  // namespace zq
