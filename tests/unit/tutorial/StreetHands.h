#pragma once
// A city map that only records the streets a street step's hand went to.

#include <cstdint>
#include <vector>

#include "game/core/Value.h"
#include "game/tutorial/GuideLines.h"

namespace zq {

struct StreetHands final : StreetGuide {
    void showForGuide(const Value& params) override { hands.push_back(params.getInt("streetGid")); }
    std::vector<int64_t> hands;
};

}  // namespace zq
