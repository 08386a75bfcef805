/*
 * Keeps an in-memory map from source text to id, seeded with the built-in rows and then overlaid
 * by a file, and reads the translated text for an id from the language table through the
 * catalogue.
 */
#include "game/config/CfgLang.h"

#include <fmt/format.h>

#include "game/config/CfgParse.h"

namespace zq {

CfgLangSource::CfgLangSource(const CfgMgr& cfg) : cfg_(&cfg) {
    for (const LangIdRow& row : builtinLangIds()) ids_.emplace(std::string(row.text), row.id);
}

Status CfgLangSource::loadTextIds(const CfgReader& read, const LogHook& log, std::string_view pkgpre) {
    const std::string file = cfgFileName(pkgpre, "lan");
    std::optional<std::string> text = read ? read(file) : std::nullopt;
    if (!text) return Error{fmt::format("lan: {} not found", file)};
    CfgCells cells;
    if (!cells.parse(*text)) return Error{fmt::format("lan: {} is not valid JSON", file)};
    const CfgCell doc = cells.root();
    if (!doc.isObject()) return Error{fmt::format("lan: {} is not an object from text to id", file)};
    // Each failure return stands above this point, so an Error leaves the map as it was. The sum
    // is an upper bound, since a file row may replace a built-in one.
    ids_.reserve(ids_.size() + doc.size());
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        int64_t id = 0;
        // A real with no fraction passes: 12.0 gives 12, while 12.5 is skipped.
        if (!cfgRead(*it, id)) {
            log(LogHook::Level::Warn,
                fmt::format("config lan: text \"{}\" skipped: id {} is not a whole number", it.key(),
                            cfgDumpCell(*it)));
            continue;
        }
        ids_.insert_or_assign(std::string(it.key()), id);
    }
    return {};
}

std::optional<int64_t> CfgLangSource::textId(std::string_view source) const {
    // The transparent hash and comparison let a string_view search directly, without building a
    // std::string.
    auto it = ids_.find(source);
    if (it == ids_.end()) return std::nullopt;
    return it->second;
}

std::optional<Value> CfgLangSource::langField(int64_t id, std::string_view code) const {
    const conf::lang_row* row = cfg_->get_lang_by(id);
    if (!row) return std::nullopt;
    if (code == "zh_CN") return row->zh_CN;
    if (code == "zh_TW") return row->zh_TW;
    return row->en;
}

}  // namespace zq
