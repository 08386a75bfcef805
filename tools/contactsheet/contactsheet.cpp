// contactsheet: lays screenshots out as a grid of labelled thumbnails in one PNG.
//
//   contactsheet --list FILE --out SHEET.png [--columns N] [--width PIXELS]
//
// FILE holds one entry a line, "NAME<TAB>PICTURE"; an entry without a picture, or whose picture does not
// decode, gets a grey tile, so a panel that did not open still shows in its place. Thumbnails keep the
// pictures' aspect; the label under each is drawn with the renderer's font.

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/FontText.h"
#include "engine/render/Pixels.h"

namespace {

struct Entry {
    std::string name;
    std::string picture;
};

struct Options {
    std::string list;
    std::string out;
    int columns = 12;
    int width = 144;
};

constexpr int kGap = 6;
constexpr int kLabelHeight = 20;
constexpr int kLabelSize = 13;
constexpr eng::Color4B kBackground{24, 24, 28, 255};
constexpr eng::Color4B kMissing{90, 90, 96, 255};

eng::PixelImagePtr load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return nullptr;
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return eng::decodeImage(bytes);
}

// Each thumbnail pixel averages the box of source pixels it covers: small text stays legible as grey
// rather than breaking into the noise that picking one pixel gives.
void drawScaled(const eng::PixelImage& src, eng::PixelImage& dst, int x0, int y0, int w, int h) {
    for (int y = 0; y < h; ++y) {
        const int sy0 = y * src.height / h;
        const int sy1 = std::max(sy0 + 1, (y + 1) * src.height / h);
        for (int x = 0; x < w; ++x) {
            const int sx0 = x * src.width / w;
            const int sx1 = std::max(sx0 + 1, (x + 1) * src.width / w);
            unsigned sum[4] = {0, 0, 0, 0};
            for (int sy = sy0; sy < sy1; ++sy)
                for (int sx = sx0; sx < sx1; ++sx) {
                    const uint8_t* p = src.at(sx, sy);
                    for (int c = 0; c < 4; ++c) sum[c] += p[c];
                }
            const unsigned n = static_cast<unsigned>((sy1 - sy0) * (sx1 - sx0));
            uint8_t* d = dst.at(x0 + x, y0 + y);
            // Premultiplied over the sheet's background.
            const unsigned a = sum[3] / n;
            for (int c = 0; c < 4; ++c) d[c] = static_cast<uint8_t>(sum[c] / n + d[c] * (255 - a) / 255);
        }
    }
}

void fillRect(eng::PixelImage& dst, int x0, int y0, int w, int h, eng::Color4B colour) {
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) {
            uint8_t* d = dst.at(x, y);
            d[0] = colour.r;
            d[1] = colour.g;
            d[2] = colour.b;
            d[3] = colour.a;
        }
}

// The line image (premultiplied white) over the sheet, centred in the box and cut at its edges.
void drawLabel(eng::FontLibrary* fonts, const std::string& text, eng::PixelImage& dst, int x0, int y0,
               int w) {
    if (!fonts) return;
    int size = kLabelSize;
    // A long name takes a smaller size before it is cut.
    while (size > 9 && fonts->lineWidth(text, size) > w) --size;
    eng::PixelImagePtr line = fonts->lineImage(text, size);
    if (!line) return;
    const int left = x0 + std::max(0, (w - line->width) / 2);
    const int top = y0 + std::max(0, (kLabelHeight - line->height) / 2);
    for (int y = 0; y < line->height && top + y < y0 + kLabelHeight && top + y < dst.height; ++y)
        for (int x = 0; x < line->width && left + x < x0 + w; ++x) {
            const uint8_t* s = line->at(x, y);
            uint8_t* d = dst.at(left + x, top + y);
            for (int c = 0; c < 4; ++c) d[c] = static_cast<uint8_t>(s[c] + d[c] * (255 - s[3]) / 255);
        }
}

bool readList(const std::string& path, std::vector<Entry>& entries) {
    std::ifstream in(path);
    if (!in) return false;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        const size_t tab = line.find('\t');
        entries.push_back({line.substr(0, tab), tab == std::string::npos ? "" : line.substr(tab + 1)});
    }
    return true;
}

bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (i + 1 >= argc) return false;
        const char* v = argv[++i];
        if (arg == "--list") {
            o.list = v;
        } else if (arg == "--out") {
            o.out = v;
        } else if (arg == "--columns") {
            o.columns = std::atoi(v);
        } else if (arg == "--width") {
            o.width = std::atoi(v);
        } else {
            return false;
        }
    }
    return !o.list.empty() && !o.out.empty() && o.columns > 0 && o.width > 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parse(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage: contactsheet --list FILE --out SHEET.png [--columns N] [--width PIXELS]\n");
        return 2;
    }
    std::vector<Entry> entries;
    if (!readList(options.list, entries) || entries.empty()) {
        std::fprintf(stderr, "contactsheet: no entries in %s\n", options.list.c_str());
        return 1;
    }
    std::vector<eng::PixelImagePtr> pictures;
    int sourceHeight = 0;
    int sourceWidth = 0;
    for (const Entry& e : entries) {
        pictures.push_back(e.picture.empty() ? nullptr : load(e.picture));
        if (pictures.back()) {
            sourceWidth = std::max(sourceWidth, pictures.back()->width);
            sourceHeight = std::max(sourceHeight, pictures.back()->height);
        }
    }
    // Every cell is the size of the largest screenshot scaled to the thumbnail width.
    const int thumbHeight = sourceWidth > 0 ? (sourceHeight * options.width + sourceWidth - 1) / sourceWidth
                                            : options.width * 16 / 9;
    const int columns = std::min<int>(options.columns, static_cast<int>(entries.size()));
    const int rows = (static_cast<int>(entries.size()) + columns - 1) / columns;
    const int cellW = options.width + kGap;
    const int cellH = thumbHeight + kLabelHeight + kGap;
    eng::PixelImage sheet(columns * cellW + kGap, rows * cellH + kGap);
    sheet.fill(kBackground);

    std::string why;
    std::shared_ptr<eng::FontLibrary> fonts = eng::FontLibrary::open(eng::FontSettings{}, &why);
    if (!fonts) std::fprintf(stderr, "contactsheet: no labels (%s)\n", why.c_str());
    int missing = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        const int x = kGap + static_cast<int>(i) % columns * cellW;
        const int y = kGap + static_cast<int>(i) / columns * cellH;
        if (const eng::PixelImagePtr& p = pictures[i]) {
            const int h = std::min(thumbHeight, p->height * options.width / std::max(1, p->width));
            drawScaled(*p, sheet, x, y, options.width, h);
        } else {
            fillRect(sheet, x, y, options.width, thumbHeight, kMissing);
            ++missing;
        }
        drawLabel(fonts.get(), entries[i].name, sheet, x, y + thumbHeight, options.width);
    }
    if (!eng::savePng(sheet, options.out, &why)) {
        std::fprintf(stderr, "contactsheet: cannot write %s: %s\n", options.out.c_str(), why.c_str());
        return 1;
    }
    std::printf("contactsheet: %zu panels (%d without a picture) in %s, %d x %d\n", entries.size(), missing,
                options.out.c_str(), sheet.width, sheet.height);
    return 0;
}
