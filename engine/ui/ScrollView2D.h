#pragma once
// ScrollView2D: a view of a given size onto a container node that may be larger, moved by the finger
// (content offset) and zoomed by two fingers between limits; and its callbacks.
//
// Geometry. The node's content size is the view size. The container's position is the content offset;
// the offsets run from minContainerOffset() (view size minus the scaled container size: for a vertical
// view the top of the content showing) to maxContainerOffset() (the container's anchor share of its scaled
// size, 0 for anchor (0, 0): the bottom-left showing). Content smaller than the view rests at the minimum,
// its top-left at the view's top-left.
// Children. Through a ScrollView2D pointer addChild reaches the container.
// Offsets set by code: at once, or linearly over a duration (didScroll every frame). Without bounce, offsets
// are clamped into the range; with bounce a drag may pull the content past an end, and on release it
// glides on (the last move shrinking by 5% a frame), then springs back into the range in 0.15 s. A spring
// back from past the first end (the top, or the left end) reports BounceEnd::First, past the last end
// BounceEnd::Last.
// Zoom keeps the view's centre (or the two fingers' midpoint) in place and stays within the limits;
// didZoom runs before the offset is corrected, which reports didScroll.
// Touches are taken inside the view's box only, one or two fingers; the first move of one finger must pass
// the move threshold (7 by default) before the content follows.
//
// Sections
//   ScrollView2D   the view, in parts: Geometry, Touch, Callbacks, Children
//   TableView      a list of cells on the view, in parts: Data source, Cells

#include <functional>
#include <unordered_map>
#include <vector>

#include "engine/core/EventDispatcher.h"
#include "engine/core/Node.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Widget.h"

namespace eng {

// ---- ScrollView2D -----------------------------------------------------------------------------------------

enum class BounceEnd { First = 10001, Last = 10002 };

class ScrollView2D : public Node, public ChildClipper {
public:
    static std::shared_ptr<ScrollView2D> create(Size viewSize, NodePtr container = nullptr);
    ScrollView2D();
    std::string_view kind() const override { return "ScrollView2D"; }

    // ---- Geometry --------------------------------------------------------------------------------------
    void setViewSize(Size s) { Node::setContentSize(s); }
    Size getViewSize() const { return getContentSize(); }
    // Replaces the container (a new empty node when null); the offset becomes the container's position.
    void setContainer(NodePtr container);
    Node* getContainer() const;
    void setDirection(ScrollDirection d) { direction_ = d; }
    ScrollDirection getDirection() const { return direction_; }
    Vec2 minContainerOffset() const;
    Vec2 maxContainerOffset() const;

    void setContentOffset(Vec2 offset, bool animated = false);
    void setContentOffsetInDuration(Vec2 offset, float seconds);
    Vec2 getContentOffset() const;
    bool isAnimatingOffset() const { return offsetAnim_.active; }
    void stopAnimatedContentOffset() { offsetAnim_.active = false; }
    // Ends whatever moves the content on its own: the timed offset and zoom, and the glide after a drag.
    void stopScrolling() { offsetAnim_.active = zoomAnim_.active = decelerating_ = false; }

    void setZoomScale(float s, bool animated = false);
    void setZoomScaleInDuration(float s, float seconds);
    float getZoomScale() const;
    void setMinScale(float s) { minScale_ = s; }
    void setMaxScale(float s) { maxScale_ = s; }
    float getMinScale() const { return minScale_; }
    float getMaxScale() const { return maxScale_; }

    void setBounceable(bool on) { bounce_ = on; }
    bool isBounceable() const { return bounce_; }
    void setClippingToBounds(bool on) { clipping_ = on; }
    bool isClippingToBounds() const { return clipping_; }
    bool clipsChildren() const override { return clipping_; }

    // ---- Touch -----------------------------------------------------------------------------------------
    void setTouchEnabled(bool on);
    bool isTouchEnabled() const { return listener_ != nullptr; }
    void setSwallowTouches(bool on);
    bool isSwallowTouches() const { return swallow_; }
    void setMoveThreshold(float points) { moveThreshold_ = points; }
    bool isDragging() const { return dragging_; }
    bool isTouchMoved() const { return touchMoved_; }

    bool onTouchBegan(const Touch& t);
    void onTouchMoved(const Touch& t);
    void onTouchEnded(const Touch& t);
    void onTouchCancelled(const Touch& t);

    // ---- Callbacks -------------------------------------------------------------------------------------
    using ViewCallback = std::function<void(ScrollView2D& view)>;
    void setDidScrollCallback(ViewCallback cb) { didScroll_ = std::move(cb); }
    void setDidZoomCallback(ViewCallback cb) { didZoom_ = std::move(cb); }
    using BounceCallback = std::function<void(ScrollView2D& view, BounceEnd end)>;
    void setBounceCallback(BounceCallback cb) { bounceCb_ = std::move(cb); }

    // ---- Children --------------------------------------------------------------------------------------
    bool addChild(NodePtr child) { return getContainer()->addChild(std::move(child)); }
    bool addChild(NodePtr child, int z) { return getContainer()->addChild(std::move(child), z); }
    bool addChild(NodePtr child, int z, int tag) { return getContainer()->addChild(std::move(child), z, tag); }
    bool addChild(NodePtr child, int z, std::string name) { return getContainer()->addChild(std::move(child), z, std::move(name)); }

    // Advances the glide and the timed offset and zoom (the view does this itself every frame while running).
    void update(float dt);

protected:
    void onEnter() override;
    NodePtr createClone() const override;
    void copyScrollProperties(ScrollView2D& to) const;
    // After every change of the offset, before didScroll: subclasses follow the content here.
    virtual void onScrolled() {}
    Vec2 clampOffset(Vec2 offset) const;
    void relocateContainer(bool animated);

private:
    struct Anim {
        bool active = false;
        float from = 0, to = 0;
        Vec2 fromV, toV;
        float total = 0, elapsed = 0;
    };
    void applyOffset(Vec2 offset);
    void zoomAbout(float s, Vec2 centreInView);
    Vec2 touchPointInView(const Touch& t) const;

    mutable NodePtr container_;
    mutable bool adoptFirstChild_ = false;
    ScrollDirection direction_ = ScrollDirection::Both;
    float minScale_ = 1, maxScale_ = 1;
    bool bounce_ = true;
    bool clipping_ = true;
    bool swallow_ = true;
    float moveThreshold_ = 7;
    std::shared_ptr<TouchListener> listener_;
    ViewCallback didScroll_, didZoom_;
    BounceCallback bounceCb_;

    std::vector<int> touches_;
    std::vector<Vec2> fingers_;  // latest world point of each finger down
    Vec2 touchPoint_;
    float touchLength_ = 0;
    float pinchScale_ = 1;
    bool dragging_ = false;
    bool touchMoved_ = false;
    Vec2 scrollDistance_;
    bool decelerating_ = false;
    Anim offsetAnim_;
    Anim zoomAnim_;
};

// ---- TableView ---------------------------------------------------------------------------------------------
//
// A list of cells along one direction (vertical by default) built on the 2D scroll view. The table asks for
// the number of cells, the size of each and a cell for an index, and places cell 0 at the top (fill top
// down) or at the bottom (bottom up) of a vertical list, at the left of a horizontal one.
// On demand (load mode OnDemand) only the cells that overlap the view are in use: a cell that leaves the
// view goes to the free list and the producer takes it back with dequeueCell(kind), so scrolling a list of
// any length costs one screenful of cells. With load mode All every cell is produced at each reload and
// stays in use. Indexes count from 0.

class TableViewCell : public Node {
public:
    static std::shared_ptr<TableViewCell> create(int cellKind = 0);
    std::string_view kind() const override { return "TableViewCell"; }
    long getIdx() const { return idx_; }
    void setIdx(long i) { idx_ = i; }
    // The layout kind used for reuse: a freed cell is handed back only to a request for its kind.
    int getCellKind() const { return cellKind_; }
    void setCellKind(int k) { cellKind_ = k; }
    void reset() { idx_ = -1; }

protected:
    NodePtr createClone() const override;

private:
    long idx_ = -1;
    int cellKind_ = 0;
};
using TableViewCellPtr = std::shared_ptr<TableViewCell>;

enum class TableFillOrder { TopDown, BottomUp };
enum class TableLoadMode { OnDemand = 1, All = 2 };
enum class ReloadOffset { Reset, Keep };

class TableView : public ScrollView2D {
public:
    static std::shared_ptr<TableView> create(Size viewSize);
    TableView();
    std::string_view kind() const override { return "TableView"; }

    // ---- Data source -----------------------------------------------------------------------------------
    void setNumberOfCellsSource(std::function<size_t(TableView&)> f) { count_ = std::move(f); }
    void setCellSizeSource(std::function<Size(TableView&, size_t idx)> f) { size_ = std::move(f); }
    void setCellProducer(std::function<TableViewCellPtr(TableView&, size_t idx)> f) { producer_ = std::move(f); }

    void setVerticalFillOrder(TableFillOrder o) { fill_ = o; }
    TableFillOrder getVerticalFillOrder() const { return fill_; }
    void setLoadMode(TableLoadMode m) { mode_ = m; }
    TableLoadMode getLoadMode() const { return mode_; }

    // ---- Cells -----------------------------------------------------------------------------------------
    // Frees every cell, asks the data source again and fills the view. Reset shows cell 0 at the start of
    // the view; Keep keeps the offset, clamped into the new range.
    void reloadData(ReloadOffset offset = ReloadOffset::Reset);
    // The cell in use at an index, or null.
    TableViewCell* cellAtIndex(size_t idx) const;
    // A free cell of the kind (the one freed longest ago), or null.
    TableViewCellPtr dequeueCell(int cellKind = 0);
    // Produces the cell at an index again (when in use or in view).
    void updateCellAtIndex(size_t idx);
    size_t numberOfCells() const { return cellCount_; }
    size_t usedCellCount() const { return used_.size(); }
    size_t freeCellCount() const { return freed_.size(); }
    // The offset at which the cell at an index starts (its top-left on the content).
    Vec2 offsetFromIndex(size_t idx) const;
    std::vector<TableViewCell*> cellsInUse() const;

protected:
    void onScrolled() override;
    NodePtr createClone() const override;

private:
    long searchIndex(float along) const;
    void moveCellOutOfSight(TableViewCell* cell);
    void placeCell(size_t idx, const TableViewCellPtr& cell);
    Size cellSize(size_t idx);

    std::function<size_t(TableView&)> count_;
    std::function<Size(TableView&, size_t)> size_;
    std::function<TableViewCellPtr(TableView&, size_t)> producer_;
    TableFillOrder fill_ = TableFillOrder::TopDown;
    TableLoadMode mode_ = TableLoadMode::OnDemand;

    size_t cellCount_ = 0;
    std::vector<float> positions_;  // leading edge of each cell along the direction, then the total
    std::vector<TableViewCellPtr> used_;
    std::unordered_map<size_t, TableViewCell*> byIndex_;
    std::vector<TableViewCellPtr> freed_;
    size_t peakUsed_ = 0;  // the most cells in use at once: the free list keeps about that many
    bool filling_ = false;
};

}  // namespace eng
