#include "tools/artgen/Look.h"

#include <charconv>

#include <nlohmann/json.hpp>

namespace artgen {

using nlohmann::json;

Rgba Palette::faction(int64_t force) const {
    auto it = factions.find(static_cast<int>(force));
    return it != factions.end() ? it->second : factionOther;
}

// Walks the steps downwards, so the first one reached is the largest: 9 gives step 7, and 0 or a
// negative number gives step 1. at() throws when a step is missing, so a Palette filled by other
// means than loadLook needs all six.
Rgba Palette::quality(int64_t q) const {
    for (int step : {16, 11, 7, 4, 2})
        if (q >= step) return qualities.at(step);
    return qualities.at(1);
}

// The first tier that lists the number wins. A number in no tier gets the first tier's colour, so
// the order of the tiers in the description matters.
Rgba Palette::star(int64_t s) const {
    for (const StarTier& t : starTiers)
        for (int v : t.stars)
            if (v == s) return t.color;
    return starTiers.empty() ? Rgba{} : starTiers.front().color;
}

// An unknown job shares the fallback colour of unknown factions.
Rgba Palette::job(int64_t j) const {
    auto it = jobs.find(static_cast<int>(j));
    return it != jobs.end() ? it->second : factionOther;
}

// A kind without an entry is not an error; it gets 64 by 64.
Size2 Look::size(std::string_view kind) const {
    auto it = sizes.find(kind);
    return it != sizes.end() ? it->second : Size2{64, 64};
}

namespace {

// Every reading method returns something usable even after a failure, which spares loadLook a test
// after each field. Those values never get out, because a noted error makes loadLook drop the
// Look.
struct Reader {
    std::string error;

    Rgba color(const json& v, std::string_view what) {
        Rgba c;
        if (!v.is_string() || !Rgba::parse(v.get<std::string>(), c)) fail(what, "a colour #rrggbb");
        return c;
    }
    std::map<int, Rgba> colorMap(const json& v, std::string_view what) {
        std::map<int, Rgba> out;
        if (!v.is_object()) {
            fail(what, "an object of colours");
            return out;
        }
        for (auto& [k, c] : v.items()) {
            int key = 0;
            // The key must be a number to its last character: "7x" parses as 7 but stops early and
            // is refused, as is an empty key. "7" and "07" would fill the same slot.
            auto [end, ec] = std::from_chars(k.data(), k.data() + k.size(), key);
            if (ec != std::errc() || end != k.data() + k.size()) fail(what, "whole-number keys");
            out[key] = color(c, what);
        }
        return out;
    }
    std::vector<Rgba> colorList(const json& v, std::string_view what) {
        std::vector<Rgba> out;
        // An empty list is refused here, while colorMap lets an empty object pass.
        if (!v.is_array() || v.empty())
            fail(what, "a list of colours");
        else
            for (const json& c : v) out.push_back(color(c, what));
        return out;
    }
    Size2 size(const json& v, std::string_view what) {
        // The tests run from left to right, so the count and types are known before the numbers
        // are read. 64.0 is refused as it isn't stored as an integer; 1 and 2048 are both allowed.
        if (!v.is_array() || v.size() != 2 || !v[0].is_number_integer() || !v[1].is_number_integer() ||
            v[0].get<int>() <= 0 || v[1].get<int>() <= 0 || v[0].get<int>() > 2048 ||
            v[1].get<int>() > 2048) {
            fail(what, "a size [w, h] of 1 to 2048");
            return {1, 1};
        }
        return {v[0].get<int>(), v[1].get<int>()};
    }
    void fail(std::string_view what, std::string_view expected) {
        // Only the first complaint is kept, so one that merely follows from an earlier failure
        // can't replace it.
        if (error.empty()) error = std::string(what) + ": expected " + std::string(expected);
    }
};

}  // namespace

std::optional<Look> loadLook(std::string_view text, std::string* error) {
    // With exceptions turned off, broken text gives a discarded value, which is tested next.
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        if (error) *error = "not a JSON object";
        return std::nullopt;
    }
    Reader r;
    Look look;
    // A missing palette becomes an empty object. Missing colours are then read as null, which the
    // Reader refuses, so the error names a field.
    const json p = doc.value("palette", json::object());
    Palette& pal = look.palette;
    pal.factions = r.colorMap(p.value("factions", json()), "palette.factions");
    pal.factionOther = r.color(p.value("factionOther", json()), "palette.factionOther");
    pal.factionHidden = r.color(p.value("factionHidden", json()), "palette.factionHidden");
    pal.qualities = r.colorMap(p.value("qualities", json()), "palette.qualities");
    // These steps must stay the same as those in Palette::quality.
    for (int q : {1, 2, 4, 7, 11, 16})
        if (!pal.qualities.count(q)) r.fail("palette.qualities", "the steps 1, 2, 4, 7, 11 and 16");
    pal.glowFromQuality = p.value("glowFromQuality", 7);
    const json tiers = p.value("starTiers", json::array());
    for (const json& t : tiers) {
        StarTier tier;
        tier.color = r.color(t.value("color", json()), "palette.starTiers.color");
        const json stars = t.value("stars", json::array());
        for (const json& s : stars)
            if (s.is_number_integer()) tier.stars.push_back(s.get<int>());
        pal.starTiers.push_back(tier);
    }
    if (pal.starTiers.empty()) r.fail("palette.starTiers", "a list of tiers");
    pal.glowFromStar = p.value("glowFromStar", 5);
    pal.jobs = r.colorMap(p.value("jobs", json()), "palette.jobs");
    pal.skins = r.colorList(p.value("skins", json()), "palette.skins");
    pal.hair = r.colorList(p.value("hair", json()), "palette.hair");
    pal.accents = r.colorList(p.value("accents", json()), "palette.accents");
    pal.ink = r.color(p.value("ink", json()), "palette.ink");
    pal.panel = r.color(p.value("panel", json()), "palette.panel");
    pal.gold = r.color(p.value("gold", json()), "palette.gold");
    pal.silver = r.color(p.value("silver", json()), "palette.silver");
    pal.bronze = r.color(p.value("bronze", json()), "palette.bronze");

    // value() answers a copy: keep it alive over the loops.
    const json sizes = doc.value("sizes", json::object());
    for (auto& [kind, v] : sizes.items()) look.sizes[kind] = r.size(v, "sizes." + kind);

    const json pictures = doc.value("pictures", json::array());
    for (const json& e : pictures) {
        NamedPicture n;
        n.key = e.value("key", "");
        n.path = e.value("path", "");
        n.kind = e.value("kind", "");
        // The two tests are equal when both names are set or both are missing, and either case is
        // refused. Reading stops here because later messages need a single name to point at the
        // entry.
        if ((n.key.empty() == n.path.empty()) || n.kind.empty()) {
            r.fail("pictures", "entries with a kind and either a key or a path");
            break;
        }
        const std::string what = "pictures." + (n.key.empty() ? n.path : n.key);
        n.size = r.size(e.value("size", json()), what + ".size");
        // The colour may be left out, which gives full transparency, but one that is present has
        // to be valid.
        n.color = e.contains("color") ? r.color(e["color"], what + ".color") : Rgba{0, 0, 0, 0};
        n.glyph = e.value("glyph", "");
        n.label = e.value("label", "");
        n.look = e.value("look", "");
        if (!n.look.empty() && n.look != "pressed" && n.look != "grey")
            r.fail(what + ".look", "\"pressed\" or \"grey\"");
        n.round = e.value("round", false);
        n.frame = e.value("frame", false);
        n.caption = e.value("caption", 0);
        // 0 means no band. Otherwise some room must remain above it: a picture 64 high takes a
        // caption of 1 to 63.
        if (n.caption < 0 || (n.caption > 0 && n.caption >= n.size.h))
            r.fail(what + ".caption", "a band lower than the picture");
        look.pictures.push_back(std::move(n));
    }
    // The one place where noted problems end the load. The caller's error string is written only
    // on failure and may be null.
    if (!r.error.empty()) {
        if (error) *error = r.error;
        return std::nullopt;
    }
    return look;
}

}  // namespace artgen
