#pragma once
// The config fixture world (tests/fixtures/config) through the real resource reader, with reads counted per
// file, single files replaced or removed, and the hooks recorded; a catalogue over chosen fixture folders;
// the shipped rows (res/conf) behind a catalogue.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/FileUtils.h"
#include "engine/core/BuildPaths.h"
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

// A phone catalogue (only the tables a test reads are loaded) over fixture folders, the first path winning,
// with single files replaced by a test and every log line and error report kept.
class FixtureCatalogue {
public:
    explicit FixtureCatalogue(std::vector<std::string> searchPaths) {
        files_.setSearchPaths(std::move(searchPaths));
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
    FixtureCatalogue(const FixtureCatalogue&) = delete;
    FixtureCatalogue& operator=(const FixtureCatalogue&) = delete;

    LogHook log() {
        return LogHook{[this](LogHook::Level, std::string_view line) { logs.emplace_back(line); }};
    }
    // Whether some recorded log line contains `part`.
    bool logged(std::string_view part) const {
        for (const auto& l : logs)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }

    // "conf/<table>.json" -> the file's text; set before the table's first read.
    std::map<std::string, std::string> overrides;
    std::vector<std::string> logs;
    std::vector<std::string> errors;

protected:
    CfgMgr& catalogue() const { return *cfg_; }

private:
    eng::FileUtils files_;
    std::unique_ptr<CfgMgr> cfg_;
};

// The shipped rows (res/conf) behind a catalogue; log lines and error reports both go to `logs`, so a test
// that wants no line at all sees either.
struct ShippedCatalogue {
    explicit ShippedCatalogue(bool phone)
        : cfg(CfgMgrOptions{
              .read = cfgReaderFor(files),
              .phone = phone,
              .log = LogHook{[this](LogHook::Level, std::string_view l) { logs.emplace_back(l); }},
              .onError = [this](const std::string& m) { logs.push_back(m); },
          }) {
        files.setSearchPaths({ZQ_RES_DIR});
    }

    eng::FileUtils files;
    std::vector<std::string> logs;
    CfgMgr cfg;
};

// The Ids of rows (pointers to them), in order.
std::vector<int64_t> rowIds(const auto& rows) {
    std::vector<int64_t> out;
    for (const auto* r : rows) out.push_back(r->Id);
    return out;
}

}  // namespace zq
