#pragma once
// The text atlas beside a skeleton ("<path>.atlas"): page pictures and the named regions packed in them.
//
//   hero_1001.png          a page: its picture, a file name relative to the atlas
//   size: 256,128          the page's size in pixels
//   body                   a region: its name, then indented properties
//     xy: 0, 0             top-left in the page, pixels
//     size: 40, 60         the region's upright size
//     rotate: false        true: stored turned a quarter clockwise in the page (it then spans 60 x 40)
//
// A blank line ends a page; the next line that is not blank starts another. Page properties other than
// size (format, filter, repeat) and region properties other than xy, size and rotate (orig, offset, index)
// are read over. An atlas of pages without regions is valid.
//
// Malformed input (a region without xy or size, numbers that are not finite or not positive, a region
// outside its page, a name given twice, a property outside a region) is refused with the line and the
// field that are wrong.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

struct SkeletonAtlasPage {
    std::string file;  // as the atlas names it, relative to the atlas
    Size size;
};

struct SkeletonAtlasRegion {
    std::string name;
    int page = 0;
    Rect rect;  // x, y of the top-left in the page; the upright width and height
    bool rotated = false;
};

struct SkeletonAtlas {
    std::vector<SkeletonAtlasPage> pages;
    std::vector<SkeletonAtlasRegion> regions;
    // The region of that name, or null.
    const SkeletonAtlasRegion* find(std::string_view name) const;
    // Nullopt, with `error` set ("line 7: region \"head\": size: ..."), when the text is not an atlas.
    static std::optional<SkeletonAtlas> parse(std::string_view text, std::string* error);
};

}  // namespace eng
