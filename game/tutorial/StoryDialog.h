#pragma once
// The story dialogue player: plays one story, row by row, on a layer of its own ("dialogBg") at local z
// order 1000 of the running scene, above the tutorial overlay. Each row is a speaker's figure at one of
// four places with the text in a box beside it; a tap (or the back key) goes on. After the last row the
// layer goes, the story is marked played for this player ("stroy_<id>") and the end callback runs.
//
// A speaker who keeps a place keeps its row node (only the text box closes and fades in again); figures of
// earlier rows at other places stay, greyed, until a row's Remove names them.

#include <cstdint>
#include <functional>
#include <memory>

namespace eng {
class Node;
}

namespace zq {

struct PanelContext;
class allPanelMgr;
class handleMgr;

inline constexpr int kStoryLayerZOrder = 1000;

// The scene the tutorial's layers go on, which the game gives the tutorial (TutorialHost).
class RunningScene {
public:
    virtual ~RunningScene() = default;
    // The running scene; null: none.
    virtual eng::Node* runningScene() const = 0;
};

class StoryDialog {
public:
    struct Env {
        PanelContext& ctx;
        const RunningScene& scene;
        allPanelMgr* all = nullptr;
        handleMgr* handles = nullptr;
    };
    explicit StoryDialog(Env env);
    ~StoryDialog();
    StoryDialog(const StoryDialog&) = delete;
    StoryDialog& operator=(const StoryDialog&) = delete;

    // Builds the dialogue layer and shows row 1.
    void execStory(int64_t storyId, std::function<void()> dialogEndCallback = {});

    struct Layer;
    struct Row;

private:
    void showDialogTips(const std::shared_ptr<Layer>& layer, int64_t curIndex);
    bool prepare(const std::shared_ptr<Layer>& layer, const std::shared_ptr<Row>& row, int64_t index);
    void buildRow(const std::shared_ptr<Row>& row);
    void advance(const std::shared_ptr<Row>& row);
    void slideIn(const std::shared_ptr<Row>& row);
    void fadeIn(const std::shared_ptr<Row>& row);
    void closeBox(const std::shared_ptr<Row>& row, std::function<void()> then);
    void finish(const std::shared_ptr<Layer>& layer, bool played);

    Env env_;
    std::shared_ptr<bool> alive_;
};

}  // namespace zq
