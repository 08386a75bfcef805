#pragma once
// AppUserDefault: the per-user local settings over the device's key-value store.
//
// Once the login reply named the user, every key is stored as "<user id>_<key>", except the four sound
// keys read before login. Settings every account of the device shares ("APKVerName", "lang",
// "chatLanType", ...) go to the store directly, never through here. Setters refuse a missing value and
// store nothing; they do not flush: callers flush after a group of writes.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "game/core/GameLog.h"

namespace eng {
class KeyValueStore;
}

namespace zq {

class AppUserDefault {
public:
    static constexpr std::array<std::string_view, 4> kUnprefixedKeys = {"isEffectOn", "isMusicOn",
                                                                        "is_play_effect", "is_play_music"};

    // Both must outlive this object.
    AppUserDefault(eng::KeyValueStore& store, const DebugLog& debug) : store_(store), debug_(debug) {}

    // The per-user prefix: "<id>_", or "" for no id. Nothing else clears it.
    void resetPath(std::optional<int64_t> id);
    const std::string& Path() const { return path_; }
    std::string resetKey(std::string_view key) const;

    // A given default (false and 0 count) answers for a missing key, else the store's own.
    bool getBoolForKey(std::string_view key, std::optional<bool> fallback = std::nullopt) const;
    int64_t getIntegerForKey(std::string_view key, std::optional<int64_t> fallback = std::nullopt) const;
    double getFloatForKey(std::string_view key, std::optional<double> fallback = std::nullopt) const;
    std::string getStringForKey(std::string_view key,
                                std::optional<std::string_view> fallback = std::nullopt) const;

    // False when the value is missing (refused, with a debug line) or the write failed.
    bool setBoolForKey(std::string_view key, std::optional<bool> value);
    bool setIntegerForKey(std::string_view key, std::optional<int64_t> value);
    bool setFloatForKey(std::string_view key, std::optional<double> value);
    bool setStringForKey(std::string_view key, std::optional<std::string_view> value);
    bool flush();

    eng::KeyValueStore& store() { return store_; }

private:
    bool refuse(std::string_view setter, std::string_view key) const;

    eng::KeyValueStore& store_;
    const DebugLog& debug_;
    std::string path_;
};

}  // namespace zq
