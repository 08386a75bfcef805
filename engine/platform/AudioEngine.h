#pragma once
// The audio engine: play sounds by file, with instance profiles that bound how many play at once.
//
// Sections: profiles, the engine, backends (a recording one here; SDL_mixer in engine/render/SdlAudio.h).
//
// The engine keeps the ids, profiles and volumes; a backend only starts, changes and stops voices. Ids are
// positive and never reused; kInvalidAudioId (-1) means the sound did not start. Call update() once a
// frame so finished voices free their profile slots. Main thread only.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace eng {

class FileUtils;

inline constexpr int kInvalidAudioId = -1;

// ---- Profiles --------------------------------------------------------------------------------------------

struct AudioProfile {
    std::string name = "default";
    int maxInstances = 8;   // voices of this profile playing at once; a further play is refused
    double minDelay = 0.0;  // seconds between two starts in this profile; needs a time source
};

// ---- The engine ------------------------------------------------------------------------------------------

class AudioEngine {
public:
    virtual ~AudioEngine() = default;

    // Names are resolved through FileUtils when one is given, else used as paths.
    void setFileUtils(const FileUtils* files) { files_ = files; }
    // Seconds, for the profiles' minimum delay.
    void setTimeSource(std::function<double()> now) { now_ = std::move(now); }

    // Starts a sound; its id, or kInvalidAudioId when the file is missing, the backend refuses or the
    // profile is full. Without a profile the default one (8 instances) applies.
    int play2d(const std::string& file, bool loop = false, float volume = 1.0f, const AudioProfile* profile = nullptr);
    // Volume from 0 to 1 (clamped); false for an id that is not playing.
    bool setVolume(int id, float volume);
    std::optional<float> volume(int id) const;
    bool isPlaying(int id) const { return voices_.count(id) > 0; }
    void stop(int id);
    void stopAll();
    // Loads the file into the cache ahead of its first play; false when it cannot be loaded.
    bool preload(const std::string& file);
    void uncache(const std::string& file);
    void uncacheAll();
    // Drops voices that have ended on their own.
    void update();
    int playingCount(const std::string& profileName) const;

protected:
    // Backends: a voice is named by the engine's id.
    virtual bool startVoice(int id, const std::string& path, bool loop, float volume) = 0;
    virtual void setVoiceVolume(int id, float volume) = 0;
    virtual void stopVoice(int id) = 0;
    virtual bool voiceEnded(int id) = 0;
    virtual bool loadSound(const std::string& path) = 0;
    virtual void unloadSound(const std::string& path) = 0;
    virtual void unloadAllSounds() = 0;

private:
    struct Voice {
        std::string profile;
        std::string path;
        float volume;
    };
    std::optional<std::string> resolve(const std::string& file) const;

    const FileUtils* files_ = nullptr;
    std::function<double()> now_;
    std::map<int, Voice> voices_;
    std::map<std::string, double> lastStart_;  // per profile
    int nextId_ = 1;
};

// ---- A recording backend for tests -----------------------------------------------------------------------

class RecordingAudioEngine final : public AudioEngine {
public:
    // One line per backend call, e.g. "play 3 sounds/30001.mp3 loop 1", "volume 3 0.5", "stop 3".
    const std::vector<std::string>& calls() const { return calls_; }
    void clearCalls() { calls_.clear(); }
    // Files the backend will refuse to play or load.
    void refuse(std::string path) { refused_.push_back(std::move(path)); }
    // Ends a voice as if the sound had played out; update() then drops it.
    void finish(int id) { ended_.push_back(id); }
    const std::vector<std::string>& cached() const { return cached_; }

protected:
    bool startVoice(int id, const std::string& path, bool loop, float volume) override;
    void setVoiceVolume(int id, float volume) override;
    void stopVoice(int id) override;
    bool voiceEnded(int id) override;
    bool loadSound(const std::string& path) override;
    void unloadSound(const std::string& path) override;
    void unloadAllSounds() override;

private:
    bool refuses(const std::string& path) const;
    std::vector<std::string> calls_;
    std::vector<std::string> refused_;
    std::vector<int> ended_;
    std::vector<std::string> cached_;
};

}  // namespace eng
