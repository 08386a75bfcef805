/*
 * Turns table files into typed tables and caches them by catalogue index. Eager loading in Init
 * and lazy loading in ensure both go through loadInto and readTable, so file naming and failure
 * messages are the same on either path. Load runs first Init, then the language table, then the
 * derived indexes, which read their tables back through the catalogue. Modules use readTable too
 * but bypass the cache.
 */
#include "game/config/CfgMgr.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/assets/FileUtils.h"

namespace zq {

CfgReader cfgReaderFor(const eng::FileUtils& files) {
    return [&files](std::string_view name) { return files.readResource(name); };
}

std::string cfgFileName(std::string_view pkgpre, std::string_view table) {
    std::string name(pkgpre);
    for (char& c : name)
        if (c == '.') c = '/';
    // Appended after the loop, so only dots in the prefix become slashes: "conf.sub." with "lang"
    // gives "conf/sub/lang.json".
    name += table;
    name += ".json";
    return name;
}

namespace {

Result<std::unique_ptr<CfgTableBase>> readTable(const CfgReader& read, std::string_view pkgpre, size_t index,
                                                const LogHook& log) {
    const CfgTableInfo& info = conf::kCfgTables[index];
    const std::string file = cfgFileName(pkgpre, info.name);
    std::optional<std::string> text = read ? read(file) : std::nullopt;
    if (!text) return Error{fmt::format("{}: {} not found", info.name, file)};
    return info.parse(*text, log);
}

}  // namespace

// The initializer of indexes_ uses options_.log, so options_ must stay declared before it in the
// class.
CfgMgr::CfgMgr(CfgMgrOptions options) : options_(std::move(options)), autoConst_(Value::newTable()) {}

Result<bool> CfgMgr::Init(std::string_view pkgpre) {
    if (loaderInitFlag_) return true;
    // Recorded before the phone check because later lazy reads build their file names from it.
    pkgpre_ = pkgpre.empty() ? std::string(kCfgDefaultPrefix) : std::string(pkgpre);
    if (options_.phone) return false;
    for (size_t i = 0; i < conf::kCfgTables.size(); ++i) {
        // Tables cached before a failed Init are kept, so another Init resumes with those still
        // absent.
        if (!conf::kCfgTables[i].catalogued || cache_[i]) continue;
        if (Status st = loadInto(i); !st) {
            // One report for the whole failure; the message carries what failed.
            std::string message = "config load failed:\n" + st.error().message;
            report(message);
            return Error{std::move(message)};
        }
    }
    loaderInitFlag_ = true;
    return true;
}

Status CfgMgr::load() {
    if (loadAsked_) {
        options_.log.error("config load asked for again; the catalogue is loaded once");
        // Asking again does not turn a failed load into a usable catalogue.
        if (!loaded_) return Error{"config load failed:\nan earlier load of the catalogue failed"};
        return {};
    }
    // Set before Init runs, so a failed attempt also counts as the one load.
    loadAsked_ = true;
    // Tests for an error, not for the bool inside: a phone's false passes and loading goes on.
    if (auto init = Init(kCfgDefaultPrefix); !init) return init.error();
    // Called for its loading effect; the returned table is not needed here.
    lang();
    loaded_ = true;
    indexes_.buildAll();
    return {};
}

// Through the error hook when there is one (it logs as it reports), else to the log.
void CfgMgr::report(const std::string& message) const {
    if (options_.onError)
        options_.onError(message);
    else
        options_.log.error(message);
}

Status CfgMgr::loadInto(size_t index) const {
    auto loaded = readTable(options_.read, pkgpre_, index, options_.log);
    if (!loaded) return loaded.error();
    // Reached only on success, and both callers check that the slot is empty first, so a table
    // already handed out is not replaced.
    cache_[index] = std::move(loaded.value());
    return {};
}

const CfgTableBase* CfgMgr::ensure(size_t index) const {
    if (cache_[index]) return cache_[index].get();
    if (Status st = loadInto(index); !st) {
        // The reader gets an empty table; the next read tries the file again.
        report(st.error().message);
        return nullptr;
    }
    return cache_[index].get();
}

Result<std::unique_ptr<CfgTableBase>> cfgLoadModule(const CfgReader& read, std::string_view pkgpre,
                                                    conf::CfgTableId id, const LogHook& log) {
    return readTable(read, pkgpre, static_cast<size_t>(id), log);
}

Result<int64_t> cfgLoadVersion(const CfgReader& read, std::string_view pkgpre) {
    const std::string file = cfgFileName(pkgpre, "version");
    std::optional<std::string> text = read ? read(file) : std::nullopt;
    if (!text) return Error{fmt::format("version: {} not found", file)};
    // With exceptions off, malformed text gives a discarded value, which is no integer and so ends
    // in the same Error as 3.5 or a list.
    nlohmann::json j = nlohmann::json::parse(*text, nullptr, false);
    if (j.is_number_integer()) return j.get<int64_t>();
    return Error{fmt::format("version: {} does not hold one whole number", file)};
}

}  // namespace zq
