#pragma once
// The tutorial's own wiring: the highlight overlay and the dialogue player over the game's driver, the
// driver's hooks (overlay, progress request, analytics) and its story hooks. The game owns one.

#include <functional>
#include <memory>
#include <string>

#include "game/net/api/ApiCall.h"

namespace eng {
class Node;
}

namespace zq {

struct PanelContext;
class GuideLines;
class GuideOverlay;
class StoryDialog;
class allPanelMgr;
class handleMgr;

class Tutorial {
public:
    struct Env {
        PanelContext& ctx;
        GuideLines& lines;
        std::function<eng::Node*()> scene;
        allPanelMgr* all = nullptr;
        handleMgr* handles = nullptr;
        // "ReqUserKeyValue"; its reply is not awaited.
        std::function<void(KeyValueList)> sendKeyValue = {};
        std::function<void(const std::string&)> recordNewTaskEvent = {};
    };
    explicit Tutorial(Env env);
    ~Tutorial();

    StoryDialog& stories() { return *stories_; }
    GuideOverlay& overlay() { return *overlay_; }

private:
    GuideLines& lines_;
    std::unique_ptr<StoryDialog> stories_;
    std::unique_ptr<GuideOverlay> overlay_;
};

}  // namespace zq
