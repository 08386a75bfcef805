/*
 * Turns atlas text into pages and named regions in one pass over its lines, giving up at the first
 * error. parse sorts each line by its indentation, its key and whether a page or a region is open
 * at that point. A region enters the list as soon as its name is read and is filled in by the
 * indented lines after it. Its check therefore waits until a blank line, the next name or the end
 * of the text closes it.
 */
#include "engine/assets/SkeletonAtlas.h"

#include <charconv>
#include <cmath>
#include <set>

namespace eng {

namespace {

// Pixel numbers beyond this are no page anyone packs; refusing them keeps every sum finite.
constexpr double kAtlasMaxPixels = 1 << 20;

// Drops '\r' at the back, so text with "\r\n" line ends reads the same. The result still points
// into the caller's text.
std::string_view atlasTrim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// "12, 34" into two numbers within [0, kAtlasMaxPixels].
bool atlasPair(std::string_view value, float& a, float& b) {
    // The split is at the first comma, so "1,2,3" fails: its second half "2,3" is not read to its
    // end.
    const size_t comma = value.find(',');
    if (comma == std::string_view::npos) return false;
    auto one = [](std::string_view s, float& out) {
        s = atlasTrim(s);
        double v = 0;
        auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
        // from_chars stops at the first character it cannot use, so the end is compared to refuse
        // "12px". It also accepts "inf" and "nan", which the finite test turns away.
        if (s.empty() || ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v) || v < 0 ||
            v > kAtlasMaxPixels)
            return false;
        out = static_cast<float>(v);
        return true;
    };
    return one(value.substr(0, comma), a) && one(value.substr(comma + 1), b);
}

}  // namespace

// The pointer leads into `regions`, so it lasts no longer than that vector stays unchanged.
const SkeletonAtlasRegion* SkeletonAtlas::find(std::string_view name) const {
    for (const SkeletonAtlasRegion& r : regions)
        if (r.name == name) return &r;
    return nullptr;
}

std::optional<SkeletonAtlas> SkeletonAtlas::parse(std::string_view text, std::string* error) {
    SkeletonAtlas atlas;
    int lineNo = 0, regionLine = 0;
    auto failAt = [&](int at, const std::string& why) -> std::optional<SkeletonAtlas> {
        if (error) *error = "line " + std::to_string(at) + ": " + why;
        return std::nullopt;
    };
    // Errors in a line carry that line's number; an incomplete region is reported through failAt
    // at the line of its name instead.
    auto fail = [&](const std::string& why) { return failAt(lineNo, why); };
    bool inPage = false, pageSized = false;
    bool inRegion = false, hasXy = false, hasSize = false;
    std::set<std::string, std::less<>> names;
    auto pageName = [&] { return "page \"" + atlas.pages.back().file + "\""; };
    auto regionName = [&] { return "region \"" + atlas.regions.back().name + "\""; };
    // Checks the region being read once its lines are over; empty when it is sound.
    auto endRegion = [&]() -> std::string {
        if (!inRegion) return {};
        inRegion = false;
        const SkeletonAtlasRegion& r = atlas.regions.back();
        if (!hasXy) return regionName() + ": no xy";
        if (!hasSize) return regionName() + ": no size";
        const Size page = atlas.pages[static_cast<size_t>(r.page)].size;
        // A region of 40 x 60 stored rotated at x 200 spans 200 to 260 and is refused on a page
        // 256 wide, though upright it would end at 240.
        const float w = r.rotated ? r.rect.size.height : r.rect.size.width;
        const float h = r.rotated ? r.rect.size.width : r.rect.size.height;
        if (r.rect.minX() + w > page.width || r.rect.minY() + h > page.height)
            return regionName() + ": lies outside its page";
        return {};
    };

    size_t from = 0;
    // The <= gives text ending in '\n', or empty text, one last empty line. Otherwise `from` ends
    // at size + 1 and stops the loop.
    while (from <= text.size()) {
        size_t end = text.find('\n', from);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view raw = text.substr(from, end - from);
        from = end + 1;
        ++lineNo;
        const std::string_view line = atlasTrim(raw);
        if (line.empty()) {
            if (std::string why = endRegion(); !why.empty()) return failAt(regionLine, why);
            inPage = false;
            continue;
        }
        // Indentation has to be read from `raw`, as `line` is already trimmed.
        const bool indented = raw.front() == ' ' || raw.front() == '\t';
        const size_t colon = line.find(':');
        const std::string_view key =
            colon == std::string_view::npos ? line : atlasTrim(line.substr(0, colon));
        const std::string_view value =
            colon == std::string_view::npos ? std::string_view() : atlasTrim(line.substr(colon + 1));
        if (indented) {
            if (!inRegion) return fail("\"" + std::string(key) + "\" outside a region");
            SkeletonAtlasRegion& r = atlas.regions.back();
            if (key == "xy") {
                float x = 0, y = 0;
                if (!atlasPair(value, x, y)) return fail(regionName() + ": xy: not two pixel numbers");
                r.rect.origin = {x, y};
                hasXy = true;
            } else if (key == "size") {
                float w = 0, h = 0;
                if (!atlasPair(value, w, h) || w <= 0 || h <= 0)
                    return fail(regionName() + ": size: not two positive pixel numbers");
                r.rect.size = {w, h};
                hasSize = true;
            } else if (key == "rotate") {
                if (value != "true" && value != "false")
                    return fail(regionName() + ": rotate: not true or false");
                r.rotated = value == "true";
            }
            continue;
        }
        // The first unindented line after a blank one is the picture's name, even when it holds a
        // colon.
        if (!inPage) {
            atlas.pages.push_back({.file = std::string(line), .size = {}});
            inPage = true;
            pageSized = false;
            continue;
        }
        const bool pageProperty =
            colon != std::string_view::npos &&
            (key == "size" || key == "format" || key == "filter" || key == "repeat" || key == "pma");
        // Page properties count until the page's first region. With two pages and the last region
        // on page 0, 0 + 1 < 2 holds; once page 1 has a region, a line "size: 1,2" is read as a
        // region name.
        if (pageProperty && !inRegion &&
            (atlas.regions.empty() || atlas.regions.back().page + 1 < static_cast<int>(atlas.pages.size()))) {
            if (key == "size") {
                float w = 0, h = 0;
                if (!atlasPair(value, w, h) || w <= 0 || h <= 0)
                    return fail(pageName() + ": size: not two positive pixel numbers");
                atlas.pages.back().size = {w, h};
                pageSized = true;
            }
            continue;
        }
        if (std::string why = endRegion(); !why.empty()) return failAt(regionLine, why);
        // endRegion compares regions with the page's size, so that must be known first.
        if (!pageSized) return fail(pageName() + ": no size before its regions");
        // Names are unique across pages, because find looks by name alone.
        if (!names.insert(std::string(line)).second)
            return fail("region \"" + std::string(line) + "\": named twice");
        atlas.regions.push_back({.name = std::string(line),
                                 .page = static_cast<int>(atlas.pages.size()) - 1,
                                 .rect = {},
                                 .rotated = false});
        inRegion = true;
        regionLine = lineNo;
        hasXy = hasSize = false;
    }
    // The last region may end with the text, with no blank line to close it.
    if (std::string why = endRegion(); !why.empty()) return failAt(regionLine, why);
    return atlas;
}

}  // namespace eng
