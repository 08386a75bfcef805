#pragma once
// The hero-table fixture world (tests/fixtures/config/heroes): the rows the design gives plus a few rows
// that show a case (broken lines, candidates for star-up and rollback), read lazily through the real
// catalogue, with the readers' log lines recorded.

#include <string>
#include <string_view>
#include <vector>

#include "CfgTestFiles.h"
#include "game/config/CfgMgr.h"

namespace zq {

struct HeroCfgWorld {
    // A phone records the prefix and loads nothing, so the answer is always false.
    HeroCfgWorld() { (void)cfg.Init("heroes."); }

    // Whether some recorded reader line contains `part`.
    bool logged(std::string_view part) const {
        for (const auto& l : lines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }

    CfgHarness harness;
    CfgMgr cfg{harness.options(true)};  // a phone: only the tables a test reads are loaded
    std::vector<std::string> lines;
    LogHook log{[this](LogHook::Level, std::string_view l) { lines.emplace_back(l); }};
};

}  // namespace zq
