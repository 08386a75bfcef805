/*
 * Walks the tutorial steps from the opening battles to the later features and stops at the first
 * one the tutorial service accepts. Two small lambdas carry the walk: one asks the service about a
 * step, the other builds the end callback that starts a following step. The caller's flags and
 * soft line decide which entries take part, and a line of 0 drops out.
 */
#include "game/campaign/GuideChain.h"

#include <array>

#include "game/campaign/CampaignMap.h"
#include "game/tutorial/GuideLines.h"
#include "game/tutorial/TutorialService.h"

namespace zq {

namespace {

// The camp-tech boss line has no id, so its check never applies.
constexpr int64_t kGuideCampTecBoss = 0;

}  // namespace

bool street2CheckGuideLine(const GuideChainInputs& in, bool isNeedExec) {
    if (!in.isOpenGuide || !in.tutorial) return false;
    TutorialService& t = *in.tutorial;
    auto check = [&](int64_t line, int64_t order, std::function<void()> end = {}) {
        // 0 marks an entry that is switched off, as the union line becomes once the player has
        // joined.
        if (line == 0) return false;
        return t.checkGuideLine(line, order, std::move(end), isNeedExec);
    };
    auto then = [&t](int64_t line, int64_t order, bool exec) {
        return [&t, line, order, exec] { t.checkGuideLine(line, order, {}, exec); };
    };
    // The follow-up may ask for execution outright, since a check-only walk runs no end callback.
    if (check(GUIDE_LINE_FIRST_BATTLE_1, 1, then(GUIDE_LINE_FIRST_BATTLE_1, 2, true))) return true;
    if (check(GUIDE_LINE_SECOND_BATTLE_1, 1, then(GUIDE_LINE_SECOND_BATTLE_1, 2, true))) return true;
    if (check(GUIDE_LINE_THIRD_BATTLE_1, 1)) return true;
    if (check(GUIDE_LINE_HERO_1, 1, then(GUIDE_LINE_HERO_1, 2, isNeedExec))) return true;
    if (check(GUIDE_LINE_HERO_1, 10, in.refreshSpineHand)) return true;
    // The stored pair is step first, line second; the result is true even without a hero tab
    // callback.
    if (isNeedExec && t.getLastGuideLinePro() == std::pair<int64_t, int64_t>{5, GUIDE_LINE_HERO_1}) {
        if (in.openHeroTab) in.openHeroTab();
        return true;
    }
    if (check(GUIDE_LINE_TRIGGER_SUMMON, 1, then(GUIDE_LINE_TRIGGER_SUMMON, 2, true))) return true;
    const std::array<int64_t, 4> early = {GUIDE_LINE_TRIGGER_PILLAGE, GUIDE_LINE_TRIGGER_TOWER,
                                          in.isJoinUnion ? 0 : GUIDE_LINE_TRIGGER_UINON,
                                          GUIDE_LINE_TRIGGER_ARENA};
    for (int64_t line : early)
        if (check(line, 1)) return true;
    if (check(in.softLine, 2)) return true;
    const std::array<int64_t, 7> late = {
        GUIDE_LINE_TRIGGER_CAMP,          GUIDE_LINE_TRIGGER_DISPATCH, GUIDE_LINE_TRIGGER_TURNTABLE_NOMAL,
        GUIDE_LINE_TRIGGER_TRAIN,         GUIDE_LINE_TRIGGER_RANK,     kGuideCampTecBoss,
        GUIDE_LINE_TRIGGER_TURNTABLE_HARD};
    for (int64_t line : late)
        if (check(line, 1)) return true;
    return false;
}

}  // namespace zq
