/*
 * Plays one background tune at a time, plus one-shot effects, through the audio engine. Ids pass
 * through idText, which gives one spelling per number, before they become file paths. playBgm
 * remembers the request, stops the current tune and starts the new voice; a looping one then goes
 * to fadeOut, whose callback starts fadeIn. Both fades step _Volume from the scheduler entry held
 * in m_iSchduleId, so a new fade must cancel the old entry first.
 */
#include "game/core/GSound.h"

#include <cmath>

#include "game/core/AppUserDefault.h"
#include "game/core/Base.h"

namespace zq {

GSound::GSound(eng::AudioEngine& audio, eng::Scheduler& scheduler, LogHook log)
    : audio_(audio), scheduler_(scheduler), log_(std::move(log)) {}

GSound::~GSound() {
    // A fade entry captures this, so it must not outlive the object.
    cancelFade();
}

std::optional<std::string> GSound::idText(const Value& id) {
    // Text that is not a number becomes an empty Value and falls through to nullopt. 30001,
    // 30001.0 and the text "30001" give the same string, so playBgm can compare tunes as text.
    const Value n = id.isString() ? readNumber(id.str()).value_or(Value()) : id;
    if (n.isInt()) return std::to_string(n.asInt());
    if (n.isDouble()) {
        const double d = n.asNumber();
        // 1.5 fails the floor test, and so does NaN, which equals nothing. The 1e15 bound rejects
        // infinity and keeps the cast within int64_t.
        if (std::floor(d) == d && std::fabs(d) < 1e15) return std::to_string(static_cast<int64_t>(d));
    }
    return std::nullopt;
}

std::optional<std::string> GSound::soundPath(const Value& id) {
    auto text = idText(id);
    if (!text) return std::nullopt;
    return "sounds/" + *text + ".mp3";
}

void GSound::init() {
    _profile = eng::AudioProfile{.name = "AudioProfile", .maxInstances = 8, .minDelay = 0.0};
    _BGMaudioID = eng::kInvalidAudioId;
    _Volume = 100;
    preloadEffect(Value(kPreloadedEffect));
    _canPlayBGM = true;
    _canPlayEffect = true;
    _lastBGM.reset();
}

void GSound::cancelFade() {
    if (m_iSchduleId != 0) scheduler_.unschedule(m_iSchduleId);
    m_iSchduleId = 0;
}

void GSound::playBgm(const Value& id, bool loop) {
    const std::optional<std::string> name = idText(id);
    // Stored before the returns below, so a tune asked for while music is off can be started later
    // by setCanPlayBGM.
    _lastBGM = name ? *name : tostring(id);
    // The same tune plays on undisturbed. stopBgm empties _BGMName, so after a stop the same id
    // starts anew.
    if (_BGMName && _BGMName == _lastBGM) return;
    if (!_canPlayBGM) return;
    cancelFade();
    _Volume = 100;
    stopBgm();
    // Tested after stopBgm, so a bad id still ends the current tune.
    if (!name) {
        log_.error("gsound: not a sound id: " + tostring(id));
        return;
    }
    _BGMaudioID = audio_.play2d(*soundPath(id), loop, 1.0f, &_profile);
    _BGMName = *name;
    // fadeOut mutes the new voice at once. Its first step computes 0 - 5 = -5, ends that fade and
    // calls fadeIn, which takes 100 steps to reach 100.
    if (loop) fadeOut([this] { fadeIn(100); });
}

void GSound::setCanPlayBGM(bool on) {
    _canPlayBGM = on;
    if (on && _lastBGM) playBgm(Value(*_lastBGM), true);
}

void GSound::setBgmVolumn(int volume) {
    // Kept even with no voice playing. Fades count on from this value, so a call during a fade
    // shifts it instead of ending it.
    _Volume = volume;
    if (_BGMaudioID != eng::kInvalidAudioId)
        audio_.setVolume(_BGMaudioID, static_cast<float>(volume) / 100.0f);
}

void GSound::fadeIn(int target) {
    cancelFade();
    setBgmVolumn(0);
    m_iSchduleId = scheduler_.scheduleRepeat(
        [this, target](float) {
            const int next = _Volume + 1;
            if (next >= target) {
                cancelFade();
                setBgmVolumn(target);
                return;
            }
            setBgmVolumn(next);
        },
        static_cast<float>(kFadeStep), this);
}

void GSound::fadeOut(std::function<void()> callback) {
    cancelFade();
    setBgmVolumn(0);
    m_iSchduleId = scheduler_.scheduleRepeat(
        [this, callback = std::move(callback)](float) {
            const int next = _Volume - 5;
            if (next <= 0) {
                cancelFade();
                setBgmVolumn(0);
                // The entry is gone already; the callback may start the next fade.
                if (auto cb = callback) cb();
                return;
            }
            setBgmVolumn(next);
        },
        static_cast<float>(kFadeStep), this);
}

void GSound::stopBgm() {
    _BGMName = std::string();
    cancelFade();
    if (_BGMaudioID != eng::kInvalidAudioId) audio_.stop(_BGMaudioID);
    _BGMaudioID = eng::kInvalidAudioId;
}

void GSound::stopAll() {
    audio_.stopAll();
    _BGMName = std::string();
    cancelFade();
    _BGMaudioID = eng::kInvalidAudioId;
}

int GSound::playEffect(const Value& id) {
    if (!_canPlayEffect) return eng::kInvalidAudioId;
    auto path = soundPath(id);
    if (!path) {
        log_.error("gsound: not a sound id: " + tostring(id));
        return eng::kInvalidAudioId;
    }
    return audio_.play2d(*path, false, 1.0f, &_profile);
}

bool GSound::preloadEffect(const Value& id) {
    auto path = soundPath(id);
    return path && audio_.preload(*path);
}

void GSound::unloadEffect(const Value& id) {
    if (auto path = soundPath(id)) audio_.uncache(*path);
}

void GSound::unloadAll() {
    audio_.uncacheAll();
}

// ---------------------------------------------------------------------------------------------------------
// Switches
// ---------------------------------------------------------------------------------------------------------

void setUserDefaultBgMusic(AppUserDefault& settings, bool on) {
    // Only stores the choice; a GSound object changes through setCanPlayBGM.
    settings.setBoolForKey(kMusicSwitchKey, on);
}
void setUserDefaultClickEffect(AppUserDefault& settings, bool on) {
    settings.setBoolForKey(kEffectSwitchKey, on);
}
bool getUserDefaultBgMusic(const AppUserDefault& settings) {
    return settings.getBoolForKey(kMusicSwitchKey, true);
}
bool getUserDefaultClickEffect(const AppUserDefault& settings) {
    return settings.getBoolForKey(kEffectSwitchKey, true);
}

}  // namespace zq
