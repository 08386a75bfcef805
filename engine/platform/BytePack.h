#pragma once
// Byte-string pack and unpack driven by a format text, for binary records the scripts build by hand.
//
// Format characters (spaces are ignored):
//   <  >  =    little-endian, big-endian, native order for the items that follow (little-endian at start)
//   b B        signed / unsigned 8-bit integer
//   h H        signed / unsigned 16-bit integer
//   i I [n]    signed / unsigned integer of n bytes (1 to 8, default 4)
//   l L        signed / unsigned 64-bit integer
//   f d        32-bit / 64-bit IEEE float
//   s          text followed by a zero byte
//   c n        text of exactly n bytes (shorter values are padded with zero bytes)
// A malformed format, a value of the wrong kind, or data too short to unpack gives nullopt.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace eng {

using PackValue = std::variant<int64_t, double, std::string>;

std::optional<std::string> bytePack(std::string_view format, const std::vector<PackValue>& values);

struct UnpackResult {
    std::vector<PackValue> values;
    size_t next = 0;  // offset of the first byte after what was read
};
std::optional<UnpackResult> byteUnpack(std::string_view format, std::string_view data, size_t offset = 0);

}  // namespace eng
