#pragma once
// vx_res_load: registered design tables loaded into keyed prototype records in three passes (parse,
// assemble across tables, check), with lookups by key and by sorted position, and one-table reload with
// rollback.
//
// Sections
//   Modules      ResModuleSource (load a module once, drop it), JsonResModuleSource (table files)
//   Loader       ResCode, ResLoadSpec, vx_res_load
//
// Failures come back as result codes with a fatal log line; misuse of the lookups (before the parse pass
// succeeded, or with an unregistered name) comes back as an Error.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "game/core/Error.h"
#include "game/core/LogHook.h"
#include "game/core/Value.h"

namespace zq {

// ---------------------------------------------------------------------------------------------------------
// Modules
// ---------------------------------------------------------------------------------------------------------

// Loads a module by name once and caches it; unload() drops it from the cache so the next require reads
// it again. A table module is a table whose `data` maps keys to records; the version module is a number.
class ResModuleSource {
public:
    virtual ~ResModuleSource() = default;
    virtual Result<Value> require(const std::string& module) = 0;
    virtual void unload(const std::string& module) = 0;
};

// Modules from table files: "conf.t_kd_cfg_hero" is "conf/t_kd_cfg_hero.json", one JSON object whose
// "fields" names the columns and whose "rows" hold one list of cells per row, keyed by the first column;
// the version module's file holds one whole number. A file whose rows repeat a key is refused whole.
class JsonResModuleSource final : public ResModuleSource {
public:
    using Reader = std::function<std::optional<std::string>(std::string_view name)>;
    explicit JsonResModuleSource(Reader read) : read_(std::move(read)) {}

    Result<Value> require(const std::string& module) override;
    void unload(const std::string& module) override { cache_.erase(module); }

    static std::string fileName(std::string_view module);

private:
    Reader read_;
    std::unordered_map<std::string, Value> cache_;
};

// ---------------------------------------------------------------------------------------------------------
// Loader
// ---------------------------------------------------------------------------------------------------------

enum class ResCode : int {
    OK = 0,
    ERR_ALREADY_EXISTED = 1,
    ERR_NOT_FOUND = 2,
    ERR_RESOURCE_PARSE = 3,
    ERR_RESOURCE_ASSEMBLE = 4,
    ERR_RESOURCE_CHECK = 5,
};

// What a table registers; every hook is optional.
struct ResLoadSpec {
    struct Parsed {
        ResCode code = ResCode::OK;
        Value ptt;
    };
    std::function<Parsed(const Value& record)> parser;      // default: the record itself
    std::function<Value(const Value& ptt)> key;             // default: the prototype's `id`
    std::function<ResCode(const Value& ptt)> assembler;     // joins data across tables
    std::function<ResCode(const Value& ptt)> checker;       // checks one record
    std::function<ResCode()> overall_checker;               // checks the whole table
    std::function<void()> overall_reset;                    // resets derived data before a reload
};

class vx_res_load {
public:
    vx_res_load(ResModuleSource& modules, LogHook log = {}) : modules_(modules), log_(std::move(log)) {}

    // ERR_ALREADY_EXISTED (with an error line) for a name already registered.
    ResCode register_res_load(const std::string& res_name, ResLoadSpec spec = {});
    // Version, then parse every table in registration order, assemble, check. Lookups work once the parse
    // pass succeeded, even if a later pass fails. The records of an earlier load are kept, so a second
    // full load meets every key again and fails; refresh single tables with reload_one.
    ResCode load_all(const std::string& pkgpre = "");
    int64_t get_version() const { return version_; }
    bool is_init() const { return is_init_; }

    // Nil when the table has no such key.
    Result<Value> get_ptt_by_key(const std::string& name, KeyRef key) const;
    // The idx-th prototype in ascending key order (1-based); nil for an idx that is not a whole number in
    // 1..count.
    Result<Value> get_ptt_by_idx(const std::string& name, const Value& idx) const;
    Result<int64_t> get_ptt_count(const std::string& name) const;
    // The whole map key -> prototype (shared).
    Result<Value> get_all_ptt(const std::string& name) const;

    // Runs the table's overall_reset; ERR_NOT_FOUND for an unregistered name.
    ResCode reset_one(const std::string& confname);
    // Parses, assembles and checks one table again (no whole-table check); on any failure the table's
    // records from before the reload are put back.
    ResCode reload_one(const std::string& confname);

private:
    // Keys order numbers before texts, numbers by value, texts by bytes.
    struct KeyLess {
        bool operator()(const Value& a, const Value& b) const;
    };
    struct Mgr {
        std::string name;
        ResLoadSpec spec;
        Value svr_ptt = Value::newTable();
        std::vector<Value> idx_key_arr;  // sorted
    };

    Result<const Mgr*> loaded(const std::string& name) const;
    bool loadTable(Mgr& mgr, const std::string& pkgpre);
    bool runPerPrototype(const Mgr& mgr, const std::function<ResCode(const Value&)>& fn) const;

    ResModuleSource& modules_;
    LogHook log_;
    std::vector<Mgr> res_mgr_;  // registration order
    std::map<std::string, size_t> byName_;
    bool is_init_ = false;
    int64_t version_ = 0;
    std::string pkgpre_ = "conf.";
};

}  // namespace zq
