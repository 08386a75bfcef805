#pragma once
// The audio engine on SDL_mixer. Every sound is decoded whole into a chunk (the game's sounds are short
// effects and loops), one mixer channel per voice. Works with SDL's dummy audio driver, so headless runs
// and tests can play sounds without a sound card.

#include "engine/platform/AudioEngine.h"

#include <map>
#include <memory>
#include <string>

struct Mix_Chunk;

namespace eng {

class SdlAudioEngine final : public AudioEngine {
public:
    // Opens the audio device (SDL_AUDIODRIVER chooses the driver); nullptr with a reason when it cannot.
    static std::unique_ptr<SdlAudioEngine> open(std::string* error = nullptr);
    ~SdlAudioEngine() override;
    SdlAudioEngine(const SdlAudioEngine&) = delete;
    SdlAudioEngine& operator=(const SdlAudioEngine&) = delete;

    size_t cachedCount() const { return chunks_.size(); }

protected:
    bool startVoice(int id, const std::string& path, bool loop, float volume) override;
    void setVoiceVolume(int id, float volume) override;
    void stopVoice(int id) override;
    bool voiceEnded(int id) override;
    bool loadSound(const std::string& path) override;
    void unloadSound(const std::string& path) override;
    void unloadAllSounds() override;

private:
    SdlAudioEngine() = default;
    Mix_Chunk* chunkFor(const std::string& path);

    std::map<std::string, Mix_Chunk*> chunks_;
    std::map<int, int> channels_;  // voice id -> mixer channel
};

}  // namespace eng
