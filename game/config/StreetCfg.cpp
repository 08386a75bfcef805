/*
 * Turns the city tables into positions, draw order, art paths and tap results. Table positions are
 * flipped and shifted by the map size from row 0, and the skews are then chosen from the converted
 * x. A tap runs from the building's first Button entry through the caller's unlock predicate to a
 * tip or an opened function. StreetCfg reads rows through a CfgMgr it does not own, which must
 * outlive it, and reports failed lookups through missing_.
 */
#include "game/config/StreetCfg.h"

#include <fmt/format.h>

namespace zq {

namespace {

// Map Y 0 stands this far below the top of the map, in the city's upward coordinates.
constexpr double kCityBottomMargin = 375;
constexpr int64_t kSpineSceneOwned = 2;

}  // namespace

// On a map 2000 wide and 1500 high, (300, 200) becomes x = 300 - 1000 = -700 and y = 1500 - 375 -
// 200 = 925. A Y greater than the height less the margin gives a negative y.
CityPlace cityPlace(const StreetMapSize& map, double X, double Y) {
    return CityPlace{.x = X - static_cast<double>(map.width) / 2.0,
                     .y = static_cast<double>(map.height) - kCityBottomMargin - Y};
}

// With height 1500, Y 200 gives 100000 - 1300 = 98700 and Y 900 gives 99400, so the second covers
// the first. The cast drops fractions, so places less than one unit apart can tie.
int64_t cityBuildingZOrder(const StreetMapSize& map, double Y) {
    return 100000 - static_cast<int64_t>(static_cast<double>(map.height) - Y);
}

// The base is 10 above that of buildings, so an animation covers a building at the same Y. For
// whole-number Y, a building must stand more than 10 units lower to cover the animation.
int64_t cityAnimationZOrder(const StreetMapSize& map, double Y) {
    return 100010 - static_cast<int64_t>(static_cast<double>(map.height) - Y);
}

// Expects a place from cityPlace, whose x is measured from the centre line, not the table's X. An
// x of exactly 0 takes the right-hand value.
double cityBuildingSkew(const CityPlace& place) {
    return place.x < 0 ? 0 : 3;
}
double cityDecorationSkew(const CityPlace& place) {
    return place.x < 0 ? -5 : 5;
}

SlotArt streetSlotArt(const conf::t_kd_cfg_street_set_row& slot) {
    if (slot.Type1 == 1) return SlotArt{.animation = false, .path = fmt::format("city/{}.png", slot.Pic1)};
    return SlotArt{.animation = true, .path = fmt::format("spine/city/{}", slot.Pic1)};
}

// The first Button entry decides, whereas buildingOfFuncType searches the whole list: with {7, 9}
// a building is found under 9 but a tap concerns 7.
std::optional<int64_t> streetFuncType(const conf::t_kd_cfg_street_row& building) {
    if (building.Button.empty()) return std::nullopt;
    return building.Button.front();
}

bool streetOpen(const conf::t_kd_cfg_street_row& building, const FuncOpenFn& isOpen) {
    const auto func = streetFuncType(building);
    // Calling an empty std::function throws, so the predicate is tested first; without one, a
    // building that has a function type counts as closed.
    return !func || (isOpen && isOpen(*func));
}

StreetTap streetTap(const conf::t_kd_cfg_street_row& building, const FuncOpenFn& isOpen) {
    const auto func = streetFuncType(building);
    if (!func) return {};
    if (!streetOpen(building, isOpen)) return StreetTap{.kind = StreetTapKind::UnlockTip, .funcType = *func};
    return StreetTap{.kind = StreetTapKind::OpenFunction, .funcType = *func};
}

StreetCfg::StreetCfg(const CfgMgr& cfg, LogHook log) : cfg_(cfg), missing_(std::move(log)) {}

std::optional<StreetMapSize> StreetCfg::mapSize() const {
    const auto* r = cfg_.get_t_kd_cfg_streetmap_by(0);
    if (!r) {
        missing_.report("t_kd_cfg_streetmap", 0);
        return std::nullopt;
    }
    return StreetMapSize{.width = r->Width, .height = r->Long};
}

std::vector<CityStrip> StreetCfg::strips() const {
    std::vector<CityStrip> out;
    const auto* map = cfg_.get_t_kd_cfg_streetmap_by(0);
    if (!map) {
        missing_.report("t_kd_cfg_streetmap", 0);
        return out;
    }
    int64_t bottom = 0;
    for (int64_t id = 1; id <= map->Total; ++id) {
        const auto* s = cfg_.get_t_kd_cfg_streetmap_by(id);
        if (!s) {
            missing_.report("t_kd_cfg_streetmap", id);
            continue;
        }
        out.push_back(
            {.id = id, .picture = fmt::format("city/{}.png", s->PicId), .bottom = bottom, .height = s->Long});
        // Strips of height 400 and 300 get bottoms 0 and 400. A missing strip adds no height, so
        // those after it move down to close the gap.
        bottom += s->Long;
    }
    return out;
}

const conf::t_kd_cfg_street_row* StreetCfg::buildingInSlot(int64_t slot) const {
    const auto* s = cfg_.get_t_kd_cfg_street_set_by(slot);
    if (!s) {
        missing_.report("t_kd_cfg_street_set", slot);
        return nullptr;
    }
    // The slot row names its building through StreetId, so either lookup can fail, and the report
    // names the table that lacked the row.
    const auto* b = cfg_.get_t_kd_cfg_street_by(s->StreetId);
    if (!b) missing_.report("t_kd_cfg_street", s->StreetId);
    return b;
}

// When several buildings hold the type, the first in table order wins.
int64_t StreetCfg::buildingOfFuncType(int64_t funcType) const {
    for (const auto& b : cfg_.t_kd_cfg_street())
        for (int64_t f : b.Button)
            if (f == funcType) return b.Id;
    return 0;
}

std::vector<const conf::t_kd_cfg_street_spine_row*> StreetCfg::createdAnimations() const {
    std::vector<const conf::t_kd_cfg_street_spine_row*> out;
    for (const auto& r : cfg_.t_kd_cfg_street_spine())
        if (r.Type != kSpineSceneOwned) out.push_back(&r);
    return out;
}

}  // namespace zq
