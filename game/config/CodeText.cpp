/*
 * Folds a result code onto a table row, collects the name for its text and returns both with the
 * row's text id. Each public function picks the row, looks it up in its own table and leaves the
 * last decision to toast(), which drops rows without a text.
 */
#include "game/config/CodeText.h"

namespace zq {

namespace {

// A lookup that is not set ends in the digits just like one that finds no name.
Value nameOf(const std::function<std::optional<std::string>(int64_t)>& lookup, int64_t id) {
    if (lookup)
        if (std::optional<std::string> name = lookup(id)) return Value(*name);
    return Value(std::to_string(id));
}

std::optional<CodeText> toast(int64_t row, int64_t textId, LanParams params) {
    if (textId == 0) return std::nullopt;
    return CodeText{.row = row, .textId = textId, .params = std::move(params)};
}

}  // namespace

std::optional<CodeText> codeReturnText(const CfgMgr& cfg, int64_t code, const CodeTextNames& names) {
    int64_t row = code;
    LanParams params;
    if (code >= 100 && code <= 200) {
        row = 100;
    } else if (code >= 100000) {
        row = 100000;
        // Code 100007 asks for the name of item 7, and 100000 itself for item 0.
        params.push_back(nameOf(names.item, code - 100000));
    }
    const conf::t_kd_cfg_code_return_row* r = cfg.get_t_kd_cfg_code_return_by(row);
    if (!r) return std::nullopt;
    return toast(row, r->Info, std::move(params));
}

std::optional<CodeText> recodeText(const CfgMgr& cfg, int64_t code, const CodeTextNames& names) {
    int64_t row = code;
    LanParams params;
    // Both bounds are exclusive: 1005 becomes row 1000 with building 5, while 1299 stays its own
    // row.
    if (code > 1000 && code < 1299) {
        row = 1000;
        params.push_back(nameOf(names.building, code - 1000));
    } else if (code > 100000 && code < 199999) {
        row = 100000;
        params.push_back(nameOf(names.item, code - 100000));
    } else if (code > 1000000 && code < 1999999) {
        row = 1000000;
        params.push_back(nameOf(names.tech, code - 1000000));
    }
    // A code the table does not know shows nothing rather than failing the reply path.
    const conf::recode_row* r = cfg.get_recode_by(row);
    if (!r) return std::nullopt;
    return toast(row, r->desc, std::move(params));
}

}  // namespace zq
