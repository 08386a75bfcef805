/*
 * Keeps callbacks in an ordered map inside a shared state block and numbers each registration, so
 * a handle can tell its own entry from a later one under the same key. Handles hold the state
 * weakly: one that outlives the table does nothing when dropped.
 */
#include "game/core/OtherHandler.h"

namespace zq {

struct OtherHandler::State {
    struct Entry {
        OtherHandlerFn fn;
        uint64_t serial = 0;
    };
    std::map<std::string, Entry, std::less<>> entries;
    uint64_t nextSerial = 1;
};

OtherHandler::OtherHandler() : state_(std::make_shared<State>()) {}

OwnerHandle OtherHandler::set(std::string key, OtherHandlerFn fn) {
    const uint64_t serial = state_->nextSerial++;
    state_->entries[key] = State::Entry{std::move(fn), serial};
    return OwnerHandle([weak = std::weak_ptr<State>(state_), key = std::move(key), serial] {
        auto state = weak.lock();
        if (!state) return;
        auto it = state->entries.find(key);
        // If "a" is set twice, the entries get serials 1 and 2; dropping the first handle finds 2
        // and erases nothing.
        if (it != state->entries.end() && it->second.serial == serial) state->entries.erase(it);
    });
}

bool OtherHandler::has(std::string_view key) const {
    return state_->entries.find(key) != state_->entries.end();
}

std::optional<Value> OtherHandler::call(std::string_view key, const Value& arg) const {
    auto it = state_->entries.find(key);
    // has() still reports a key whose function is empty, but calling that function would throw.
    if (it == state_->entries.end() || !it->second.fn) return std::nullopt;
    const OtherHandlerFn fn = it->second.fn;  // a copy: the callback may remove or replace its key
    return fn(arg);
}

size_t OtherHandler::size() const {
    return state_->entries.size();
}

std::vector<std::string> OtherHandler::keys() const {
    std::vector<std::string> out;
    for (const auto& [key, entry] : state_->entries) out.push_back(key);
    return out;
}

}  // namespace zq
