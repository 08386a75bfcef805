#pragma once
// Messages stored by name in code: the ones without a descriptor row (special cases), and the pre-steps
// that run before the descriptors of a message that has one.

#include <span>
#include <string_view>

#include "game/core/Value.h"

namespace zq {

class dataIndexMgr;

using StoreStepFn = void (*)(dataIndexMgr& mgr, const Value& body);

struct StoreStep {
    std::string_view message;
    StoreStepFn run;
};

std::span<const StoreStep> storeSpecialCases();
std::span<const StoreStep> storePreSteps();

}  // namespace zq
