#pragma once
// Star-up by consuming heroes: whether a hero may serve as a material of a recipe, the material slots a
// tier needs, whether the held heroes cover a requirement list, and the two batch plans (one-key: copies
// of 3-star and 5-star tiers; smart: 4-star heroes of one faction in threes). Pure over the design tables
// and the hero store; nothing here sends a request.

#include <cstdint>
#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

#include "game/config/HeroCfg.h"
#include "game/data/RuleContext.h"

namespace zq {

// The candidate may fill a slot of the recipe that raises gid: its id is the recipe's copy material, or
// its star and faction are the recipe's faction material. False without a recipe.
bool isValidMaterialHeroStarUp(const RuleContext& ctx, int64_t gid, int64_t materialGid);
// No1 + No2; 0 without a recipe (logged).
int64_t getStarUpMaterialNum(const RuleContext& ctx, int64_t gid);
// The copy slots, then the faction slots; none without a recipe (logged).
std::vector<HeroFuseSlot> getStarUpMaterialInfo(const RuleContext& ctx, int64_t gid);

// One requirement: needNum heroes of exactly gid, or (gid 0) of that star and, unless forceType is 0, of
// that faction. An entry asking for neither counts as met. haveNum, isHave and seqnoTable are filled in.
struct HeroNeed {
    int64_t gid = 0;
    int64_t star = 0;
    int64_t forceType = 0;
    int64_t needNum = 0;
    int64_t haveNum = 0;
    bool isHave = false;
    std::vector<int64_t> seqnoTable = {};
};
struct HeroNeedOptions {
    bool isConsiderLockState = false;      // leave out heroes shown as locked
    std::vector<int64_t> ignoreList = {};  // seqnos never counted
};
// Every entry met by distinct held heroes. A hero counts for the last pending entry it matches only. An
// empty list is not met.
bool isHaveHeroByTable(const RuleContext& ctx, std::vector<HeroNeed>& needTable,
                       const HeroNeedOptions& opt = {});
// The held heroes cover the recipe that raises gid; false (logged) without a recipe.
bool isCanStarUp_hero(const RuleContext& ctx, int64_t gid, const HeroNeedOptions& opt = {});

// A held hero as the star-up recipes see it (star and force 0 without a hero row).
struct StarUpCandidate {
    int64_t seqno = 0;
    int64_t gid = 0;
    bool hasRow = false;
    int64_t star = 0;
    int64_t force = 0;
};

// The held heroes as one walk of the store sees them, indexed by id and by star and faction, for many
// requirement tests over one unchanged store: each test visits only the heroes that can match it, in the
// store's order, and answers what isHaveHeroByTable / isCanStarUp_hero answer.
class HeroRoster {
public:
    explicit HeroRoster(const RuleContext& ctx);
    bool isHaveHeroByTable(std::vector<HeroNeed>& needTable, const HeroNeedOptions& opt = {}) const;
    bool isCanStarUp(int64_t gid, const HeroNeedOptions& opt = {}) const;

private:
    const RuleContext& ctx_;
    std::vector<StarUpCandidate> held_;
    std::unordered_map<int64_t, std::vector<uint32_t>> byGid_;
    std::map<std::pair<int64_t, int64_t>, std::vector<uint32_t>> byStarForce_;
    std::unordered_map<int64_t, std::vector<uint32_t>> byStar_;
};

// One row of a batch plan, sent as it stands in the batch star-up request.
struct ComposeRow {
    int64_t uuid = 0;
    std::vector<int64_t> maj_uuid = {};  // copy materials (one-key rows)
    std::vector<int64_t> min_uuid = {};  // faction materials (smart rows)
    bool operator==(const ComposeRow&) const = default;
};
inline constexpr int kComposePlanNone = 0;
inline constexpr int kComposePlanOneKey = 1;
inline constexpr int kComposePlanSmart = 2;
struct ComposePlan {
    int type = kComposePlanNone;
    std::vector<ComposeRow> rows = {};
};
// The one-key plan while some 3-star triple or 5-star pair is held, else the smart plan while some faction
// holds three 4-star heroes, else none. Heroes without a row are left out.
ComposePlan getAutoComposeData(const RuleContext& ctx);

}  // namespace zq
