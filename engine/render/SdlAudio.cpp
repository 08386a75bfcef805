/*
 * Plays voices through SDL_mixer. A sound is decoded when first asked for and kept in chunks_,
 * while channels_ books the mixer channel of a voice until the voice is stopped or found finished,
 * or its channel is taken again. Starting and preloading share the same cache through chunkFor.
 * The engine owns the chunks and frees them on unloading or at its end, before the device closes.
 */
#include "engine/render/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

namespace eng {
namespace {

constexpr int kChannels = 32;

// The added half rounds to the nearest step instead of cutting off: 0.7 gives 89.6 + 0.5, so 90 of
// 128.
int mixerVolume(float volume) { return static_cast<int>(volume * MIX_MAX_VOLUME + 0.5f); }

}  // namespace

std::unique_ptr<SdlAudioEngine> SdlAudioEngine::open(std::string* error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (error) *error = SDL_GetError();
        return nullptr;
    }
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        if (error) *error = Mix_GetError();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(kChannels);
    return std::unique_ptr<SdlAudioEngine>(new SdlAudioEngine());
}

SdlAudioEngine::~SdlAudioEngine() {
    Mix_HaltChannel(-1);
    for (auto& [path, chunk] : chunks_) Mix_FreeChunk(chunk);
    chunks_.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlAudioEngine::chunkFor(const std::string& path) {
    auto it = chunks_.find(path);
    if (it != chunks_.end()) return it->second;
    // A file that fails to load leaves no entry, so the next request tries it again.
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (chunk) chunks_[path] = chunk;
    return chunk;
}

bool SdlAudioEngine::startVoice(int id, const std::string& path, bool loop, float volume) {
    Mix_Chunk* chunk = chunkFor(path);
    if (!chunk) return false;
    // As a channel, -1 takes a free one and fails when none is left; as a loop count, -1 repeats
    // without end.
    int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0) return false;
    Mix_Volume(channel, mixerVolume(volume));
    // A channel freed since the last update() may still be booked for the voice that ended on it.
    std::erase_if(channels_, [channel](const auto& entry) { return entry.second == channel; });
    channels_[id] = channel;
    return true;
}

void SdlAudioEngine::setVoiceVolume(int id, float volume) {
    auto it = channels_.find(id);
    if (it != channels_.end()) Mix_Volume(it->second, mixerVolume(volume));
}

void SdlAudioEngine::stopVoice(int id) {
    auto it = channels_.find(id);
    if (it == channels_.end()) return;
    Mix_HaltChannel(it->second);
    channels_.erase(it);
}

bool SdlAudioEngine::voiceEnded(int id) {
    auto it = channels_.find(id);
    if (it == channels_.end()) return true;
    if (Mix_Playing(it->second)) return false;
    // The booking ends here; asking again finds no entry and still answers true.
    channels_.erase(it);
    return true;
}

bool SdlAudioEngine::loadSound(const std::string& path) { return chunkFor(path) != nullptr; }

void SdlAudioEngine::unloadSound(const std::string& path) {
    auto it = chunks_.find(path);
    if (it == chunks_.end()) return;
    Mix_FreeChunk(it->second);
    chunks_.erase(it);
}

void SdlAudioEngine::unloadAllSounds() {
    Mix_HaltChannel(-1);
    channels_.clear();
    for (auto& [path, chunk] : chunks_) Mix_FreeChunk(chunk);
    chunks_.clear();
}

}  // namespace eng
