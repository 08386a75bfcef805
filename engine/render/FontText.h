#pragma once
// Text through SDL_ttf: the font library, text metrics backed by the real font, and the images of lines.
//
// Index
// - FontSettings      the font file and face (a setting: Debian's Noto CJK by default)
// - FontLibrary       faces by pixel size, glyph advances, line heights, line images (cached)
// - FontTextMetrics   the TextMetrics the renderer installs in place of the headless measure
//
// A library may be used from several threads (bands of one frame drawn at once): each call holds its lock.
//
// Every font name a layout gives draws with the one configured face: the game's texts are Chinese and the
// configured face covers them, while the font names in layouts refer to files the client does not ship.
// Kerning is off, so that a line measures exactly the sum of its glyph advances and the wrapping the
// metrics compute is the wrapping the renderer draws.

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>

#include "engine/core/TextMetrics.h"
#include "engine/render/Pixels.h"

typedef struct _TTF_Font TTF_Font;

namespace eng {

inline constexpr std::string_view kDefaultFontPath = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";

struct FontSettings {
    std::string path = std::string(kDefaultFontPath);
    int faceIndex = 2;  // the simplified-Chinese face of the collection
};

class FontLibrary {
public:
    // Opens the font file once to check it; null with a reason when SDL_ttf or the file fails.
    static std::shared_ptr<FontLibrary> open(const FontSettings& settings, std::string* error = nullptr);
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // Sizes are rounded to whole pixels (at least 1, at most 512).
    static int pixelSize(float fontSize);
    float advance(uint32_t codepoint, int size);
    float lineWidth(std::string_view utf8, int size);
    float lineHeight(int size);
    // The line in white on transparent, premultiplied, one image pixel per design unit; with an outline
    // size, the glyphs grown by that many pixels. Null for an empty line or a rendering failure. With
    // `advance`, also the sum of the line's glyph advances (kept with the image).
    PixelImagePtr lineImage(std::string_view utf8, int size, int outline = 0, float* advance = nullptr);
    // Drops line images not asked for since the previous call when more than `keep` are cached; called
    // once a frame, so texts that change every frame (countdowns) do not pile up.
    void trimLineImages(size_t keep = 2048);
    size_t cachedLineImages() const {
        std::lock_guard lock(mutex_);
        return lines_.size();
    }

private:
    explicit FontLibrary(FontSettings s) : settings_(std::move(s)) {}
    TTF_Font* face(int size, int outline);

    FontSettings settings_;
    mutable std::recursive_mutex mutex_;
    std::map<std::pair<int, int>, TTF_Font*> faces_;
    std::unordered_map<uint64_t, float> advances_;  // size << 32 | codepoint
    struct LineEntry {
        PixelImagePtr image;
        float advance = 0;
        uint64_t used = 0;
    };
    std::map<std::tuple<int, int, std::string>, LineEntry, std::less<>> lines_;
    uint64_t generation_ = 1;
};

// The headless measure's wrapping rules (see TextMetrics.h) with the font's advances and line height.
class FontTextMetrics final : public TextMetrics {
public:
    explicit FontTextMetrics(std::shared_ptr<FontLibrary> fonts) : fonts_(std::move(fonts)) {}
    TextLayout layout(std::string_view text, std::string_view font, float fontSize,
                      float maxWidth) const override;

private:
    std::shared_ptr<FontLibrary> fonts_;
};

// Decodes the UTF-8 character at i (advancing i); a malformed byte reads as U+FFFD and advances by one.
uint32_t nextCodepoint(std::string_view s, size_t& i);

}  // namespace eng
