#pragma once
// The fixture screens (tests/fixtures/screens): layouts, sheets and pictures the ui tests load.

#include <string>

#include "engine/core/BuildPaths.h"

namespace zq::test {

inline const std::string kScreenFixtures = std::string(ZQ_SOURCE_DIR) + "/tests/fixtures/screens";

}  // namespace zq::test
