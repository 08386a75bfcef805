#pragma once
// The tutorial's own wiring: the highlight overlay and the dialogue player over the game's driver, which
// it drives as the driver's overlay, progress request, analytics event and dialogue player, with what the
// game gives it (TutorialHost). The game owns one.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "game/net/api/ApiCall.h"
#include "game/tutorial/GuideLines.h"
#include "game/tutorial/StoryDialog.h"

namespace eng {
class Node;
}

namespace zq {

struct PanelContext;
class GuideOverlay;
class allPanelMgr;
class handleMgr;

// What the game gives the tutorial: the running scene its layers go on (RunningScene), the city map's
// hand of a street step (StreetGuide), the progress request and the analytics bridge.
class TutorialHost : public RunningScene, public StreetGuide {
public:
    // "ReqUserKeyValue"; its reply is not awaited.
    virtual void sendKeyValue(KeyValueList list) = 0;
    // The analytics bridge's step event.
    virtual void recordNewTaskEvent(const std::string& text) = 0;
};

class Tutorial final : public GuideHooks, public GuideStories {
public:
    struct Env {
        PanelContext& ctx;
        GuideLines& lines;
        std::unique_ptr<TutorialHost> host;
        allPanelMgr* all = nullptr;
        handleMgr* handles = nullptr;
    };
    // Becomes the driver's hooks, dialogue player and street map until destroyed.
    explicit Tutorial(Env env);
    ~Tutorial() override;

    StoryDialog& stories() { return *stories_; }
    GuideOverlay& overlay() { return *overlay_; }

    void showGuideTips(const GuideStepParams& params) override;
    void removeOverlay() override;
    void sendKeyValue(KeyValueList list) override { host_->sendKeyValue(std::move(list)); }
    void recordNewTaskEvent(const std::string& text) override { host_->recordNewTaskEvent(text); }
    void execStory(int64_t storyId, std::function<void()> dialogEndCallback) override {
        stories_->execStory(storyId, std::move(dialogEndCallback));
    }
    bool isStoryPlayed(int64_t storyId) const override;

private:
    PanelContext& ctx_;
    GuideLines& lines_;
    std::unique_ptr<TutorialHost> host_;
    std::unique_ptr<StoryDialog> stories_;
    std::unique_ptr<GuideOverlay> overlay_;
};

}  // namespace zq
