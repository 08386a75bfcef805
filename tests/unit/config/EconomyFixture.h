#pragma once
// The economy and campaign fixture world (tests/fixtures/config/economy) behind a lazily loading
// catalogue, with single files replaced by a test and every log line and error report kept.

#include <string>

#include "CfgTestFiles.h"
#include "engine/core/BuildPaths.h"

namespace zq {

class EconomyWorld : public FixtureCatalogue {
public:
    EconomyWorld() : FixtureCatalogue({std::string(ZQ_SOURCE_DIR) + "/tests/fixtures/config/economy"}) {}

    const CfgMgr& cfg() const { return catalogue(); }
};

}  // namespace zq
