/*
 * Loads the help pages from a JSON file on first use and turns a page into styled lines for
 * display. The lookups all pass through ensure(), which reads the file once and fills both the
 * page map and the defaults. The small parsers before it answer nullopt for a value of the wrong
 * shape and leave the logging to ensure(). show() resolves a mode to a page, then fills in
 * translated text and missing styles.
 */
#include "game/config/HelpPages.h"

#include <fmt/format.h>

#include <charconv>
#include <nlohmann/json.hpp>

namespace zq {

namespace {

using nlohmann::json;

std::optional<Rgb> rgbOf(const json& j) {
    if (!j.is_array() || j.size() != 3) return std::nullopt;
    Rgb c{};
    uint8_t* parts[] = {&c.r, &c.g, &c.b};
    // Range-checked before narrowing to uint8_t, because 256 would otherwise wrap to 0. A
    // fractional number such as 162.0 is refused too.
    for (size_t i = 0; i < 3; ++i) {
        if (!j[i].is_number_integer()) return std::nullopt;
        const int64_t v = j[i].get<int64_t>();
        if (v < 0 || v > 255) return std::nullopt;
        *parts[i] = static_cast<uint8_t>(v);
    }
    return c;
}

std::optional<int64_t> helpIdOf(std::string_view key) {
    int64_t id = 0;
    const auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), id);
    // The whole key has to be consumed: "1001" gives 1001, while "1001a" and an empty key give
    // nullopt.
    if (ec != std::errc() || end != key.data() + key.size()) return std::nullopt;
    return id;
}

// A run with a str and, where present, styles of the right shape; nullopt otherwise.
std::optional<HelpRun> runOf(const json& j) {
    if (!j.is_object()) return std::nullopt;
    auto str = j.find("str");
    if (str == j.end() || !str->is_string()) return std::nullopt;
    HelpRun run;
    run.str = str->get<std::string>();
    // An absent style stays empty and takes the default in show(). A style that is present with
    // the wrong shape, null included, rejects the run.
    if (auto c = j.find("color"); c != j.end()) {
        run.color = rgbOf(*c);
        if (!run.color) return std::nullopt;
    }
    if (auto s = j.find("size"); s != j.end()) {
        if (!s->is_number_integer()) return std::nullopt;
        run.size = s->get<int64_t>();
    }
    if (auto f = j.find("font"); f != j.end()) {
        if (!f->is_string()) return std::nullopt;
        run.font = f->get<std::string>();
    }
    return run;
}

}  // namespace

void HelpPages::ensure() const {
    if (loaded_) return;
    // Set before reading, so a failed load is not retried and its error is logged once.
    loaded_ = true;
    std::optional<std::string> text = read_ ? read_(kHelpCfgDataFile) : std::nullopt;
    if (!text) {
        log_.error(fmt::format("help pages: {} not found", kHelpCfgDataFile));
        return;
    }
    // With exceptions turned off, malformed text yields a discarded value, which the object check
    // below catches.
    const json doc = json::parse(*text, nullptr, false);
    if (!doc.is_object()) {
        log_.error(fmt::format("help pages: {} is not a JSON object", kHelpCfgDataFile));
        return;
    }
    for (const auto& [key, value] : doc.items()) {
        // The default keys are handled before the id parse, which would report them as bad
        // entries. A default of the wrong shape keeps the built-in value.
        if (key == "default_color") {
            if (auto c = rgbOf(value)) defaults_.color = *c;
            continue;
        }
        if (key == "default_size") {
            if (value.is_number_integer()) defaults_.size = value.get<int64_t>();
            continue;
        }
        if (key == "default_font") {
            if (value.is_string()) defaults_.font = value.get<std::string>();
            continue;
        }
        const auto id = helpIdOf(key);
        if (!id || !value.is_array()) {
            log_.error(
                fmt::format("help pages: entry \"{}\" skipped: not a help id with a list of lines", key));
            continue;
        }
        HelpPage page;
        for (size_t l = 0; l < value.size(); ++l) {
            const json& line = value[l];
            HelpLine runs;
            bool good = line.is_array();
            // One bad run drops its whole line; the other lines of the page stay.
            for (size_t r = 0; good && r < line.size(); ++r) {
                auto run = runOf(line[r]);
                if (!run)
                    good = false;
                else
                    runs.push_back(std::move(*run));
            }
            if (!good) {
                log_.error(fmt::format(
                    "help pages: page {} line {} skipped: a run is not {{str, color, size, font}}", *id,
                    l + 1));
                continue;
            }
            page.push_back(std::move(runs));
        }
        // A page whose lines were all dropped is still stored, so pageFor() finds it empty and
        // does not fall back.
        pages_[*id] = std::move(page);
    }
}

const HelpPage* HelpPages::page(int64_t helpId) const {
    ensure();
    auto it = pages_.find(helpId);
    return it == pages_.end() ? nullptr : &it->second;
}

const HelpPage* HelpPages::pageFor(std::optional<int64_t> mode) const {
    if (mode)
        if (const HelpPage* p = page(*mode)) return p;
    return page(kHelpDefaultPage);
}

const HelpDefaults& HelpPages::defaults() const {
    ensure();
    return defaults_;
}

std::vector<HelpShownLine> HelpPages::show(std::optional<int64_t> mode, const TextLookup& text) const {
    std::vector<HelpShownLine> shown;
    const HelpPage* p = pageFor(mode);
    if (!p) return shown;
    // pageFor() has already run ensure(), so defaults_ can be read directly here.
    for (const HelpLine& line : *p) {
        HelpShownLine row;
        for (const HelpRun& run : line)
            row.push_back({text.lan(std::string_view(run.str)), run.color.value_or(defaults_.color),
                           run.size.value_or(defaults_.size), run.font.value_or(defaults_.font)});
        shown.push_back(std::move(row));
    }
    return shown;
}

}  // namespace zq
