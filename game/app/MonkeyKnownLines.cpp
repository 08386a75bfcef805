#include "game/app/MonkeyKnownLines.h"

#include <array>

namespace zq {

namespace {

constexpr std::array<KnownLogLine, 0> kMonkeyKnownErrorLines{};

}  // namespace

std::span<const KnownLogLine> monkeyKnownErrorLines() {
    return kMonkeyKnownErrorLines;
}

}  // namespace zq
