#pragma once
// The description file of the picture generator (art.json): palette, sizes and the named pictures.
//
// Index
// - Palette        colours of the factions, qualities, star tiers, jobs, skins, hair and accents
// - NamedPicture   one picture that no design table lists: a registry key or a path, a kind, size, colour
// - Look           the whole file; loadLook reads and checks it

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/artgen/Brush.h"

namespace artgen {

struct StarTier {
    std::vector<int> stars;
    Rgba color;
};

struct Palette {
    std::map<int, Rgba> factions;
    Rgba factionOther;
    Rgba factionHidden;
    std::map<int, Rgba> qualities;  // 1, 2, 4, 7, 11, 16
    int glowFromQuality = 7;
    std::vector<StarTier> starTiers;
    int glowFromStar = 5;
    std::map<int, Rgba> jobs;
    std::vector<Rgba> skins, hair, accents;
    Rgba ink, panel, gold, silver, bronze;

    Rgba faction(int64_t force) const;
    // The colour of the quality step a quality falls on (the largest step it reaches).
    Rgba quality(int64_t quality) const;
    // The colour of a star tier, and whether the tier glows.
    Rgba star(int64_t star) const;
    Rgba job(int64_t job) const;
};

struct Size2 {
    int w = 0, h = 0;
};

struct NamedPicture {
    std::string key;   // a registry key, or empty
    std::string path;  // a resource name, when there is no key
    std::string kind;
    Size2 size;
    Rgba color;
    std::string glyph;
    std::string label;
    std::string look;  // "", "pressed" or "grey": the other looks of a button or tile
    bool round = false;
    bool frame = false;  // a sprite frame of the shared sheets rather than a picture file
    // The height of the band at the bottom where the screen prints its caption; the symbol keeps above it.
    int caption = 0;
};

struct Look {
    Palette palette;
    std::map<std::string, Size2, std::less<>> sizes;
    std::vector<NamedPicture> pictures;

    Size2 size(std::string_view kind) const;
};

// Reads the description; nullopt with the reason when a field is missing or malformed.
std::optional<Look> loadLook(std::string_view json, std::string* error);

}  // namespace artgen
