#pragma once
// helpCfgData: the help pages behind the help buttons of the feature screens, a read-only data file of
// its own ("otherCfgData/helpCfgData.json"), apart from the design tables.
//
// Sections
//   Pages       runs, lines, pages and the defaults a run falls back to
//   HelpPages   loading on first use, the page of a help id, the page as the help popup shows it
//
// File form: {"default_color": [r, g, b], "default_size": n, "default_font": "...", "<help id>": page}. A
// page is a list of lines, a line a list of runs {str, color, size, font}; str is a source-language text
// that reaches the player through lan, so a page shows in the language in effect when it is opened.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/config/CfgMgr.h"
#include "game/core/Define.h"
#include "game/core/Lang.h"
#include "game/core/LogHook.h"

namespace zq {

// ---------------------------------------------------------------------------------------------------------
// Pages
// ---------------------------------------------------------------------------------------------------------

inline constexpr std::string_view kHelpCfgDataFile = "otherCfgData/helpCfgData.json";
// The page shown for no help id and for an id without a page.
inline constexpr int64_t kHelpDefaultPage = 1001;

struct HelpRun {
    std::string str;
    std::optional<Rgb> color;
    std::optional<int64_t> size;
    std::optional<std::string> font;
};
using HelpLine = std::vector<HelpRun>;
using HelpPage = std::vector<HelpLine>;

struct HelpDefaults {
    Rgb color{162, 162, 172};
    int64_t size = 24;
    std::string font = "ui/fonts/WRYH.ttf";
};

// A run as shown: the text in the current language, every style filled in.
struct HelpShownRun {
    std::string text;
    Rgb color;
    int64_t size = 0;
    std::string font;
    bool operator==(const HelpShownRun&) const = default;
};
using HelpShownLine = std::vector<HelpShownRun>;

// ---------------------------------------------------------------------------------------------------------
// HelpPages
// ---------------------------------------------------------------------------------------------------------

class HelpPages {
public:
    HelpPages(CfgReader read, LogHook log) : read_(std::move(read)), log_(std::move(log)) {}

    // The page of a help id, nullptr without one. The first call reads the file; a missing or malformed
    // file logs once and leaves no pages; a malformed page or run is left out with a log line.
    const HelpPage* page(int64_t helpId) const;
    // The page the help popup shows for its mode: no mode, and a mode without a page, show page 1001.
    const HelpPage* pageFor(std::optional<int64_t> mode) const;
    const HelpDefaults& defaults() const;

    // One row per line of the mode's page, each a rich text of the line's runs in order: texts through
    // lan in the current language, missing styles from the defaults. Empty when not even page 1001 exists.
    std::vector<HelpShownLine> show(std::optional<int64_t> mode, const TextLookup& text) const;

private:
    void ensure() const;

    CfgReader read_;
    LogHook log_;
    mutable bool loaded_ = false;
    mutable HelpDefaults defaults_;
    mutable std::map<int64_t, HelpPage> pages_;
};

}  // namespace zq
