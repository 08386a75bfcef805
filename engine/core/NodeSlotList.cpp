/*
 * Mirrors each array position in the node itself, so both sides must change together; removal
 * blanks an entry, and compaction closes the gaps once no walk is running.
 */
#include "engine/core/NodeSlotList.h"

#include "engine/core/Node.h"

namespace eng {

void NodeSlotList::add(Node* node) {
    if (node->*slot_ != SIZE_MAX) return;
    node->*slot_ = nodes_.size();
    nodes_.push_back(node);
}

void NodeSlotList::remove(Node* node) {
    size_t slot = node->*slot_;
    if (slot == SIZE_MAX || slot >= nodes_.size() || nodes_[slot] != node) return;
    nodes_[slot] = nullptr;
    node->*slot_ = SIZE_MAX;
    ++holes_;
    if (!walking_) compact();
}

void NodeSlotList::compact() {
    if (holes_ == 0) return;
    // Order is kept: [A, null, C] becomes [A, C], and C's slot drops from 2 to 1.
    size_t w = 0;
    for (size_t r = 0; r < nodes_.size(); ++r) {
        if (!nodes_[r]) continue;
        nodes_[r]->*slot_ = w;
        nodes_[w++] = nodes_[r];
    }
    nodes_.resize(w);
    holes_ = 0;
}

void NodeSlotList::forEach(const std::function<void(Node*)>& step) {
    walking_ = true;
    // Indexing up to the starting count stays valid when a step's add reallocates the array.
    const size_t n = nodes_.size();
    for (size_t i = 0; i < n; ++i) {
        Node* node = nodes_[i];
        if (!node) continue;
        NodePtr keep = node->weak_from_this().lock();
        step(node);
    }
    walking_ = false;
    compact();
}

std::vector<Node*> NodeSlotList::snapshot() const {
    std::vector<Node*> present;
    present.reserve(size());
    for (Node* node : nodes_)
        if (node) present.push_back(node);
    return present;
}

}  // namespace eng
