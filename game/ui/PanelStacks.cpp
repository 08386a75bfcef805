/*
 * Three stacks of open panels, oldest entry first and newest last. Each entry pairs a name with a
 * node, held weakly, so a stack never keeps a closed panel's node alive. The first stack runs
 * return callbacks to get back to an earlier panel; the other two switch node visibility as
 * entries come and go.
 */
#include "game/ui/PanelStacks.h"

namespace zq {

namespace {

template <class Entries>
std::vector<std::string> namesOf(const Entries& entries) {
    std::vector<std::string> out;
    out.reserve(entries.size());
    for (const auto& e : entries) out.push_back(e.name);
    return out;
}

// An entry whose node is gone matches nothing, even a new node that took its address.
template <class Entry>
bool holds(const Entry& e, const eng::Node* node) {
    return e.id == node && !e.node.expired();
}

// Removes the newest entry with both the name and the node; answers whether one went.
template <class Entries>
bool removeNewest(Entries& entries, std::string_view name, const eng::Node* node) {
    // Counting down this way is sound for an unsigned index: three entries give 2, 1, 0, and an
    // empty stack skips the loop.
    for (size_t i = entries.size(); i-- > 0;) {
        if (entries[i].name == name && holds(entries[i], node)) {
            entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(i));
            return true;
        }
    }
    return false;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------
// allPanelMgr
// ---------------------------------------------------------------------------------------------------------

void allPanelMgr::push(std::string name, const eng::NodePtr& node, std::function<void()> onReturn,
                       std::optional<bool> isCanClose) {
    // Worked out before onReturn is moved from below. With no explicit flag, an entry can close
    // exactly when it has a callback.
    const bool canClose = isCanClose.value_or(static_cast<bool>(onReturn));
    entries_.push_back(Entry{.name = std::move(name),
                             .id = node.get(),
                             .node = node,
                             .onReturn = std::move(onReturn),
                             .isCanClose = canClose});
}

void allPanelMgr::pop(std::string_view name, const eng::Node* node) {
    for (size_t i = entries_.size(); i-- > 0;) {
        // A name may be stacked more than once, so a namesake with another node is passed over.
        if (entries_[i].name != name) continue;
        if (holds(entries_[i], node)) {
            entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
    }
}

void allPanelMgr::goToPanel(std::string_view name) {
    bool found = false;
    // This pass closes nothing: one entry above the target that cannot return cancels the whole
    // move, so it never stops halfway.
    for (size_t i = entries_.size(); i-- > 0;) {
        const Entry& e = entries_[i];
        if (e.name == name) {
            found = true;
            break;
        }
        if (!e.onReturn || !e.isCanClose) return;
    }
    if (!found) return;
    // By index from the top: each onReturn closes its panel, which takes its entry out; the walk ends at the
    // target or at an index that no longer holds an entry.
    for (size_t i = entries_.size(); i-- > 0;) {
        // The size test must precede the indexing, since callbacks shrink the stack. From
        // city_main, A, B to city_main: index 2 returns B, index 1 returns A, index 0 matches and
        // ends.
        if (i >= entries_.size() || entries_[i].name == name) break;
        if (entries_[i].node.expired() || !entries_[i].onReturn) continue;
        auto onReturn = entries_[i].onReturn;  // the call takes the entry away
        onReturn();
    }
}

std::vector<std::string> allPanelMgr::names() const {
    return namesOf(entries_);
}

// ---------------------------------------------------------------------------------------------------------
// fullPanelMgr
// ---------------------------------------------------------------------------------------------------------

void fullPanelMgr::push(std::string name, const eng::NodePtr& node) {
    entries_.push_back(Entry{.name = std::move(name), .id = node.get(), .node = node});
    for (size_t i = 0; i < entries_.size(); ++i) {
        // Only the newest full panel stays visible; nodes already gone are skipped.
        if (eng::NodePtr n = entries_[i].node.lock()) n->setVisible(i + 1 == entries_.size());
    }
    applyCityMapRule();
}

void fullPanelMgr::pop(std::string_view name, const eng::Node* node) {
    removeNewest(entries_, name, node);
    // Push hid everything beneath, so the entry now on top must be shown again.
    if (!entries_.empty())
        if (eng::NodePtr n = entries_.back().node.lock()) n->setVisible(true);
    applyCityMapRule();
}

void fullPanelMgr::applyCityMapRule() {
    // Applies only with city_main at the bottom; otherwise the background keeps its state. It
    // shows while city_main is alone and hides once a second entry covers it.
    if (entries_.empty() || entries_.front().name != "city_main" || !cityBg_) return;
    eng::Node* bg = cityBg_();
    if (!bg) return;
    bg->setVisible(entries_.size() == 1);
}

std::vector<std::string> fullPanelMgr::names() const {
    return namesOf(entries_);
}

// ---------------------------------------------------------------------------------------------------------
// popPanelMgr
// ---------------------------------------------------------------------------------------------------------

void popPanelMgr::push(std::string name, const eng::NodePtr& node, int canClose) {
    entries_.push_back(Entry{.name = std::move(name), .id = node.get(), .node = node, .isCan = canClose});
    for (size_t i = 0; i < entries_.size(); ++i) {
        eng::NodePtr n = entries_[i].node.lock();
        if (!n) continue;
        const bool newest = i + 1 == entries_.size();
        // An entry with isCan 1 hides under a newer one; any other value stays visible. Values 1,
        // 0, 1 from the bottom give hidden, visible, visible.
        n->setVisible(newest || entries_[i].isCan != 1);
    }
}

void popPanelMgr::pop(std::string_view name, const eng::Node* node) {
    removeNewest(entries_, name, node);
    // Only the new top is shown. Lower entries keep the visibility they had, so one hidden by
    // isCan 1 reappears when it becomes the newest.
    if (!entries_.empty())
        if (eng::NodePtr n = entries_.back().node.lock()) n->setVisible(true);
}

std::vector<std::string> popPanelMgr::names() const {
    return namesOf(entries_);
}

}  // namespace zq
