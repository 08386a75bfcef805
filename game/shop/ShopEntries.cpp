// The shops' ways in: the wheel's route, the function types of the shops and wheels and the investment goals
// that end on them.

#include "game/core/Define.h"
#include "game/net/api/GameApis.h"
#include "game/shop/ShopFeature.h"
#include "game/ui/Router.h"

namespace zq {

namespace {

// The normal wheel among the investment goals, which has no named constant.
constexpr int64_t kFuncNormalWheel = 113032;

}  // namespace

void registerShopEntries(FeatureRegistry& registry) {
    registry.routes.add(
        {.route = "turntable",
         .request = [](GameApis& api, const Value&,
                       RpcCallback done) { api.ShopApi.RouletteNewAction(std::move(done), 0); },
         .panel = "turntable",
         .args = routeCallerParams});

    for (auto [func, shop] : {std::pair{FuncType::FuncType_HeroShop, ShopType::ShopTypeHero},
                              std::pair{FuncType::FuncType_BlackShop, ShopType::ShopTypeBlack},
                              std::pair{FuncType::FuncType_MazeShop, ShopType::ShopTypeMaze}})
        registry.funcTypes.add({.funcType = num(func), .run = [shop](const FuncTypeSteps& s) {
                                    s.music("33006");
                                    s.shop(shop);
                                }});
    // The building of both: the black shop once it is open, the hero shop before.
    registry.funcTypes.add(
        {.funcType = num(FuncType::FuncType_BlackShopOrHeroShop), .run = [](const FuncTypeSteps& s) {
             s.music("33006");
             const int64_t black = num(FuncType::FuncType_BlackShop);
             s.run(s.isUnlocked(black) ? black : num(FuncType::FuncType_HeroShop));
         }});
    for (auto [func, wheel] : {std::pair{FuncType::FuncType_Turntable1, int64_t{1}},
                               std::pair{FuncType::FuncType_Turntable2, int64_t{2}}})
        registry.funcTypes.add({.funcType = num(func), .run = [wheel](const FuncTypeSteps& s) {
                                    s.closeGuide();
                                    s.route("turntable", Value::record({{"turntableType", Value(wheel)}}));
                                }});

    const int64_t black = num(FuncType::FuncType_BlackShop);
    for (int64_t type : {320, 322})
        registry.investJumps.add({.type = type, .act = InvestJumpAct::Run, .func = black});
    registry.investJumps.add({.type = 336, .act = InvestJumpAct::Run, .func = kFuncNormalWheel});
}

}  // namespace zq
