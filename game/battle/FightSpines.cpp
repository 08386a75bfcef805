/*
 * Loads skeletons into the shared cache on demand and builds nodes from them, with one synthetic
 * skeleton for ids that fail to load. make goes through load, which notes in loaded_ the ids it
 * put into the cache itself, and dropLoaded removes just those.
 */
#include "game/battle/FightSpines.h"

#include <fmt/format.h>

namespace zq {

// Built on the first call and then shared by every node that needs it, so callers get the same
// read-only data.
const std::shared_ptr<const eng::SkeletonData>& FightSpines::standIn() {
    static const std::shared_ptr<const eng::SkeletonData> data = [] {
        auto d = std::make_shared<eng::SkeletonData>();
        d->key = "standIn";
        d->size = eng::Size{120, 120};
        d->skins = {"default"};
        for (const char* name :
             {"1", "2", "3", "4", "5", "6", "1000", "1001", "1002", "1003", "b1000", "b1001"}) {
            eng::SkeletonAnimation a;
            a.name = name;
            a.duration = 0.5f;
            eng::SkeletonEventData hit;
            hit.time = 0.25f;
            hit.name = "hit";
            a.events.push_back(std::move(hit));
            d->animations.emplace(name, std::move(a));
        }
        return std::shared_ptr<const eng::SkeletonData>(std::move(d));
    }();
    return data;
}

bool FightSpines::load(std::string_view id) {
    // An id that is already cached returns before loaded_ is touched, so dropLoaded will not
    // remove it.
    if (cache_.has(id)) return true;
    std::string error;
    const std::string name(id);
    if (cache_.load(name, "spine/fight/" + name + ".skel", "spine/fight/" + name + ".atlas", &error)) {
        loaded_.insert(name);
        return true;
    }
    // insert reports true only for a new name: later failures of the same id stay silent, though
    // each call tries the files again.
    if (logged_.insert(name).second)
        log_.warn(fmt::format("battle: skeleton {} unreadable, a stand-in plays: {}", name, error));
    return false;
}

std::shared_ptr<eng::SkeletonNode> FightSpines::make(std::string_view id) {
    std::shared_ptr<const eng::SkeletonData> data = load(id) ? cache_.get(id) : nullptr;
    auto node = eng::SkeletonNode::create(data ? data : standIn());
    node->setName(std::string(id));
    return node;
}

void FightSpines::dropLoaded() {
    for (const std::string& key : loaded_) cache_.remove(key);
    loaded_.clear();
}

float animationLength(const eng::SkeletonNode& node, std::string_view animation) {
    return node.getAnimationDuration(animation).value_or(0.0f);
}

}  // namespace zq
