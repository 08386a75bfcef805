/*
 * Cuts a sentence into styled runs in two passes, first locating every placeholder and then
 * emitting text and replacements from left to right. It also reads the installed patch version
 * through a short-lived assets manager.
 */
#include "game/ui/RichTextRuns.h"

#include <algorithm>

#include "engine/assets/FileUtils.h"
#include "engine/platform/AssetsManager.h"

namespace zq {

std::vector<RichRun> getRichTextFormatDataByParams(const RichTextFormatParams& params, const LogHook& log) {
    if (!params.strContent) return {};
    const std::string& text = *params.strContent;
    const auto plain = [&](std::string str) {
        return RichRun{.str = std::move(str), .size = params.defaultSize, .color = params.defaultColor};
    };
    if (params.replaceData.empty()) return {plain(text)};

    struct Found {
        size_t pos;
        size_t len;
        size_t entry;
    };
    std::vector<Found> found;
    found.reserve(params.replaceData.size());
    for (size_t i = 0; i < params.replaceData.size(); ++i) {
        // The closing brace is part of the mark, so searching for "{1}" cannot match inside
        // "{10}".
        const std::string mark = "{" + std::to_string(i + 1) + "}";
        const size_t pos = text.find(mark);
        if (pos == std::string::npos) return {plain(text)};
        found.push_back({pos, mark.size(), i});
    }
    // Runs follow the text, not the numbering: "{2} beats {1}" emits entry 1 before entry 0.
    // Sorting also keeps f.pos - from below from going negative.
    std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) { return a.pos < b.pos; });

    std::vector<RichRun> runs;
    size_t from = 0;
    for (const Found& f : found) {
        // In "a{1}{2}" the second mark starts at 4, where from already stands, which yields the
        // empty run between them.
        if (f.pos > 0) runs.push_back(plain(text.substr(from, f.pos - from)));
        const RichReplace& r = params.replaceData[f.entry];
        if (!r.text || !r.color)
            log.debug("getRichTextFormatDataByParams: replacement " + std::to_string(f.entry + 1) +
                      " lacks its text or colour");
        runs.push_back(r.text && r.color
                           ? RichRun{.str = *r.text, .size = params.defaultSize, .color = *r.color}
                           : plain(""));
        from = f.pos + f.len;
    }
    if (from < text.size()) runs.push_back(plain(text.substr(from)));
    return runs;
}

std::string getGameVersion(const eng::FileUtils& files) {
    eng::HttpClient http;
    eng::AssetsManager assets(files, http, "manifest/project.manifest", files.writablePath() + "/patch");
    return assets.isLocalManifestLoaded() ? assets.localVersion() : std::string();
}

}  // namespace zq
