/*
 * Reads the panel registry from JSON into rows and answers lookups by panel name. load fetches the
 * text and loadFromString parses it, passing each option through a table of readers that check the
 * type and write one field. A row is stored only if all its options pass, so one bad row does not
 * cost the others. Optional fields stay empty when the JSON leaves them out, and
 * writeBuildDefaults fills most of them when a panel is built.
 */
#include "game/ui/PopInfo.h"

#include <fmt/format.h>

#include <functional>
#include <nlohmann/json.hpp>

namespace zq {

namespace {

using json = nlohmann::json;

// One option of a row: how it reads from JSON into the row. False: the value has the wrong type.
using OptionReader = std::function<bool(const json& value, PanelRow& row)>;

// Returns a reader bound to one field through a member pointer, so the table can name fields
// without a function for each. On a wrong type the row is left untouched.
OptionReader text(std::string PanelRow::*field) {
    return [field](const json& v, PanelRow& row) {
        if (!v.is_string()) return false;
        row.*field = v.get<std::string>();
        return true;
    };
}
// Unlike text, this keeps "not given" apart from "given as an empty string", which animNodeName
// relies on.
OptionReader optText(std::optional<std::string> PanelRow::*field) {
    return [field](const json& v, PanelRow& row) {
        if (!v.is_string()) return false;
        row.*field = v.get<std::string>();
        return true;
    };
}
OptionReader flag(bool PanelRow::*field) {
    return [field](const json& v, PanelRow& row) {
        if (!v.is_boolean()) return false;
        row.*field = v.get<bool>();
        return true;
    };
}
OptionReader optFlag(std::optional<bool> PanelRow::*field) {
    return [field](const json& v, PanelRow& row) {
        if (!v.is_boolean()) return false;
        row.*field = v.get<bool>();
        return true;
    };
}
// The range includes both ends. The number is read as 64 bits and checked before it is narrowed:
// 3000000000 is refused instead of wrapping into an int. A value such as 1.0 is refused too, as it
// is not a JSON integer.
OptionReader optInt(std::optional<int> PanelRow::*field, int min, int max) {
    return [field, min, max](const json& v, PanelRow& row) {
        if (!v.is_number_integer()) return false;
        const int64_t n = v.get<int64_t>();
        if (n < min || n > max) return false;
        row.*field = static_cast<int>(n);
        return true;
    };
}

// Built on the first call and shared afterwards. Option names match exactly, including case, so
// order and ZOrder are two separate options. A new option needs an entry here, or rows using it
// are skipped.
const std::map<std::string, OptionReader, std::less<>>& optionReaders() {
    constexpr int kZMax = 1'000'000'000;
    static const std::map<std::string, OptionReader, std::less<>> readers = {
        {"path", text(&PanelRow::path)},
        {"load", optInt(&PanelRow::load, 1, 2)},
        {"csbName", text(&PanelRow::csbName)},
        {"order", optInt(&PanelRow::order, -kZMax, kZMax)},
        {"ZOrder", optInt(&PanelRow::ZOrder, -kZMax, kZMax)},
        {"parent", text(&PanelRow::parent)},
        {"free", flag(&PanelRow::free)},
        {"free_s", optFlag(&PanelRow::free_s)},
        {"open", optInt(&PanelRow::open, -kZMax, kZMax)},
        {"close", optInt(&PanelRow::close, -kZMax, kZMax)},
        {"blur", flag(&PanelRow::blur)},
        {"hide", flag(&PanelRow::hide)},
        {"top", text(&PanelRow::top)},
        {"bottom", text(&PanelRow::bottom)},
        {"leftTop", text(&PanelRow::leftTop)},
        {"rightTop", text(&PanelRow::rightTop)},
        {"name", text(&PanelRow::name)},
        {"topRes",
         [](const json& v, PanelRow& row) {
             if (!v.is_array()) return false;
             // Collected aside so that one bad id refuses the list as a whole: [1, "2"] fails and
             // leaves topRes as it was. An empty array is accepted.
             std::vector<int64_t> ids;
             for (const json& id : v) {
                 if (!id.is_number_integer()) return false;
                 ids.push_back(id.get<int64_t>());
             }
             row.topRes = std::move(ids);
             return true;
         }},
        {"isUseOldParams", optFlag(&PanelRow::isUseOldParams)},
        {"swallowTouches", flag(&PanelRow::swallowTouches)},
        {"adaptType", optInt(&PanelRow::adaptType, 0, 1)},
        {"openType", optInt(&PanelRow::openType, -kZMax, kZMax)},
        {"strPlayAnimNodeName", optText(&PanelRow::strPlayAnimNodeName)},
        {"isCanClose", optFlag(&PanelRow::isCanClose)},
    };
    return readers;
}

}  // namespace

// Gives the default even for a row that writeBuildDefaults has not touched. The default is static
// because a reference to it is returned.
const std::string& PanelRow::animNodeName() const {
    static const std::string kDefault = "layerBg";
    return strPlayAnimNodeName ? *strPlayAnimNodeName : kDefault;
}

// Fills only what the registry left out, so calling it for every build changes nothing after the
// first. isUseOldParams and isCanClose are not filled here; pnlMgr::open settles the first.
void PanelRow::writeBuildDefaults() {
    if (!load) load = 1;
    if (!order) order = ORDER::PANEL;
    if (!open) open = 0;
    if (!close) close = 0;
    if (!adaptType) adaptType = 0;
    if (!openType) openType = 0;
    if (!strPlayAnimNodeName) strPlayAnimNodeName = "layerBg";
    if (!ZOrder) ZOrder = 5;
    if (!free_s) free_s = true;
}

bool popInfo::load(const CfgReader& read) {
    // An empty reader counts the same as a missing file. Either way the old rows are cleared, so a
    // failed reload does not leave a stale registry in use.
    std::optional<std::string> text = read ? read(kPopInfoFile) : std::nullopt;
    if (!text) {
        log_.error(fmt::format("the panel registry {} is missing: no panel can be opened", kPopInfoFile));
        rows_.clear();
        return false;
    }
    return loadFromString(*text, kPopInfoFile);
}

bool popInfo::loadFromString(std::string_view text, std::string_view source) {
    // Cleared before parsing, so pointers handed out by find do not survive a reload, even a
    // failed one.
    rows_.clear();
    // With exceptions turned off, bad JSON comes back as a discarded value, which the next test
    // catches together with valid JSON that is not an object.
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        log_.error(fmt::format("the panel registry {} is not a JSON object: no panel can be opened", source));
        return false;
    }
    const auto& readers = optionReaders();
    for (const auto& [name, options] : doc.items()) {
        if (!options.is_object()) {
            log_.error(fmt::format("{}: row {} is not an object; skipped", source, name));
            continue;
        }
        // Filled aside and stored only when complete. An unknown option drops the whole row, so a
        // misspelt one shows up in the log instead of quietly falling back to a default.
        PanelRow row;
        bool ok = true;
        for (const auto& [option, value] : options.items()) {
            auto it = readers.find(option);
            if (it == readers.end()) {
                log_.error(fmt::format("{}: row {} has an unknown option {}; skipped", source, name, option));
                ok = false;
                break;
            }
            if (!it->second(value, row)) {
                log_.error(fmt::format("{}: row {} option {} has a bad value {}; skipped", source, name,
                                       option, value.dump()));
                ok = false;
                break;
            }
        }
        if (ok) rows_[name] = std::move(row);
    }
    // True means the document was readable, not that every row was kept; skipped rows appear only
    // in the log.
    return true;
}

// Hands out the stored row itself, so changes last: pnlMgr writes build defaults and the hide flag
// through this pointer. It is null for an unknown name.
PanelRow* popInfo::find(std::string_view name) {
    auto it = rows_.find(name);
    return it == rows_.end() ? nullptr : &it->second;
}

const PanelRow* popInfo::find(std::string_view name) const {
    auto it = rows_.find(name);
    return it == rows_.end() ? nullptr : &it->second;
}

std::vector<std::string> popInfo::names() const {
    std::vector<std::string> out;
    out.reserve(rows_.size());
    for (const auto& [name, row] : rows_) out.push_back(name);
    return out;
}

}  // namespace zq
