#pragma once
// ScrollView (UI) and ListView: a clipped view onto an inner container that the finger drags.
//
// Index
// - Geometry     the view is the widget's box; the inner container (a Layout, anchor 0) is at least as big
//                and its position is the scroll offset: for a vertical view y = view height - inner height
//                shows the top of the content and y = 0 its bottom; x = 0 shows the left end and
//                x = view width - inner width the right end.
// - Children     through a ScrollView pointer addChild / getChildByName / getChildren / removeChild /
//                removeAllChildren reach the inner container (through a Node pointer they reach the view's
//                own single child, the container).
// - Events       one listener, codes 0..10 (ScrollViewEvent), see below.
// - Motion       dragging, inertia after release, bounce past the ends and back, jumps and timed scrolls.
//
// Events:
//   0..3  reached the top / bottom / left / right end while the finger drags toward it
//   4     scrolling: the finger moved the content
//   5..8  bounce at top / bottom / left / right: the content moved while past that end (bounce on)
//   9     the container moved, for any reason (drag, inertia, bounce, jump, code, a new inner size)
//   10    an automatic scroll (inertia, bounce back, timed scroll) ended
// For one move the order is: bounce events, 9, then (drags only) 4 and the reached-end events.
//
// Motion. A drag past an end is halved with bounce on and stopped at the end with bounce off. On release a
// view past an end springs back over 1 s (eased); otherwise, with inertia on, a flick glides on (the
// speed of the last 0.1 s of the drag) and brakes hard if it runs past an end. Timed scrolls and glides
// advance with the Director's frames while the view is running; a time of 0 or less jumps at once.
// Children that take touches keep them until the finger moves farther than the child-focus cancel offset
// (10 by default) from the press point; then the view takes the drag over and the child's release comes
// as Canceled.

#include <deque>
#include <functional>
#include <vector>

#include "engine/ui/Layout.h"

namespace eng {

enum class ScrollDirection { None = 0, Vertical = 1, Horizontal = 2, Both = 3 };

enum class ScrollViewEvent {
    ScrollToTop = 0,
    ScrollToBottom = 1,
    ScrollToLeft = 2,
    ScrollToRight = 3,
    Scrolling = 4,
    BounceTop = 5,
    BounceBottom = 6,
    BounceLeft = 7,
    BounceRight = 8,
    ContainerMoved = 9,
    AutoscrollEnded = 10,
};

class ScrollView : public Layout {
public:
    static std::shared_ptr<ScrollView> create(UiContextPtr ctx = nullptr);
    explicit ScrollView(UiContextPtr ctx = nullptr);
    std::string_view kind() const override { return "ScrollView"; }

    // ---- Geometry --------------------------------------------------------------------------------------
    void setDirection(ScrollDirection d) { direction_ = d; }
    ScrollDirection getDirection() const { return direction_; }
    Layout* getInnerContainer() const;
    // Each side is raised to at least the view's; the container then shows the top-left of the content.
    void setInnerContainerSize(Size s);
    Size getInnerContainerSize() const;
    void setInnerContainerPosition(Vec2 p);
    Vec2 getInnerContainerPosition() const;
    void setContentSize(Size s) override;

    // ---- Children (see the header note) ----------------------------------------------------------------
    bool addChild(NodePtr child);
    bool addChild(NodePtr child, int localZOrder);
    bool addChild(NodePtr child, int localZOrder, int tag);
    bool addChild(NodePtr child, int localZOrder, std::string name);
    void removeChild(Node* child, bool cleanup = true);
    void removeAllChildren(bool cleanup = true);
    Node* getChildByName(std::string_view name) const;
    Node* getChildByTag(int tag) const;
    const std::vector<NodePtr>& getChildren() const;
    size_t getChildrenCount() const { return getChildren().size(); }

    // ---- Events ----------------------------------------------------------------------------------------
    using EventCallback = std::function<void(ScrollView& sender, ScrollViewEvent event)>;
    // One listener; adding again replaces it, an empty function removes it.
    void addEventListener(EventCallback cb) { event_ = std::move(cb); }

    // ---- Motion ----------------------------------------------------------------------------------------
    void setBounceEnabled(bool on) { bounce_ = on; }
    bool isBounceEnabled() const { return bounce_; }
    void setInertiaScrollEnabled(bool on) { inertia_ = on; }
    bool isInertiaScrollEnabled() const { return inertia_; }
    void setScrollBarEnabled(bool on) { scrollBar_ = on; }
    bool isScrollBarEnabled() const { return scrollBar_; }
    void setChildFocusCancelOffset(float points) { focusCancel_ = points; }
    float getChildFocusCancelOffset() const { return focusCancel_; }

    void jumpToTop();
    void jumpToBottom();
    void jumpToLeft();
    void jumpToRight();
    void jumpToTopLeft();
    // 0 is the top (left) end, 100 the bottom (right) end.
    void jumpToPercentVertical(float percent);
    void jumpToPercentHorizontal(float percent);
    void jumpToPercentBothDirection(Vec2 percent);

    void scrollToTop(float seconds, bool attenuated);
    void scrollToBottom(float seconds, bool attenuated);
    void scrollToLeft(float seconds, bool attenuated);
    void scrollToRight(float seconds, bool attenuated);
    void scrollToPercentVertical(float percent, float seconds, bool attenuated);
    void scrollToPercentHorizontal(float percent, float seconds, bool attenuated);
    void scrollToPercentBothDirection(Vec2 percent, float seconds, bool attenuated);
    bool isAutoScrolling() const { return auto_.active; }
    void stopAutoScroll();

    // Advances automatic scrolling by dt (the view does this itself every frame while running).
    virtual void update(float dt);

    // ---- Touch -----------------------------------------------------------------------------------------
    bool onTouchBegan(const Touch& t) override;
    void onTouchMoved(const Touch& t) override;
    void onTouchEnded(const Touch& t) override;
    void onTouchCancelled(const Touch& t) override;
    void interceptTouchEvent(TouchEventType type, Widget& sender, const Touch& t) override;

protected:
    void onEnter() override;
    NodePtr createClone() const override;
    void copyScrollProperties(ScrollView& to) const;
    void dispatch(ScrollViewEvent e);

    // The lowest and highest container positions along each axis.
    Vec2 minPosition() const;
    // How far a container position lies past the ends: the move that brings it back (0 when inside).
    Vec2 outOfBoundary(Vec2 position) const;
    Vec2 flatten(Vec2 v) const;

private:
    struct AutoScroll {
        bool active = false;
        Vec2 start;
        Vec2 delta;
        float total = 0;
        float elapsed = 0;
        bool attenuate = false;
        bool braking = false;
        bool outside = false;
        Vec2 brakeStart;
    };

    void setPositionInternal(Vec2 p);
    void moveContainer(Vec2 delta, bool canBounceBack);
    void scrollChildren(Vec2 delta);
    bool startBounceBackIfNeeded();
    void startAutoScroll(Vec2 delta, float seconds, bool attenuated);
    void startAutoScrollTo(Vec2 position, float seconds, bool attenuated);
    void jumpTo(Vec2 position);
    void handlePress(const Touch& t);
    void handleMove(const Touch& t);
    void handleRelease(const Touch& t);
    void gatherMove(Vec2 delta);
    double now() const;
    Vec2 percentPosition(std::optional<float> vertical, std::optional<float> horizontal) const;

    mutable std::shared_ptr<Layout> inner_;
    ScrollDirection direction_ = ScrollDirection::Vertical;
    bool bounce_ = false;
    bool inertia_ = true;
    bool scrollBar_ = true;
    float focusCancel_ = 10;
    EventCallback event_;

    bool intercepting_ = false;
    bool pressed_ = false;
    double lastMoveTime_ = 0;
    std::deque<std::pair<Vec2, double>> moves_;  // recent drag deltas and their durations
    AutoScroll auto_;
};

// ---- ListView ----------------------------------------------------------------------------------------------
//
// Items stand one after another along the direction, with the margin between them, and line up across it
// by the gravity. doLayout sizes the inner container to fit them and places them; it runs by itself once
// per frame after a change while the list is running, and at once when called.

enum class ListViewGravity { Left, Right, CenterHorizontal, Top, Bottom, CenterVertical };

class ListView : public ScrollView {
public:
    static std::shared_ptr<ListView> create(UiContextPtr ctx = nullptr);
    explicit ListView(UiContextPtr ctx = nullptr) : ScrollView(std::move(ctx)) {}
    std::string_view kind() const override { return "ListView"; }

    void pushBackCustomItem(NodePtr item);
    void insertCustomItem(NodePtr item, size_t index);
    void removeItem(size_t index);
    void removeLastItem();
    void removeAllItems();
    Node* getItem(size_t index) const;
    const std::vector<NodePtr>& getItems() const;
    // The index of an item, or -1.
    long getIndex(const Node* item) const;

    // A model cloned by pushBackDefaultItem / insertDefaultItem.
    void setItemModel(NodePtr model) { model_ = std::move(model); }
    void pushBackDefaultItem();
    void insertDefaultItem(size_t index);

    void setItemsMargin(float m) { margin_ = m, dirty_ = true; }
    float getItemsMargin() const { return margin_; }
    void setGravity(ListViewGravity g) { gravity_ = g, dirty_ = true; }
    ListViewGravity getGravity() const { return gravity_; }

    void doLayout();
    void requestDoLayout() { dirty_ = true; }
    void update(float dt) override;
    void setContentSize(Size s) override;

protected:
    NodePtr createClone() const override;

private:
    void adoptItems() const;
    mutable std::vector<NodePtr> items_;
    mutable bool adopted_ = true;
    NodePtr model_;
    float margin_ = 0;
    ListViewGravity gravity_ = ListViewGravity::CenterHorizontal;
    bool dirty_ = false;
};

}  // namespace eng
