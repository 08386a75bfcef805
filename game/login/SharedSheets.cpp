/*
 * Loads sprite atlases into the frame cache, treating an absent file as a quiet skip and a failed
 * load as a logged error.
 */
#include "game/login/SharedSheets.h"

#include <string>

namespace zq {

bool loadSheet(eng::SpriteFrameCache& frames, const eng::FileUtils& files, std::string_view sheet,
               const LogHook& log) {
    const std::string atlas = "ui/plist/" + std::string(sheet) + ".plist";
    if (!files.isFileExist(atlas)) return false;
    eng::AtlasLoad load = frames.addSpriteFramesWithFile(atlas);
    if (!load.ok) {
        log.error("loadSheet: " + atlas + ": " + load.error);
        return false;
    }
    // Warnings do not fail the sheet: they are logged and it still counts as loaded.
    for (const std::string& warning : load.warnings) log.info("loadSheet: " + atlas + ": " + warning);
    return true;
}

size_t loadSharedSheets(eng::SpriteFrameCache& frames, const eng::FileUtils& files, const LogHook& log) {
    size_t loaded = 0;
    // One failing sheet does not stop the others.
    for (std::string_view sheet : kSharedSheets) loaded += loadSheet(frames, files, sheet, log) ? 1 : 0;
    return loaded;
}

}  // namespace zq
