#pragma once
// A small world for rule tests: design tables written in the test (rows by field name, every field left
// out at its kind's empty value), a store, words shown as written, a clock and the push state, behind
// one RuleContext. Tables a test does not write are empty, or with `shipped` read from res/conf.

#include <gtest/gtest.h>

#include <fstream>
#include <initializer_list>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/BuildPaths.h"
#include "game/config/CfgMgr.h"
#include "game/data/RuleContext.h"
#include "game/data/handleMgr.h"
#include "unit/data/ValueJson.h"

namespace zq::test {

// No language table: every text shows as written, its placeholders filled.
class WrittenTexts final : public LangSource {
public:
    std::optional<int64_t> textId(std::string_view) const override { return std::nullopt; }
    std::optional<Value> langField(int64_t, std::string_view) const override { return std::nullopt; }
};

class RuleWorld {
public:
    explicit RuleWorld(bool shipped = false) : shipped_(shipped) {}
    RuleWorld(const RuleWorld&) = delete;
    RuleWorld& operator=(const RuleWorld&) = delete;

    // The rows of a table, before its first read.
    void rows(std::string_view table, std::initializer_list<nlohmann::json> rows) {
        rowList(table, std::vector<nlohmann::json>(rows));
    }
    void rowList(std::string_view table, const std::vector<nlohmann::json>& rows) {
        const CfgTableInfo* info = infoOf(table);
        ASSERT_NE(info, nullptr) << "no table " << table;
        nlohmann::json file{{"fields", nlohmann::json::array()}, {"rows", nlohmann::json::array()}};
        for (const CfgField& f : info->fields) file["fields"].push_back(std::string(f.name));
        for (const nlohmann::json& r : rows) {
            nlohmann::json cells = nlohmann::json::array();
            for (const CfgField& f : info->fields)
                cells.push_back(r.contains(f.name) ? r[std::string(f.name)] : emptyOf(f.kind));
            for (const auto& [name, v] : r.items()) {
                bool known = false;
                for (const CfgField& f : info->fields) known = known || f.name == name;
                EXPECT_TRUE(known) << table << " has no field " << name;
            }
            file["rows"].push_back(std::move(cells));
        }
        files_["conf/" + std::string(table) + ".json"] = file.dump();
    }
    // Builds the derived indexes over the tables written so far.
    // Builds the derived indexes over the tables written so far; the views kept over the store read the
    // tables too, so they start over.
    void index() {
        cfg.rebuildIndexes();
        ctx.views.clear();
    }

    // A store entry written as JSON.
    void set(std::string_view field, KeyRef index, std::string_view json) {
        store.set(field, index, V(json));
    }

    bool logged(std::string_view part) const {
        for (const std::string& l : logs)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }

    std::vector<std::string> logs;
    LogHook log{[this](LogHook::Level, std::string_view l) { logs.emplace_back(l); }};
    CfgMgr cfg{CfgMgrOptions{.read = [this](std::string_view name) { return read(name); },
                             .phone = true,
                             .log = log,
                             .onError = [this](const std::string& m) { logs.push_back(m); }}};
    WrittenTexts written;
    TextLookup text{written, "en"};
    handleMgr handles;
    dataMgr store{handles};
    double now = 1'000'000;
    PushState push;
    RuleContext ctx{cfg, store, text, [this] { return now; }, [this] { return &push; }, log};

private:
    static const CfgTableInfo* infoOf(std::string_view table) {
        for (const CfgTableInfo& t : conf::kCfgTables)
            if (t.name == table) return &t;
        return nullptr;
    }
    static nlohmann::json emptyOf(CfgKind kind) {
        switch (kind) {
            case CfgKind::Int:
            case CfgKind::Real:
                return 0;
            case CfgKind::String:
                return "";
            case CfgKind::Value:
                return nullptr;
            default:
                return nlohmann::json::array();
        }
    }
    std::optional<std::string> read(std::string_view name) {
        if (auto it = files_.find(std::string(name)); it != files_.end()) return it->second;
        if (shipped_) {
            std::ifstream in(std::string(ZQ_RES_DIR) + "/" + std::string(name), std::ios::binary);
            if (in) {
                std::ostringstream text;
                text << in.rdbuf();
                return text.str();
            }
        }
        // Any other table is there and empty.
        for (const CfgTableInfo& t : conf::kCfgTables)
            if ("conf/" + std::string(t.name) + ".json" == name) {
                nlohmann::json file{{"fields", nlohmann::json::array()}, {"rows", nlohmann::json::array()}};
                for (const CfgField& f : t.fields) file["fields"].push_back(std::string(f.name));
                return file.dump();
            }
        return std::nullopt;
    }

    bool shipped_;
    std::map<std::string, std::string> files_;
};

}  // namespace zq::test
