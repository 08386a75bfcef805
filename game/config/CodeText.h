#pragma once
// Which text a server result code shows in the error toast, from the two result-code tables.
//
// Ordinary requests read t_kd_cfg_code_return: codes 100 to 200 take row 100 (there is none, so they
// show nothing), codes from 100000 up take row 100000 with the item's name as {1}, every other code its
// own row. Silent requests read recode: codes strictly between 1000 and 1299 take row 1000 with a building
// name, strictly between 100000 and 199999 row 100000 with an item name, strictly between 1000000 and
// 1999999 row 1000000 with a tech name, every other code (the bounds too) its own row.
//
// The caller owns the rest of the toast path: re-login codes, requests without a message name, the debug
// line when nothing is shown, and running the request's callback in every case.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "game/config/CfgMgr.h"
#include "game/core/Lang.h"

namespace zq {

// Localised names for the {1} of a toast; nullopt when the id has no record, and the toast then names
// the id by its digits.
struct CodeTextNames {
    std::function<std::optional<std::string>(int64_t id)> building;
    std::function<std::optional<std::string>(int64_t id)> item;
    std::function<std::optional<std::string>(int64_t id)> tech;
};

struct CodeText {
    int64_t row = 0;     // the table row chosen
    int64_t textId = 0;  // the language id of the toast
    LanParams params;    // {1} when the row takes a name
};

// nullopt: no toast (no row, or a row whose text id is 0).
std::optional<CodeText> codeReturnText(const CfgMgr& cfg, int64_t code, const CodeTextNames& names);
std::optional<CodeText> recodeText(const CfgMgr& cfg, int64_t code, const CodeTextNames& names);

}  // namespace zq
