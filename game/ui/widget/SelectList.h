#pragma once
// SelectList: a carousel. It shows a window of consecutive items of a numbered collection (ids 1 to max)
// on a fixed table of slots, each slot fixing a position, z-order, scale, opacity and rotation; the item in
// the selected slot `sel` is the selection. A drag moves every item continuously between neighbouring
// slots; the release settles into the nearest slots or, after a quick swipe, steps on by up to three items.
// The list holds exactly one item widget per slot and reuses the one that leaves at one end for the id that
// enters at the other, so `max` may be any size. Ids may loop (after `max` comes 1).
//
// Sections
//   SlotInfo, Params   the slot table and the parameters
//   SelectList         the operations; callbacks get the selected item and the loop id
//   selectTouch        the touch layer
//
// Ids and slots. Slot pos shows the id curId - sel + pos. Without looping an id below 1 or above max is out
// of range: its item is hidden, untouchable and not filled. The loop id of an id is r = id mod max (r > 0),
// max for r = 0, max + r for r < 0. A list with max below 1 is empty: every item hidden, no touch taken.
// The scroll value sign = -rate x p, p the position (curId at rest), runs from maxSign = -rate x max to
// -rate.
//
// Touch types: 1 continuous drag, fling on release (up to 450 points a second settles, then one step per
// 450, at most three, 0.1 s each); 2 one animated step of 0.2 s per touch once the finger passed 50; 3
// continuous drag, the release always settles. Release speeds read the director's processor clock.
// Drag mode: the first move past 15 points decides between a drag (steeper than 20 degrees: the owner
// moves the item, isCanDrag) and a scroll.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/ui/Layout.h"
#include "game/core/UtilityClasses.h"
#include "game/core/Value.h"
#include "game/ui/widget/TouchBase.h"
#include "game/ui/widget/WidgetEnv.h"

namespace zq {

struct SlotInfo {
    eng::Vec2 pos = {};
    int z = 0;
    float scale = 1;
    float opacity = 255;
    float rotation = 0;
    std::string child = {};  // the name of a child of the item whose scale the slot sets
    std::optional<float> childScale = std::nullopt;
};

class SelectList;

class selectTouch : public TouchBase {
public:
    static std::shared_ptr<selectTouch> create();
    selectTouch();
    std::string_view kind() const override { return "selectTouch"; }

    int dragSign = 0;  // 0 undecided, 1 drag, 2 scroll
    bool canMove = false;
    bool isType2Use = false;
    float sub = 0;
    double oldClock = 0;
    double clockSub = 0;
    eng::Vec2 start;
    eng::Vec2 last;

private:
    SelectList* list() const;
    bool began(const eng::Touch& t);
    void moved(const eng::Touch& t);
    void ended(const eng::Touch& t);
};

class SelectList : public eng::Layout {
public:
    using ItemFn = std::function<void(eng::Node& item, int id)>;

    static constexpr float kSettleSeconds = 0.1f;
    static constexpr float kFlingStepSpeed = 450;
    static constexpr float kDesignWidth = 720;

    struct Params {
        std::vector<SlotInfo> info = defaultSlots();
        int dir = 1;  // 1 horizontal, 2 vertical, 3 both
        int sel = 4;
        int max = 1;
        eng::Size size = {};  // required
        float rate = 0;       // required: finger travel for one item
        int touchType = 1;
        bool drag = false;
        bool loop = false;
        std::function<eng::NodePtr(int id)> create = {};  // required
        ItemFn set = {};                                  // required
        ItemFn onSelect = {};
        ItemFn onCancel = {};
        std::function<void(float percent)> onRefreshProgress = {};
        std::function<void()> onMoveEnd = {};  // the ring carousel's end of a settle or chain
    };

    static std::vector<SlotInfo> defaultSlots();

    // Builds the list (onInit). Without size, create or set, or with rate 0 or below, nothing is built
    // (one log line).
    static std::shared_ptr<SelectList> create(const WidgetEnv& env, Params params);
    SelectList() = default;
    ~SelectList() override;
    std::string_view kind() const override { return "SelectList"; }

    // Applies the parameters, makes root, the touch layer and one hidden item per slot. False (one log
    // line) for parameters that cannot build a list.
    bool onInit(const WidgetEnv& env, Params params);

    // ---- Operations --------------------------------------------------------------------------------------
    virtual void setSelect(int id);
    // n animated steps in `time` seconds in all: n > 0 toward lower ids, n < 0 toward higher ids.
    virtual bool shift(int n, std::optional<float> time);
    bool moveToId(int id, std::optional<float> time) { return shift(curId - id, time); }
    bool moveToItem(const eng::Node* item, std::optional<float> time);
    virtual void allItemRun();
    virtual bool moveOne(int direction, float time, std::function<void()> end);
    virtual void moveEndCallBack();
    virtual bool shiftList(int direction, bool isSet);
    virtual void addSignValue(float add);
    eng::Node* getSelectItem() const { return getItemAt(sel()); }
    eng::Node* getCurItem() const { return getSelectItem(); }
    int getSelectId() const { return curId; }
    int getCurId() const { return getLoopId(curId); }
    int getLoopId(int id) const;
    bool isIdOverstep(int id) const;
    int getIdByPos(int pos) const { return curId - sel() + pos; }
    // The item of a slot, made for that slot's id when missing.
    eng::Node* getItemByPos(int pos);
    eng::Node* getItemAt(int pos) const;
    bool isFirst() const { return curId < 2; }
    bool isLast() const { return curId >= params_.max; }
    virtual bool isInEndPoint(float direction) const;
    bool isMoved() const { return _isMoved; }
    bool isMovingNow() const { return isMoving; }
    bool isCanDrag() const { return _canDrag; }
    void setItem(int pos, eng::Node& item);
    void setAllItem(bool fresh);
    void itemRunAction(eng::Node& item, int pos, float time, std::function<void()> end = {});
    void setItemStuteBySign();
    void setMax(int count);
    void setTouchUse(bool on);
    void setDragModUse(bool on);
    void onSelectItem(int id);
    void onCancelItem();
    void refreshProgress();
    virtual void Clear();

    // ---- State -------------------------------------------------------------------------------------------
    const Params& params() const { return params_; }
    int slotCount() const { return static_cast<int>(params_.info.size()); }
    int sel() const { return params_.sel; }
    int getMax() const { return params_.max; }
    float sign() const { return sign_; }
    float maxSign() const { return maxSign_; }
    eng::Node* root() const { return root_.get(); }
    selectTouch* touchLayer() const { return touch_.get(); }
    // Item widgets made so far (at most one per slot).
    size_t itemCount() const { return items_.size(); }
    // The id the list last filled the item with (nullopt: never filled).
    std::optional<int> filledId(const eng::Node& item) const;
    bool hasProgressEntry() const { return updateHandler_.has_value(); }
    const WidgetEnv& env() const { return env_; }
    double now() const;

    int curId = 0;
    bool isMoving = false;
    bool shiftListSuc = false;
    bool _dragMod = false;
    bool _canDrag = false;
    bool _isMoved = false;

protected:
    friend class selectTouch;
    void dataInit();
    void createAllItem();
    // Fills an item for an id: hidden with touch off when out of range, else shown, touch on, filled with
    // the loop id.
    void fillFor(eng::Node& item, int id);
    void fill(eng::Node& item, int id);
    void showItem(eng::Node& item, bool on);
    // Slot of an item (0 when not in the list).
    int posOf(const eng::Node* item) const;
    // Rotates the slot order: n > 0 toward the back (slot k's item to slot k + 1).
    void rotate(int n);
    void drawBetween(eng::Node& item, int from, int to, float f);
    void stopProgressEntry();
    // Touch ended, after the drag check: what the touch type does with a release.
    virtual void release(float lastMove, double interval);
    // The settle's time, and what follows the end of a settle and of an animated chain.
    virtual float settleTime() const { return kSettleSeconds; }
    virtual void settled() {}
    void dragUpdate(float add, bool report);
    // Steps 2 to 4 of a recycling step to newId (dir +1 toward lower ids, -1 toward higher).
    void shiftListStep(int dir, int newId, bool isSet);

    WidgetEnv env_;
    Params params_;
    float sign_ = 0;
    float maxSign_ = 0;
    eng::NodePtr root_;
    std::shared_ptr<selectTouch> touch_;
    // Items by number, and the slot order as a list of numbers (slot k holds item order_[k]).
    std::vector<eng::NodePtr> items_;
    std::vector<std::optional<int>> filled_;
    Value order_ = Value::list({});
    Queue<std::pair<int, float>> actQue;
    std::optional<eng::Node::TimerId> updateHandler_;
};

}  // namespace zq
