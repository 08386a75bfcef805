#include "game/login/SharedSheets.h"

#include <string>

namespace zq {

size_t loadSharedSheets(eng::SpriteFrameCache& frames, const eng::FileUtils& files, const LogHook& log) {
    size_t loaded = 0;
    for (std::string_view sheet : kSharedSheets) {
        const std::string atlas = "ui/plist/" + std::string(sheet) + ".plist";
        if (!files.isFileExist(atlas)) continue;
        eng::AtlasLoad load = frames.addSpriteFramesWithFile(atlas);
        if (!load.ok) {
            log.error("loadSharedSheets: " + atlas + ": " + load.error);
            continue;
        }
        for (const std::string& warning : load.warnings)
            log.info("loadSharedSheets: " + atlas + ": " + warning);
        ++loaded;
    }
    return loaded;
}

}  // namespace zq
