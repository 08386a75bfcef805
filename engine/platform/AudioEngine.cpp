/*
 * Keeps the table of playing voices and applies profile limits before a backend is asked to do
 * anything. A play passes the instance and delay checks, then path resolution, and enters the
 * table only once the backend has accepted it. Entries leave through stopping or through update(),
 * which asks the backend which voices have ended. The recording backend at the end turns these
 * requests into text lines and plays nothing.
 */
#include "engine/platform/AudioEngine.h"

#include "engine/assets/FileUtils.h"

#include <algorithm>
#include <fmt/format.h>

namespace eng {

std::optional<std::string> AudioEngine::resolve(const std::string& file) const {
    if (file.empty()) return std::nullopt;
    if (!files_) return file;
    return files_->fullPathFor(file);
}

// Slots and delays are keyed by profile name, so two profiles sharing a name share both. The limit
// itself comes from the profile passed in this call.
int AudioEngine::play2d(const std::string& file, bool loop, float volume, const AudioProfile* profile) {
    static const AudioProfile kDefault;
    const AudioProfile& p = profile ? *profile : kDefault;
    update();  // a voice that has ended no longer holds a slot
    if (playingCount(p.name) >= p.maxInstances) return kInvalidAudioId;
    if (p.minDelay > 0 && now_) {
        auto last = lastStart_.find(p.name);
        // With minDelay 0.5 and a last start at 10.0, a play at 10.3 is refused and one at 10.5
        // goes through. Refused plays leave lastStart_ alone, so they don't extend the wait.
        if (last != lastStart_.end() && now_() - last->second < p.minDelay) return kInvalidAudioId;
    }
    auto path = resolve(file);
    if (!path) return kInvalidAudioId;
    volume = std::clamp(volume, 0.0f, 1.0f);
    // The id is used up even if the backend refuses, which leaves a gap in the sequence.
    int id = nextId_++;
    if (!startVoice(id, *path, loop, volume)) return kInvalidAudioId;
    voices_[id] = Voice{.profile = p.name, .path = *path, .volume = volume};
    if (now_) lastStart_[p.name] = now_();
    return id;
}

// A voice that ended since the last update() is still in the table, so the backend can be handed
// its id here.
bool AudioEngine::setVolume(int id, float volume) {
    auto it = voices_.find(id);
    if (it == voices_.end()) return false;
    it->second.volume = std::clamp(volume, 0.0f, 1.0f);
    setVoiceVolume(id, it->second.volume);
    return true;
}

std::optional<float> AudioEngine::volume(int id) const {
    auto it = voices_.find(id);
    if (it == voices_.end()) return std::nullopt;
    return it->second.volume;
}

void AudioEngine::stop(int id) {
    if (voices_.erase(id)) stopVoice(id);
}

void AudioEngine::stopAll() {
    // The table is emptied before the backend is called, so isPlaying() is already false for these
    // ids during stopVoice().
    auto voices = std::move(voices_);
    voices_.clear();
    for (const auto& [id, voice] : voices) stopVoice(id);
}

bool AudioEngine::preload(const std::string& file) {
    auto path = resolve(file);
    return path && loadSound(*path);
}

void AudioEngine::uncache(const std::string& file) {
    auto path = resolve(file);
    if (!path) return;
    // A sound that is dropped from the cache stops first, so no voice plays freed data.
    std::vector<int> playing;
    for (const auto& [id, voice] : voices_)
        if (voice.path == *path) playing.push_back(id);
    // stop() erases from voices_, which would invalidate the iterator of the loop above; hence the
    // separate id list.
    for (int id : playing) stop(id);
    unloadSound(*path);
}

void AudioEngine::uncacheAll() {
    stopAll();
    unloadAllSounds();
}

void AudioEngine::update() {
    for (auto it = voices_.begin(); it != voices_.end();) {
        if (voiceEnded(it->first))
            it = voices_.erase(it);
        else
            ++it;
    }
}

int AudioEngine::playingCount(const std::string& profileName) const {
    return static_cast<int>(std::count_if(voices_.begin(), voices_.end(),
                                          [&](const auto& v) { return v.second.profile == profileName; }));
}

// ---- RecordingAudioEngine --------------------------------------------------------------------------------

bool RecordingAudioEngine::refuses(const std::string& path) const {
    return std::find(refused_.begin(), refused_.end(), path) != refused_.end();
}

bool RecordingAudioEngine::startVoice(int id, const std::string& path, bool loop, float volume) {
    if (refuses(path)) return false;
    calls_.push_back(fmt::format("play {} {} loop {} volume {}", id, path, loop ? 1 : 0, volume));
    return true;
}

void RecordingAudioEngine::setVoiceVolume(int id, float volume) { calls_.push_back(fmt::format("volume {} {}", id, volume)); }

void RecordingAudioEngine::stopVoice(int id) { calls_.push_back(fmt::format("stop {}", id)); }

// Reports each finish() once: the entry is consumed here, and update() drops the voice on that
// answer.
bool RecordingAudioEngine::voiceEnded(int id) {
    auto it = std::find(ended_.begin(), ended_.end(), id);
    if (it == ended_.end()) return false;
    ended_.erase(it);
    return true;
}

bool RecordingAudioEngine::loadSound(const std::string& path) {
    if (refuses(path)) return false;
    calls_.push_back("preload " + path);
    // Repeated preloads are each logged, but the path is listed once.
    if (std::find(cached_.begin(), cached_.end(), path) == cached_.end()) cached_.push_back(path);
    return true;
}

void RecordingAudioEngine::unloadSound(const std::string& path) {
    calls_.push_back("uncache " + path);
    std::erase(cached_, path);
}

void RecordingAudioEngine::unloadAllSounds() {
    calls_.push_back("uncacheAll");
    cached_.clear();
}

}  // namespace eng
