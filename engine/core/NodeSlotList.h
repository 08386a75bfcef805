#pragma once
// The running nodes a manager steps each frame (the actions' and the animators' lists).
//
// Each node remembers its index in the list through a member slot, so adding and removing are O(1). A node
// removed while the list is being walked leaves a hole that is compacted after the walk; nodes added during
// a walk wait for the next one.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace eng {

class Node;

class NodeSlotList {
public:
    explicit NodeSlotList(size_t Node::*slot) : slot_(slot) {}

    void add(Node* node);
    void remove(Node* node);
    size_t size() const { return nodes_.size() - holes_; }

    // Calls `step` for every node present when the walk starts, each kept alive while it steps (a step may
    // remove, and so free, its own node).
    void forEach(const std::function<void(Node*)>& step);
    // The nodes present now, for walks that may change the list arbitrarily.
    std::vector<Node*> snapshot() const;

private:
    void compact();
    size_t Node::*slot_;
    std::vector<Node*> nodes_;
    size_t holes_ = 0;
    bool walking_ = false;
};

}  // namespace eng
