#pragma once
// Skeletons: our JSON skeleton format, its data cache, and the node that plays it.
//
// Index
// - The file format (below)
// - SkeletonData    parsed skeleton: size, skins, named animations with durations and timed events
// - SkeletonCache   data by key: has, load, get, drop all
// - SkeletonNode    tracks of queued animations, time scale, skin, two-colour tint, mirroring,
//                   one event listener and one completion listener
//
// File format. The skeleton file (named "<path>.skel" like the runtime's binary files) is JSON:
//   {
//     "size": [w, h],                        the pose's bounds, centred on the node's origin
//     "skins": ["default", "gold"],          the first is the skin in use at creation
//     "animations": {
//       "1000": {"duration": 1.2,
//                "events": [{"time": 0.4, "name": "hit", "int": 0, "float": 0, "string": ""}]}
//     }
//   }
// Event "time" is seconds from the animation's start, within [0, duration]. The atlas file ("<path>.atlas")
// holds the texture names for the renderer; the loader only requires that it exists.
//
// Playing. Each track plays one animation at a time and may queue more (addAnimation). Track time moves by
// Director time x time scale. An event fires when the track time reaches its time; completion fires when
// the animation reaches its duration (every round for a looping one). A play-once animation then holds its
// last pose; a queued animation starts after the one before it ended (delay <= 0: that many seconds before
// its end; delay > 0: that many seconds after its start). Listeners run after the step's animators in time
// order with the other animation events; a listener may replace itself or the other one, or remove the node.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/FileUtils.h"
#include "engine/core/Animator.h"
#include "engine/core/Node.h"

namespace eng {

struct SkeletonEventData {
    float time = 0;
    std::string name;
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
};

struct SkeletonAnimation {
    std::string name;
    float duration = 0;
    std::vector<SkeletonEventData> events;  // sorted by time
};

struct SkeletonData {
    std::string key;
    Size size;
    std::vector<std::string> skins;
    std::map<std::string, SkeletonAnimation, std::less<>> animations;

    const SkeletonAnimation* findAnimation(std::string_view name) const {
        auto it = animations.find(name);
        return it == animations.end() ? nullptr : &it->second;
    }
    // Parses the JSON text; nullopt (with error set) when it is not a skeleton.
    static std::shared_ptr<const SkeletonData> parse(std::string_view text, std::string key, std::string* error);
};

class SkeletonCache {
public:
    explicit SkeletonCache(const FileUtils& files) : files_(files) {}

    bool has(std::string_view key) const { return cache_.find(key) != cache_.end(); }
    std::shared_ptr<const SkeletonData> get(std::string_view key) const;
    // Reads the skeleton and checks the atlas along the search paths; keeps the data under `key` (a
    // second load of a key returns what is cached). Null, with error set, when either file is missing or
    // the skeleton does not parse.
    std::shared_ptr<const SkeletonData> load(std::string_view key, std::string_view skeletonPath,
                                             std::string_view atlasPath, std::string* error = nullptr);
    void remove(std::string_view key) { cache_.erase(std::string(key)); }
    void dropAll() { cache_.clear(); }
    size_t size() const { return cache_.size(); }

private:
    const FileUtils& files_;
    std::map<std::string, std::shared_ptr<const SkeletonData>, std::less<>> cache_;
};

struct SkeletonEvent {
    int track = 0;
    std::string animation;
    const SkeletonEventData* data = nullptr;  // valid during the call
};

class SkeletonNode : public Node {
public:
    static std::shared_ptr<SkeletonNode> create(std::shared_ptr<const SkeletonData> data);
    explicit SkeletonNode(std::shared_ptr<const SkeletonData> data);
    std::string_view kind() const override { return "Skeleton"; }
    const SkeletonData& getData() const { return *data_; }

    // ---- Tracks ----------------------------------------------------------------------------------------
    // False, with nothing changed, for an unknown animation name.
    bool setAnimation(int track, std::string_view name, bool loop);
    bool addAnimation(int track, std::string_view name, bool loop, float delay = 0);
    void clearTracks();
    void clearTrack(int track);
    // The animation playing on a track, or null.
    const std::string* getCurrentAnimation(int track = 0) const;
    bool hasAnimation(std::string_view name) const { return data_->findAnimation(name) != nullptr; }
    // Length in seconds of a named animation, unscaled; nullopt when there is none.
    std::optional<float> getAnimationDuration(std::string_view name) const;

    float getTimeScale() const { return timeScale_; }
    void setTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }

    // Advances now by dt and runs the listeners at once (posing the first frame with update(0)).
    void update(float dt);

    // ---- Look ------------------------------------------------------------------------------------------
    bool setSkin(std::string_view name);
    const std::string& getSkin() const { return skin_; }
    bool isTwoColorTint() const { return twoColorTint_; }
    void setTwoColorTint(bool on) { twoColorTint_ = on; }
    // Mirroring is a negative scale; these keep the scale's size and set its sign.
    void setMirrored(bool x, bool y);
    bool isMirroredX() const { return getScaleX() < 0; }
    bool isMirroredY() const { return getScaleY() < 0; }

    // ---- Listeners -------------------------------------------------------------------------------------
    // One of each; registering again replaces, null removes.
    using EventListener = std::function<void(SkeletonNode&, const SkeletonEvent&)>;
    using CompleteListener = std::function<void(SkeletonNode&, int track, const std::string& animation)>;
    void setEventListener(EventListener fn) { onEvent_ = std::move(fn); }
    void setCompleteListener(CompleteListener fn) { onComplete_ = std::move(fn); }

protected:
    void onEnter() override;
    NodePtr createClone() const override;

private:
    struct Entry {
        const SkeletonAnimation* animation = nullptr;
        bool loop = false;
        float delay = 0;
        double time = 0;        // within the current round
        double total = 0;       // since the entry started
        bool fresh = true;      // the events at time 0 have not fired yet
        bool holding = false;   // a play-once animation that ended
    };
    struct Track {
        std::vector<Entry> queue;  // [0] plays, the rest wait
        uint64_t generation = 0;   // bumped when the track is replaced or cleared
    };
    class Player;

    void advanceTracks(float dt, AnimationEventQueue& q);
    void postEvents(AnimationEventQueue& q, int track, const Track& t, const SkeletonAnimation* a, double from,
                    double to, bool includeFrom, double offset);
    void postComplete(AnimationEventQueue& q, int track, const Track& t, const SkeletonAnimation* a, double offset);
    Track& trackAt(int track);

    std::shared_ptr<const SkeletonData> data_;
    std::map<int, Track> tracks_;
    std::shared_ptr<Animator> player_;
    float timeScale_ = 1;
    std::string skin_;
    bool twoColorTint_ = false;
    EventListener onEvent_;
    CompleteListener onComplete_;
};

}  // namespace eng
