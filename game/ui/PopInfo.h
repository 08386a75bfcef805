#pragma once
// popInfo: the panel registry. A panel is known to the panel manager only through its row, keyed by the
// panel name; a name without a row cannot be opened. The rows come from one data file
// (otherCfgData/popInfo.json); each screen's issue adds the rows of its panels there.
//
// Sections
//   ORDER       the layer values
//   PanelRow    one row: every option with its default
//   popInfo     loading the file, finding rows
//
// File form: {"<panel name>": {"path": "game.ui.<folder>.<panel>", "<option>": value, ...}, ...}. Options a
// row leaves out keep their defaults. A row whose options do not read (a wrong type, an unknown option) is
// skipped with a log line naming the row and the option; the others load.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/config/CfgMgr.h"
#include "game/core/LogHook.h"

namespace zq {

// ---------------------------------------------------------------------------------------------------------
// ORDER
// ---------------------------------------------------------------------------------------------------------

// Of these only TIPS, OUT_TOUCH and MASK place anything; panels stand at their row's ZOrder (5 by default).
namespace ORDER {
inline constexpr int PANEL_MIAN = 15;
inline constexpr int PANEL = 20;
inline constexpr int BOX = 25;
inline constexpr int TIPS = 30;
inline constexpr int GUIDE = 35;
inline constexpr int SYS = 40;
inline constexpr int OUT_TOUCH = 200;
inline constexpr int MASK = 99999;
}  // namespace ORDER

// The resources the top bar is said to show when a row names none; nothing reads them.
inline const std::vector<int64_t> topResDefaultTable = {11, 12, 14, 13};

// ---------------------------------------------------------------------------------------------------------
// PanelRow
// ---------------------------------------------------------------------------------------------------------

// The options written into the row when the panel is built (writeBuildDefaults) are optional until then;
// isUseOldParams is written at the first open; isCanClose is read with its default and never written.
struct PanelRow {
    // Required: the module of the panel, "game.ui." + folder + "." + panel name.
    std::string path = {};
    std::optional<int> load = {};     // 1 (default): sized to the screen and laid out; 2: used as loaded
    std::string csbName = {};         // the layout's file name when it is not the panel name
    std::optional<int> order = {};    // default ORDER::PANEL; attaching sets ZOrder in its place
    std::optional<int> ZOrder = {};   // default 5: the z-order under the parent
    std::string parent = {};          // attach under that panel while it is shown
    bool free = false;                // release at every close
    std::optional<bool> free_s = {};  // default true: release at a close-all
    // The open and close effect numbers (default 0); no number has an effect.
    std::optional<int> open = {};
    std::optional<int> close = {};
    bool blur = false;  // a blurred picture of what lies beneath goes behind the layout
    bool hide = false;  // with blur: the picture is the city map instead of the screen
    // The layout children holding the shared bars (each tagged to stop the binding above it).
    std::string top = {};
    std::string bottom = {};
    std::string leftTop = {};
    std::string rightTop = {};
    std::string name = {};                    // title shown in the top child's nodeTitle (with top only)
    std::vector<int64_t> topRes = {};         // empty: topResDefaultTable
    std::optional<bool> isUseOldParams = {};  // default false; true: an open merges into the last params
    bool swallowTouches = false;              // while shown and visible, no touch reaches what lies beneath
    std::optional<int> adaptType = {};  // default 0; 1: full-screen (notch bands, the full-screen stack)
    std::optional<int> openType = {};   // default 0; not 0: popup (popup stack, open animation)
    // Default "layerBg": the child the popup animation moves.
    std::optional<std::string> strPlayAnimNodeName = {};
    std::optional<bool> isCanClose = {};  // default true; false: goToPanel cannot return past this panel

    int loadType() const { return load.value_or(1); }
    int zOrder() const { return ZOrder.value_or(5); }
    int popupType() const { return openType.value_or(0); }
    bool fullScreen() const { return adaptType.value_or(0) == 1; }
    bool releaseAtCloseAll() const { return free_s.value_or(true); }
    bool canClose() const { return isCanClose.value_or(true); }
    const std::string& animNodeName() const;
    const std::string& layoutName(const std::string& panelName) const {
        return csbName.empty() ? panelName : csbName;
    }
    // Writes every default a build writes, where the row has no value.
    void writeBuildDefaults();
};

// ---------------------------------------------------------------------------------------------------------
// popInfo
// ---------------------------------------------------------------------------------------------------------

inline constexpr std::string_view kPopInfoFile = "otherCfgData/popInfo.json";

class popInfo {
public:
    explicit popInfo(LogHook log = {}) : log_(std::move(log)) {}
    popInfo(const popInfo&) = delete;
    popInfo& operator=(const popInfo&) = delete;

    // Reads kPopInfoFile (replacing every row). False, with a log line, when the file is missing or is not
    // a JSON object; bad rows are skipped one by one.
    bool load(const CfgReader& read);
    bool loadFromString(std::string_view json, std::string_view source);

    // The row of a panel name, or nullptr.
    PanelRow* find(std::string_view name);
    const PanelRow* find(std::string_view name) const;
    // Adds or replaces a row (fixture panels, tests).
    void set(std::string name, PanelRow row) { rows_[std::move(name)] = std::move(row); }
    size_t size() const { return rows_.size(); }
    std::vector<std::string> names() const;

private:
    LogHook log_;
    std::map<std::string, PanelRow, std::less<>> rows_;
};

}  // namespace zq
