// The growth screens' ways in: the function types of star-up, dismissal, reset and training, and the
// investment goals that run them.

#include "game/core/Define.h"
#include "game/growth/GrowthFeature.h"
#include "game/rules/HeroCounts.h"

namespace zq {

namespace {

// The investment goals' advance and dismissal functions, which have no named constant.
constexpr int64_t kFuncHeroAdvance = 113013;
constexpr int64_t kFuncDismiss = 113023;

}  // namespace

void registerGrowthEntries(FeatureRegistry& registry) {
    registry.funcTypes.add(
        {.funcType = num(FuncType::FuncType_HeroStarUp), .run = [](const FuncTypeSteps& s) {
             s.music("33004");
             s.closeGuide();
             s.panel("compose", Value());
         }});
    for (auto [func, mode] : {std::pair{FuncType::FuncType_HeroDecompose, HeroMode::HeroModeDecompose},
                              std::pair{FuncType::FuncType_HeroReset, HeroMode::HeroModeReset}})
        registry.funcTypes.add(
            {.funcType = num(func), .run = [mode](const FuncTypeSteps& s) {
                 s.music("33004");
                 s.closeGuide();
                 s.panel("decompose", Value::record({{"heroMode", Value(static_cast<int64_t>(num(mode)))}}));
             }});
    // The building of both: dismissal while it is open and a low hero is there to dismiss, the reset else.
    registry.funcTypes.add(
        {.funcType = num(FuncType::FuncType_HeroReset_Or_HeroDecompose), .run = [](const FuncTypeSteps& s) {
             const int64_t dismiss = num(FuncType::FuncType_HeroDecompose);
             s.click(s.isUnlocked(dismiss) && ownsLowHero(s.rules()) ? dismiss
                                                                     : num(FuncType::FuncType_HeroReset));
         }});
    registry.funcTypes.add({.funcType = num(FuncType::FuncType_HeroTrain), .run = [](const FuncTypeSteps& s) {
                                s.music("33008");
                                s.panel("heroTrain", Value());
                            }});

    registry.investJumps.add({.type = 324, .act = InvestJumpAct::Run, .func = kFuncHeroAdvance});
    registry.investJumps.add({.type = 337, .act = InvestJumpAct::Run, .func = kFuncDismiss});
}

}  // namespace zq
