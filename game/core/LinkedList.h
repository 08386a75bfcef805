#pragma once
// vxlist: a doubly linked list with iterators that know their list, usable as a queue, a stack or an
// ordered list; ilist / rilist walk it front to back or back to front with the iterator at hand, so a
// loop body may erase the node it stands on (which ends the walk).
//
// Sections
//   list_iterator   next / prev / value / erase / valid
//   vxlist          ends, find, erase, insert, size, clone, print
//   ilist, rilist   range-for walks yielding (value, iterator)
//
// An iterator is valid while its list lives and its node is still in that list: an iterator whose node was
// erased by another iterator, or whose list is gone, points at nothing, and an iterator of one list changes
// nothing when handed to another list.

#include <cstddef>
#include <iostream>
#include <memory>
#include <optional>
#include <ostream>
#include <type_traits>
#include <utility>

#include "game/core/Value.h"

namespace zq {

template <class T>
class vxlist;

namespace detail {

template <class T>
struct ListCore;

template <class T>
struct ListNode {
    T value;
    std::shared_ptr<ListNode> next;
    std::weak_ptr<ListNode> prev;
    const ListCore<T>* owner = nullptr;  // null once the node left its list
};

template <class T>
struct ListCore {
    using Node = ListNode<T>;
    std::shared_ptr<Node> first;
    std::shared_ptr<Node> last;
    size_t count = 0;

    ~ListCore() { clear(); }

    bool holds(const std::shared_ptr<Node>& n) const { return n && n->owner == this; }

    std::shared_ptr<Node> make(T v) {
        auto n = std::make_shared<Node>(Node{std::move(v), nullptr, {}, this});
        ++count;
        return n;
    }
    static void detach(Node& n) {
        n.next.reset();
        n.prev.reset();
        n.owner = nullptr;
    }
    void pushBack(T v) {
        auto n = make(std::move(v));
        if (!last) {
            first = last = n;
            return;
        }
        n->prev = last;
        last->next = n;
        last = n;
    }
    void pushFront(T v) {
        auto n = make(std::move(v));
        if (!first) {
            first = last = n;
            return;
        }
        n->next = first;
        first->prev = n;
        first = n;
    }
    void unlink(const std::shared_ptr<Node>& n) {
        auto before = n->prev.lock();
        auto after = n->next;
        if (before) before->next = after; else first = after;
        if (after) after->prev = before; else last = before;
        detach(*n);
        --count;
    }
    std::shared_ptr<Node> insertAfter(const std::shared_ptr<Node>& at, T v) {
        auto n = make(std::move(v));
        n->prev = at;
        n->next = at->next;
        if (at->next) at->next->prev = n; else last = n;
        at->next = n;
        return n;
    }
    std::shared_ptr<Node> insertBefore(const std::shared_ptr<Node>& at, T v) {
        auto n = make(std::move(v));
        auto before = at->prev.lock();
        n->next = at;
        n->prev = before;
        at->prev = n;
        if (before) before->next = n; else first = n;
        return n;
    }
    // Iterative, so a long list does not unwind its nodes recursively.
    void clear() {
        auto n = std::move(first);
        last.reset();
        while (n) {
            auto next = std::move(n->next);
            detach(*n);
            n = std::move(next);
        }
        count = 0;
    }
};

}  // namespace detail

// ---------------------------------------------------------------------------------------------------------
// list_iterator
// ---------------------------------------------------------------------------------------------------------

template <class T>
class list_iterator {
public:
    list_iterator() = default;
    // An iterator of that list pointing at nothing.
    explicit list_iterator(const vxlist<T>& owner);

    // Moves `count` nodes; false when it ran out of nodes before the last move, else whether it now points
    // at a node. Running out leaves it pointing at nothing.
    bool next(int count = 1) { return move(count, true); }
    bool prev(int count = 1) { return move(count, false); }
    // The node's value, or nullptr.
    const T* value() const { return valid() ? &node_->value : nullptr; }
    T* value() { return valid() ? &node_->value : nullptr; }
    // Erases its node from its list; the iterator at the following node, and this one points at nothing.
    list_iterator erase();
    bool valid() const {
        auto core = owner_.lock();
        return core && core->holds(node_);
    }
    bool operator==(const list_iterator& o) const { return node_ == o.node_ && !owner_.owner_before(o.owner_) && !o.owner_.owner_before(owner_); }

private:
    friend class vxlist<T>;
    using Core = detail::ListCore<T>;
    using Node = detail::ListNode<T>;
    list_iterator(std::weak_ptr<Core> owner, std::shared_ptr<Node> node)
        : owner_(std::move(owner)), node_(std::move(node)) {}

    bool move(int count, bool forward) {
        if (!valid()) {
            node_.reset();
            return false;
        }
        for (int i = 0; i < count; ++i) {
            if (!node_) return false;
            node_ = forward ? node_->next : node_->prev.lock();
        }
        return node_ != nullptr;
    }

    std::weak_ptr<Core> owner_;
    std::shared_ptr<Node> node_;
};

// ---------------------------------------------------------------------------------------------------------
// vxlist
// ---------------------------------------------------------------------------------------------------------

template <class T>
class vxlist {
public:
    using iterator = list_iterator<T>;

    vxlist() : core_(std::make_shared<Core>()) {}
    vxlist(std::initializer_list<T> items) : vxlist() {
        for (const T& v : items) push_back(v);
    }
    vxlist(const vxlist&) = delete;  // clone() says what it shares
    vxlist& operator=(const vxlist&) = delete;
    vxlist(vxlist&&) noexcept = default;
    vxlist& operator=(vxlist&&) noexcept = default;

    void push_back(T v) { core_->pushBack(std::move(v)); }
    void push_front(T v) { core_->pushFront(std::move(v)); }
    // The removed value, or nothing on an empty list.
    std::optional<T> pop_back() { return popEnd(core_->last); }
    std::optional<T> pop_front() { return popEnd(core_->first); }
    const T* back() const { return core_->last ? &core_->last->value : nullptr; }
    const T* front() const { return core_->first ? &core_->first->value : nullptr; }
    bool empty() const { return !core_->first || !core_->last; }
    void clear() { core_->clear(); }
    size_t size() const { return core_->count; }

    iterator itr_begin() const { return iterator(core_, core_->first); }
    // At the last node itself, not past it.
    iterator itr_end() const { return iterator(core_, core_->last); }

    // Searches from `start` (moved by the search: at the match when true, at nothing otherwise).
    bool find(const T& v, iterator& start) const { return search(v, start, true); }
    bool rfind(const T& v, iterator& start) const { return search(v, start, false); }
    std::optional<iterator> find(const T& v) const {
        iterator it = itr_begin();
        if (search(v, it, true)) return it;
        return std::nullopt;
    }
    std::optional<iterator> rfind(const T& v) const {
        iterator it = itr_end();
        if (search(v, it, false)) return it;
        return std::nullopt;
    }

    // Erases the iterator's node: the iterator at the following node (at nothing after the last), and the
    // given one points at nothing. An iterator that is not valid for this list comes back unchanged.
    iterator erase(iterator& itr) {
        if (!owns(itr)) return itr;
        iterator after(core_, itr.node_->next);
        core_->unlink(itr.node_);
        itr.owner_.reset();
        itr.node_.reset();
        return after;
    }
    void erase_value(const T& v) {
        if (auto it = find(v)) erase(*it);
    }
    void erase_all(const T& v) {
        iterator it = itr_begin();
        while (search(v, it, true)) it = erase(it);
    }
    // After / before the iterator's node; nothing when the iterator is not valid for this list.
    std::optional<iterator> insert(const iterator& itr, T v) {
        if (!owns(itr)) return std::nullopt;
        return iterator(core_, core_->insertAfter(itr.node_, std::move(v)));
    }
    std::optional<iterator> insert_before(const iterator& itr, T v) {
        if (!owns(itr)) return std::nullopt;
        return iterator(core_, core_->insertBefore(itr.node_, std::move(v)));
    }

    // The same values in the same order; values held by reference (tables) are shared.
    vxlist clone() const {
        vxlist copy;
        for (auto n = core_->first; n; n = n->next) copy.push_back(n->value);
        return copy;
    }
    // One value per line, front to back.
    void print(std::ostream& out = std::cout) const {
        for (auto n = core_->first; n; n = n->next) {
            if constexpr (std::is_same_v<T, Value>) {
                out << tostring(n->value) << '\n';
            } else {
                out << n->value << '\n';
            }
        }
    }

    // ilist / rilist ranges.
    class Walk {
    public:
        struct Item {
            T& value;
            iterator& itr;
        };
        class It {
        public:
            It(iterator at, bool forward) : at_(std::move(at)), forward_(forward) {}
            Item operator*() { return Item{*at_.value(), at_}; }
            It& operator++() {
                at_.move(1, forward_);
                return *this;
            }
            bool operator==(std::default_sentinel_t) const { return !at_.valid(); }

        private:
            iterator at_;
            bool forward_;
        };
        Walk(iterator start, bool forward) : start_(std::move(start)), forward_(forward) {}
        It begin() const { return It(start_, forward_); }
        std::default_sentinel_t end() const { return {}; }

    private:
        iterator start_;
        bool forward_;
    };

private:
    friend class list_iterator<T>;
    using Core = detail::ListCore<T>;
    using Node = detail::ListNode<T>;

    bool owns(const iterator& itr) const {
        auto core = itr.owner_.lock();
        return core == core_ && core_->holds(itr.node_);
    }
    std::optional<T> popEnd(const std::shared_ptr<Node>& end) {
        if (!end) return std::nullopt;
        auto keep = end;
        T v = std::move(keep->value);
        core_->unlink(keep);
        return v;
    }
    bool search(const T& v, iterator& at, bool forward) const {
        if (!owns(at)) {
            at.node_.reset();
            return false;
        }
        while (at.node_) {
            if (at.node_->value == v) return true;
            at.node_ = forward ? at.node_->next : at.node_->prev.lock();
        }
        return false;
    }

    std::shared_ptr<Core> core_;
};

template <class T>
list_iterator<T>::list_iterator(const vxlist<T>& owner) : owner_(owner.core_) {}

template <class T>
list_iterator<T> list_iterator<T>::erase() {
    auto core = owner_.lock();
    if (!core || !core->holds(node_)) return *this;
    list_iterator after(owner_, node_->next);
    core->unlink(node_);
    owner_.reset();
    node_.reset();
    return after;
}

// for (auto [value, itr] : ilist(l)): front to back; rilist back to front.
template <class T>
typename vxlist<T>::Walk ilist(const vxlist<T>& l) {
    return typename vxlist<T>::Walk(l.itr_begin(), true);
}
template <class T>
typename vxlist<T>::Walk rilist(const vxlist<T>& l) {
    return typename vxlist<T>::Walk(l.itr_end(), false);
}

}  // namespace zq
