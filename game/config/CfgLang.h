#pragma once
// The text lookup's source over the design data: the language table of the catalogue and the text-id
// table that maps the source-language texts the code passes to their ids.
//
// The text-id table is "<prefix as a folder>lan.json", one object from source text to id. It starts with
// the runtime's own rows, so the texts the runtime relies on keep their ids even without the file.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "game/config/CfgMgr.h"
#include "game/core/Lang.h"

namespace zq {

class CfgLangSource final : public LangSource {
public:
    explicit CfgLangSource(const CfgMgr& cfg);

    // Adds the file's rows to the table (a file row wins over a built-in one). An entry whose id is not a
    // whole number is skipped with a log line; a missing or malformed file changes nothing and gives an
    // Error.
    Status loadTextIds(const CfgReader& read, const LogHook& log, std::string_view pkgpre = kCfgDefaultPrefix);
    size_t textIdCount() const { return ids_.size(); }

    std::optional<int64_t> textId(std::string_view source) const override;
    // The "en", "zh_CN" or "zh_TW" field of the record (any other code reads "en": the game shows no
    // other column); nullopt without a record. Reading loads the language table when it is not yet.
    std::optional<Value> langField(int64_t id, std::string_view code) const override;

private:
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    const CfgMgr* cfg_;
    std::unordered_map<std::string, int64_t, Hash, std::equal_to<>> ids_;
};

}  // namespace zq
