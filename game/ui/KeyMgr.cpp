/*
 * Keeps named callbacks in a vector whose back is the newest entry, and routes released keys to
 * that entry or to the debug hooks. Running a callback does not pop it: the stack shrinks only
 * through del and clear.
 */
#include "game/ui/KeyMgr.h"

#include <fmt/format.h>

namespace zq {

void keyMgr::reg(std::function<void()> callback, std::string name, bool overTutorial) {
    if (!callback || name.empty()) {
        hooks_.log.error(fmt::format("keyMgr.reg refused: callback {}, name \"{}\"",
                                     callback ? "given" : "missing", name));
        return;
    }
    entries_.push_back(Entry{std::move(callback), std::move(name), overTutorial});
}

void keyMgr::del(std::string_view name) {
    if (name.empty()) return;
    // The index is tested before it is decremented, so an empty vector ends the loop at once. With
    // entries a, b, a, deleting a erases index 2 and leaves a, b.
    for (size_t i = entries_.size(); i-- > 0;) {
        if (entries_[i].name == name) {
            entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
    }
}

void keyMgr::onRelease(eng::KeyCode key) {
    switch (key) {
        case eng::KeyCode::Back:
        case eng::KeyCode::Escape: {
            if (entries_.empty()) return;
            const bool guideShown = hooks_.isPlayingGuideAnim && hooks_.isPlayingGuideAnim();
            if (guideShown && !entries_.back().overTutorial) return;
            if (!guard_.isValidAndroidReturnKey()) return;
            // The copy keeps the function object alive while it runs: del called from inside it
            // would destroy the stored one.
            auto callback = entries_.back().callback;  // it may take its entry off
            callback();
            return;
        }
        case eng::KeyCode::F1:
            if (hooks_.toggleFrameStats) hooks_.toggleFrameStats();
            return;
        case eng::KeyCode::F2:
            if (hooks_.debugMode && hooks_.printNodeTree) hooks_.printNodeTree();
            return;
        case eng::KeyCode::F3:
            if (hooks_.debugMode && hooks_.debugLogBottomLayer) hooks_.debugLogBottomLayer();
            return;
        default:
            return;
    }
}

std::vector<std::string> keyMgr::names() const {
    std::vector<std::string> out;
    out.reserve(entries_.size());
    for (const Entry& e : entries_) out.push_back(e.name);
    return out;
}

}  // namespace zq
