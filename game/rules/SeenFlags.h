#pragma once
// The seen-today flags the city's red dots read of the labyrinth and the summon screens, which set them.

#include <cstdint>
#include <optional>

namespace zq {

// The labyrinth dot's flag of the day: unset until the first check after a new-day push, false once the
// labyrinth screen has been opened that day.
struct LabyrinthDot {
    std::optional<bool> isShowLabyrinth;
};

// The summon screen's flag the city's summon red point reads: 1 once it has been opened, 2 after a drop
// that may summon again.
struct SummonSeen {
    int64_t isAlreadyShow = 0;
};

}  // namespace zq
