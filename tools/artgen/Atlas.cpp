/*
 * Packs pictures into sheet images row by row and writes the matching atlas text for each sheet.
 * Frames are sorted once, then every sheet name takes what fits from the pending list and hands
 * the rest to the next name. Frames left over after the last name join the oversized ones in the
 * unplaced list.
 */
#include "tools/artgen/Atlas.h"

#include <algorithm>
#include <cstring>

#include <nlohmann/json.hpp>

namespace artgen {

namespace {

constexpr int kPad = 2;  // clear pixels between frames, so bilinear reads at an edge stay inside

struct Placed {
    // Points into the pending list, so that list must stay unchanged until the sheet's pixels are
    // copied.
    const FramePicture* frame;
    int x, y;
};

}  // namespace

Packing packSheets(std::vector<FramePicture> frames, const std::vector<std::string>& sheetNames,
                   int maxSide) {
    std::sort(frames.begin(), frames.end(), [](const FramePicture& a, const FramePicture& b) {
        if (a.image->height != b.image->height) return a.image->height > b.image->height;
        return a.name < b.name;
    });
    Packing out;
    std::vector<FramePicture> pending;
    for (const FramePicture& f : frames) {
        // A frame that passes fits an empty sheet, so each sheet started below takes at least its
        // first pending frame.
        if (f.image->width + 2 * kPad > maxSide || f.image->height + 2 * kPad > maxSide)
            out.unplaced.push_back(f.name);
        else
            pending.push_back(f);
    }
    for (const std::string& sheetName : sheetNames) {
        if (pending.empty()) break;
        std::vector<Placed> placed;
        std::vector<FramePicture> rest;
        int x = kPad, y = kPad, rowH = 0, usedW = 0;
        for (const FramePicture& f : pending) {
            const eng::PixelImage& img = *f.image;
            // With maxSide 64, a 30 wide frame at x 2 moves x to 34, and a 28 wide one still fits,
            // since 34 + 28 + 2 is 64.
            if (x + img.width + kPad > maxSide) {
                x = kPad;
                y += rowH + kPad;
                rowH = 0;
            }
            if (y + img.height + kPad > maxSide) {
                rest.push_back(f);  // on to the next sheet, in the same order
                continue;
            }
            placed.push_back({&f, x, y});
            x += img.width + kPad;
            rowH = std::max(rowH, img.height);
            // x already includes the padding after the frame, so this is the full sheet width.
            usedW = std::max(usedW, x);
        }
        Sheet sheet;
        sheet.name = sheetName;
        sheet.image = eng::PixelImage(usedW, y + rowH + kPad);
        nlohmann::json atlas;
        atlas["texture"] = sheetName + ".png";
        atlas["frames"] = nlohmann::json::object();
        for (const Placed& p : placed) {
            const eng::PixelImage& img = *p.frame->image;
            for (int row = 0; row < img.height; ++row)
                std::memcpy(sheet.image.at(p.x, p.y + row), img.at(0, row),
                            static_cast<size_t>(img.width) * 4);
            atlas["frames"][p.frame->name] = {{"rect", {p.x, p.y, img.width, img.height}}};
        }
        sheet.atlasJson = atlas.dump(1) + "\n";
        sheet.frames = placed.size();
        out.sheets.push_back(std::move(sheet));
        // Replaces the list only now, as placed pointed into it until the copy above was done.
        pending = std::move(rest);
    }
    for (const FramePicture& f : pending) out.unplaced.push_back(f.name);
    return out;
}

}  // namespace artgen
