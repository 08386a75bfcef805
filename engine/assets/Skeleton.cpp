#include "engine/assets/Skeleton.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/Director.h"
#include "engine/core/Math.h"

namespace eng {

using nlohmann::json;

std::shared_ptr<const SkeletonData> SkeletonData::parse(std::string_view text, std::string key, std::string* error) {
    auto fail = [&](const std::string& why) -> std::shared_ptr<const SkeletonData> {
        if (error) *error = "skeleton " + key + ": " + why;
        return nullptr;
    };
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return fail("not a JSON object");
    auto data = std::make_shared<SkeletonData>();
    data->key = key;
    if (doc.contains("size")) {
        const json& s = doc["size"];
        if (!s.is_array() || s.size() != 2 || !s[0].is_number() || !s[1].is_number()) return fail("bad size");
        data->size = {s[0].get<float>(), s[1].get<float>()};
    }
    if (doc.contains("skins")) {
        if (!doc["skins"].is_array()) return fail("bad skins");
        for (auto& s : doc["skins"])
            if (s.is_string()) data->skins.push_back(s.get<std::string>());
    }
    if (data->skins.empty()) data->skins.push_back("default");
    if (!doc.contains("animations") || !doc["animations"].is_object()) return fail("no animations");
    for (auto& [name, a] : doc["animations"].items()) {
        if (!a.is_object() || !a.contains("duration") || !a["duration"].is_number() || a["duration"].get<float>() < 0)
            return fail("animation " + name + " has no duration");
        SkeletonAnimation anim{.name = name, .duration = a["duration"].get<float>(), .events = {}};
        if (a.contains("events") && a["events"].is_array())
            for (auto& e : a["events"]) {
                if (!e.is_object() || !e.contains("name") || !e["name"].is_string()) continue;
                SkeletonEventData ev;
                ev.name = e["name"].get<std::string>();
                ev.time = e.contains("time") && e["time"].is_number() ? e["time"].get<float>() : 0;
                ev.time = std::clamp(ev.time, 0.0f, anim.duration);
                if (e.contains("int") && e["int"].is_number_integer()) ev.intValue = e["int"].get<int>();
                if (e.contains("float") && e["float"].is_number()) ev.floatValue = e["float"].get<float>();
                if (e.contains("string") && e["string"].is_string()) ev.stringValue = e["string"].get<std::string>();
                anim.events.push_back(std::move(ev));
            }
        std::stable_sort(anim.events.begin(), anim.events.end(),
                         [](const SkeletonEventData& x, const SkeletonEventData& y) { return x.time < y.time; });
        data->animations.emplace(name, std::move(anim));
    }
    return data;
}

// ---------------------------------------------------------------------------------------------------------

std::shared_ptr<const SkeletonData> SkeletonCache::get(std::string_view key) const {
    auto it = cache_.find(key);
    return it == cache_.end() ? nullptr : it->second;
}

std::shared_ptr<const SkeletonData> SkeletonCache::load(std::string_view key, std::string_view skeletonPath,
                                                        std::string_view atlasPath, std::string* error) {
    if (auto cached = get(key)) return cached;
    if (!files_.isFileExist(atlasPath)) {
        if (error) *error = "skeleton " + std::string(key) + ": atlas " + std::string(atlasPath) + " not found";
        return nullptr;
    }
    auto text = files_.readResource(skeletonPath);
    if (!text) {
        if (error) *error = "skeleton " + std::string(key) + ": " + std::string(skeletonPath) + " not found";
        return nullptr;
    }
    auto data = SkeletonData::parse(*text, std::string(key), error);
    if (data) cache_.emplace(std::string(key), data);
    return data;
}

// ---------------------------------------------------------------------------------------------------------

class SkeletonNode::Player final : public Animator {
public:
    explicit Player(SkeletonNode* owner) : owner_(owner) {}
    void advance(float dt, AnimationEventQueue& q) override { owner_->advanceTracks(dt, q); }

private:
    SkeletonNode* owner_;
};

std::shared_ptr<SkeletonNode> SkeletonNode::create(std::shared_ptr<const SkeletonData> data) {
    if (!data) return nullptr;
    return std::make_shared<SkeletonNode>(std::move(data));
}

SkeletonNode::SkeletonNode(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
    setContentSize(data_->size);
    setAnchorPoint({0.5f, 0.5f});
    skin_ = data_->skins.empty() ? "default" : data_->skins.front();
    player_ = std::make_shared<Player>(this);
    addAnimator(player_);
}

void SkeletonNode::onEnter() {
    // A cleanup drops a node's animators; a skeleton that is shown again plays again.
    if (player_->getNode() != this) addAnimator(player_);
}

NodePtr SkeletonNode::createClone() const {
    auto n = std::make_shared<SkeletonNode>(data_);
    copyNodeProperties(*n);
    n->timeScale_ = timeScale_;
    n->skin_ = skin_;
    n->twoColorTint_ = twoColorTint_;
    return n;
}

SkeletonNode::Track& SkeletonNode::trackAt(int track) { return tracks_[track]; }

bool SkeletonNode::setAnimation(int track, std::string_view name, bool loop) {
    const SkeletonAnimation* a = data_->findAnimation(name);
    if (!a) return false;
    Track& t = trackAt(track);
    t.queue.clear();
    ++t.generation;
    t.queue.push_back({.animation = a, .loop = loop});
    return true;
}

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
        ++t.generation;
    }
}

void SkeletonNode::clearTrack(int track) {
    auto it = tracks_.find(track);
    if (it == tracks_.end()) return;
    it->second.queue.clear();
    ++it->second.generation;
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
    if (std::find(data_->skins.begin(), data_->skins.end(), name) == data_->skins.end()) return false;
    skin_ = std::string(name);
    return true;
}

void SkeletonNode::setMirrored(bool x, bool y) {
    setScale(x ? -std::fabs(getScaleX()) : std::fabs(getScaleX()), y ? -std::fabs(getScaleY()) : std::fabs(getScaleY()));
}

void SkeletonNode::update(float dt) {
    AnimationEventQueue q;
    advanceTracks(dt, q);
    static const ErrorHook none;
    q.dispatch(getDirector() ? getDirector()->getErrorHook() : none);
}

void SkeletonNode::postEvents(AnimationEventQueue& q, int track, const Track& t, const SkeletonAnimation* a,
                              double from, double to, bool includeFrom, double offset) {
    for (auto& e : a->events) {
        bool after = includeFrom ? e.time >= from - kTimeEpsilon : e.time > from + kTimeEpsilon;
        if (!after || e.time > to + kTimeEpsilon) continue;
        double at = (offset + (e.time - from)) / timeScale_;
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

void SkeletonNode::advanceTracks(float dt, AnimationEventQueue& q) {
    if (timeScale_ <= 0) return;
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
                switchAt = n.delay > 0 ? double(n.delay) : std::max(0.0, d + n.delay);
            }
            if (e.fresh) {
                postEvents(q, index, t, a, 0, 0, true, consumed);
                e.fresh = false;
            }
            double left = step - consumed;
            double limit = e.total + left;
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
                if (e.holding && e.total < limit) {
                    consumed += limit - e.total;
                    e.total = limit;
                }
            }
            if (switchAt && e.total >= *switchAt - kTimeEpsilon && t.queue.size() > 1) {
                t.queue.erase(t.queue.begin());
                continue;
            }
            break;
        }
    }
}

}  // namespace eng
