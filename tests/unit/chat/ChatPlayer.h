#pragma once
// The player the chat manager's own tests run it for (its hooks' myUserId).

#include <cstdint>

namespace zq::test {

inline constexpr int64_t kChatMe = 500;

}  // namespace zq::test
