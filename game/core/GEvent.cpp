/*
 * Keeps the bus's listeners in a map from event type to priority to a list in order of adding, and
 * delivers to them from a copied list. Entries are shared between map and copy, so a removal marks
 * the entry as well as erasing it. The binder stores the handles addListener returns and gives
 * them back to removeListener, touching the bus only while its life token holds.
 */
#include "game/core/GEvent.h"

#include <cmath>

#include <fmt/format.h>

namespace zq {

// The cases are the variant's positions: 1 the number, 2 the text. Number 1 and text "1" print
// alike here yet remain different map keys.
std::string GEventType::toString() const {
    switch (v_.index()) {
        case 1:
            return std::to_string(std::get<1>(v_));
        case 2:
            return std::get<2>(v_);
        default:
            return "nil";
    }
}

Value GEventType::toValue() const {
    switch (v_.index()) {
        case 1:
            return Value(std::get<1>(v_));
        case 2:
            return Value(std::get<2>(v_));
        default:
            return Value();
    }
}

Result<GEventListener> GEvent::addListener(const GEventType& eventType, Callback callBack,
                                           std::optional<double> priority) {
    const double p = priority.value_or(kDefaultPriority);
    // A NaN key would break the ordering of the groups.
    if (std::isnan(p)) return Error{"invalid event priority"};
    if (eventType.absent()) return Error{"this eventType == nil,please add it in GameEvent"};
    // Taken after both checks, so a refused listener uses up no id.
    const int64_t id = getID();
    eventMap_[eventType][p].push_back(std::make_shared<Entry>(Entry{id, std::move(callBack)}));
    return GEventListener{.id = id, .eventType = eventType, .priority = p, .generation = generation_};
}

Status GEvent::removeListener(const GEventListener& handle) {
    if (handle.id <= 0 || handle.eventType.absent() || std::isnan(handle.priority)) {
        return Error{fmt::format("invalid eventListener data:{{id = {}, eventType = {}, priority = {}}}",
                                 handle.id, handle.eventType.toString(), handle.priority)};
    }
    // Ids restart at 1 after removeAll, so an old handle could match a new listener's id; the
    // generation tells them apart.
    if (handle.generation != generation_) return {};
    auto type = eventMap_.find(handle.eventType);
    if (type == eventMap_.end()) return {};
    auto group = type->second.find(handle.priority);
    if (group == type->second.end()) return {};
    Group& entries = group->second;
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        if ((*it)->id == handle.id) {
            (*it)->removed = true;
            // A dispatch under way may still hold this entry, which is why it was marked first.
            // The loop must stop here, as erasing invalidates the iterator.
            entries.erase(it);
            break;
        }
    }
    return {};
}

void GEvent::dispatch(const GEventType& eventType, Args args) {
    auto type = eventMap_.find(eventType);
    if (type == eventMap_.end()) return;
    // Callbacks may add or remove listeners, which would invalidate iterators into the groups. The
    // copy holds pointers, so marks set meanwhile are still seen.
    std::vector<std::shared_ptr<Entry>> snapshot;
    for (const auto& [priority, group] : type->second)
        snapshot.insert(snapshot.end(), group.begin(), group.end());
    for (const auto& entry : snapshot) {
        // Checked just before each call, not when copying. An empty callback is skipped because
        // calling an empty std::function throws.
        if (!entry->removed && entry->callBack) entry->callBack(eventType, args);
    }
}

void GEvent::call(const GEventType& event, Args args) {
    // Building the text costs a format and a conversion, so it is done only when a log sink is
    // set.
    if (log_.write) {
        log_.trace(fmt::format("$gevent:call event = {},args={}", event.toString(),
                               args.empty() ? std::string("nil") : tostring(args.front())));
    }
    dispatch(event, args);
}

void GEvent::removeAll() {
    // Marks come before the clear so that a dispatch in progress, which keeps its entries alive,
    // calls none of the rest.
    for (auto& [type, groups] : eventMap_)
        for (auto& [priority, group] : groups)
            for (auto& entry : group) entry->removed = true;
    eventMap_.clear();
    id_ = 0;
    ++generation_;
}

size_t GEvent::listenerCount(const GEventType& eventType) const {
    auto type = eventMap_.find(eventType);
    if (type == eventMap_.end()) return 0;
    size_t n = 0;
    for (const auto& [priority, group] : type->second) n += group.size();
    return n;
}

size_t GEvent::listenerCount() const {
    size_t n = 0;
    for (const auto& [type, groups] : eventMap_)
        for (const auto& [priority, group] : groups) n += group.size();
    return n;
}

Status GEventBinder::add(const GEventType& eventType, GEvent::Callback callBack) {
    if (busAlive_.expired()) return Error{"the event bus is gone"};
    // The old listener goes first, so if the bus then refuses the new one, the binder holds
    // nothing for this type.
    remove(eventType);
    auto handle = bus_->addListener(eventType, std::move(callBack));
    if (!handle) return handle.error();
    handles_[eventType] = handle.value();
    return {};
}

void GEventBinder::remove(const GEventType& eventType) {
    auto it = handles_.find(eventType);
    if (it == handles_.end()) return;
    if (!busAlive_.expired()) (void)bus_->removeListener(it->second);
    handles_.erase(it);
}

void GEventBinder::removeAll() {
    if (!busAlive_.expired())
        for (const auto& [type, handle] : handles_) (void)bus_->removeListener(handle);
    handles_.clear();
}

}  // namespace zq
