/*
 * Loads skeleton data into a cache shared by key, and plays it on nodes that queue animations on
 * numbered tracks. SkeletonNode adds a Player to itself as an animator; each advance runs
 * advanceTracks, which moves the front entry of every track, posts its events and completions to a
 * queue, and switches to the next entry when it is due. The pose is not computed there but marked
 * stale, and getPose rebuilds it on demand from the track times. Callbacks run later from the
 * queue, so each carries its track's generation and is dropped if the track was set or cleared
 * meanwhile.
 */
#include "engine/assets/Skeleton.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/assets/TextureCache.h"
#include "engine/core/Director.h"
#include "engine/core/Math.h"

namespace eng {

using nlohmann::json;

// ---------------------------------------------------------------------------------------------------------

std::shared_ptr<const SkeletonData> SkeletonCache::get(std::string_view key) const {
    auto it = cache_.find(key);
    return it == cache_.end() ? nullptr : it->second;
}

std::shared_ptr<const SkeletonData> SkeletonCache::load(std::string_view key, std::string_view skeletonPath,
                                                        std::string_view atlasPath, std::string* error) {
    return loadWith(key, skeletonPath, atlasPath, true, error);
}

std::shared_ptr<const SkeletonData> SkeletonCache::loadArmature(std::string_view key, std::string_view path,
                                                                std::string* error) {
    // A dot counts as the start of an extension only after the last slash. "rigs/hero.json" gives
    // "rigs/hero.atlas", while "rigs/v1.2/hero" has its last dot in a folder name and gives
    // "rigs/v1.2/hero.atlas".
    const size_t dot = path.rfind('.');
    const size_t slash = path.rfind('/');
    const std::string stem(dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)
                               ? path
                               : path.substr(0, dot));
    return loadWith(key, path, stem + ".atlas", false, error);
}

// Fails, returning null, only for a missing required atlas, a missing skeleton file or a failed
// parse; nothing is cached then, so the next call tries again. Atlas trouble found after parsing
// costs the rig alone, and the data is still cached and returned.
std::shared_ptr<const SkeletonData> SkeletonCache::loadWith(std::string_view key,
                                                            std::string_view skeletonPath,
                                                            std::string_view atlasPath, bool atlasRequired,
                                                            std::string* error) {
    // The key alone decides a hit: a second call with the same key and other paths gets the first
    // data.
    if (auto cached = get(key)) return cached;
    const bool atlasThere = files_.isFileExist(atlasPath);
    if (atlasRequired && !atlasThere) {
        if (error) *error = "skeleton " + std::string(key) + ": atlas " + std::string(atlasPath) + " not found";
        return nullptr;
    }
    auto text = files_.readResource(skeletonPath);
    if (!text) {
        if (error) *error = "skeleton " + std::string(key) + ": " + std::string(skeletonPath) + " not found";
        return nullptr;
    }
    std::shared_ptr<SkeletonData> data = SkeletonData::parse(*text, std::string(key), error);
    if (!data) return nullptr;
    // The atlas is read only for a rig that shows pictures: the files of figures without one name pages
    // that are not there.
    if (data->hasRig() && !data->attachments.empty()) {
        std::optional<std::string> atlasText = atlasThere ? files_.readResource(atlasPath) : std::nullopt;
        std::string why;
        std::optional<SkeletonAtlas> atlas =
            atlasText ? SkeletonAtlas::parse(*atlasText, &why) : std::nullopt;
        if (!atlasText)
            data->dropRig("skeleton " + std::string(key) + ": atlas " + std::string(atlasPath) +
                          " not found");
        else if (!atlas)
            data->dropRig("skeleton " + std::string(key) + ": atlas " + std::string(atlasPath) + ": " + why);
        else
            data->linkAtlas(
                *atlas, atlasPath, [this](const std::string& picture) { return files_.isFileExist(picture); },
                [this](const std::string& picture) {
                    return textures_ ? textures_->addImage(picture) : nullptr;
                });
    }
    // Reached only when the data was not cached yet, so a rig problem is logged once per key and
    // not at every load.
    if (!data->rigError.empty() && log_) log_(data->rigError);
    cache_.emplace(std::string(key), data);
    return data;
}

// ---------------------------------------------------------------------------------------------------------

class SkeletonNode::Player final : public Animator {
public:
    explicit Player(SkeletonNode* owner) : owner_(owner) {}
    void advance(float dt, AnimationEventQueue& q) override { owner_->advanceTracks(dt, q); }

private:
    // A plain pointer, because the node holds this player through player_ and a shared pointer
    // back would keep both alive for good.
    SkeletonNode* owner_;
};

std::shared_ptr<SkeletonNode> SkeletonNode::create(std::shared_ptr<const SkeletonData> data) {
    if (!data) return nullptr;
    return std::make_shared<SkeletonNode>(std::move(data));
}

SkeletonNode::SkeletonNode(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
    setContentSize(data_->size);
    setAnchorPoint(data_->anchor);
    skin_ = data_->skins.empty() ? "default" : data_->skins.front();
    if (data_->hasRig()) pose_ = std::make_unique<SkeletonPose>(*data_);
    player_ = std::make_shared<Player>(this);
    addAnimator(player_);
}

void SkeletonNode::onEnter() {
    // A cleanup drops a node's animators; a skeleton that is shown again plays again.
    if (player_->getNode() != this) addAnimator(player_);
}

// The clone shares the skeleton data but gets its own player and pose from the constructor. Tracks
// and listeners are not carried over, so it starts with nothing playing.
NodePtr SkeletonNode::createClone() const {
    auto n = std::make_shared<SkeletonNode>(data_);
    copyNodeProperties(*n);
    n->timeScale_ = timeScale_;
    n->skin_ = skin_;
    n->skinIndex_ = skinIndex_;
    n->twoColorTint_ = twoColorTint_;
    return n;
}

SkeletonNode::Track& SkeletonNode::trackAt(int track) { return tracks_[track]; }

// Describes the blend out of the entry playing now, or an empty fade when nothing plays, there is
// no rig, or the mix time is not positive. Call it before the queue changes, since it reads the
// front entry. A fade already running is not carried along: only the front animation is blended
// from.
SkeletonNode::Fade SkeletonNode::fadeInto(const Track& t, const SkeletonAnimation& next) const {
    if (t.queue.empty() || !pose_) return {};
    const Entry& now = t.queue.front();
    const float mix = data_->mixDuration(*now.animation, next);
    if (!(mix > 0)) return {};
    return {.animation = now.animation, .time = now.time, .loop = now.loop, .duration = mix};
}

bool SkeletonNode::setAnimation(int track, std::string_view name, bool loop) {
    const SkeletonAnimation* a = data_->findAnimation(name);
    if (!a) return false;
    Track& t = trackAt(track);
    t.fade = fadeInto(t, *a);
    t.queue.clear();
    // Callbacks already posted for the old animation compare this number and drop themselves. An
    // unknown name returned earlier, so it leaves the track playing as it was.
    ++t.generation;
    t.queue.push_back({.animation = a, .loop = loop});
    poseStale_ = true;
    markChanged();
    return true;
}

// Appends without touching the generation or the fade; the blend is worked out when advanceTracks
// makes the switch. The delay is read only while the entry waits directly behind the front one, so
// on an empty track it has no effect.
bool SkeletonNode::addAnimation(int track, std::string_view name, bool loop, float delay) {
    const SkeletonAnimation* a = data_->findAnimation(name);
    if (!a) return false;
    Track& t = trackAt(track);
    t.queue.push_back({.animation = a, .loop = loop, .delay = delay});
    return true;
}

void SkeletonNode::clearTracks() {
    for (auto& [i, t] : tracks_) {
        t.queue.clear();
        t.fade = {};
        // The track is emptied but not erased: its count has to go on rising, or a track made anew
        // under the same index could match callbacks posted before the clear.
        ++t.generation;
    }
    poseStale_ = true;
    markChanged();
}

void SkeletonNode::clearTrack(int track) {
    auto it = tracks_.find(track);
    if (it == tracks_.end()) return;
    it->second.queue.clear();
    it->second.fade = {};
    ++it->second.generation;
    poseStale_ = true;
    markChanged();
}

const std::string* SkeletonNode::getCurrentAnimation(int track) const {
    auto it = tracks_.find(track);
    if (it == tracks_.end() || it->second.queue.empty()) return nullptr;
    return &it->second.queue.front().animation->name;
}

std::optional<float> SkeletonNode::getAnimationDuration(std::string_view name) const {
    const SkeletonAnimation* a = data_->findAnimation(name);
    if (!a) return std::nullopt;
    return a->duration;
}

bool SkeletonNode::setSkin(std::string_view name) {
    auto it = std::find(data_->skins.begin(), data_->skins.end(), name);
    if (it == data_->skins.end()) return false;
    skin_ = std::string(name);
    // Pose queries take this index, so it has to change together with skin_. The pose is not
    // marked stale, because the skin only selects attachments and the bones stay where they are.
    skinIndex_ = static_cast<int>(it - data_->skins.begin());
    markChanged();
    return true;
}

// Rebuilds the pose only if something changed since the last call. It starts from the setup pose
// and applies the tracks in turn, so nothing is left over from an earlier frame; updateWorld comes
// last because it needs the final result of all tracks.
const SkeletonPose* SkeletonNode::getPose() const {
    if (!pose_) return nullptr;
    if (!poseStale_) return pose_.get();
    poseStale_ = false;
    SkeletonPose& pose = *pose_;
    pose.setToSetup();
    for (const auto& [index, t] : tracks_) {
        if (t.queue.empty()) continue;
        const Entry& e = t.queue.front();
        const float time = static_cast<float>(e.time);
        const Fade& f = t.fade;
        if (f.animation && e.total < f.duration) {
            // The animation left keeps moving through the fade, as it would have played on.
            double from = f.time + e.total;
            const double d = f.animation->duration;
            from = d <= 0 ? 0 : f.loop ? std::fmod(from, d) : std::min(from, d);
            pose.applyMixed(*f.animation, static_cast<float>(from), *e.animation, time,
                            static_cast<float>(e.total / f.duration));
        } else {
            pose.apply(*e.animation, time);
        }
    }
    pose.updateWorld();
    return pose_.get();
}

Rect SkeletonNode::getPoseBounds() const {
    const SkeletonPose* pose = getPose();
    if (!pose) return {};
    const std::optional<Rect> b = pose->bounds(skinIndex_);
    if (!b) return {};
    const Vec2 origin = getAnchorPointInPoints();
    // Pose coordinates have their origin at the node's anchor point, so the box is shifted into
    // node space here; hitTestPose makes the opposite shift.
    return {b->minX() + origin.x, b->minY() + origin.y, b->size.width, b->size.height};
}

bool SkeletonNode::hitTestPose(Vec2 world) const {
    const SkeletonPose* pose = getPose();
    if (!pose) return false;
    const Vec2 p = convertToNodeSpace(world) - getAnchorPointInPoints();
    bool hit = false;
    pose->forEachAttachment(skinIndex_, [&](const SkeletonDrawnAttachment& d) {
        if (hit) return;
        const SkeletonAffine& m = d.transform;
        const float det = m.a * m.d - m.b * m.c;
        // A transform that flattens the quad to a line or point has no inverse and cannot be hit;
        // the negated test also skips a NaN determinant.
        if (!(std::fabs(det) > 1e-12f)) return;
        // Back into the quad's own space.
        const float dx = p.x - m.x, dy = p.y - m.y;
        // Inverse of the 2x2 part. With a = 2, d = 4, b = c = 0 and an offset of (4, 4), det is 8
        // and the point becomes (2, 1).
        const float qx = (m.d * dx - m.b * dy) / det, qy = (-m.c * dx + m.a * dy) / det;
        hit = d.attachment->quad().containsPoint({qx, qy});
    });
    return hit;
}

void SkeletonNode::setMirrored(bool x, bool y) {
    // Taking the absolute value first makes repeated calls harmless: the size is kept and only the
    // sign is set.
    setScale(x ? -std::fabs(getScaleX()) : std::fabs(getScaleX()), y ? -std::fabs(getScaleY()) : std::fabs(getScaleY()));
}

// Steps the tracks with a queue of its own and dispatches it before returning, whereas Player
// leaves its callbacks in the queue it is handed.
void SkeletonNode::update(float dt) {
    AnimationEventQueue q;
    advanceTracks(dt, q);
    static const ErrorHook none;
    q.dispatch(getDirector() ? getDirector()->getErrorHook() : none);
}

// Posts the events in (from, to], or [from, to] with includeFrom. The open start keeps an event on
// the border of two steps from firing twice. offset is the track time of this step already used
// when from is reached.
void SkeletonNode::postEvents(AnimationEventQueue& q, int track, const Track& t, const SkeletonAnimation* a,
                              double from, double to, bool includeFrom, double offset) {
    for (auto& e : a->events) {
        bool after = includeFrom ? e.time >= from - kTimeEpsilon : e.time > from + kTimeEpsilon;
        if (!after || e.time > to + kTimeEpsilon) continue;
        // Track seconds go back to the caller's seconds: at time scale 2, an event 0.3 after from
        // with offset 0.5 fires at 0.4. advanceTracks returns early for a scale of zero or less,
        // so the division holds.
        double at = (offset + (e.time - from)) / timeScale_;
        // a and ev point into the skeleton data, so they are read only after the lock shows that
        // the node still lives. Moving on to a queued entry keeps the generation, so the last
        // events of the finished animation still arrive.
        q.post(at, [self = std::weak_ptr<Node>(weak_from_this()), track, gen = t.generation, a, ev = &e] {
            auto node = std::static_pointer_cast<SkeletonNode>(self.lock());
            if (!node || !node->onEvent_) return;
            auto it = node->tracks_.find(track);
            if (it == node->tracks_.end() || it->second.generation != gen) return;
            auto fn = node->onEvent_;  // the listener may replace itself
            fn(*node, SkeletonEvent{.track = track, .animation = a->name, .data = ev});
        });
    }
}

void SkeletonNode::postComplete(AnimationEventQueue& q, int track, const Track& t, const SkeletonAnimation* a, double offset) {
    q.post(offset / timeScale_, [self = std::weak_ptr<Node>(weak_from_this()), track, gen = t.generation, a] {
        auto node = std::static_pointer_cast<SkeletonNode>(self.lock());
        if (!node || !node->onComplete_) return;
        auto it = node->tracks_.find(track);
        if (it == node->tracks_.end() || it->second.generation != gen) return;
        auto fn = node->onComplete_;
        fn(*node, track, a->name);
    });
}

// One step may finish an entry and start the next. With A lasting 1 s, B queued with delay 0 and a
// step of 1.5, A runs to 1 and completes, then B gets the remaining 0.5. Callbacks are posted, not
// called, so no listener can change tracks_ during this loop.
void SkeletonNode::advanceTracks(float dt, AnimationEventQueue& q) {
    if (timeScale_ <= 0) return;
    if (!tracks_.empty()) {
        poseStale_ = true;
        markChanged();
    }
    const double step = static_cast<double>(dt) * timeScale_;  // track seconds this step
    for (auto& [index, t] : tracks_) {
        double consumed = 0;  // track seconds of this step already accounted for
        for (int guard = 0; guard < 4096 && !t.queue.empty(); ++guard) {
            Entry& e = t.queue.front();
            const SkeletonAnimation* a = e.animation;
            const double d = a->duration;
            std::optional<double> switchAt;
            if (t.queue.size() > 1) {
                const Entry& n = t.queue[1];
                // A positive delay counts from the start of the current entry; zero or less counts
                // from the end of its first round. For a 1 s animation, 2 switches at 2 s and -0.2
                // at 0.8 s, before it completes.
                switchAt = n.delay > 0 ? double(n.delay) : std::max(0.0, d + n.delay);
            }
            // Events at time 0 need this extra post because the later windows leave out their
            // start.
            if (e.fresh) {
                postEvents(q, index, t, a, 0, 0, true, consumed);
                e.fresh = false;
            }
            double left = step - consumed;
            double limit = e.total + left;
            // An entry queued after its switch time has passed gives a limit of e.total: the
            // current one moves no further and the switch follows at once.
            if (switchAt) limit = std::min(limit, std::max(e.total, *switchAt));

            if (d <= 0) {
                // No length: it completes at once, a looping one once per step.
                if (!e.holding) {
                    postComplete(q, index, t, a, consumed);
                    if (!e.loop) e.holding = true;
                }
                e.total = limit;
            } else {
                int rounds = 0;
                while (!e.holding && e.total < limit - kTimeEpsilon) {
                    double roundLeft = d - e.time;
                    double span = limit - e.total;
                    // A step ending within the tolerance of the round's end counts as finishing
                    // it, so rounding leaves no sliver of a round behind.
                    if (span < roundLeft - kTimeEpsilon) {
                        postEvents(q, index, t, a, e.time, e.time + span, false, consumed);
                        e.time += span;
                        e.total += span;
                        consumed += span;
                        break;
                    }
                    postEvents(q, index, t, a, e.time, d, false, consumed);
                    consumed += roundLeft;
                    e.total += roundLeft;
                    postComplete(q, index, t, a, consumed);
                    if (!e.loop) {
                        e.time = d;
                        e.holding = true;
                        break;
                    }
                    e.time = 0;
                    // Past 1000 rounds, the remaining events and completions are skipped. A 0.5 s
                    // loop stepped by 600.2 s from its start has 100.2 s left here and lands at
                    // 0.2.
                    if (++rounds >= 1000) {
                        // A step covering very many rounds (back from the background): keep the phase only.
                        double rest = limit - e.total;
                        consumed += rest;
                        e.total = limit;
                        e.time = std::fmod(rest, d);
                        break;
                    }
                    postEvents(q, index, t, a, 0, 0, true, consumed);
                }
                // A finished one-shot keeps its last pose, but its total time must go on growing:
                // a fade is measured by it, and a next entry with delay 3 behind a 1 s animation
                // is reached only that way.
                if (e.holding && e.total < limit) {
                    consumed += limit - e.total;
                    e.total = limit;
                }
            }
            if (switchAt && e.total >= *switchAt - kTimeEpsilon && t.queue.size() > 1) {
                // The fade must be taken before the erase, which removes the entry it reads and
                // leaves e and a later look at queue[1] invalid; the loop then starts over with
                // the new front.
                t.fade = fadeInto(t, *t.queue[1].animation);
                t.queue.erase(t.queue.begin());
                continue;
            }
            break;
        }
    }
}

}  // namespace eng
