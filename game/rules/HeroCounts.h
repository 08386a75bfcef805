#pragma once
// Small hero rules many screens share: the quality name and colour of a star, the collection and its
// story rewards, how many heroes are held and whether more fit, the main hero of an enemy group, and the
// locked state.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "game/core/Define.h"
#include "game/core/Gift.h"
#include "game/data/RuleContext.h"

namespace zq {

// ---------------------------------------------------------------------------------------------------------
// Quality
// ---------------------------------------------------------------------------------------------------------

struct HeroQuality {
    std::string name;  // through lan; "" for a star without a quality
    Rgb color;
};
// By star (missing: 1), with or without the plus ("稀有+" or "稀有"); a star without a row (2, above 16)
// has no name and the colour 31, 178, 6.
HeroQuality getStrTsHeroQualityNameAndColorByStar(const TextLookup& text, std::optional<int64_t> star = 1,
                                                  bool isShowPlus = true);

// ---------------------------------------------------------------------------------------------------------
// Collection
// ---------------------------------------------------------------------------------------------------------

// The hero's code is in hero_gain; false for an id without a row.
bool isUnLockByHeroGid(const RuleContext& ctx, int64_t gid);
// The story reward of the hero's code is still open: gained, not a 1-star tier, not in hero_gain_bonused.
bool isHaveBonusedFromHeroGain(const RuleContext& ctx, int64_t gid);

// ---------------------------------------------------------------------------------------------------------
// Counts
// ---------------------------------------------------------------------------------------------------------

int64_t getHeroCurNum(dataMgr& store);
// The same count, kept in the rule context's views until the heroes are written to: the hero tab and the
// dismiss screen show it at every opening.
int64_t getHeroCurNum(const RuleContext& ctx);
// Distinct tiers among the held heroes, in store order, counting stops at TeamPosMaxNum.
int64_t getHeroDefrNum(dataMgr& store);
// getHeroMaxNum() + extSlot - getHeroCurNum() >= num.
bool isCanGetNewHero(dataMgr& store, int64_t num = 1, int64_t extSlot = 0);
// A held hero whose row is below 3 stars: one the player can dismiss. A hero without a row is not one.
inline constexpr int64_t kLowHeroStar = 3;
bool ownsLowHero(const RuleContext& ctx);
// Whether a summon may go out, and why not (isCanRecruit, game/hero/HeroRecruit.h). `costs` names the
// missing price of a diamond or friend-point shortfall.
struct RecruitCheck {
    bool allowed = false;
    KdError code = KdError::KD_ERROR_DEFAULT;
    GiftList costs = {};
};

// ---------------------------------------------------------------------------------------------------------
// Enemy groups
// ---------------------------------------------------------------------------------------------------------

// PicId / Name (a text id) of the group's main hero; none (logged) when the group or its hero has no row.
std::optional<int64_t> getMainHeroPicIdByNpcGroupId(const RuleContext& ctx, int64_t groupId);
std::optional<int64_t> getMainHeroNameByNpcGroupId(const RuleContext& ctx, int64_t groupId);

// ---------------------------------------------------------------------------------------------------------
// Locks
// ---------------------------------------------------------------------------------------------------------

bool isServerLocked_hero(dataMgr& store, int64_t seqno);
// Positions 1 to TeamPosMaxNum of that team hold the hero.
bool isInTeam_hero(dataMgr& store, int64_t teamType, int64_t seqno);
// Locked, or standing in the arena defence team.
bool isShowLockedState_hero(dataMgr& store, int64_t seqno);
// Why the hero is locked, one reason a line (the lock first); none when it is not.
std::optional<std::string> heroLockedStateTips(const RuleContext& ctx, int64_t seqno);
// Shows those reasons as one toast; nothing when there are none.
void showHeroLockedStateTips(const RuleContext& ctx, const std::function<void(const std::string&)>& toast,
                             int64_t seqno);

}  // namespace zq
