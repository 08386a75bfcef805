#include "tools/standin/HeroPower.h"

#include <cmath>
#include <map>

#include "game/config/CfgMgr.h"

namespace standin {
namespace {

// The effects that reach the power: flat ones add to the grown attribute, per-mille ones then multiply it,
// in this order. Effects that raise an attribute after the power is taken (the 93xx ids) are left out.
struct PowerStat {
    std::vector<std::int64_t> flat;
    std::vector<std::int64_t> perMille;
};
const PowerStat kPowerHp{{9501, 9601}, {9551, 9602}};
const PowerStat kPowerAtk{{9502, 9603}, {9552, 9604}};
const PowerStat kPowerDef{{9605}, {9606}};
// A piece's extra that raises the piece's own base values for a wearer of the extra's faction.
constexpr std::int64_t kPieceFactionBoost = 9555;

// Effect id -> its values in the order they came (pieces in slot order, then the tier's passives).
using PowerEffects = std::map<std::int64_t, std::vector<double>>;

double powerShare(double grown, const PowerStat& stat, const PowerEffects& effects) {
    double flat = 0;
    for (std::int64_t id : stat.flat)
        if (auto it = effects.find(id); it != effects.end())
            for (double v : it->second) flat += v;
    double share = grown + flat;
    for (std::int64_t id : stat.perMille)
        if (auto it = effects.find(id); it != effects.end())
            for (double v : it->second) share *= 1.0 + v / 1000.0;
    return share;
}

void addPiece(const zq::conf::t_kd_cfg_equip_row& piece, std::int64_t level, std::int64_t wearerFaction,
              PowerEffects& effects) {
    double boost = 0;  // the last boost of the wearer's faction counts
    for (const auto& extra : piece.PropAdd) {
        if (extra.size() < 3 || extra[0] != wearerFaction) continue;
        if (extra[1] == kPieceFactionBoost)
            boost = static_cast<double>(extra[2]);
        else
            effects[extra[1]].push_back(static_cast<double>(extra[2]));
    }
    // Whole numbers until the one division, so 45 strengthened by 40 % is 63 and not 62.999...
    const std::int64_t perMille = 1000 + level * piece.Prop1up;
    for (const auto& entry : piece.Prop1) {
        if (entry.size() < 2 || entry[0] <= 0) continue;
        double value = static_cast<double>(entry[1] * perMille) / 1000.0;
        if (boost != 0) value = std::floor(value * (1.0 + boost / 1000.0));
        effects[entry[0]].push_back(value);
    }
}

}  // namespace

std::optional<std::int64_t> heroPower(const zq::CfgMgr& cfg, std::int64_t gid, std::int64_t level,
                                      const std::vector<WornPiece>& pieces) {
    const auto* tier = cfg.get_t_kd_cfg_hero_by(gid);
    if (!tier) return std::nullopt;
    // A level past the table reads the table's highest row.
    const auto* levelRow = cfg.get_t_kd_cfg_hero_level_by(level);
    if (!levelRow)
        levelRow =
            cfg.get_t_kd_cfg_hero_level_by(static_cast<std::int64_t>(cfg.t_kd_cfg_hero_level().size()));
    if (!levelRow) return std::nullopt;

    // Base values grow by tenths per level above the tier's own; the level row then scales hp and attack.
    const double steps = static_cast<double>(level - tier->Level);
    auto grown = [steps](std::int64_t base, std::int64_t upTenths) {
        return static_cast<double>(base) + static_cast<double>(upTenths) / 10.0 * steps;
    };
    const double hp = grown(tier->HP, tier->HPUp) * (1.0 + static_cast<double>(levelRow->HPUp) / 1000.0);
    const double atk = grown(tier->ATK, tier->ATKUp) * (1.0 + static_cast<double>(levelRow->ATKUp) / 1000.0);
    const double def = grown(tier->DEF, tier->DEFUp);

    PowerEffects effects;
    for (const WornPiece& worn : pieces)
        if (const auto* piece = cfg.get_t_kd_cfg_equip_by(worn.gid))
            addPiece(*piece, worn.level, tier->Force, effects);
    for (const auto& pair : tier->ShowSkill)
        if (pair.size() >= 2) effects[pair[0]].push_back(static_cast<double>(pair[1]));

    // Hit points count a ninth.
    return static_cast<std::int64_t>(std::floor(std::floor(powerShare(hp, kPowerHp, effects) / 9.0) +
                                                powerShare(atk, kPowerAtk, effects) +
                                                powerShare(def, kPowerDef, effects)));
}

}  // namespace standin
