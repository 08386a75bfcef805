#pragma once
// The city map, from t_kd_cfg_streetmap, t_kd_cfg_street, t_kd_cfg_street_set, t_kd_cfg_street_set_build
// and t_kd_cfg_street_spine.
//
// Sections
//   Map coordinates   from the tables' (X, Y), Y downwards from the top, to the city's places and draw order
//   Buildings         slot art, whether a building is open and what a tap does
//   StreetCfg         the rows: the map, its strips, slots, decorations and animations
//
// Whether a function type is open is the function-unlock rule of the city hub, handed in as a predicate.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/config/CfgMgr.h"
#include "game/config/MissingRows.h"
#include "game/core/LogHook.h"

namespace zq {

// ---------------------------------------------------------------------------------------------------------
// Map coordinates
// ---------------------------------------------------------------------------------------------------------

// Row 0 of t_kd_cfg_streetmap: the coordinate space (Width) and the map height (Long).
struct StreetMapSize {
    int64_t width = 0;
    int64_t height = 0;
};

struct CityPlace {
    double x = 0;  // from the map's vertical centre line
    double y = 0;  // upwards from the bottom
};
CityPlace cityPlace(const StreetMapSize& map, double X, double Y);
// Lower on the map draws in front.
int64_t cityBuildingZOrder(const StreetMapSize& map, double Y);
int64_t cityAnimationZOrder(const StreetMapSize& map, double Y);
// Skews: a building not left of the centre line 3 (its name bar -3); a decoration -5 left of it, 5 right.
double cityBuildingSkew(const CityPlace& place);
double cityDecorationSkew(const CityPlace& place);

struct CityStrip {
    int64_t id = 0;
    std::string picture;  // "city/<PicId>.png"
    int64_t bottom = 0;   // stacked from the bottom in id order
    int64_t height = 0;
};

// ---------------------------------------------------------------------------------------------------------
// Buildings
// ---------------------------------------------------------------------------------------------------------

struct SlotArt {
    bool animation = false;  // Type1 other than 1
    std::string path;        // "city/<Pic1>.png", or "spine/city/<Pic1>"
};
SlotArt streetSlotArt(const conf::t_kd_cfg_street_set_row& slot);

using FuncOpenFn = std::function<bool(int64_t funcType)>;

// The function type a tap opens and that decides whether the building is open; nullopt when it has none.
std::optional<int64_t> streetFuncType(const conf::t_kd_cfg_street_row& building);
// A building without a function type counts as open.
bool streetOpen(const conf::t_kd_cfg_street_row& building, const FuncOpenFn& isOpen);

enum class StreetTapKind { Nothing, UnlockTip, OpenFunction };
struct StreetTap {
    StreetTapKind kind = StreetTapKind::Nothing;
    int64_t funcType = 0;  // the tip's or the opened function's
};
StreetTap streetTap(const conf::t_kd_cfg_street_row& building, const FuncOpenFn& isOpen);

// ---------------------------------------------------------------------------------------------------------
// StreetCfg
// ---------------------------------------------------------------------------------------------------------

class StreetCfg {
public:
    explicit StreetCfg(const CfgMgr& cfg, LogHook log = {});

    // Row 0; nullopt (reported) without it.
    std::optional<StreetMapSize> mapSize() const;
    // Strips 1 to Total of row 0; a missing strip is reported and left out.
    std::vector<CityStrip> strips() const;
    // The building standing in a slot, nullptr (reported once) without one.
    const conf::t_kd_cfg_street_row* buildingInSlot(int64_t slot) const;
    // The building whose Button list holds a function type, 0 for none.
    int64_t buildingOfFuncType(int64_t funcType) const;
    // The animations the city creates from the table: every row but those of Type 2, which the scene
    // places itself.
    std::vector<const conf::t_kd_cfg_street_spine_row*> createdAnimations() const;

private:
    const CfgMgr& cfg_;
    MissingRows missing_;
};

}  // namespace zq
