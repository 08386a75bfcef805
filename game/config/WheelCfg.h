#pragma once
// The two lucky wheels, from t_kd_cfg_roulette_new (the goods) and t_kd_cfg_roulette_hero (the wish
// heroes).
//
// Sections
//   Goods      the featured-hero good, the chance text
//   WheelCfg   the wheel face, slot tips, the slot a spin stops on, the probability list, the wish list
//
// A wheel has eight slots (Show 1 to 8); several goods may share a slot, and the face shows the one with
// the lowest ShowOrder. Slot 1 is the featured hero's.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/config/CfgMgr.h"
#include "game/core/Gift.h"
#include "game/core/LogHook.h"

namespace zq {

// ---------------------------------------------------------------------------------------------------------
// Goods
// ---------------------------------------------------------------------------------------------------------

inline constexpr int kWheelSlots = 8;

// A good that grants the wheel's featured hero: its first Item tuple is {-1}.
bool wheelGoodIsFeaturedHero(const conf::t_kd_cfg_roulette_new_row& good);
// Chance in hundredths of a per cent, shown with two decimals: 200 -> "2.00%", 1 -> "0.01%".
std::string wheelChanceText(int64_t chance);

// ---------------------------------------------------------------------------------------------------------
// WheelCfg
// ---------------------------------------------------------------------------------------------------------

struct WishList {
    std::vector<int64_t> heroes;  // hero ids, the featured hero first
    int selected = -1;            // index of the entry that starts selected, -1 for none
};

class WheelCfg {
public:
    explicit WheelCfg(const CfgMgr& cfg, LogHook log = {});

    // The goods of one slot of wheel `level` (1 normal, 2 advanced), by ShowOrder.
    std::vector<const conf::t_kd_cfg_roulette_new_row*> slotGoods(int64_t level, int64_t show) const;
    // Slots 1 to 8 (index 0 to 7): the first good of each, nullptr for a slot without goods.
    std::array<const conf::t_kd_cfg_roulette_new_row*, kWheelSlots> face(int64_t level) const;
    // The tip of a slot: the first ItemShow tuple of every good of the slot, by ShowOrder.
    GiftList slotTip(int64_t level, int64_t show) const;
    // The slot the wheel stops on: that of the last good drawn; nullopt for an empty or unknown result.
    std::optional<int64_t> spinStopSlot(const std::vector<int64_t>& drawn) const;
    // Every good of the wheel by ShowOrder, the featured-hero good left out when there is no featured
    // hero (featuredHero 0).
    std::vector<const conf::t_kd_cfg_roulette_new_row*> probabilityList(int64_t level,
                                                                        int64_t featuredHero) const;
    // The heroes offered as wishes (Select above 0) by Select, the featured hero first; the player's wish
    // hero, else the featured hero, starts selected (0 for none).
    WishList wishList(int64_t featuredHero, int64_t wishHero) const;

private:
    const CfgMgr& cfg_;
    LogHook log_;
};

}  // namespace zq
