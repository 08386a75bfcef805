#pragma once
// ScrollViewGrid: a grid of items in a scroll view that a layout already holds. The screen hands it a list
// length and two callbacks, one that makes an item node and one that fills it for an entry; the view lays
// the items out in rows (columns in a horizontal view) with margins and gaps, sizes its content to fit, and
// keeps recycled items hidden in a pool for reuse.
//
// Sections
//   Settings       what init takes
//   Load modes     0 all at once, 1 incremental while scrolling, 2 a recycled window
//   ScrollViewGrid   the operations
//   setArrowState  the two scroll arrows of a scroll event
//
// Layout. The content node "svNode" sits at the inner container's top-left corner (centred for short
// content with isCenter); items are placed in its space with y going negative downward. A cursor (curX,
// curY measured downward, the tallest item of the row tempY, the widest of the column tempX) walks the
// rows: an item goes at the cursor, the cursor moves right by its width and LR, and wraps to the next row
// when the next item would pass the inner width. `set` answering true starts a new row before its item.
// Each entry keeps its place (its layout record) from the first time it is placed until the next reset.
// Items draw at z 3 over the optional row backgrounds (createBg) at z 0.
//
// Scroll events reach the screen through `scroll` (the widget owns the view's listener from init on);
// while a refresh or a clear changes the inner size the listener is silent.

#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/ui/ScrollView.h"
#include "game/core/OnceScheduler.h"
#include "game/core/UtilityClasses.h"
#include "game/core/Value.h"
#include "game/ui/widget/NodeComponent.h"
#include "game/ui/widget/WidgetEnv.h"

namespace zq {

class ScrollViewGrid : public NodeComponent {
public:
    static constexpr std::string_view kComponent = "ScrollViewGrid";
    static constexpr int kItemZ = 3;
    static constexpr float kSliceSeconds = 0.02f;  // processor time of one slice of a time-sliced build
    static constexpr float kContinueSeconds = 0.06f;

    // ---- Settings ----------------------------------------------------------------------------------------
    struct PosParams {
        float top = 0, bottom = 0, left = 0, right = 0;
        float LR = 0;  // gap between neighbouring items (between columns of a horizontal view)
        float TB = 0;  // gap between rows (between items of a column of a horizontal view)
        eng::Vec2 bgOff{0, 0};
    };
    struct Settings {
        eng::Size oneSize = {};                                 // required: the nominal item size
        std::function<eng::NodePtr(int i)> create = {};         // required: makes entry i's item
        std::function<bool(eng::Node& item, int i)> set = {};   // required: fills it; true: new row
        std::function<void(eng::Node& item, int i)> hide = {};  // told when gatherItemByIndex recycles
        std::function<eng::NodePtr(int row)> createBg = {};     // a row's background
        std::function<void(eng::ScrollView& view, eng::ScrollViewEvent event)> scroll = {};
        bool isCenter = false;
        PosParams pos = {};
    };

    // ---- Load modes --------------------------------------------------------------------------------------
    // 0: the whole range is built at once. 1: a first window (up to 6 nominal sizes past the trailing edge),
    // the rest 0.06 s later, and more as the content moves. 2: only the items near the view: items more than
    // 2 nominal sizes past the leading edge are recycled and items are supplied up to 2 past the trailing
    // edge while the content scrolls (4 at a refresh). Any other value reads 0.

    static ScrollViewGrid& extend(eng::ScrollView& view);
    ~ScrollViewGrid() override;

    // ---- ScrollViewGrid ----------------------------------------------------------------------------------
    void init(const WidgetEnv& env, Settings settings);
    void setParams(const PosParams& ps);
    void setLoadMode(int mode);
    int loadMode() const { return loadMode_; }

    struct RefreshParams {
        bool isSet = false;    // fill items taken from the pool too
        bool isDelay = false;  // build time-sliced, with the pop-in effect
        std::function<void()> endCallBack = {};
        bool isAction = false;                         // animate position changes
        std::optional<int> startIndex = std::nullopt;  // default 1 (always 1 in mode 2)
        std::optional<int> endIndex = std::nullopt;    // default the list's length
    };
    // Rebuilds the view for a list of `count` entries (the widget never reads the entries themselves).
    void refresh(int count, RefreshParams params);
    void refresh(int count) { refresh(count, RefreshParams{}); }
    void clear();
    void delayClear();
    void removeAll();
    // Inserts `addList`'s entries (into `data` too, when given) at `index` (default after the last slot);
    // the items from there on show their entries at their new places.
    void insert(const Value& addList, std::optional<int> index = std::nullopt, Value* data = nullptr,
                bool isDelay = false, bool isAction = false);
    // Removes the entries at those indexes (from `data` too, when given); the items from the first removed
    // index on move to their new places.
    void remove(const std::vector<int64_t>& indexList, Value* data = nullptr);

    eng::Node* getItem(int i) const;
    void setItem(int i, eng::NodePtr item);
    void delItem(int i);
    int getMax() const { return static_cast<int>(itemList_.size()); }
    eng::Node* getItemByTag(int tag) const;
    std::vector<eng::Node*> getAllItem() const;
    void setItemAddSize(int i, std::optional<float> add);
    void refreshPos(bool isAction = false);
    void addInnerSize(eng::Size size);
    eng::Size getSizeByCount(int count, eng::Size oneSize) const;
    int getCountBySize() const;
    eng::Vec2 getLastPos() const;
    void allItemStopAction();
    void stopDelay();
    void setInnerToFirst();
    void setInnerSize(eng::Size size);

    // ---- State, for screens and tests --------------------------------------------------------------------
    eng::Node* svNode() const { return svNode_.get(); }
    int first() const { return first_; }
    int last() const { return last_; }
    int rowCount() const { return rowCount_; }
    size_t poolSize() const { return itemPool_.size(); }
    size_t bgPoolSize() const { return bgPool_.size(); }
    // The loaded items (slots holding an item).
    size_t loadedCount() const;
    std::optional<eng::Vec2> recordPos(int i) const;
    bool isBuilding() const;

private:
    struct ItemInfo {
        float curX = 0, curY = 0, tempX = 0, tempY = 0;  // the cursor before the entry
        int rowBefore = 0;                               // rowCount before the entry
        eng::Vec2 pos;
        int row = 0;
        int index = 0;
        std::optional<eng::Vec2> bgPos;
    };
    struct Placed {
        eng::NodePtr item;
        bool created = false;
    };
    class Silence;

    eng::ScrollView* view() const { return dynamic_cast<eng::ScrollView*>(host()); }
    bool vertical() const { return dir_ == 1; }
    eng::ScrollDirection dirEnum() const {
        return vertical() ? eng::ScrollDirection::Vertical : eng::ScrollDirection::Horizontal;
    }
    ItemInfo* info(int i);
    const ItemInfo* info(int i) const;
    eng::NodePtr& slot(int i);
    eng::NodePtr slotItem(int i) const;

    void initPosParam();
    void initData();
    void recScrollEvent(eng::ScrollView& view, eng::ScrollViewEvent event);
    void onScrollEvent1(eng::ScrollViewEvent event);
    void onScrollEvent2(eng::ScrollViewEvent event);
    Placed onOne(int i, bool isSet, bool isAction);
    Placed getOrCreateItem(int i);
    eng::NodePtr getOrCreateBgItem(int row);
    std::pair<eng::Vec2, std::optional<eng::Vec2>> setItemPos(eng::Node& item, bool isNewLine);
    static eng::Vec2 getItemPosByInfo(const eng::Node& item, float curX, float curY, eng::Size size);
    bool getNextPos(eng::Size size);
    bool isOverStepArea(const eng::Node& item, int side, float n) const;
    void gatherItem(int direction);
    void supplyItem(int direction, float line = 2);
    void placeFromRecord(int i);
    void gatherAllItem();
    void gatherItemByIndex(int i);
    void recycleItem(int i, bool tellHide);
    void recycleBg(int row);
    void refreshEnd();
    void refOnePos(int i, bool isAction);
    void refOneBgPos(int i, bool isAction = false);
    void setScrollSize();
    void setSvNodePos();
    eng::Vec2 shifted(const ItemInfo& info, eng::Vec2 p) const;

    // The build of a refresh (and of the re-layout after insert and remove) over [start, end].
    void build(int start, int end, bool isSet, bool isDelay, bool isAction,
               std::function<void()> endCallBack);
    bool buildStep(int i, bool isSet, bool isDelay, bool isAction);
    void runContinuation();
    void relayoutFrom(int index, int end, bool isDelay, bool isAction);
    void destroyLater(eng::NodePtr node);

    WidgetEnv env_;
    std::unique_ptr<EngineOnceScheduler> once_;
    Settings settings_;
    PosParams pos_;
    eng::NodePtr svNode_;
    int dir_ = 1;
    int loadMode_ = 0;
    int totlecnt_ = 0;
    int listLen_ = 0;  // the length of the last refreshed list (insert and remove follow it)

    float curX_ = 0, curY_ = 0, tempX_ = 0, tempY_ = 0;
    int rowCount_ = 0;
    eng::Size curSize_;
    int first_ = 0, last_ = 0;
    struct AddSize {
        int row = 0;
        float add = 0;
    };
    std::optional<AddSize> addSize_;
    std::vector<std::optional<ItemInfo>> itemInfo_;
    std::vector<eng::NodePtr> itemList_;
    std::vector<eng::NodePtr> itemPool_;
    std::vector<eng::NodePtr> bgList_;  // by row - 1
    std::vector<eng::NodePtr> bgPool_;
    eng::Vec2 scrollPos_;

    int silent_ = 0;
    int buildGen_ = 0;  // counts builds, so one started from inside another's end step wins
    std::unique_ptr<DelayIter> pass_;
    std::function<void()> passEnd_;
    OnceScheduler::Handle continuation_ = 0;
    bool continuationWaiting_ = false;  // the continuation came while the sliced pass was still running
    std::vector<std::unique_ptr<DelayIter>> removals_;
};

// Shows both arrows unless the content fits the view; then hides arrow1 (top or left) on events 0 and 2
// and arrow2 (bottom or right) on events 1 and 3. Takes the view and the event as `scroll` gets them.
void setArrowState(const eng::ScrollView& view, eng::ScrollViewEvent event, eng::Node* arrow1,
                   eng::Node* arrow2);

}  // namespace zq
