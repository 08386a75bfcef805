#pragma once
// Equipment pieces and their strengthening, from t_kd_cfg_equip and t_kd_cfg_equip_level.
//
// Sections
//   Ids and qualities   the quality ranks, the strengthening row of an owned piece
//   Values              a piece's score and attributes for a wearer
//   EquipCfg            the rows behind an owned piece: star, strengthening and advance
//
// An owned piece is the data model's my_equip record {seqno, gid, level, point}; `gid` names its row of
// t_kd_cfg_equip and `level` (0 = not strengthened) its strengthening row.

#include <cstdint>
#include <optional>
#include <vector>

#include "game/config/CfgMgr.h"
#include "game/config/MissingRows.h"
#include "game/core/Gift.h"
#include "game/core/LogHook.h"

namespace zq {

// ---------------------------------------------------------------------------------------------------------
// Ids and qualities
// ---------------------------------------------------------------------------------------------------------

// The rank 1 to 10 of a quality code (1, 2, 4, 5, 7, 8, 11, 12, 16, 17); 0 for a code with no rank.
int equipQualityRank(int64_t quality);

// The strengthening row of a piece of `quality` at strengthening level `level`.
constexpr int64_t equipLevelRowId(int64_t quality, int64_t level) {
    return 300000 + quality * 100 + level + 1;
}

// The effect that raises a piece's own base values for a wearer of its camp.
inline constexpr int64_t kEquipEffectBaseRaise = 9555;

// ---------------------------------------------------------------------------------------------------------
// Values
// ---------------------------------------------------------------------------------------------------------

// Score x (1 + ScoreAdd / 1000) for a wearer of faction Force, else Score.
double equipScore(const conf::t_kd_cfg_equip_row& equip, int64_t wearerForce);

struct EquipAttr {
    int64_t effect = 0;
    double value = 0;
};

// The piece's attributes at strengthening level `level` for a wearer of `wearerForce` (0 for none): each
// base value x (1 + level x Prop1up / 1000); for a wearer of a PropAdd entry's faction, the 9555 extra
// raises every base value to floor(value x (1 + extra / 1000)) and any other effect adds its value (a new
// entry when the base has none). Base effects keep their order; added ones follow.
std::vector<EquipAttr> equipAttrs(const conf::t_kd_cfg_equip_row& equip, int64_t level, int64_t wearerForce);

// ---------------------------------------------------------------------------------------------------------
// EquipCfg
// ---------------------------------------------------------------------------------------------------------

class EquipCfg {
public:
    explicit EquipCfg(const CfgMgr& cfg, LogHook log = {});

    // The piece's row; nullptr (reported once) when the table has none.
    const conf::t_kd_cfg_equip_row* equip(int64_t gid) const;
    // The strengthening row of a piece at `level`, nullptr when the quality has no such row (quality 3
    // has none at all); not reported, since the last level of a quality has no row after it.
    const conf::t_kd_cfg_equip_level_row* levelRow(int64_t quality, int64_t level) const;
    // The displayed star: the strengthening row's Star, 0 without a row.
    int64_t star(int64_t quality, int64_t level) const;

    // The popup offers strengthening: MaxLev above 0 and the piece below it.
    static bool canStrengthen(const conf::t_kd_cfg_equip_row& equip, int64_t level);
    static bool atMaxLevel(const conf::t_kd_cfg_equip_row& equip, int64_t level) {
        return level >= equip.MaxLev;
    }
    // The first tuple of the advance's cost; nullopt when Next is 0, and when the cost is missing, so a
    // broken row never offers a free advance.
    static std::optional<Gift> advanceCost(const conf::t_kd_cfg_equip_row& equip);

private:
    const CfgMgr& cfg_;
    MissingRows missing_;
};

}  // namespace zq
