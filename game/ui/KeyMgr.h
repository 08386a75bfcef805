#pragma once
// keyMgr: the back key (Escape on the desktop) and the debug keys. One stack of named callbacks for the
// whole client: every open panel with an onReturn is on it (the panel manager registers it), and so are
// the self-made dialogs. A released back key calls the newest callback, unless the guard counter
// (game/core/ReturnKeyGuard.h) is above 0 or a tutorial step is on screen and the newest entry is not one
// that stands above the tutorial's overlay (a confirm dialog); the key itself removes nothing: the
// callback is expected to close its panel, whose close takes its entry off. Nothing happens on an empty
// stack. Keys act on release only.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/EventDispatcher.h"
#include "game/core/LogHook.h"
#include "game/core/ReturnKeyGuard.h"

namespace zq {

class keyMgr {
public:
    struct Hooks {
        std::function<bool()> isPlayingGuideAnim = {};   // a tutorial step is on screen (game/tutorial)
        std::function<void()> toggleFrameStats = {};     // F1, in every build
        bool debugMode = false;                          // F2 and F3 act only then
        std::function<void()> printNodeTree = {};        // F2
        std::function<void()> debugLogBottomLayer = {};  // F3
        LogHook log = {};
    };

    keyMgr(ReturnKeyGuard& guard, Hooks hooks) : guard_(guard), hooks_(std::move(hooks)) {}
    keyMgr(const keyMgr&) = delete;
    keyMgr& operator=(const keyMgr&) = delete;

    // Appends {callback, name} as the newest entry; names need not be unique. Without either nothing is
    // appended and the refusal is logged. `overTutorial`: the entry's screen is drawn above the tutorial's
    // overlay and takes its own touches there, so the back key answers it while a step is on screen too.
    void reg(std::function<void()> callback, std::string name, bool overTutorial = false);
    // Removes the newest entry of that name; nothing for an empty name or no such entry.
    void del(std::string_view name);
    void clear() { entries_.clear(); }
    // The keyboard handler of every scene.
    void onRelease(eng::KeyCode key);

    ReturnKeyGuard& guard() { return guard_; }
    std::vector<std::string> names() const;
    size_t size() const { return entries_.size(); }

private:
    struct Entry {
        std::function<void()> callback;
        std::string name;
        bool overTutorial = false;
    };
    ReturnKeyGuard& guard_;
    Hooks hooks_;
    std::vector<Entry> entries_;
};

}  // namespace zq
