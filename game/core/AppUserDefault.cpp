/*
 * Reads and writes settings in the key-value store under keys that carry the current user's
 * prefix. resetPath sets the prefix; each getter and setter then passes its key through resetKey,
 * so a change of prefix takes effect at the next call and moves nothing already stored. A setter
 * without a value ends in refuse and never reaches the store.
 */
#include "game/core/AppUserDefault.h"

#include <algorithm>

#include "engine/platform/KeyValueStore.h"

namespace zq {

void AppUserDefault::resetPath(std::optional<int64_t> id) {
    // Presence decides, not the number: id 0 gives "0_", while no id gives an empty prefix.
    path_ = id ? std::to_string(*id) + "_" : std::string();
}

std::string AppUserDefault::resetKey(std::string_view key) const {
    // Exempt keys match as whole names, case included. With id 42, "isMusicOn" stays as it is and
    // "volume" becomes "42_volume".
    const bool exempt =
        std::find(kUnprefixedKeys.begin(), kUnprefixedKeys.end(), key) != kUnprefixedKeys.end();
    if (exempt || path_.empty()) return std::string(key);
    return path_ + std::string(key);
}

bool AppUserDefault::getBoolForKey(std::string_view key, std::optional<bool> fallback) const {
    return store_.getBoolForKey(resetKey(key), fallback.value_or(false));
}
int64_t AppUserDefault::getIntegerForKey(std::string_view key, std::optional<int64_t> fallback) const {
    return store_.getIntegerForKey(resetKey(key), fallback.value_or(0));
}
double AppUserDefault::getFloatForKey(std::string_view key, std::optional<double> fallback) const {
    return store_.getFloatForKey(resetKey(key), fallback.value_or(0.0));
}
std::string AppUserDefault::getStringForKey(std::string_view key,
                                            std::optional<std::string_view> fallback) const {
    return store_.getStringForKey(resetKey(key), fallback.value_or(std::string_view()));
}

// Returns false so that a setter can log and report failure in one statement. The key is logged as
// the caller gave it, without the prefix.
bool AppUserDefault::refuse(std::string_view setter, std::string_view key) const {
    debug_.dlog({Value("AppUserDefault:" + std::string(setter)), Value(key), Value("value must not be nil")});
    return false;
}

bool AppUserDefault::setBoolForKey(std::string_view key, std::optional<bool> value) {
    if (!value) return refuse("setBoolForKey", key);
    return store_.setBoolForKey(resetKey(key), *value);
}
bool AppUserDefault::setIntegerForKey(std::string_view key, std::optional<int64_t> value) {
    if (!value) return refuse("setIntegerForKey", key);
    return store_.setIntegerForKey(resetKey(key), *value);
}
bool AppUserDefault::setFloatForKey(std::string_view key, std::optional<double> value) {
    if (!value) return refuse("setFloatForKey", key);
    return store_.setFloatForKey(resetKey(key), *value);
}
bool AppUserDefault::setStringForKey(std::string_view key, std::optional<std::string_view> value) {
    if (!value) return refuse("setStringForKey", key);
    return store_.setStringForKey(resetKey(key), *value);
}

bool AppUserDefault::flush() {
    return store_.flush();
}

}  // namespace zq
