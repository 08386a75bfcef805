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
    CfgJson doc = CfgJson::parse(*text, nullptr, false);
    if (doc.is_discarded()) return Error{fmt::format("lan: {} is not valid JSON", file)};
    if (!doc.is_object()) return Error{fmt::format("lan: {} is not an object from text to id", file)};
    ids_.reserve(ids_.size() + doc.size());
    for (const auto& [source, cell] : doc.items()) {
        int64_t id = 0;
        if (!cfgRead(cell, id)) {
            log(LogHook::Level::Warn, fmt::format("config lan: text \"{}\" skipped: id {} is not a whole number",
                                                  source, cell.dump()));
            continue;
        }
        ids_.insert_or_assign(source, id);
    }
    return {};
}

std::optional<int64_t> CfgLangSource::textId(std::string_view source) const {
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
