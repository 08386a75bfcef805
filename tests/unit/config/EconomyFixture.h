#pragma once
// The economy and campaign fixture world (tests/fixtures/config/economy) behind a lazily loading
// catalogue, with single files replaced by a test and every log line and error report kept.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/FileUtils.h"
#include "game/config/CfgMgr.h"

namespace zq {

class EconomyWorld {
public:
    EconomyWorld() {
        files_.setSearchPaths({std::string(ZQ_SOURCE_DIR) + "/tests/fixtures/config/economy"});
        cfg_ = std::make_unique<CfgMgr>(CfgMgrOptions{
            .read = [this](std::string_view name) -> std::optional<std::string> {
                if (auto it = overrides.find(std::string(name)); it != overrides.end()) return it->second;
                return files_.readResource(name);
            },
            .phone = true,  // only the tables a test reads are loaded
            .log = log(),
            .onError = [this](const std::string& m) { errors.push_back(m); },
        });
    }

    const CfgMgr& cfg() const { return *cfg_; }
    LogHook log() {
        return LogHook{[this](LogHook::Level, std::string_view line) { logs.emplace_back(line); }};
    }

    // "conf/<table>.json" -> the file's text; set before the table's first read.
    std::map<std::string, std::string> overrides;
    std::vector<std::string> logs;
    std::vector<std::string> errors;

private:
    eng::FileUtils files_;
    std::unique_ptr<CfgMgr> cfg_;
};

}  // namespace zq
