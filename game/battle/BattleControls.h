#pragma once
// The battle screen's bottom controls and boss damage bar, as rules the screen applies: which speeds and
// whether the skip are open, how the bar is arranged, what a tap on a speed button, a quick-pick toggle
// or the skip does, and the boss bar's tier climb over the bars and labels it is given.
//
// Sections
//   Rights      x2, x4 and the skip: a VIP right or the city unlock, asked anew at every use
//   Bar         the arrangement at opening; the skip's answer
//   Speed       the cycling button and the quick-pick box
//   BossBar     the damage tiers of a union or faction boss on two bars, a tier number and a label

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/config/CfgIndexes.h"
#include "game/core/Define.h"

namespace eng {
class LoadingBar;
class SkeletonNode;
class Text;
}  // namespace eng

namespace zq {

class RuleContext;
class TextLookup;

// ---------------------------------------------------------------------------------------------------------
// Rights
// ---------------------------------------------------------------------------------------------------------

struct BattleRights {
    bool x2 = false;
    bool x4 = false;
    bool skip = false;
};
BattleRights battleRights(const RuleContext& ctx);

// ---------------------------------------------------------------------------------------------------------
// Bar
// ---------------------------------------------------------------------------------------------------------

// Replays (the championship's excepted) skip freely; the hero trial too.
bool isReplayGroup(BattleType type);
bool isFreeSkipGroup(BattleType type);

struct BottomBar {
    bool skipShown = true;   // false: the one-button arrangement, the speed button at the right end
    bool skipBright = true;  // grey: locked, a tap answers with the toast
    bool countdown = false;  // the 30 s countdown before the skip opens
    bool operator==(const BottomBar&) const = default;
};
// `restrictsSkip`: the report's overview field is 4 or 8.
BottomBar bottomBarFor(BattleType type, bool restrictsSkip, const BattleRights& rights);

inline constexpr int64_t kSkipCountdown = 30;
// Whether a skip tap ends the playback (else it answers with the skip toast); `tick` is the countdown left.
bool skipEnds(BattleType type, const BattleRights& rights, int64_t tick);

// ---------------------------------------------------------------------------------------------------------
// Speed
// ---------------------------------------------------------------------------------------------------------

// Speeds in percent of the scripted durations: 100 x1, 50 x2, 25 x4.
enum class SpeedToast { None, X2, X4 };
struct SpeedStep {
    int64_t speed = 100;
    SpeedToast toast = SpeedToast::None;
    bool nextSpeed = false;  // the x4-locked toast was shown once from x2
    bool operator==(const SpeedStep&) const = default;
};
// The cycling button, by the speed it shows: x1, x2, x4, x1; with x4 locked x1, x2, (toast) x2, x1.
SpeedStep speedTap(int64_t current, const BattleRights& rights, bool nextSpeed);
// A quick-pick toggle of speed `tag`.
SpeedStep boxTap(int64_t tag, int64_t current, const BattleRights& rights, bool nextSpeed);
// The locked speed's toast: the stage that unlocks it and the lowest VIP level granting it.
std::string speedToastText(const RuleContext& ctx, const TextLookup& text, SpeedToast toast);
std::string skipToastText(const RuleContext& ctx, const TextLookup& text);

// ---------------------------------------------------------------------------------------------------------
// BossBar
// ---------------------------------------------------------------------------------------------------------

// The damage dealt to the boss on its tiers (ascending thresholds). A hit past the shown tier's threshold
// climbs tier by tier (0.55 s each): the fast bar fills in 0.1 s, the slow one 0.05 s later in 0.5 s, then
// both drop to 0 on the next tier. The bar stops at the last tier: past its threshold that tier shows full
// and the label the damage over that threshold. A threshold repeated is a full tier.
class BossBar {
public:
    struct Nodes {
        eng::Text* level = nullptr;  // thresholds passed
        eng::Text* label = nullptr;  // damage "/" threshold
        eng::LoadingBar* fast = nullptr;
        eng::LoadingBar* slow = nullptr;
        eng::SkeletonNode* chest = nullptr;  // the tier's reward chest
    };

    void reset(Nodes nodes, BossRewardSteps tiers);
    void setPro(int64_t hurt);
    // The label tick (every 0.01 s).
    void refreshShow();

    int64_t hurt() const { return hurt_; }
    int64_t hurtLevel() const { return hurtLevel_; }
    int64_t shownTier() const { return hurtLevelShow_; }
    int64_t heading() const { return hurtproShow_; }
    const BossRewardSteps& tiers() const { return tiers_; }

private:
    int64_t thr(int64_t tier) const;
    void step();
    void changeChest();
    void runBars(float percent, std::function<void()> then);

    Nodes n_;
    BossRewardSteps tiers_;
    int64_t hurt_ = 0;
    int64_t hurtLevel_ = 0;
    int64_t hurtLevelShow_ = 1;
    int64_t hurtproShow_ = 0;
    std::optional<int64_t> chestPic_;
};

}  // namespace zq
