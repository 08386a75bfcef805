#pragma once
// A hero's shown name, as the city overlay, the campaign page and the chat show it.

#include <cstdint>
#include <optional>
#include <string>

#include "game/data/RuleContext.h"

namespace zq {

// None without the hero's row.
std::optional<std::string> heroShownName(const RuleContext& rules, int64_t heroId);

}  // namespace zq
