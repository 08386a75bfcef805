#pragma once
// The task and mode fixture world (tests/fixtures/config/modes, over the empty catalogue of
// tests/fixtures/config for every table it does not hold) behind a phone catalogue, with every log line and
// error report kept. A variant (tests/fixtures/config/modes/variants/<name>) replaces some of its tables.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/FileUtils.h"
#include "game/config/CfgMgr.h"

namespace zq {

class IndexWorld {
public:
    explicit IndexWorld(std::string_view variant = {}) {
        const std::string root = std::string(ZQ_SOURCE_DIR) + "/tests/fixtures/config";
        std::vector<std::string> paths;
        if (!variant.empty()) paths.push_back(root + "/modes/variants/" + std::string(variant));
        paths.push_back(root + "/modes");
        paths.push_back(root);
        files_.setSearchPaths(paths);
        cfg_ = std::make_unique<CfgMgr>(CfgMgrOptions{
            .read = [this](std::string_view name) -> std::optional<std::string> {
                if (auto it = overrides.find(std::string(name)); it != overrides.end()) return it->second;
                return files_.readResource(name);
            },
            .phone = true,
            .log = log(),
            .onError = [this](const std::string& m) { errors.push_back(m); },
        });
    }

    // "conf/<table>.json" -> the file's text; set before the first read.
    std::map<std::string, std::string> overrides;

    // The catalogue after load(), which builds every index.
    CfgMgr& loaded() {
        if (!cfg_->loaded()) (void)cfg_->load();
        return *cfg_;
    }
    const CfgIndexes& idx() { return loaded().indexes(); }

    LogHook log() {
        return LogHook{[this](LogHook::Level, std::string_view line) { logs.emplace_back(line); }};
    }
    bool logged(std::string_view part) const {
        for (const auto& l : logs)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }

    std::vector<std::string> logs;
    std::vector<std::string> errors;

private:
    eng::FileUtils files_;
    std::unique_ptr<CfgMgr> cfg_;
};

}  // namespace zq
