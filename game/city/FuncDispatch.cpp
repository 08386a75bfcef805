#include "game/city/FuncDispatch.h"

#include "game/data/DataViews.h"
#include "game/rules/FuncUnlock.h"
#include "game/rules/HeroCounts.h"

namespace zq {

namespace {

Value forceParams(ForceType force) {
    return Value::record({{"ForceType", Value(static_cast<int64_t>(num(force)))}});
}

}  // namespace

bool FuncDispatcher::isUnlock_FuncType(int64_t funcType) const {
    return zq::isUnlock_FuncType(ctx_, funcType);
}

void FuncDispatcher::showFuncTypeUnlockTips(int64_t funcType) const {
    const std::optional<std::string> text = funcTypeUnlockTipText(ctx_, funcType);
    if (!text) return;
    if (hooks_.playEffect) hooks_.playEffect("32001");
    if (hooks_.centerToast) hooks_.centerToast(*text);
}

void FuncDispatcher::clickFuncTypeButton(int64_t funcType) const {
    if (isUnlock_FuncType(funcType))
        execStreetFuncEvent(funcType);
    else
        showFuncTypeUnlockTips(funcType);
}

void FuncDispatcher::showStreetUnLockTips(int64_t streetId) const {
    if (streetId == 0) return;
    showFuncTypeUnlockTips(getStreetFirstFuncType(ctx_, streetId));
}

void FuncDispatcher::music(std::string_view track) const {
    if (hooks_.playBgm) hooks_.playBgm(track);
}

void FuncDispatcher::closeGuide() const {
    if (hooks_.closeGuideTips) hooks_.closeGuideTips();
}

void FuncDispatcher::panel(std::string_view name, const Value& params) const {
    if (hooks_.openPanel) hooks_.openPanel(name, params);
}

void FuncDispatcher::route(std::string_view name, const Value& params) const {
    if (hooks_.openPnl) hooks_.openPnl(name, params.isNil() ? Value::newTable() : params);
}

void FuncDispatcher::execStreetFuncEvent(int64_t funcType, const Value& /*guideData*/) const {
    auto shop = [this](ShopType type) {
        music("33006");
        if (hooks_.openShop) hooks_.openShop(type);
    };
    auto camp = [this](ForceType force) {
        music("33013");
        closeGuide();
        route("campBuild", forceParams(force));
    };
    auto hero = [this](HeroMode mode) {
        music("33004");
        closeGuide();
        panel("decompose", Value::record({{"heroMode", Value(static_cast<int64_t>(num(mode)))}}));
    };
    switch (static_cast<FuncType>(funcType)) {
        case FuncType::FuncType_Summon:
            music("33007");
            closeGuide();
            return panel("summon2", Value::record({{"mode", Value(int64_t{1})}}));
        case FuncType::FuncType_Arena:
            music("33010");
            closeGuide();
            return route("arena");
        case FuncType::FuncType_Match:
            music("33010");
            closeGuide();
            return route("match");
        case FuncType::FuncType_Tower:
            closeGuide();
            return route("tower");
        case FuncType::FuncType_HeroShop:
            return shop(ShopType::ShopTypeHero);
        case FuncType::FuncType_BlackShopOrHeroShop:
            music("33006");
            return execStreetFuncEvent(isUnlock_FuncType(num(FuncType::FuncType_BlackShop))
                                           ? num(FuncType::FuncType_BlackShop)
                                           : num(FuncType::FuncType_HeroShop));
        case FuncType::FuncType_BlackShop:
            return shop(ShopType::ShopTypeBlack);
        case FuncType::FuncType_MazeShop:
            return shop(ShopType::ShopTypeMaze);
        case FuncType::FuncType_Maze:
            music("33015");
            closeGuide();
            return panel("pillage");
        case FuncType::FuncType_HeroStarUp:
            music("33004");
            closeGuide();
            return panel("compose");
        case FuncType::FuncType_HeroDecompose:
            return hero(HeroMode::HeroModeDecompose);
        case FuncType::FuncType_HeroReset:
            return hero(HeroMode::HeroModeReset);
        case FuncType::FuncType_HeroReset_Or_HeroDecompose:
            return clickFuncTypeButton(isUnlock_FuncType(num(FuncType::FuncType_HeroDecompose)) &&
                                               ownsLowHero(ctx_)
                                           ? FuncType::FuncType_HeroDecompose
                                           : FuncType::FuncType_HeroReset);
        case FuncType::FuncType_HeroTrain:
            music("33008");
            return panel("heroTrain");
        case FuncType::FuncType_Union:
            music("33005");
            return route("unionMain");
        case FuncType::FuncType_Rank:
            music("33012");
            if (hooks_.leaderBoardSummary)
                hooks_.leaderBoardSummary([this](const Value& body) { panel("rankMain", body); });
            return;
        case FuncType::FuncType_KingdomPlusQLH:
            return camp(ForceType::ForceTypeQLH);
        case FuncType::FuncType_KingdomPlusHSD:
            return camp(ForceType::ForceTypeHSD);
        case FuncType::FuncType_KingdomPlusXDH:
            return camp(ForceType::ForceTypeXDH);
        case FuncType::FuncType_KingdomPlusJT:
            return camp(ForceType::ForceTypeJT);
        case FuncType::FuncType_TaskDispatch:
            music("33013");
            closeGuide();
            return route("taskDispatch");
        case FuncType::FuncType_Mail:
            return panel("mailList");
        case FuncType::FuncType_SocialFriend:
            music("33014");
            return panel("friendList");
        case FuncType::FuncType_Turntable1:
            closeGuide();
            return route("turntable", Value::record({{"turntableType", Value(int64_t{1})}}));
        case FuncType::FuncType_Turntable2:
            closeGuide();
            return route("turntable", Value::record({{"turntableType", Value(int64_t{2})}}));
        case FuncType::FuncType_Menu1:
            return route("menuLayer1");
        case FuncType::FuncType_Menu2:
            closeGuide();
            return panel("menuLayer2");
        case FuncType::FuncType_Menu3:
            closeGuide();
            return panel("menuLayer3");
        case FuncType::FuncType_BlockHangUp_Quick:
            return panel("blockHangUp_quick");
        case FuncType::FuncType_Active:
            return panel("activityBegin");
        default:
            if (hooks_.centerToast) hooks_.centerToast(ctx_.text.lan("界面不存在"));
            return;
    }
}

}  // namespace zq
