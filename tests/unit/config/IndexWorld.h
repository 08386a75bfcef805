#pragma once
// The task and mode fixture world (tests/fixtures/config/modes, over the empty catalogue of
// tests/fixtures/config for every table it does not hold) behind a phone catalogue, with every log line and
// error report kept. A variant (tests/fixtures/config/modes/variants/<name>) replaces some of its tables.

#include <string>
#include <string_view>
#include <vector>

#include "CfgTestFiles.h"
#include "engine/core/BuildPaths.h"

namespace zq {

class IndexWorld : public FixtureCatalogue {
public:
    explicit IndexWorld(std::string_view variant = {}) : FixtureCatalogue(searchPaths(variant)) {}

    // The catalogue after load(), which builds every index.
    CfgMgr& loaded() {
        if (!catalogue().loaded()) (void)catalogue().load();
        return catalogue();
    }
    const CfgIndexes& idx() { return loaded().indexes(); }

private:
    static std::vector<std::string> searchPaths(std::string_view variant) {
        const std::string root = std::string(ZQ_SOURCE_DIR) + "/tests/fixtures/config";
        std::vector<std::string> paths;
        if (!variant.empty()) paths.push_back(root + "/modes/variants/" + std::string(variant));
        paths.push_back(root + "/modes");
        paths.push_back(root);
        return paths;
    }
};

}  // namespace zq
