/*
 * Turns UTF-8 text into glyph advances, wrapped layouts and cached white line images through
 * SDL_ttf. Layout and drawing share one decoder and one advance cache, so a line's width in a
 * layout matches the width kept with its image. The caches of faces, advances and lines sit behind
 * one recursive lock, because calls nest: a line image asks for its width, the width for advances,
 * an advance for a face. The per-frame trim moves the generation count by which line images age.
 */
#include "engine/render/FontText.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace eng {

// Needs i < s.size(). The lead byte gives the number n of continuation bytes, each adding six
// bits: E4 B8 AD has n = 2, starts from 4 and ends as 0x4E2D.
uint32_t nextCodepoint(std::string_view s, size_t& i) {
    auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
        ++i;
        return c;
    }
    int n = c >= 0xF8 ? -1 : c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
    // The last continuation byte sits at i + n, so a sequence cut off by the end of the text
    // counts as malformed.
    if (n < 0 || i + static_cast<size_t>(n) >= s.size()) {
        ++i;
        return 0xFFFD;
    }
    uint32_t cp = c & (0x3F >> n);
    for (int k = 1; k <= n; ++k) {
        auto cc = static_cast<unsigned char>(s[i + k]);
        if ((cc & 0xC0) != 0x80) {
            // Stepping over the lead byte alone lets decoding resume at the byte that broke the
            // sequence, which may start a valid character.
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (cc & 0x3F);
    }
    i += n + 1;
    return cp;
}

// ---- FontLibrary -----------------------------------------------------------------------------------------

std::shared_ptr<FontLibrary> FontLibrary::open(const FontSettings& settings, std::string* error) {
    if (TTF_Init() != 0) {
        if (error) *error = TTF_GetError();
        return nullptr;
    }
    std::shared_ptr<FontLibrary> lib(new FontLibrary(settings));
    if (!lib->face(20, 0)) {
        if (error) *error = "cannot open font " + settings.path + ": " + TTF_GetError();
        return nullptr;  // the destructor balances TTF_Init
    }
    return lib;
}

FontLibrary::~FontLibrary() {
    // Faces are closed while SDL_ttf is still initialised; TTF_Quit() must come last.
    for (auto& [key, f] : faces_) TTF_CloseFont(f);
    faces_.clear();
    TTF_Quit();
}

int FontLibrary::pixelSize(float fontSize) {
    // The negated test also sends NaN to 1, before lround() could see it.
    if (!(fontSize > 0)) return 1;
    return std::clamp(static_cast<int>(std::lround(fontSize)), 1, 512);
}

// The library owns the returned face until its destructor. A failed open is not cached, so the
// next call tries the file again.
TTF_Font* FontLibrary::face(int size, int outline) {
    std::lock_guard lock(mutex_);
    auto key = std::make_pair(size, outline);
    if (auto it = faces_.find(key); it != faces_.end()) return it->second;
    TTF_Font* f = TTF_OpenFontIndex(settings_.path.c_str(), size, settings_.faceIndex);
    if (!f) return nullptr;
    TTF_SetFontKerning(f, 0);
    TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    // The outline is a property of the face itself, hence its place in the key: plain and outlined
    // text never share a face.
    if (outline > 0) TTF_SetFontOutline(f, outline);
    faces_[key] = f;
    return f;
}

float FontLibrary::advance(uint32_t cp, int size) {
    std::lock_guard lock(mutex_);
    uint64_t key = (static_cast<uint64_t>(size) << 32) | cp;
    if (auto it = advances_.find(key); it != advances_.end()) return it->second;
    float adv = 0;
    if (TTF_Font* f = face(size, 0)) {
        int minx, maxx, miny, maxy, a = 0;
        if (TTF_GlyphMetrics32(f, cp, &minx, &maxx, &miny, &maxy, &a) == 0) adv = static_cast<float>(a);
    }
    // A failed lookup is cached as 0 too.
    advances_[key] = adv;
    return adv;
}

float FontLibrary::lineWidth(std::string_view s, int size) {
    std::lock_guard lock(mutex_);
    float w = 0;
    for (size_t i = 0; i < s.size();) w += advance(nextCodepoint(s, i), size);
    return w;
}

float FontLibrary::lineHeight(int size) {
    std::lock_guard lock(mutex_);
    TTF_Font* f = face(size, 0);
    return f ? static_cast<float>(TTF_FontLineSkip(f)) : static_cast<float>(size);
}

PixelImagePtr FontLibrary::lineImage(std::string_view utf8, int size, int outline, float* advance) {
    std::lock_guard lock(mutex_);
    if (advance) *advance = 0;
    if (utf8.empty()) return nullptr;
    // Clamped before the key is built, so outlines 16 and 20 share one entry.
    outline = std::clamp(outline, 0, 16);
    auto key = std::make_tuple(size, outline, std::string(utf8));
    auto it = lines_.find(key);
    if (it != lines_.end()) {
        it->second.used = generation_;
        if (advance) *advance = it->second.advance;
        return it->second.image;
    }
    PixelImagePtr img;
    if (TTF_Font* f = face(size, outline)) {
        std::string text(utf8);
        if (SDL_Surface* s = TTF_RenderUTF8_Blended(f, text.c_str(), SDL_Color{255, 255, 255, 255})) {
            if (SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ABGR8888, 0)) {
                img = std::make_shared<PixelImage>(c->w, c->h);
                SDL_LockSurface(c);
                for (int y = 0; y < c->h; ++y) {
                    const auto* src =
                        static_cast<const uint8_t*>(c->pixels) + static_cast<size_t>(y) * c->pitch;
                    uint8_t* dst = img->at(0, y);
                    for (int x = 0; x < c->w; ++x, src += 4, dst += 4) {
                        // White glyphs: the premultiplied colour is the coverage itself.
                        dst[0] = dst[1] = dst[2] = dst[3] = src[3];
                    }
                }
                SDL_UnlockSurface(c);
                SDL_FreeSurface(c);
            }
            SDL_FreeSurface(s);
        }
    }
    // Measured with the plain face: an outline widens the image but not the advance.
    const float width = lineWidth(utf8, size);
    if (advance) *advance = width;
    // A null image is kept as well, so a line that fails to render is not retried every frame.
    lines_[std::move(key)] = {img, width, generation_};
    return img;
}

// With generation 5, entries last used in 4 go and those used in 5 stay. The count advances even
// when nothing is dropped.
void FontLibrary::trimLineImages(size_t keep) {
    std::lock_guard lock(mutex_);
    if (lines_.size() > keep)
        std::erase_if(lines_, [&](const auto& e) { return e.second.used < generation_; });
    ++generation_;
}

// ---- FontTextMetrics -------------------------------------------------------------------------------------

TextLayout FontTextMetrics::layout(std::string_view text, std::string_view, float fontSize,
                                   float maxWidth) const {
    const int size = FontLibrary::pixelSize(fontSize);
    std::vector<Glyph> glyphs;
    for (size_t i = 0; i < text.size();) {
        size_t start = i;
        uint32_t cp = nextCodepoint(text, i);
        GlyphKind k = cp == '\n'  ? GlyphKind::Newline
                      : cp == ' ' ? GlyphKind::Space
                      : cp < 0x80 ? GlyphKind::Ascii
                                  : GlyphKind::Wide;
        glyphs.push_back(
            {text.substr(start, i - start), k == GlyphKind::Newline ? 0 : fonts_->advance(cp, size), k});
    }
    return breakLines(text, glyphs, maxWidth, fonts_->lineHeight(size));
}

}  // namespace eng
