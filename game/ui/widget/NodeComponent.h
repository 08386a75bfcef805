#pragma once
// NodeComponent: a behaviour attached in place to a node that already exists (a widget a layout built),
// instead of a new widget class. The behaviour and its state live in a hidden child node of the host, so
// they follow the host on and off the stage (the component's onEnter and onExit run with the host's) and
// go away with it; attaching the same behaviour again finds the one already there.
//
//     ScrollViewGrid& grid = ScrollViewGrid::extend(*scrollView);   // attachComponent<ScrollViewGrid>(view)
//
// The component child is added through Node::addChild even on a scroll view (whose own addChild reaches
// its inner container), carries no size and draws nothing. Code that walks a host's children in order
// (tab groups, layouts) skips it with isComponentNode.

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Node.h"

namespace zq {

class NodeComponent : public eng::Node {
public:
    std::string_view kind() const override { return "NodeComponent"; }
    // The node the behaviour is attached to (null once detached).
    eng::Node* host() const { return getParent(); }
};

inline constexpr std::string_view kComponentPrefix = "__component:";

inline bool isComponentNode(const eng::Node& n) {
    return n.kind() == "NodeComponent";
}

inline std::string componentChildName(std::string_view component) {
    return std::string(kComponentPrefix) + std::string(component);
}

// The T attached to `host`, or null. T names itself with `static constexpr std::string_view kComponent`.
template <class T>
T* findComponent(const eng::Node& host) {
    return dynamic_cast<T*>(host.eng::Node::getChildByName(componentChildName(T::kComponent)));
}

// The T attached to `host`, attached now when there is none (T must be default-constructible). A stale
// node of that name that is not a T (a copy made by clone) is replaced.
template <class T>
T& attachComponent(eng::Node& host) {
    const std::string name = componentChildName(T::kComponent);
    eng::Node* found = host.eng::Node::getChildByName(name);
    if (T* existing = dynamic_cast<T*>(found)) return *existing;
    if (found) host.eng::Node::removeChild(found, true);
    auto component = std::make_shared<T>();
    component->setName(name);
    host.eng::Node::addChild(component);
    return *component;
}

}  // namespace zq
