#pragma once
// Handle ids and the owning handle that gives one back.
//
// Sections
//   handleMgr      integer ids shared by every registry (store subscriptions, listen events, dialogs ...)
//   Subscription   the holder's side of one registration: drops it once, then forgets its id
//
// An id is held by one owner at a time. A freed id is handed out again, the one freed last first, so a
// holder that kept a raw id after giving it back could later drop somebody else's registration. That is
// why registries hand out a Subscription: releasing it clears the id it held, and a second release (or a
// release after the registry is gone) does nothing.

#include <cstdint>
#include <memory>
#include <vector>

namespace zq {

// ---------------------------------------------------------------------------------------------------------
// handleMgr
// ---------------------------------------------------------------------------------------------------------

class handleMgr {
public:
    // An id from 1 up: the id freed last when there is one, else one more than the largest handed out.
    int get();
    // Frees a held id. An id that is free already, never handed out, or 0 changes nothing, so no id can
    // enter the free pool twice.
    void del(int id);
    bool isHeld(int id) const { return id >= 1 && id <= static_cast<int>(held_.size()) && held_[id - 1]; }
    // The ids out now: every live subscription, listen event and dialog handle.
    size_t heldCount() const { return held_.size() - free_.size(); }

private:
    std::vector<uint8_t> held_;  // marker per id ever handed out: 1 held, 0 free
    std::vector<int> free_;      // the id freed last on top
};

// ---------------------------------------------------------------------------------------------------------
// Subscription
// ---------------------------------------------------------------------------------------------------------

// A registry that hands out Subscriptions. dropSubscription removes the registration made under that id
// with that serial (a number the registry never reuses) and frees the id; anything else changes nothing,
// so a handle whose registration went another way cannot reach the one that got its id next.
class SubscriptionOwner {
public:
    virtual void dropSubscription(int id, uint64_t serial) = 0;

protected:
    ~SubscriptionOwner() = default;
};

// Move-only; destroying or resetting it unsubscribes. It holds its registry weakly, so it may outlive it.
class [[nodiscard]] Subscription {
public:
    Subscription() = default;
    Subscription(std::weak_ptr<SubscriptionOwner> owner, int id, uint64_t serial)
        : owner_(std::move(owner)), id_(id), serial_(serial) {}
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    Subscription(Subscription&& other) noexcept
        : owner_(std::move(other.owner_)), id_(other.id_), serial_(other.serial_) {
        other.id_ = 0;
    }
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            reset();
            owner_ = std::move(other.owner_);
            id_ = other.id_;
            serial_ = other.serial_;
            other.id_ = 0;
        }
        return *this;
    }
    ~Subscription() { reset(); }

    // 0 once released.
    int id() const { return id_; }
    bool active() const { return id_ != 0; }

    void reset() {
        const int id = id_;
        id_ = 0;
        if (id == 0) return;
        if (auto owner = owner_.lock()) owner->dropSubscription(id, serial_);
        owner_.reset();
    }

private:
    std::weak_ptr<SubscriptionOwner> owner_;
    int id_ = 0;
    uint64_t serial_ = 0;
};

}  // namespace zq
