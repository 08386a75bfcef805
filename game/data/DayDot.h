#pragma once
// The "seen today" red dots: a screen stores the day end of the new-day push in a local setting when it
// opens; until it does, the dot shows. The answer is cached in a flag: once false it stays false until the
// flag is reset (a new-day push, a new run), so a day's dot costs one settings read.

#include <charconv>
#include <optional>
#include <string_view>

#include "game/core/Value.h"

namespace zq {

// The setting read as a whole number; none for an empty or non-numeric text.
inline std::optional<int64_t> settingNumber(std::string_view text) {
    int64_t n = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return n;
}

// While the flag is unset or true: the dot shows (flag true) unless the setting equals today_ends of the
// new-day push (a missing setting and a missing day end count as equal), when it becomes false.
inline bool dayDotShows(std::optional<bool>& flag, std::string_view setting, const Value& newDay) {
    if (flag.has_value() && !*flag) return false;
    const Value* ends = newDay.isTable() ? newDay.find("today_ends") : nullptr;
    const std::optional<int64_t> seen = settingNumber(setting);
    const std::optional<int64_t> today =
        ends && ends->isNumber() ? std::optional<int64_t>(ends->asInt()) : std::nullopt;
    flag = seen != today;
    return *flag;
}

}  // namespace zq
