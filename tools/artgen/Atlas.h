#pragma once
// Sprite sheets: small pictures packed into sheet images, with the atlas file the engine's sprite-frame
// cache reads ({"texture": ..., "frames": {name: {"rect": [x, y, w, h]}}}).
//
// Frames are placed in rows, tallest first (then by name), so the same frames always give the same
// sheets. Sheets fill in the order of the given names; a frame that fits no sheet is reported.

#include <string>
#include <vector>

#include "engine/render/Pixels.h"

namespace artgen {

struct FramePicture {
    std::string name;
    const eng::PixelImage* image = nullptr;
};

struct Sheet {
    std::string name;  // "common": the files ui/plist/common.png and ui/plist/common.plist
    eng::PixelImage image;
    std::string atlasJson;
    size_t frames = 0;
};

struct Packing {
    std::vector<Sheet> sheets;
    std::vector<std::string> unplaced;
};

Packing packSheets(std::vector<FramePicture> frames, const std::vector<std::string>& sheetNames, int maxSide);

}  // namespace artgen
