#pragma once
// gevent: the publish-and-subscribe bus. Delivery is synchronous, before the send returns.
//
// Sections
//   GEventType       an event's name: a number or a text (the default one is absent)
//   GEvent           addListener / removeListener / dispatch / call / removeAll
//   GEventBinder     a node's own listeners: one per event type, all dropped with the binder
//
// Listeners of one event run group by group in ascending priority, and within a group in the order they
// were added. A send walks a snapshot of the listeners: one added by a callback first hears the next send,
// and one removed by a callback is skipped from then on, even by the send in progress.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "game/core/Error.h"
#include "game/core/LogHook.h"
#include "game/core/Value.h"

namespace zq {

// ---------------------------------------------------------------------------------------------------------
// GEventType
// ---------------------------------------------------------------------------------------------------------

class GEventType {
public:
    GEventType() = default;                                 // absent
    GEventType(int64_t n) : v_(n) {}                        // NOLINT(google-explicit-constructor)
    GEventType(int n) : v_(int64_t{n}) {}                   // NOLINT(google-explicit-constructor)
    GEventType(std::string_view s) : v_(std::string(s)) {}  // NOLINT(google-explicit-constructor)
    GEventType(const char* s) : v_(std::string(s)) {}       // NOLINT(google-explicit-constructor)
    GEventType(std::string s) : v_(std::move(s)) {}         // NOLINT(google-explicit-constructor)

    bool absent() const { return v_.index() == 0; }
    bool isNumber() const { return v_.index() == 1; }
    int64_t number() const { return isNumber() ? std::get<1>(v_) : 0; }
    std::string_view text() const {
        return v_.index() == 2 ? std::string_view(std::get<2>(v_)) : std::string_view();
    }
    std::string toString() const;  // "nil", the number's digits, or the text
    Value toValue() const;

    auto operator<=>(const GEventType&) const = default;
    bool operator==(const GEventType&) const = default;

private:
    std::variant<std::monostate, int64_t, std::string> v_;
};

// ---------------------------------------------------------------------------------------------------------
// GEvent
// ---------------------------------------------------------------------------------------------------------

// What removeListener needs back.
struct GEventListener {
    int64_t id = 0;
    GEventType eventType;
    double priority = 0;
    uint64_t generation = 0;  // which life of the bus (see removeAll) handed it out
};

class GEvent {
public:
    using Args = std::span<const Value>;
    // Receives the event type before the sent arguments.
    using Callback = std::function<void(const GEventType& eventType, Args args)>;
    static constexpr double kDefaultPriority = 99;

    explicit GEvent(LogHook log = {}) : log_(std::move(log)) {}
    GEvent(const GEvent&) = delete;
    GEvent& operator=(const GEvent&) = delete;

    // Fails with "this eventType == nil,please add it in GameEvent" for an absent type and with
    // "invalid event priority" for a priority that is not a number (NaN); nothing is added then.
    Result<GEventListener> addListener(const GEventType& eventType, Callback callBack,
                                       std::optional<double> priority = std::nullopt);
    // A listener with an object: the callback gets the object first, like the receiver of a method, and is
    // skipped once the object is gone, so a listener never outlives what it talks to.
    template <class Obj>
    Result<GEventListener> addListener(const GEventType& eventType, std::weak_ptr<Obj> object,
                                       std::function<void(Obj& object, const GEventType&, Args)> callBack,
                                       std::optional<double> priority = std::nullopt) {
        return addListener(
            eventType,
            [object = std::move(object), callBack = std::move(callBack)](const GEventType& type, Args args) {
                if (auto obj = object.lock()) callBack(*obj, type, args);
            },
            priority);
    }

    // Removes the first listener of the handle's group with the handle's id; an unknown id changes nothing.
    // Fails with "invalid eventListener data:<handle>" for a handle without an id or an event type.
    Status removeListener(const GEventListener& handle);

    // Delivers to every listener of the type (see the ordering above). An absent type delivers nothing.
    void dispatch(const GEventType& eventType, Args args = {});
    // dispatch, after the trace line "$gevent:call event = <event>,args=<first argument>".
    void call(const GEventType& event, Args args = {});
    template <class... A>
    void send(const GEventType& event, A&&... args) {
        const Value values[] = {Value(), toValue(std::forward<A>(args))...};
        call(event, Args(values + 1, sizeof...(A)));
    }

    // Drops every listener; the next listener gets id 1 again. Handles from before are stale from then on
    // and remove nothing, though their ids come round again.
    void removeAll();

    int64_t lastId() const { return id_; }
    size_t listenerCount(const GEventType& eventType) const;
    // Every listener of every type.
    size_t listenerCount() const;
    // For owners that may outlive the bus (see GEventBinder).
    std::weak_ptr<void> lifeToken() const { return alive_; }

private:
    struct Entry {
        int64_t id;
        Callback callBack;
        bool removed = false;
    };
    using Group = std::vector<std::shared_ptr<Entry>>;

    template <class A>
    static Value toValue(A&& a) {
        if constexpr (std::is_same_v<std::remove_cvref_t<A>, Value>) {
            return std::forward<A>(a);
        } else {
            return Value(std::forward<A>(a));
        }
    }
    int64_t getID() { return ++id_; }

    LogHook log_;
    int64_t id_ = 0;
    uint64_t generation_ = 0;
    std::map<GEventType, std::map<double, Group>> eventMap_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

// ---------------------------------------------------------------------------------------------------------
// GEventBinder
// ---------------------------------------------------------------------------------------------------------

// The listeners a scene or widget holds: adding one for a type it already listens to replaces the old one;
// removeAll() (when the widget leaves the screen or the scene is replaced) and destruction drop them all.
class GEventBinder {
public:
    explicit GEventBinder(GEvent& bus) : bus_(&bus), busAlive_(bus.lifeToken()) {}
    ~GEventBinder() { removeAll(); }
    GEventBinder(const GEventBinder&) = delete;
    GEventBinder& operator=(const GEventBinder&) = delete;

    Status add(const GEventType& eventType, GEvent::Callback callBack);
    void remove(const GEventType& eventType);
    void removeAll();
    bool has(const GEventType& eventType) const { return handles_.count(eventType) != 0; }
    size_t size() const { return handles_.size(); }

private:
    GEvent* bus_;
    std::weak_ptr<void> busAlive_;
    std::map<GEventType, GEventListener> handles_;
};

}  // namespace zq
