/*
 * Keeps both tables as compile-time arrays and lends them out as spans over static storage, so
 * callers own nothing; the error table is empty, so its span has no entries.
 */
#include "game/app/MonkeyKnownLines.h"

#include <array>

namespace zq {

namespace {

constexpr std::array<KnownLogLine, 0> kMonkeyKnownErrorLines{};

constexpr std::array<KnownResult, 2> kMonkeyKnownResults{{
    {"ReqStoreAction", 2, "the shops refuse a good already bought out with 2"},
    {"ReqStoreAction", 3, "the shops refuse a purchase in a shop not yet open with 3"},
}};

}  // namespace

std::span<const KnownLogLine> monkeyKnownErrorLines() {
    return kMonkeyKnownErrorLines;
}

std::span<const KnownResult> monkeyKnownResults() {
    return kMonkeyKnownResults;
}

}  // namespace zq
