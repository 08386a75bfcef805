#pragma once
// Resource paths: the rules that turn a layout, picture or icon name into the resource name the engine
// loads, the registry of named images `ResPathTable`, and the resource roots of the client.
//
// Sections
//   Load kinds     how a picture path is loaded (a file, or a frame of the sprite-frame cache)
//   Path rules     getAlpha, csbPath, csbPathEx, jsonPath, uiPath, uiImagePath, iconPath
//   Named images   ResPathTable, getResPathInfo
//   Roots          resSearchRoots: where the client looks for what these rules name
//
// Nothing here tests that a file exists: the loaders and the picture setters test before they load.
//
// Layout names. csbPath and its siblings give the names the screens were written against
// ("ui/csb/" + name + ".csb"); our layouts are JSON files at res/layouts/<name>.json, and the layout loader
// of the panel manager resolves a csbPath-style name onto them, so callers keep using these rules.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zq {

// ---------------------------------------------------------------------------------------------------------
// Load kinds
// ---------------------------------------------------------------------------------------------------------

// The load kind travels with every picture path: 0 a picture file found through the file search, 1 a
// sprite frame looked up by name in the sprite-frame cache (the shared sheets are put there at login).
inline constexpr int kLoadFile = 0;
inline constexpr int kLoadFrame = 1;

struct PicPath {
    std::string path;
    int loadType = kLoadFile;
    bool operator==(const PicPath&) const = default;
};

// ---------------------------------------------------------------------------------------------------------
// Path rules
// ---------------------------------------------------------------------------------------------------------

// The fully transparent picture that blanks an image, a card part or a button.
std::string getAlpha();
// Layouts of panels, templates, dialogs, toasts and timelines: "ui/csb/" + name + ".csb".
std::string csbPath(std::string_view name);
// Layouts of effect animations: "ui/animation/" + name + ".csb".
std::string csbPathEx(std::string_view name);
// JSON layouts: "ui/json/" + name + ".ExportJson".
std::string jsonPath(std::string_view name);
// Bone armatures: "ui/effects/" + name + "/" + name + ".ExportJson".
std::string armaturePath(std::string_view name);
// A sprite frame of the shared sheets: "image/" + name, load kind 1.
PicPath uiPath(std::string_view name);
// A picture file: "ui/image/" + name (every caller loads it with load kind 0).
std::string uiImagePath(std::string_view name);
// A configuration icon by its picture name: "icon/" + pic.
std::string iconPath(std::string_view pic);

// ---------------------------------------------------------------------------------------------------------
// Named images
// ---------------------------------------------------------------------------------------------------------

// One row of the registry; a row without a load kind loads as a file.
struct ResPathRow {
    std::string_view key;
    std::string_view path;
    std::optional<int> loadType;
};

// Every row, in key order. Constant for the life of the process.
std::span<const ResPathRow> ResPathTable();

// The row's path and load kind (0 when the row names none); nullopt for a key the registry does not hold.
std::optional<PicPath> getResPathInfo(std::string_view key);

// ---------------------------------------------------------------------------------------------------------
// Roots
// ---------------------------------------------------------------------------------------------------------

// The resource roots of the client, highest priority first: the checked-in resources `resDir`, the build's
// generated files `genDir` (the message schema) and the generated sample art under genDir + "/res". Each
// picture root is also a root through its "ui" folder, so that a picture addressed as "image/..." and one
// addressed as "ui/image/..." are found in the one folder tree ui/image/ (the rules use both forms).
std::vector<std::string> resSearchRoots(std::string_view resDir, std::string_view genDir);

}  // namespace zq
