/*
 * Works out a piece's score and attributes from its row and finds the rows behind an owned piece.
 * The value functions depend on their arguments alone, while EquipCfg keeps a reference to the
 * catalogue, which must therefore outlive it. A missing piece row is reported, but a missing
 * strengthening row is an ordinary answer that star() turns into 0.
 */
#include "game/config/EquipCfg.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace zq {

int equipQualityRank(int64_t quality) {
    static constexpr std::array<int64_t, 10> kCodes = {1, 2, 4, 5, 7, 8, 11, 12, 16, 17};
    for (size_t i = 0; i < kCodes.size(); ++i)
        if (kCodes[i] == quality) return static_cast<int>(i + 1);
    return 0;
}

double equipScore(const conf::t_kd_cfg_equip_row& equip, int64_t wearerForce) {
    const double score = static_cast<double>(equip.Score);
    // The test against 0 keeps a wearer without a faction from matching a piece without one. A
    // Score of 1000 with ScoreAdd 200 gives 1200.
    if (equip.Force != 0 && wearerForce == equip.Force) return score * (1.0 + equip.ScoreAdd / 1000.0);
    return score;
}

std::vector<EquipAttr> equipAttrs(const conf::t_kd_cfg_equip_row& equip, int64_t level, int64_t wearerForce) {
    std::vector<EquipAttr> out;
    // Level 5 with Prop1up 100 gives 1.5, so a base of 200 becomes 300; this step does not round.
    const double growth = 1.0 + static_cast<double>(level * equip.Prop1up) / 1000.0;
    for (const auto& p : equip.Prop1)
        if (p.size() >= 2) out.push_back({.effect = p[0], .value = static_cast<double>(p[1]) * growth});
    if (wearerForce == 0) return out;
    // The raise applies to the base values alone, before any extra is added to them.
    const size_t base = out.size();
    for (const auto& add : equip.PropAdd) {
        // An entry reads as faction, effect, amount; shorter ones are skipped.
        if (add.size() < 3 || add[0] != wearerForce || add[1] != kEquipEffectBaseRaise) continue;
        // A value of 300 with an amount of 155 becomes 346, and a second raise would start from
        // that rounded value.
        for (size_t i = 0; i < base; ++i) out[i].value = std::floor(out[i].value * (1.0 + add[2] / 1000.0));
    }
    for (const auto& add : equip.PropAdd) {
        if (add.size() < 3 || add[0] != wearerForce || add[1] == kEquipEffectBaseRaise) continue;
        auto it =
            std::find_if(out.begin(), out.end(), [&](const EquipAttr& a) { return a.effect == add[1]; });
        // The search covers entries added by this loop too, so a repeated effect sums into one
        // entry.
        if (it != out.end())
            it->value += static_cast<double>(add[2]);
        else
            out.push_back({.effect = add[1], .value = static_cast<double>(add[2])});
    }
    return out;
}

EquipCfg::EquipCfg(const CfgMgr& cfg, LogHook log) : cfg_(cfg), missing_(std::move(log)) {}

const conf::t_kd_cfg_equip_row* EquipCfg::equip(int64_t gid) const {
    const auto* r = cfg_.get_t_kd_cfg_equip_by(gid);
    if (!r) missing_.report("t_kd_cfg_equip", gid);
    return r;
}

const conf::t_kd_cfg_equip_level_row* EquipCfg::levelRow(int64_t quality, int64_t level) const {
    // Quality 4 at level 0 looks up row 300401.
    return cfg_.get_t_kd_cfg_equip_level_by(equipLevelRowId(quality, level));
}

int64_t EquipCfg::star(int64_t quality, int64_t level) const {
    const auto* r = levelRow(quality, level);
    return r ? r->Star : 0;
}

bool EquipCfg::canStrengthen(const conf::t_kd_cfg_equip_row& equip, int64_t level) {
    return equip.MaxLev > 0 && level < equip.MaxLev;
}

std::optional<Gift> EquipCfg::advanceCost(const conf::t_kd_cfg_equip_row& equip) {
    if (equip.Next == 0 || equip.NextCost.empty()) return std::nullopt;
    return equip.NextCost.front();
}

}  // namespace zq
