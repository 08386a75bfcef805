#pragma once
// The config fixture world (tests/fixtures/config) through the real resource reader, with reads counted per
// file, single files replaced or removed, and the hooks recorded.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/FileUtils.h"
#include "game/config/CfgMgr.h"

namespace zq {

// The fixture files through the real resource reader, with reads counted per file and single files
// replaced or removed by a test.
class CfgFiles {
public:
    CfgFiles() { files_.setSearchPaths({std::string(ZQ_SOURCE_DIR) + "/tests/fixtures/config"}); }

    CfgReader reader() {
        return [this](std::string_view name) -> std::optional<std::string> {
            const std::string key(name);
            ++reads[key];
            if (auto it = overrides.find(key); it != overrides.end()) return it->second;
            return files_.readResource(name);
        };
    }
    int total() const {
        int n = 0;
        for (const auto& [name, count] : reads) n += count;
        return n;
    }

    std::map<std::string, int> reads;
    std::map<std::string, std::optional<std::string>> overrides;  // nullopt: the file is missing

private:
    eng::FileUtils files_;
};

struct CfgHarness {
    CfgFiles files;
    std::vector<std::string> errors;  // what the error hook was given: one entry per crash report
    std::vector<std::string> logs;

    CfgMgrOptions options(bool phone) {
        return CfgMgrOptions{
            .read = files.reader(),
            .phone = phone,
            .log = LogHook{[this](LogHook::Level, std::string_view l) { logs.emplace_back(l); }},
            .onError = [this](const std::string& m) { errors.push_back(m); },
        };
    }
};

}  // namespace zq
