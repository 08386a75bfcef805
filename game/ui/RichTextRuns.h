#pragma once
// Small lookups many screens share: a localised sentence with numbered placeholders cut into rich-text
// runs, the installed patch version and the display name of a gift.
//
// Runs. Placeholder i is "{i}" (i from 1 to the number of replacements); only its first occurrence is
// replaced, wherever the translation moved it. Every placeholder must be there: one missing leaves the whole
// text as one plain run. The text between placeholders keeps the default colour; two placeholders that
// touch have an empty plain run between them; no run stands before a text that starts with a placeholder or
// after one that ends with it. Texts are shown as given: nothing in them is read as markup. A replacement
// without its text or colour is a caller's fault: it is logged and shows as an empty run in the default
// colour.

#include <optional>
#include <string>
#include <vector>

#include "game/core/LogHook.h"
#include "game/ui/widget/RichTextEx.h"

namespace eng {
class FileUtils;
}

namespace zq {

struct RichReplace {
    std::optional<std::string> text;
    std::optional<eng::Color3B> color;
};

struct RichTextFormatParams {
    std::optional<std::string> strContent;
    std::vector<RichReplace> replaceData = {};
    eng::Color3B defaultColor = eng::Color3B::white();
    float defaultSize = 23;
};

std::vector<RichRun> getRichTextFormatDataByParams(const RichTextFormatParams& params,
                                                   const LogHook& log = {});

// The version text of the installed patch ("manifest/project.manifest" with the storage folder "patch"
// under the writable folder), as the hot update reads it; "" when that manifest cannot be read.
std::string getGameVersion(const eng::FileUtils& files);

}  // namespace zq
