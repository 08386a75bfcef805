#pragma once
// The mall rule tests' products in a rule world.

#include <cstdint>
#include <string>

#include "unit/hero/RuleWorld.h"

namespace zq::test {

// topupItem[gid] = {"topup_gid": gid, <fields>}; `fields` are more members of the object, or none.
inline void product(RuleWorld& w, int64_t gid, const std::string& fields) {
    w.set("topupItem", gid,
          R"({"topup_gid": )" + std::to_string(gid) + (fields.empty() ? "" : ", ") + fields + "}");
}

}  // namespace zq::test
