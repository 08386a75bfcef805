#pragma once
// Node: the element of the scene graph. Everything visible (scenes, panels, widgets, skeletons) is a Node.
//
// Index
// - Ownership       shared_ptr, parent owns children; callbacks that may outlive a node hold a WeakNode
// - Identity        name, tag, kind, user data, custom property string
// - Hierarchy       children ordered by local z then insertion; quiet and loud lookups; paths
// - Geometry        position, anchor, size, scale, skew, rotation (also about x and y), transforms
// - Appearance      visibility, opacity and colour with cascade, grey flag, camera mask, global z
// - Lifecycle       enter / enterTransitionDidFinish / exitTransitionDidStart / exit / cleanup
// - Timers          per-node scheduler entries, cleared when the node exits
// - Actions         run, stop by node / tag, paused while the node is off the running scene
// - Animators       timelines and skeletons stepped by the Director after the actions
// - Listeners       touch and key listeners owned by the node (see EventDispatcher.h)
// - Clone           copy of a subtree without its running state
//
// Lifecycle order (one documented order, relied on by panels and scenes):
// - Attaching to a running parent runs enter, then enterTransitionDidFinish, each on the node first and
//   then on its children in child order (pre-order).
// - Detaching from a running parent runs exitTransitionDidStart, then exit, then (when asked) cleanup,
//   each on the node first and then on its children.
// - exit clears the node's own timers before its exit hook runs, and pauses its actions and animators
//   (they continue when the node enters again). Touch and key listeners stay with the node but receive
//   nothing while it is off the running scene, so a cached panel works again when it is shown again.
// - cleanup stops the actions, drops the animators and removes the listeners.

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Scheduler.h"

namespace eng {

class Action;
class Animator;
class Director;
class EventListener;
class Node;

using NodePtr = std::shared_ptr<Node>;
using WeakNode = std::weak_ptr<Node>;
using ActionPtr = std::shared_ptr<Action>;

enum class NodeEvent { Enter, EnterTransitionDidFinish, ExitTransitionDidStart, Exit, Cleanup };

// Camera flags: a node is drawn by every camera whose flag is in the node's mask.
enum class CameraFlag : uint16_t {
    Default = 1,
    User1 = 1 << 1,
    User2 = 1 << 2,
    User3 = 1 << 3,
    User4 = 1 << 4,
    User5 = 1 << 5,
    User6 = 1 << 6,
    User7 = 1 << 7,
    User8 = 1 << 8,
};
inline constexpr uint16_t cameraMask(CameraFlag f) { return static_cast<uint16_t>(f); }

// Position and size as fractions of the parent's content size, applied by doLayout().
struct PercentLayout {
    std::optional<float> x = std::nullopt;  // position
    std::optional<float> y = std::nullopt;
    std::optional<float> width = std::nullopt;  // content size
    std::optional<float> height = std::nullopt;
    bool operator==(const PercentLayout&) const = default;
};

// Result of a loud lookup: the node, or an error that names the parent and the missing child.
struct ChildLookup {
    Node* node = nullptr;
    std::string error;
    explicit operator bool() const { return node != nullptr; }
};

class Node : public std::enable_shared_from_this<Node> {
public:
    static NodePtr create() { return std::make_shared<Node>(); }
    Node();
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    // What kind of node this is ("Node", "Scene", "Button" ...); layouts and bindings switch on it.
    virtual std::string_view kind() const { return "Node"; }

    // ---- Identity --------------------------------------------------------------------------------------
    const std::string& getName() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    // The free text a layout stores with the node ("spine:ui.431101:4:1:0", "i" ...), empty by default.
    const std::string& getCustomProperty() const { return customProperty_; }
    void setCustomProperty(std::string text) { customProperty_ = std::move(text); }
    std::any& userData() { return userData_; }
    const std::any& userData() const { return userData_; }

    // ---- Hierarchy -------------------------------------------------------------------------------------
    // Adding refuses (returns false) a null child, a child that has a parent, and the node or an ancestor.
    bool addChild(NodePtr child);
    bool addChild(NodePtr child, int localZOrder);
    bool addChild(NodePtr child, int localZOrder, int tag);
    bool addChild(NodePtr child, int localZOrder, std::string name);
    void removeChild(Node* child, bool cleanup = true);
    void removeFromParent(bool cleanup = true);
    void removeAllChildren(bool cleanup = true);
    void removeChildByName(std::string_view name, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);

    Node* getParent() const { return parent_; }
    // In order: local z ascending, then insertion order.
    const std::vector<NodePtr>& getChildren() const { return children_; }
    size_t getChildrenCount() const { return children_.size(); }

    // Quiet lookups return nullptr. getChildByName looks at direct children only; findChildByName
    // searches the whole subtree depth first (a node before its children, earlier siblings first).
    Node* getChildByName(std::string_view name) const;
    Node* getChildByTag(int tag) const;
    Node* findChildByName(std::string_view name) const;
    // "a/b/c": direct children step by step; an empty path or "." is the node itself.
    Node* getChildByPath(std::string_view path) const;
    // Loud lookup: by path when the text has a '/', else at any depth; the error names both nodes.
    ChildLookup requireChild(std::string_view nameOrPath) const;
    NodePtr sharedChild(Node* child) const;  // the owning pointer of a direct child, or null

    int getLocalZOrder() const { return localZ_; }
    void setLocalZOrder(int z);
    // Draw order across the whole scene, over the tree order; 0 keeps the tree order.
    float getGlobalZOrder() const { return globalZ_; }
    void setGlobalZOrder(float z) {
        if (z != globalZ_) markChanged();
        globalZ_ = z;
    }
    uint64_t getOrderOfArrival() const { return arrival_; }

    // ---- Geometry --------------------------------------------------------------------------------------
    Vec2 getPosition() const { return position_; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    float getPositionZ() const { return positionZ_; }
    void setPosition(Vec2 p);
    void setPosition(float x, float y) { setPosition(Vec2{x, y}); }
    void setPositionX(float x) { setPosition(Vec2{x, position_.y}); }
    void setPositionY(float y) { setPosition(Vec2{position_.x, y}); }
    void setPositionZ(float z);
    Vec3 getPosition3D() const { return {position_.x, position_.y, positionZ_}; }
    void setPosition3D(Vec3 p);

    Vec2 getAnchorPoint() const { return anchor_; }
    void setAnchorPoint(Vec2 a);
    Vec2 getAnchorPointInPoints() const { return {anchor_.x * size_.width, anchor_.y * size_.height}; }
    Size getContentSize() const { return size_; }
    virtual void setContentSize(Size s);

    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    float getScale() const { return scaleX_; }
    void setScaleX(float s);
    void setScaleY(float s);
    void setScale(float s) { setScale(s, s); }
    void setScale(float sx, float sy);

    float getSkewX() const { return skewX_; }
    float getSkewY() const { return skewY_; }
    void setSkewX(float deg);
    void setSkewY(float deg);

    // Degrees. The plane rotation turns clockwise on screen for positive angles. The rotations about the
    // x and y axes (tilted plates, flipped cards) are right-handed; z of rotation3D is the plane rotation.
    float getRotation() const { return rotation_.z; }
    void setRotation(float deg);
    Vec3 getRotation3D() const { return rotation_; }
    void setRotation3D(Vec3 deg);

    // Transforms. Parent space: the coordinates of the parent's content; world: the scene's.
    const Mat4& getNodeToParentTransform() const;
    Mat4 getNodeToWorldTransform() const;
    Mat4 getWorldToNodeTransform() const { return getNodeToWorldTransform().inverse(); }
    Vec2 convertToNodeSpace(Vec2 world) const;
    Vec2 convertToWorldSpace(Vec2 local) const;
    // The same relative to the anchor point rather than the lower-left corner of the content.
    Vec2 convertToNodeSpaceAR(Vec2 world) const { return convertToNodeSpace(world) - getAnchorPointInPoints(); }
    Vec2 convertToWorldSpaceAR(Vec2 local) const { return convertToWorldSpace(local + getAnchorPointInPoints()); }
    // The content rectangle in the parent's space (axis-aligned around the transformed corners).
    Rect getBoundingBox() const;
    Rect getBoundingBoxInWorld() const;

    const PercentLayout* getPercentLayout() const { return percent_.get(); }
    void setPercentLayout(const PercentLayout& p);
    void clearPercentLayout() { percent_.reset(); }
    // Applies the percentage positions and sizes of this subtree from the parents' sizes, top down.
    void doLayout();

    // ---- Appearance ------------------------------------------------------------------------------------
    bool isVisible() const { return visible_; }
    virtual void setVisible(bool v) {
        if (v != visible_) markChanged();
        visible_ = v;
    }
    // Visible itself and through every ancestor.
    bool isVisibleInTree() const;

    uint8_t getOpacity() const { return opacity_; }
    virtual void setOpacity(uint8_t o) {
        if (o != opacity_) markChanged();
        opacity_ = o;
    }
    // With cascade on, children show their opacity multiplied by this node's displayed opacity.
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    void setCascadeOpacityEnabled(bool on) { cascadeOpacity_ = on; }
    uint8_t getDisplayedOpacity() const;

    Color3B getColor() const { return color_; }
    virtual void setColor(Color3B c) {
        if (!(c == color_)) markChanged();
        color_ = c;
    }
    bool isCascadeColorEnabled() const { return cascadeColor_; }
    void setCascadeColorEnabled(bool on) { cascadeColor_ = on; }
    Color3B getDisplayedColor() const;

    // Grey: the node is drawn in grey scale. setGreyTree sets the subtree, skipping (with their own
    // subtrees) the nodes whose names are in `ignore`.
    bool isGrey() const { return grey_; }
    virtual void setGrey(bool grey) {
        if (grey != grey_) markChanged();
        grey_ = grey;
    }
    void setGreyTree(bool grey, std::span<const std::string> ignore = {});

    uint16_t getCameraMask() const { return cameraMask_; }
    void setCameraMask(uint16_t mask, bool applyChildren = true);

    // ---- Changes ---------------------------------------------------------------------------------------
    // A stamp that moves whenever something the node is drawn from changes (transform, size, visibility,
    // colour, opacity, children, a running action; kinds add their picture, text and state), unique over
    // every node ever made, so that a renderer that kept the last frame draws again only what changed.
    // Kinds with state of their own call markChanged from their setters.
    uint64_t changeStamp() const { return changeStamp_; }
    void markChanged();

    // ---- Lifecycle -------------------------------------------------------------------------------------
    bool isRunning() const { return running_; }
    // The director of the running scene this node is in; null while the node is off it.
    Director* getDirector() const { return director_; }
    // One handler for all node events besides the virtual hooks; registering again replaces it.
    void setNodeEventHandler(std::function<void(Node&, NodeEvent)> handler) { eventHandler_ = std::move(handler); }

    // ---- Timers ----------------------------------------------------------------------------------------
    // Per-node scheduler entries (spec.target is ignored: the node is the target). Made before the node
    // runs, they start when it enters; all of them are cancelled when the node exits. Ids are per node.
    using TimerId = uint32_t;
    TimerId schedule(ScheduleCallback callback, ScheduleSpec spec);
    TimerId scheduleOnce(ScheduleCallback callback, float delay) {
        return schedule(std::move(callback), {.interval = 0, .delay = delay, .times = 1});
    }
    bool unschedule(TimerId id);
    bool isScheduled(TimerId id) const;
    void unscheduleAll();

    // ---- Actions ---------------------------------------------------------------------------------------
    // The node keeps the action; it starts at once and is stepped while the node is on the running scene
    // and not paused. Returns the action (null for a null argument).
    Action* runAction(ActionPtr action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);      // the first one with the tag
    void stopAllActionsByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;
    // Pauses / resumes this node's timers, actions and animators (not the children's).
    void pause();
    void resume();
    bool isPaused() const { return paused_; }

    // ---- Animators -------------------------------------------------------------------------------------
    void addAnimator(std::shared_ptr<Animator> animator);
    void removeAnimator(const Animator* animator);
    const std::vector<std::shared_ptr<Animator>>& getAnimators() const { return animators_; }

    // ---- Listeners -------------------------------------------------------------------------------------
    // Touch and key listeners with scene-graph priority: the node owns them; the dispatcher visits them
    // in draw order while the node is running and visible in the tree.
    void addEventListener(std::shared_ptr<EventListener> listener);
    void removeEventListener(const EventListener* listener);
    void removeAllEventListeners() { listeners_.clear(); }
    const std::vector<std::shared_ptr<EventListener>>& getEventListeners() const { return listeners_; }

    // ---- Clone -----------------------------------------------------------------------------------------
    // A copy of the subtree: kinds, properties and children; no actions, timers, listeners or animators.
    NodePtr clone() const;

    // ---- Engine internals (Director, ActionManager, Scene) ---------------------------------------------
    void stepActions(float dt);
    void enterTree(Director* director);
    void enterTransitionDidFinishTree();
    void exitTransitionDidStartTree();
    void exitTree();
    void cleanupTree();
    size_t actionSlot_ = SIZE_MAX;    // index in the ActionManager's list
    size_t animatorSlot_ = SIZE_MAX;  // index in the Director's animator list

protected:
    // Hooks, empty by default; they need not call the base.
    virtual void onEnter() {}
    virtual void onEnterTransitionDidFinish() {}
    virtual void onExitTransitionDidStart() {}
    virtual void onExit() {}
    virtual void onCleanup() {}
    // A node of the same kind with this node's own properties and no children. Subclasses create their
    // own type, call copyNodeProperties and copy their fields.
    virtual NodePtr createClone() const;
    void copyNodeProperties(Node& to) const;
    void markTransformDirty() {
        transformDirty_ = true;
        markChanged();
    }

private:
    struct Timer {
        TimerId id;
        ScheduleId scheduled = 0;  // 0 while the node is not running
        std::shared_ptr<ScheduleCallback> callback;
        ScheduleSpec spec;
    };

    void fire(NodeEvent e);
    void insertChild(NodePtr child);
    void startTimer(Timer& t);
    void syncActionRegistration();
    void syncAnimatorRegistration();

    std::string name_;
    std::string customProperty_;
    std::any userData_;
    int tag_ = -1;
    int localZ_ = 0;
    float globalZ_ = 0;
    uint64_t arrival_ = 0;
    uint64_t nextArrival_ = 0;

    Node* parent_ = nullptr;
    std::vector<NodePtr> children_;

    Vec2 position_;
    float positionZ_ = 0;
    Vec2 anchor_;
    Size size_;
    float scaleX_ = 1, scaleY_ = 1;
    float skewX_ = 0, skewY_ = 0;
    Vec3 rotation_;
    mutable Mat4 local_;
    mutable bool transformDirty_ = true;
    std::unique_ptr<PercentLayout> percent_;

    uint64_t changeStamp_;
    bool visible_ = true;
    uint8_t opacity_ = 255;
    bool cascadeOpacity_ = false;
    Color3B color_;
    bool cascadeColor_ = false;
    bool grey_ = false;
    uint16_t cameraMask_ = 1;

    bool running_ = false;
    bool paused_ = false;
    bool steppingActions_ = false;
    Director* director_ = nullptr;
    std::function<void(Node&, NodeEvent)> eventHandler_;

    std::vector<Timer> timers_;
    TimerId nextTimer_ = 1;
    std::vector<ActionPtr> actions_;
    std::vector<std::shared_ptr<Animator>> animators_;
    std::vector<std::shared_ptr<EventListener>> listeners_;
};

}  // namespace eng
