#pragma once
// The text of a hero share, the one chat message whose text both ends read: the share picker writes it, the
// stand-in server checks it before it posts the line, and every chat screen reads it back.
// "gid,level|g1,l1;g2,l2;g3,l3;g4,l4", every value a decimal without sign, leading zeros or spaces, an empty
// slot written 0,0. The reader is strict (decimal digits within 32 bits, a known hero, level 1 or more);
// pieces of equipment past the fourth are ignored and a piece that does not read is an empty slot.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace zq {

inline constexpr size_t kHeroShareSlots = 4;

// A read share: the hero, its level and the four slots {gid, level} ({0, 0} empty).
struct HeroShare {
    int64_t gid = 0;
    int64_t level = 0;
    std::array<std::pair<int64_t, int64_t>, kHeroShareSlots> equip{};
};

// A decimal within 32 bits, digits only (no sign, no space); "0" itself reads.
std::optional<int64_t> shareNumber(std::string_view token);

// The text of a share; a negative value is written 0.
std::string writeHeroShare(const HeroShare& share);

// Strict: none for a hero part that does not read, a hero heroKnown does not know or a level below 1.
std::optional<HeroShare> parseHeroShare(std::string_view text, const std::function<bool(int64_t)>& heroKnown);

// The hero id a share text names (the hero part's first number), none when it does not read.
std::optional<int64_t> heroShareGid(std::string_view text);

}  // namespace zq
