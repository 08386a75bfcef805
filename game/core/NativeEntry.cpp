/*
 * Keeps a registry of callable functions by dotted path and runs them by name, answering in JSON.
 * Beside the functions it counts how many lie below each leading path, which lets RVNRun tell a
 * namespace from an unknown name. Handles returned by add refer to the shared state weakly, so one
 * that outlives the registry does nothing.
 */
#include "game/core/NativeEntry.h"

#include "game/core/JsonFront.h"

namespace zq {

struct NativeEntries::State {
    struct Entry {
        NativeFn fn;
        // Identifies one registration, so the handle of a replaced function cannot remove its
        // successor.
        uint64_t serial = 0;
    };
    std::map<std::string, Entry, std::less<>> functions;
    std::map<std::string, int, std::less<>> namespaces;  // path -> functions registered below it
    uint64_t nextSerial = 1;

    // For "zq.ui.open" this adjusts "zq" and "zq.ui", not the full path. Every +1 needs its
    // matching -1, or a namespace would outlive its functions.
    void countNamespaces(std::string_view path, int delta) {
        for (size_t dot = path.find('.'); dot != std::string_view::npos; dot = path.find('.', dot + 1)) {
            auto it = namespaces.emplace(std::string(path.substr(0, dot)), 0).first;
            it->second += delta;
            if (it->second <= 0) namespaces.erase(it);
        }
    }
};

NativeEntries::NativeEntries(LogHook log) : log_(std::move(log)), state_(std::make_shared<State>()) {}

OwnerHandle NativeEntries::add(std::string path, NativeFn fn) {
    const uint64_t serial = state_->nextSerial++;
    auto [it, inserted] = state_->functions.insert_or_assign(path, State::Entry{std::move(fn), serial});
    // A replacement is not counted again, since the older handle will no longer subtract.
    if (inserted) state_->countNamespaces(path, +1);
    return OwnerHandle([weak = std::weak_ptr<State>(state_), path = std::move(path), serial] {
        auto state = weak.lock();
        if (!state) return;
        auto found = state->functions.find(path);
        if (found == state->functions.end() || found->second.serial != serial) return;
        state->functions.erase(found);
        state->countNamespaces(path, -1);
    });
}

size_t NativeEntries::size() const {
    return state_->functions.size();
}

std::string NativeEntries::RVNRun(std::string_view name, const std::vector<Value>& args) const {
    log_.debug("RVNRun " + std::string(name));
    static const std::string kNoValue = R"({"ERROR":1})";
    static const std::string kNotFunction = R"({"ERROR":2})";

    // Walk the parts: every leading part must be a namespace; the whole path a function.
    for (size_t dot = name.find('.'); dot != std::string_view::npos; dot = name.find('.', dot + 1)) {
        if (state_->namespaces.find(name.substr(0, dot)) == state_->namespaces.end()) return kNoValue;
    }
    // Checked before the functions, so a path that is both answers as a namespace.
    if (state_->namespaces.find(name) != state_->namespaces.end()) return kNotFunction;
    auto it = state_->functions.find(name);
    if (it == state_->functions.end()) return kNoValue;
    // The copy keeps the callable alive if the call removes or replaces its own registration.
    const NativeFn fn = it->second.fn;
    Result<std::string> text = jsonEncodeList(fn(args));
    // Results that cannot be encoded also come back as an empty list.
    return text ? std::move(text).value() : std::string("[]");
}

}  // namespace zq
