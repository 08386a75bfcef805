/*
 * Turns JSON table files into cached modules, and those modules into prototypes that can be looked
 * up by key or by sorted position. A full load reads the version, parses every registered table,
 * opens the lookups, and then assembles and checks, stopping at the first pass that fails for a
 * table. Each table keeps a key map and a sorted key list that must hold the same keys, because
 * lookups by position go through both. Reloading one table repeats the steps on fresh containers
 * and puts the old pair back on failure.
 */
#include "game/core/ResourceLoader.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace zq {

// ---------------------------------------------------------------------------------------------------------
// JsonResModuleSource
// ---------------------------------------------------------------------------------------------------------

namespace {

// Converts nested arrays and objects by recursion; a JSON null ends in the default branch as an
// empty Value.
Value fromJson(const nlohmann::json& j) {
    switch (j.type()) {
        case nlohmann::json::value_t::boolean: return Value(j.get<bool>());
        case nlohmann::json::value_t::number_integer: return Value(j.get<int64_t>());
        case nlohmann::json::value_t::number_unsigned: return Value(static_cast<int64_t>(j.get<uint64_t>()));
        case nlohmann::json::value_t::number_float: return Value(j.get<double>());
        case nlohmann::json::value_t::string: return Value(j.get_ref<const std::string&>());
        case nlohmann::json::value_t::array: {
            Value t = Value::newTable(j.size());
            for (const auto& e : j) t.push(fromJson(e));
            return t;
        }
        case nlohmann::json::value_t::object: {
            Value t = Value::newTable(0, j.size());
            for (auto it = j.begin(); it != j.end(); ++it) t.set(KeyRef(it.key()), fromJson(it.value()));
            return t;
        }
        default: return Value();
    }
}

}  // namespace

std::string JsonResModuleSource::fileName(std::string_view module) {
    std::string name(module);
    std::replace(name.begin(), name.end(), '.', '/');
    return name + ".json";
}

// Only a module that was read completely reaches the cache, so after a failure the next call reads
// the file again.
Result<Value> JsonResModuleSource::require(const std::string& module) {
    if (auto hit = cache_.find(module); hit != cache_.end()) return hit->second;
    const std::string file = fileName(module);
    auto text = read_ ? read_(file) : std::nullopt;
    if (!text) return Error{fmt::format("module '{}' not found: no file {}", module, file)};
    // With exceptions turned off, bad text gives a discarded value, which must be tested before
    // anything else is done with it.
    auto json = nlohmann::json::parse(*text, nullptr, false);
    if (json.is_discarded()) return Error{fmt::format("{}: not JSON", file)};
    Value result;
    if (json.is_number()) {
        result = fromJson(json);
    } else {
        const auto fields = json.find("fields");
        const auto rows = json.find("rows");
        // find() on JSON that is not an object gives end(), so the lookups above are harmless for
        // a list or a text. The two end() tests must stay ahead of the dereferences that follow.
        if (!json.is_object() || fields == json.end() || rows == json.end() || !fields->is_array() ||
            fields->empty() || !rows->is_array())
            return Error{fmt::format("{}: not a table file", file)};
        Value data = Value::newTable(0, rows->size());
        for (const auto& row : *rows) {
            // Cells are matched to columns by position alone, so a row of another length cannot be
            // assigned. With fields ["id", "name"], the row [7, "x"] becomes a record with id 7
            // and name "x", stored under key 7.
            if (!row.is_array() || row.size() != fields->size())
                return Error{fmt::format("{}: a row does not match the fields", file)};
            Value record = Value::newTable(0, row.size());
            for (size_t c = 0; c < row.size(); ++c) {
                if (!(*fields)[c].is_string()) return Error{fmt::format("{}: a field name is not a text", file)};
                record.set(KeyRef((*fields)[c].get_ref<const std::string&>()), fromJson(row[c]));
            }
            // The key column stays in the record as well, so a first column called "id" also
            // serves the default key in loadTable.
            const Value key = record.get(KeyRef((*fields)[0].get_ref<const std::string&>()));
            // Two rows under one key would silently lose one of them.
            if (data.find(key) != nullptr) return Error{fmt::format("{}: two rows share the key {}", file, tostring(key))};
            if (!data.set(key, record)) return Error{fmt::format("{}: a row has no usable key", file)};
        }
        result = Value::record({{"data", data}});
    }
    cache_[module] = result;
    return result;
}

// ---------------------------------------------------------------------------------------------------------
// vx_res_load
// ---------------------------------------------------------------------------------------------------------

bool vx_res_load::KeyLess::operator()(const Value& a, const Value& b) const {
    // Exactly one of the two is a number here, and it goes first. The keys "a", 10, "1" and 2 sort
    // as 2, 10, "1", "a".
    if (a.isNumber() != b.isNumber()) return a.isNumber();
    if (a.isNumber()) return a.asNumber() < b.asNumber();
    return a.str() < b.str();
}

ResCode vx_res_load::register_res_load(const std::string& res_name, ResLoadSpec spec) {
    if (byName_.count(res_name) != 0) {
        log_.error(fmt::format("res_name<{}> already registered", res_name));
        return ResCode::ERR_ALREADY_EXISTED;
    }
    // A position is kept rather than a pointer, since push_back may move the elements. It must be
    // taken before the push, while size() is still the index of the new entry.
    byName_[res_name] = res_mgr_.size();
    res_mgr_.push_back(Mgr{.name = res_name, .spec = std::move(spec), .svr_ptt = Value::newTable(), .idx_key_arr = {}});
    return ResCode::OK;
}

// Adds the module's records to whatever the table already holds, so a reload has to empty both
// containers first. A bad record is skipped and the loop goes on, which lets one run log all the
// bad keys; the result is still false, and the good records stay in place.
bool vx_res_load::loadTable(Mgr& mgr, const std::string& pkgpre) {
    const std::string module = pkgpre + mgr.name;
    auto loadedModule = modules_.require(module);
    if (!loadedModule) {
        log_.fatal(fmt::format("ERROR: require resource {} error", module));
        log_.fatal(loadedModule.error().message);
        return false;
    }
    bool ok = true;
    const Value data = loadedModule.value().get("data");
    const Table* records = data.table();
    if (records == nullptr) {
        log_.fatal(fmt::format("ERROR: require resource {} error", module));
        return false;
    }
    for (const auto& entry : *records) {
        Value ptt = entry.value;
        if (mgr.spec.parser) {
            ResLoadSpec::Parsed parsed = mgr.spec.parser(entry.value);
            if (parsed.code != ResCode::OK) {
                ok = false;
                continue;
            }
            // From here on the parser's result stands for the record, so the key is taken from the
            // prototype and not from the module's own map.
            ptt = std::move(parsed.ptt);
        }
        Value key = mgr.spec.key ? mgr.spec.key(ptt) : ptt.get("id");
        // A whole number held as a double becomes an integer key, so 7.0 is stored as 7; 7.5 stays
        // a double and is refused below.
        if (key.isDouble() && std::floor(key.asNumber()) == key.asNumber()) key = Value(key.asInt());
        if (!key.isInt() && !key.isString()) {
            log_.fatal(fmt::format("invalid resource key {} for resource {}", tostring(key), mgr.name));
            ok = false;
            continue;
        }
        // Keys that are unique in the file can still meet here, because the key hook may give two
        // records the same one. The first record stays.
        if (mgr.svr_ptt.has(key.isInt() ? KeyRef(key.asInt()) : KeyRef(key.str()))) {
            log_.fatal(fmt::format("duplicated resource key {} for resource {}", tostring(key), mgr.name));
            ok = false;
            continue;
        }
        mgr.svr_ptt.set(key, ptt);
        mgr.idx_key_arr.push_back(key);
    }
    // The order of `data` need not be the key order, and get_ptt_by_idx and runPerPrototype both
    // count on ascending keys.
    std::sort(mgr.idx_key_arr.begin(), mgr.idx_key_arr.end(), KeyLess{});
    return ok;
}

// Visits the prototypes in ascending key order and does not stop at a failure, so the callback
// sees every record in one run. An empty table passes.
bool vx_res_load::runPerPrototype(const Mgr& mgr, const std::function<ResCode(const Value&)>& fn) const {
    bool ok = true;
    for (const Value& key : mgr.idx_key_arr) {
        const Value* ptt = mgr.svr_ptt.find(key);
        if (ptt != nullptr && fn(*ptt) != ResCode::OK) ok = false;
    }
    return ok;
}

ResCode vx_res_load::load_all(const std::string& pkgpre) {
    // Stored before anything can fail, since reload_one builds its module name from it.
    pkgpre_ = pkgpre;
    // The prefix brings its own dot: "conf." gives "conf.version", which JsonResModuleSource reads
    // from conf/version.json.
    auto version = modules_.require(pkgpre + "version");
    if (!version) {
        log_.fatal(fmt::format("ERROR: require resource {}version error", pkgpre));
        return ResCode::ERR_RESOURCE_PARSE;
    }
    version_ = version.value().asInt();
    log_.info(fmt::format("res version: {}", version_));

    log_.debug("<<---- begin parse all resources ---->>");
    for (Mgr& mgr : res_mgr_) {
        // The first table that fails ends the load; tables parsed before it keep their records.
        if (!loadTable(mgr, pkgpre)) {
            log_.fatal("<<---- parse resource error ---->>");
            return ResCode::ERR_RESOURCE_PARSE;
        }
    }
    log_.debug("<<---- parse all resources done ---->>");
    // loaded() answers with an Error until this is set, so it has to come before the assemblers
    // and checkers, which may look up other tables.
    is_init_ = true;

    log_.debug("<<---- begin assemble all resources ---->>");
    for (const Mgr& mgr : res_mgr_) {
        if (!mgr.spec.assembler) continue;
        log_.info(fmt::format("assemble res:{}{}", pkgpre, mgr.name));
        if (!runPerPrototype(mgr, mgr.spec.assembler)) {
            log_.fatal("<<---- assemble resource error ---->>");
            return ResCode::ERR_RESOURCE_ASSEMBLE;
        }
    }
    log_.debug("<<---- assemble all resources done ---->>");

    log_.debug("<<---- begin check all resources ---->>");
    // A separate loop, so that every assembler has finished before the first checker sees the
    // joined data.
    for (const Mgr& mgr : res_mgr_) {
        bool ok = true;
        if (mgr.spec.checker) {
            log_.info(fmt::format("check res:{}{}", pkgpre, mgr.name));
            ok = runPerPrototype(mgr, mgr.spec.checker);
        }
        // The whole-table check runs only if no single record failed, and it also runs for a table
        // without a record checker.
        if (ok && mgr.spec.overall_checker) ok = mgr.spec.overall_checker() == ResCode::OK;
        if (!ok) {
            log_.fatal("<<---- check resource error ---->>");
            return ResCode::ERR_RESOURCE_CHECK;
        }
    }
    log_.debug("<<---- check all resources done ---->>");
    return ResCode::OK;
}

// The pointer leads into res_mgr_, which a later registration may move, so the lookups use it at
// once and do not keep it.
Result<const vx_res_load::Mgr*> vx_res_load::loaded(const std::string& name) const {
    if (!is_init_) return Error{"resource not load in this service!"};
    auto it = byName_.find(name);
    if (it == byName_.end()) return Error{"resource name not exist: " + name};
    return &res_mgr_[it->second];
}

Result<Value> vx_res_load::get_ptt_by_key(const std::string& name, KeyRef key) const {
    auto mgr = loaded(name);
    if (!mgr) return mgr.error();
    return mgr.value()->svr_ptt.get(key);
}

Result<Value> vx_res_load::get_ptt_by_idx(const std::string& name, const Value& idx) const {
    auto mgr = loaded(name);
    if (!mgr) return mgr.error();
    const auto& keys = mgr.value()->idx_key_arr;
    // The type is tested before asNumber() is used. A text or 2.5 gives nil, and so does NaN,
    // which is unequal to itself.
    if (!idx.isNumber() || std::floor(idx.asNumber()) != idx.asNumber()) return Value();
    const double i = idx.asNumber();
    // The range is compared as doubles, so a negative or huge number is turned away before the
    // cast to size_t. With 3 keys, 3 reads keys[2] and 4 gives nil.
    if (i < 1 || i > static_cast<double>(keys.size())) return Value();
    const Value* ptt = mgr.value()->svr_ptt.find(keys[static_cast<size_t>(i) - 1]);
    return ptt != nullptr ? *ptt : Value();
}

Result<int64_t> vx_res_load::get_ptt_count(const std::string& name) const {
    auto mgr = loaded(name);
    if (!mgr) return mgr.error();
    return static_cast<int64_t>(mgr.value()->idx_key_arr.size());
}

Result<Value> vx_res_load::get_all_ptt(const std::string& name) const {
    auto mgr = loaded(name);
    if (!mgr) return mgr.error();
    return mgr.value()->svr_ptt;
}

ResCode vx_res_load::reset_one(const std::string& confname) {
    auto it = byName_.find(confname);
    if (it == byName_.end()) {
        log_.fatal(fmt::format("resource {} not exist", confname));
        return ResCode::ERR_NOT_FOUND;
    }
    log_.info(fmt::format("begin to reset resource data: {}", confname));
    // A table without the hook still counts as reset and gives OK.
    if (const auto& reset = res_mgr_[it->second].spec.overall_reset) reset();
    log_.info(fmt::format("finish reseting resource data: {}", confname));
    return ResCode::OK;
}

ResCode vx_res_load::reload_one(const std::string& confname) {
    log_.info(fmt::format("begin to reload resource: {}", confname));
    auto it = byName_.find(confname);
    if (it == byName_.end()) {
        log_.fatal(fmt::format("reload resource {} not exist", confname));
        return ResCode::ERR_NOT_FOUND;
    }
    Mgr& mgr = res_mgr_[it->second];
    // The reload fills fresh containers, so the old ones stay untouched and are the rollback copy; other
    // tables that point at the old prototypes keep pointing at the same objects after a rollback.
    Value keptPtt = mgr.svr_ptt;
    // This has to be a real copy, because clear() below empties the list in place, whereas svr_ptt
    // is given a new table.
    std::vector<Value> keptKeys = mgr.idx_key_arr;
    auto rollback = [&] {
        log_.info(fmt::format("restore mgr: {}", confname));
        // Map and key list go back together; one without the other would leave positions that find
        // no prototype.
        mgr.svr_ptt = keptPtt;
        mgr.idx_key_arr = keptKeys;
    };

    // Dropped and read under the prefix of the last full load, so the reload never answers from the cache.
    modules_.unload(pkgpre_ + confname);
    mgr.svr_ptt = Value::newTable();
    mgr.idx_key_arr.clear();
    log_.info(fmt::format("parse res:{}", confname));
    // The new records are already in the live table from here on, so lookups made by the assembler
    // or checker see them and not the old ones.
    if (!loadTable(mgr, pkgpre_)) {
        log_.fatal("<<---- parse resource error ---->>");
        rollback();
        return ResCode::ERR_RESOURCE_PARSE;
    }
    // Only this table's assembler runs; what other tables joined from its old prototypes is not
    // rebuilt here.
    if (mgr.spec.assembler) {
        log_.info(fmt::format("assemble res:{}", confname));
        if (!runPerPrototype(mgr, mgr.spec.assembler)) {
            log_.fatal("<<---- assemble resource error ---->>");
            rollback();
            return ResCode::ERR_RESOURCE_ASSEMBLE;
        }
    }
    if (mgr.spec.checker) {
        log_.info(fmt::format("check res:{}", confname));
        if (!runPerPrototype(mgr, mgr.spec.checker)) {
            log_.fatal("<<---- check resource error ---->>");
            rollback();
            return ResCode::ERR_RESOURCE_CHECK;
        }
    }
    log_.info(fmt::format("reload resource: {} ok!", confname));
    return ResCode::OK;
}

}  // namespace zq
