#pragma once
// Event<Args...>: something that happened, announced by the layer it happened in and heard by the features
// that subscribed to it. The sender names the event after what happened ("a member left the union"); it never
// knows who listens, so a lower layer holds no slot named after what a feature does with the news.
//
// - subscribe(handler) adds a subscriber and returns the handle that removes it; subscribers hear an emit
//   in the order they subscribed. The handle may outlive the event (it then removes nothing).
// - emit(args...) calls every subscriber synchronously, before it returns. It walks the subscribers as they
//   were when it began: one added by a handler first hears the next emit, one removed by a handler is not
//   called from then on, even by the emit in progress. A handler may remove itself.
//
// Main thread only, like everything in the game.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "game/core/OwnerHandle.h"

namespace zq {

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    OwnerHandle subscribe(Handler handler) {
        if (!handler) return OwnerHandle();
        const uint64_t id = ++state_->lastId;
        state_->subscribers.push_back(std::make_shared<Subscriber>(Subscriber{id, std::move(handler)}));
        return OwnerHandle([weak = std::weak_ptr<State>(state_), id] {
            if (auto state = weak.lock()) state->remove(id);
        });
    }

    // Const: telling changes nothing of the event, so a sender that only reads its context may emit.
    void emit(Args... args) const {
        // Copies of the subscribers, so a handler that (un)subscribes, or destroys this event, changes
        // neither the walk nor the handler that is running.
        const std::vector<std::shared_ptr<Subscriber>> now = state_->subscribers;
        for (const std::shared_ptr<Subscriber>& s : now)
            if (s->live) s->handler(args...);
    }

    size_t subscriberCount() const { return state_->subscribers.size(); }

private:
    struct Subscriber {
        uint64_t id;
        Handler handler;
        bool live = true;
    };
    struct State {
        std::vector<std::shared_ptr<Subscriber>> subscribers;
        uint64_t lastId = 0;
        void remove(uint64_t id) {
            for (auto it = subscribers.begin(); it != subscribers.end(); ++it) {
                if ((*it)->id != id) continue;
                (*it)->live = false;
                subscribers.erase(it);
                return;
            }
        }
    };

    std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace zq
