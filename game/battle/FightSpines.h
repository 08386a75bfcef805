#pragma once
// The fight's skeletal animations by numeric id, from "spine/fight/<id>.skel" and ".atlas" in the
// skeleton cache. An id whose files are missing or unreadable is logged once and plays as the stand-in:
// every animation the fight asks for, 0.5 s long with its one "hit" at 0.25 s, so no step waits for ever.

#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "engine/assets/Skeleton.h"
#include "game/core/LogHook.h"

namespace zq {

class FightSpines {
public:
    FightSpines(eng::SkeletonCache& cache, LogHook log) : cache_(cache), log_(std::move(log)) {}

    // Reads the files into the cache under the id when they are not there; false when they are unreadable
    // (logged the first time).
    bool load(std::string_view id);
    // A new node of the id's skeleton, or of the stand-in.
    std::shared_ptr<eng::SkeletonNode> make(std::string_view id);
    std::shared_ptr<eng::SkeletonNode> make(int64_t id) { return make(std::to_string(id)); }
    // Drops from the cache what this reader put there, so skeletons others loaded (the screens' own)
    // stay.
    void dropLoaded();
    size_t loadedCount() const { return loaded_.size(); }
    eng::SkeletonCache& cache() { return cache_; }
    static const std::shared_ptr<const eng::SkeletonData>& standIn();

private:
    eng::SkeletonCache& cache_;
    LogHook log_;
    std::set<std::string, std::less<>> logged_;
    std::set<std::string, std::less<>> loaded_;
};

// The length of a named animation of the node, 0 when it has none.
float animationLength(const eng::SkeletonNode& node, std::string_view animation);

}  // namespace zq
