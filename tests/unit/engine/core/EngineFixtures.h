#pragma once
// The engine fixture files (tests/fixtures/engine) the core tests read.

#include <string>

#include "engine/core/BuildPaths.h"

namespace eng::test {

inline const std::string kEngineFixtures = std::string(ZQ_SOURCE_DIR) + "/tests/fixtures/engine";

}  // namespace eng::test
