#pragma once
// Sprite frames: named pieces of sheet textures, loaded from our JSON atlas files.
//
// Atlas file (any resource name; the game keeps one per panel sheet):
//   {
//     "texture": "sheet.png",      the sheet: looked up beside the atlas file first, then as a resource name
//     "frames": {
//       "icon_1.png": {
//         "rect": [x, y, w, h],      the piece in the sheet, pixels, origin at the sheet's top-left
//         "rotated": false,          stored turned 90 degrees clockwise in the sheet (optional)
//         "offset": [dx, dy],        centre of the trimmed piece from the centre of the source (optional)
//         "sourceSize": [w, h]       the untrimmed size; default the rect's size (optional)
//       }
//     }
//   }
// A file that is missing, is not JSON or has no "frames" object adds nothing and reports why; a frame entry
// that is malformed is skipped with a warning and the others load.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/FileUtils.h"
#include "engine/assets/TextureCache.h"
#include "engine/core/Math.h"

namespace eng {

struct SpriteFrame {
    std::string name;
    std::string textureName;
    TexturePtr texture;      // null when the sheet's file is not there
    Rect rect;               // in the sheet, pixels
    bool rotated = false;
    Vec2 offset;
    Size originalSize;       // what a sprite showing the frame measures
    std::string atlas;       // the atlas file it came from; empty for frames added by code
};
using SpriteFramePtr = std::shared_ptr<const SpriteFrame>;

struct AtlasLoad {
    bool ok = false;
    size_t frames = 0;
    std::string error;
    std::vector<std::string> warnings;
};

class SpriteFrameCache {
public:
    SpriteFrameCache(const FileUtils& files, TextureCache& textures) : files_(files), textures_(textures) {}
    SpriteFrameCache(const SpriteFrameCache&) = delete;
    SpriteFrameCache& operator=(const SpriteFrameCache&) = delete;

    // Loads an atlas once; loading it again while its frames are cached does nothing and succeeds.
    AtlasLoad addSpriteFramesWithFile(std::string_view atlas);
    AtlasLoad addSpriteFramesFromString(std::string_view json, std::string_view atlasName);
    void addSpriteFrame(SpriteFrame frame);
    bool isSpriteFramesWithFileLoaded(std::string_view atlas) const;

    bool hasFrame(std::string_view name) const { return frames_.find(name) != frames_.end(); }
    SpriteFramePtr getSpriteFrameByName(std::string_view name) const;

    void removeSpriteFrameByName(std::string_view name);
    void removeSpriteFramesFromFile(std::string_view atlas);
    // Frames nothing else holds; returns how many went.
    size_t removeUnusedSpriteFrames();
    void removeAll() { frames_.clear(); loadedAtlases_.clear(); }
    size_t size() const { return frames_.size(); }

private:
    const FileUtils& files_;
    TextureCache& textures_;
    std::map<std::string, SpriteFramePtr, std::less<>> frames_;
    std::map<std::string, size_t, std::less<>> loadedAtlases_;  // atlas -> frames it added
};

}  // namespace eng
