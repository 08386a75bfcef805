/*
 * Keeps callbacks under event names and runs those of one name on request. Each registration is
 * recorded twice in the Registry, in listeners by event and id and in eventOf by id, and both
 * records are made and dropped together. The Subscription handed back reaches the Registry only
 * weakly; releasing it and calling removeListenEvent both end in Registry::drop. A serial beside
 * each id tells registrations apart when handleMgr gives an id out again.
 */
#include "game/data/globalListenMgr.h"

#include <vector>

namespace zq {

struct globalListenMgr::Registry final : SubscriptionOwner {
    // A member rather than in an anonymous namespace: the listeners' map below is keyed through it.
    struct TextHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };

    explicit Registry(handleMgr& h) : handles(h) {}

    struct Owner {
        std::string event;
        uint64_t serial;
    };

    void dropSubscription(int id, uint64_t serial) override {
        auto owner = eventOf.find(id);
        if (owner == eventOf.end() || owner->second.serial != serial) return;
        drop(owner);
    }

    // The listener goes first, because the event name that finds it lives in the owner entry
    // erased after it. The id is freed last, once neither map holds it.
    void drop(std::unordered_map<int, Owner>::iterator owner) {
        const int id = owner->first;
        auto event = listeners.find(owner->second.event);
        if (event != listeners.end()) {
            event->second.erase(id);
            if (event->second.empty()) listeners.erase(event);
        }
        eventOf.erase(owner);
        handles.del(id);
    }

    handleMgr& handles;
    struct Listener {
        std::shared_ptr<const std::function<void()>> fn;
        uint64_t serial;  // tells a reused id from the registration a run started with
    };
    uint64_t nextSerial = 1;
    std::unordered_map<std::string, std::map<int, Listener>, TextHash, std::equal_to<>> listeners;
    std::unordered_map<int, Owner> eventOf;
};

globalListenMgr::globalListenMgr(handleMgr& handles) : registry_(std::make_shared<Registry>(handles)) {}

globalListenMgr::~globalListenMgr() {
    // Give the ids of listeners still registered back, so ids stay unique across the registries that remain.
    for (auto& [id, event] : registry_->eventOf) registry_->handles.del(id);
}

Subscription globalListenMgr::addListenEvent(std::string_view eventName, std::function<void()> func) {
    const int id = registry_->handles.get();
    auto event = registry_->listeners.find(eventName);
    if (event == registry_->listeners.end()) event = registry_->listeners.emplace(std::string(eventName), std::map<int, Registry::Listener>{}).first;
    // One serial goes into both maps and the handle: dropSubscription checks the handle's against
    // eventOf, execListenEvent its list against listeners.
    const uint64_t serial = registry_->nextSerial++;
    event->second.emplace(id, Registry::Listener{std::make_shared<const std::function<void()>>(std::move(func)), serial});
    registry_->eventOf.emplace(id, Registry::Owner{std::string(eventName), serial});
    return Subscription(registry_, id, serial);
}

void globalListenMgr::removeListenEvent(std::string_view eventName, int id) {
    auto owner = registry_->eventOf.find(id);
    if (owner == registry_->eventOf.end() || owner->second.event != eventName) return;
    registry_->drop(owner);
}

// Works from ids and serials listed before the first call, since a callback may change the map
// being walked. Ids run in ascending order, so with a reused id a newer listener can be called
// before an older one.
void globalListenMgr::execListenEvent(std::string_view eventName) {
    auto event = registry_->listeners.find(eventName);
    if (event == registry_->listeners.end()) return;
    std::vector<std::pair<int, uint64_t>> due;
    due.reserve(event->second.size());
    for (auto& [id, listener] : event->second) due.emplace_back(id, listener.serial);
    for (auto [id, serial] : due) {
        auto current = registry_->listeners.find(eventName);
        if (current == registry_->listeners.end()) return;
        auto entry = current->second.find(id);
        // If id 3 is removed and given to a new listener during the run, the serials differ and
        // the newcomer is skipped.
        if (entry == current->second.end() || entry->second.serial != serial) continue;
        auto fn = entry->second.fn;  // keeps the callback alive if it removes itself
        if (*fn) (*fn)();
    }
}

size_t globalListenMgr::listenerCount(std::string_view eventName) const {
    auto event = registry_->listeners.find(eventName);
    return event == registry_->listeners.end() ? 0 : event->second.size();
}

}  // namespace zq
