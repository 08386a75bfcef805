#pragma once
// cfgMgr: the catalogue of the design tables, the one way the game reads them.
//
// Sections
//   Reading files   CfgReader and the file name of a table
//   CfgMgr          Init, load, the derived indexes, the accessor pair of every catalogued table
//   Modules         the uncatalogued table modules and the version stamp
//
// Every catalogued table has an all-records accessor named like the table (t_kd_cfg_hero(): every row, in
// key order) and a one-record accessor get_<table>_by(id) (the row, or nullptr). Both load the table on
// first use. On desktop platforms Init loads every table at once, so a broken file stops the start with
// one message; on phones nothing loads until it is read. A table once loaded stays for the life of the
// catalogue; a failed load leaves it unloaded and the next read tries again.
//
// Table files are "<prefix as a folder><table>.json" read through the injected reader: with the prefix
// "conf." the hero table is conf/t_kd_cfg_hero.json along the resource search paths.

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "config/CfgRows.h"
#include "game/config/CfgIndexes.h"
#include "game/config/CfgTable.h"
#include "game/core/Error.h"
#include "game/core/LogHook.h"
#include "game/core/Value.h"

namespace eng {
class FileUtils;
}

namespace zq {

// ---------------------------------------------------------------------------------------------------------
// Reading files
// ---------------------------------------------------------------------------------------------------------

// A resource file's bytes by relative name, or nullopt when there is none.
using CfgReader = std::function<std::optional<std::string>(std::string_view name)>;

// Reads along the search paths of `files` (which must outlive the reader): a hot update's files first.
CfgReader cfgReaderFor(const eng::FileUtils& files);

// "conf." + "lang" -> "conf/lang.json".
std::string cfgFileName(std::string_view pkgpre, std::string_view table);

inline constexpr std::string_view kCfgDefaultPrefix = "conf.";

// ---------------------------------------------------------------------------------------------------------
// CfgMgr
// ---------------------------------------------------------------------------------------------------------

struct CfgMgrOptions {
    CfgReader read;
    bool phone = false;  // the mobile test of the platform: tables load on first read instead of at Init
    LogHook log;
    // The error hook: sends one crash report per failure it is given.
    std::function<void(const std::string& message)> onError;
};

class CfgMgr {
public:
    explicit CfgMgr(CfgMgrOptions options);
    CfgMgr(const CfgMgr&) = delete;
    CfgMgr& operator=(const CfgMgr&) = delete;

    // Records the prefix ("conf." when empty) and, on desktop platforms, loads every catalogued table in
    // catalogue order, stopping at the first that fails. true: all loaded (also at once when a previous
    // Init loaded them); false: a phone, nothing loaded. A failure reports once through the error hook and
    // comes back as "config load failed:\n<what failed>"; the start must not go on.
    Result<bool> Init(std::string_view pkgpre = kCfgDefaultPrefix);

    // Runs once per catalogue: Init with the default prefix, then lang(), so the language table is in
    // memory on every platform, then every derived index builder in load order (on phones they load the
    // tables they read). A second call logs an error line and does nothing (it still answers an error when
    // the first one failed). A failed Init builds no index.
    Status load();
    // The soft restart: every derived index built again from empty over the tables already loaded; load's
    // once-only flag and the tables stay as they are. References handed out by the getters before it are
    // no longer valid.
    void rebuildIndexes() { indexes_.buildAll(); }
    const CfgIndexes& indexes() const { return indexes_; }
    // Writable only for the mall-goods lists, which the storing flow rebuilds.
    CfgIndexes& indexes() { return indexes_; }
    void reload() {}
    void loadExtendCfg() {}
    bool loaded() const { return loaded_; }

    bool loaderInitFlag() const { return loaderInitFlag_; }
    const std::string& pkgpre() const { return pkgpre_; }
    // The catalogue's constant map: empty. (`const` itself is a keyword.)
    const Value& const_() const { return autoConst_; }

    // The accessor pairs, one per catalogued table:
    //   const CfgTable<conf::T_row>& T() const;
    //   const conf::T_row* get_T_by(int64_t id) const;
    //   const conf::T_row* get_T_by(const Value& id) const;  // nullptr unless id is a whole number
#include "config/CfgAccessors.inc"

private:
    template <class Row>
    const CfgTable<Row>& table() const {
        const CfgTableBase* t = ensure(static_cast<size_t>(Row::kId));
        return t ? static_cast<const CfgTable<Row>&>(*t) : CfgTable<Row>::none();
    }
    // The loaded table, loading it first when it is not; nullptr (reported) when the load fails.
    const CfgTableBase* ensure(size_t index) const;
    Status loadInto(size_t index) const;
    void report(const std::string& message) const;

    CfgMgrOptions options_;
    std::string pkgpre_{kCfgDefaultPrefix};
    bool loaderInitFlag_ = false;
    bool loadAsked_ = false;
    bool loaded_ = false;
    Value autoConst_;
    // One entry per table, empty until loaded: filled by reads, which are logically const.
    mutable std::array<std::unique_ptr<CfgTableBase>, conf::kCfgTableCount> cache_;
    CfgIndexes indexes_{*this, options_.log};
};

// ---------------------------------------------------------------------------------------------------------
// Modules
// ---------------------------------------------------------------------------------------------------------

// Reads a table module without the catalogue (an uncatalogued one, say): the same file form and rules,
// nothing cached.
Result<std::unique_ptr<CfgTableBase>> cfgLoadModule(const CfgReader& read, std::string_view pkgpre,
                                                    conf::CfgTableId id, const LogHook& log);

template <class Row>
Result<CfgTable<Row>> cfgLoadModule(const CfgReader& read, const LogHook& log,
                                    std::string_view pkgpre = kCfgDefaultPrefix) {
    auto loaded = cfgLoadModule(read, pkgpre, Row::kId, log);
    if (!loaded) return loaded.error();
    return std::move(static_cast<CfgTable<Row>&>(*loaded.value()));
}

// The resource version stamp: "<prefix as a folder>version.json" holds one whole number.
Result<int64_t> cfgLoadVersion(const CfgReader& read, std::string_view pkgpre = kCfgDefaultPrefix);

}  // namespace zq
