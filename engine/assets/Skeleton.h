#pragma once
// Skeletons: the data cache and the node that plays and draws a skeleton.
//
// Index
// - SkeletonCache   data by key: has, load (a skeleton and its atlas), loadArmature, get, drop all
// - SkeletonNode    tracks of queued animations mixed into a pose, time scale, skin, two-colour tint,
//                   mirroring, one event listener and one completion listener; the posed attachments'
//                   bounds and hit test
//
// The file formats are in SkeletonData.h (the skeleton) and SkeletonAtlas.h (the atlas).
//
// Playing. Each track plays one animation at a time and may queue more (addAnimation). Track time moves by
// Director time x time scale. An event fires when the track time reaches its time; completion fires when
// the animation reaches its duration (every round for a looping one). A play-once animation then holds its
// last pose; a queued animation starts after the one before it ended (delay <= 0: that many seconds before
// its end; delay > 0: that many seconds after its start). Listeners run after the step's animators in time
// order with the other animation events; a listener may replace itself or the other one, or remove the node.
//
// Posing. An animation that takes a track's place (set over it, or queued after it) fades in from the pose
// of the one before over the data's mix time for the pair; the one before keeps moving meanwhile but fires
// nothing more. Tracks are layered in their order: a higher track replaces what it keys. The pose is made
// when it is asked for (drawing, bounds, hit tests) after time or tracks changed.
//
// Drawing. The skeleton's origin stands at the node's anchor point (its position in the parent), bone
// space y up like the node's. Each shown attachment is its atlas region over its posed quad, tinted by
// slot colour x attachment colour x the node's colour, additive where its slot blends so. With two-colour
// tinting on, a slot's dark colour fills what the texels leave dark (see Paint::dark); a black one, the
// default, draws as without it. The node's box (content size) is the file's size, or the setup pose's
// bounds.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/FileUtils.h"
#include "engine/assets/SkeletonData.h"
#include "engine/assets/SkeletonPose.h"
#include "engine/core/Animator.h"
#include "engine/core/Node.h"

namespace eng {

class TextureCache;

class SkeletonCache {
public:
    // With a texture cache, the atlas pages' pictures are its textures.
    explicit SkeletonCache(const FileUtils& files, TextureCache* textures = nullptr)
        : files_(files), textures_(textures) {}

    bool has(std::string_view key) const { return cache_.find(key) != cache_.end(); }
    std::shared_ptr<const SkeletonData> get(std::string_view key) const;
    // Reads the skeleton and its atlas along the search paths; keeps the data under `key` (a second load
    // of a key returns what is cached). Null, with error set, when either file is missing or the skeleton
    // does not parse. A rig that is malformed, or whose atlas is, is dropped with one line to the log (the
    // data keeps its timing and draws nothing).
    std::shared_ptr<const SkeletonData> load(std::string_view key, std::string_view skeletonPath,
                                             std::string_view atlasPath, std::string* error = nullptr);
    // A bone armature: a file of the same format whose atlas (the same path ending ".atlas" instead of its
    // own ending) is needed only when it shows pictures.
    std::shared_ptr<const SkeletonData> loadArmature(std::string_view key, std::string_view path,
                                                     std::string* error = nullptr);
    void remove(std::string_view key) { cache_.erase(std::string(key)); }
    void dropAll() { cache_.clear(); }
    size_t size() const { return cache_.size(); }

    // Where the lines of dropped rigs go; none by default.
    void setLog(std::function<void(const std::string&)> log) { log_ = std::move(log); }

private:
    std::shared_ptr<const SkeletonData> loadWith(std::string_view key, std::string_view skeletonPath,
                                                 std::string_view atlasPath, bool atlasRequired,
                                                 std::string* error);

    const FileUtils& files_;
    TextureCache* textures_;
    std::function<void(const std::string&)> log_;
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
    int getSkinIndex() const { return skinIndex_; }
    bool isTwoColorTint() const { return twoColorTint_; }
    void setTwoColorTint(bool on) {
        if (on != twoColorTint_) markChanged();  // the dark colours show or go
        twoColorTint_ = on;
    }
    // Mirroring is a negative scale; these keep the scale's size and set its sign.
    void setMirrored(bool x, bool y);
    bool isMirroredX() const { return getScaleX() < 0; }
    bool isMirroredY() const { return getScaleY() < 0; }

    // ---- Pose ------------------------------------------------------------------------------------------
    // The pose of now; null without a rig.
    const SkeletonPose* getPose() const;
    // The bounds of the attachments shown, in the node's space; no area when nothing is shown.
    Rect getPoseBounds() const;
    // Whether a world point falls on an attachment shown.
    bool hitTestPose(Vec2 world) const;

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
    // The animation a track's entry fades in from: where it stood when it was left.
    struct Fade {
        const SkeletonAnimation* animation = nullptr;
        double time = 0;
        bool loop = false;
        float duration = 0;
    };
    struct Track {
        std::vector<Entry> queue;  // [0] plays, the rest wait
        uint64_t generation = 0;   // bumped when the track is replaced or cleared
        Fade fade;
    };
    class Player;

    void advanceTracks(float dt, AnimationEventQueue& q);
    void postEvents(AnimationEventQueue& q, int track, const Track& t, const SkeletonAnimation* a, double from,
                    double to, bool includeFrom, double offset);
    void postComplete(AnimationEventQueue& q, int track, const Track& t, const SkeletonAnimation* a, double offset);
    Track& trackAt(int track);
    // The fade into `next` from what the track plays now (none when it plays nothing or the mix is 0).
    Fade fadeInto(const Track& t, const SkeletonAnimation& next) const;

    std::shared_ptr<const SkeletonData> data_;
    std::map<int, Track> tracks_;
    std::shared_ptr<Animator> player_;
    float timeScale_ = 1;
    std::string skin_;
    int skinIndex_ = 0;
    mutable std::unique_ptr<SkeletonPose> pose_;
    mutable bool poseStale_ = true;
    bool twoColorTint_ = false;
    EventListener onEvent_;
    CompleteListener onComplete_;
};

}  // namespace eng
