#pragma once
// The campaign page's tutorial chain: a fixed list of (line, step) checks walked in order, the first that
// may run ends the walk. A check-only walk (the victory screen's) shows nothing, runs no end callback and
// never leaves the page; the resume of the hero tutorial (stored progress at line 14000 step 5) opens the
// hero tab, which closes the page, so it ends an executing walk.

#include <cstdint>
#include <functional>

namespace zq {

class TutorialService;

struct GuideChainInputs {
    TutorialService* tutorial = nullptr;  // null: nothing applies
    bool isOpenGuide = true;
    bool isJoinUnion = false;
    int64_t softLine = 0;  // the page opener's soft line; 0: none
    std::function<void()> refreshSpineHand = {};
    std::function<void()> openHeroTab = {};  // openPnl("heroList", {openEvent = 1})
};

// True when a step applies now (or the resume took the player to the hero tab).
bool street2CheckGuideLine(const GuideChainInputs& in, bool isNeedExec = true);

}  // namespace zq
