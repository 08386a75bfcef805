#pragma once
// tipsMgr: the toasts. A centre toast (type 1, the default) stands in the middle of the screen and a new
// one replaces it at once, dropping any that were waiting; top toasts (type 2) queue at the top edge and
// wait while a battle is being played back. Each toast is a layout ("common_tips01", "common_tips02")
// added to the running scene at ORDER::TIPS and animated by its own timeline "animation0"; it leaves when
// the timeline reaches its last frame, and the next text of its queue shows.
//
// The text at the head of a queue is the one on screen; it leaves the queue only at its timeline's end, so
// a toast that left with its scene shows again at the next showing of its kind. Texts are shown as given,
// never looked up: callers pass what the player reads.
//
// A layout without its timeline would hold its kind forever; such a toast leaves after kFallbackSeconds.

#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/LayoutReader.h"
#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/ui/UiContext.h"
#include "game/core/Define.h"
#include "game/core/LogHook.h"

namespace zq {

class tipsMgr {
public:
    static constexpr std::string_view kCenterLayout = "common_tips01";
    static constexpr std::string_view kTopLayout = "common_tips02";
    static constexpr std::string_view kAnimation = "animation0";
    static constexpr float kFallbackSeconds = 2.0f;
    static constexpr float kTextWidth = 500;
    static constexpr float kBackgroundWidth = 720;

    struct Hooks {
        std::function<eng::Node*()> scene = {};  // the running scene (sceneMgr get)
        std::function<bool()> isInBattle = {};   // game/battle
    };

    // All must outlive the manager.
    tipsMgr(eng::Director& director, const eng::LayoutReader& layouts, const Define& define, Hooks hooks,
            LogHook log = {});
    ~tipsMgr();
    tipsMgr(const tipsMgr&) = delete;
    tipsMgr& operator=(const tipsMgr&) = delete;

    // One text; mType 1 centre, 2 top, any other queues nothing (and only lets a waiting top toast show).
    void open(std::string_view text, int mType = 1);
    // Several texts, shown one after another in list order.
    void open(const std::vector<std::string>& strTable, int mType = 1);
    // Shows the next top toast when none is on screen and no battle is being played back.
    void checkTopTips();
    // Removes both toasts on screen and empties both queues.
    void clear();

    eng::Node* centerTips() const { return center_.node.lock().get(); }
    eng::Node* topTips() const { return top_.node.lock().get(); }
    size_t centerQueued() const { return center_.queue.size(); }
    size_t topQueued() const { return top_.queue.size(); }

private:
    struct Kind {
        int type = 1;
        std::deque<std::string> queue;
        eng::WeakNode node;
    };

    void queue(const std::vector<std::string>& texts, int mType);
    void showNext(Kind& kind);
    void finish(Kind& kind, const eng::Node* shown);
    void layOut(Kind& kind, eng::Node& root, std::string_view text);

    eng::Director& director_;
    const eng::LayoutReader& layouts_;
    const Define& define_;
    Hooks hooks_;
    LogHook log_;
    Kind center_{.type = 1, .queue = {}, .node = {}};
    Kind top_{.type = 2, .queue = {}, .node = {}};
};

}  // namespace zq
