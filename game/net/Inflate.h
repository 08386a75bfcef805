#pragma once
// Streaming zlib inflate with an output cap, for bodies marked Crypt 2. A stream that is damaged, cut short,
// followed by stray bytes or larger than the cap once inflated is a failure, never a partial result.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace zq {

std::optional<std::string> inflateCapped(std::string_view zlibStream, size_t maxOut);

}  // namespace zq
