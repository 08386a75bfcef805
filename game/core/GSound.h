#pragma once
// gsound: background music with a fade-in, one-shot effects by numeric id, and the two sound switches.
//
// Sections
//   GSound          music, fades, effects, caches
//   Switches        the persisted music and effect switches (device-wide local settings)
//
// A sound is named by a numeric id, given as a number or its decimal text, and played from
// "sounds/<id>.mp3". Fades are scheduler entries every 0.01 s of virtual time; at most one exists, since
// every start and stop cancels the one in progress. A looping tune starts silent, stays silent for one
// step and rises by 1 every 0.01 s to full volume; a jingle (no loop) plays at full volume at once.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Scheduler.h"
#include "engine/platform/AudioEngine.h"
#include "game/core/LogHook.h"
#include "game/core/Value.h"

namespace zq {

class AppUserDefault;

// ---------------------------------------------------------------------------------------------------------
// GSound
// ---------------------------------------------------------------------------------------------------------

class GSound {
public:
    static constexpr double kFadeStep = 0.01;
    static constexpr std::string_view kPreloadedEffect = "30001";

    // Both must outlive this object; the destructor cancels the fade in progress.
    GSound(eng::AudioEngine& audio, eng::Scheduler& scheduler, LogHook log = {});
    ~GSound();
    GSound(const GSound&) = delete;
    GSound& operator=(const GSound&) = delete;

    // The file of a sound id, or nothing when the id is not a whole number.
    static std::optional<std::string> soundPath(const Value& id);

    void init();
    void playBgm(const Value& id, bool loop = true);
    void setCanPlayBGM(bool on);
    void setCanPlayEffect(bool on) { _canPlayEffect = on; }
    // The current tune's id, "" after a stop, nothing before the first tune.
    const std::optional<std::string>& getBgmName() const { return _BGMName; }
    void setBgmVolumn(int volume);
    int getCurBgmVolumn() const { return _Volume; }
    void fadeIn(int target);
    void fadeOut(std::function<void()> callback);
    void stopBgm();
    void stopAll();
    // The effect's voice, or the invalid id when effects are off or it did not start.
    int playEffect(const Value& id);
    bool preloadEffect(const Value& id);
    void unloadEffect(const Value& id);
    void unloadAll();

    bool canPlayBGM() const { return _canPlayBGM; }
    bool canPlayEffect() const { return _canPlayEffect; }
    const std::optional<std::string>& lastBGM() const { return _lastBGM; }
    int bgmAudioId() const { return _BGMaudioID; }
    bool fading() const { return m_iSchduleId != 0; }
    const eng::AudioProfile& profile() const { return _profile; }

private:
    void cancelFade();
    static std::optional<std::string> idText(const Value& id);

    eng::AudioEngine& audio_;
    eng::Scheduler& scheduler_;
    LogHook log_;

    eng::AudioProfile _profile{.name = "AudioProfile", .maxInstances = 8, .minDelay = 0.0};
    int _BGMaudioID = eng::kInvalidAudioId;
    std::optional<std::string> _BGMName;
    std::optional<std::string> _lastBGM;
    int _Volume = 100;
    bool _canPlayBGM = true;
    bool _canPlayEffect = true;
    eng::ScheduleId m_iSchduleId = 0;
};

// ---------------------------------------------------------------------------------------------------------
// Switches
// ---------------------------------------------------------------------------------------------------------

inline constexpr std::string_view kMusicSwitchKey = "is_play_music";
inline constexpr std::string_view kEffectSwitchKey = "is_play_effect";

void setUserDefaultBgMusic(AppUserDefault& settings, bool on);
void setUserDefaultClickEffect(AppUserDefault& settings, bool on);
// True when not stored.
bool getUserDefaultBgMusic(const AppUserDefault& settings);
bool getUserDefaultClickEffect(const AppUserDefault& settings);

}  // namespace zq
