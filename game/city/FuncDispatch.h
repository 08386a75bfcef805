#pragma once
// FuncDispatcher: the one way into every feature by its function type. clickFuncTypeButton opens the
// feature when the unlock rule says so and shows its unlock tip otherwise; execStreetFuncEvent opens it
// without asking, each feature with its own background music (played once), the tutorial highlight closed
// where the feature's entry says so, and its screen opened as a panel, a route of the router or a shop.
//
// The hooks are the game's (panel manager, router, sound, toasts, shops, the leaderboard request); an empty
// hook is skipped. Later features' screens are opened by name and the panel manager logs those not
// registered yet.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "game/core/Define.h"
#include "game/core/Value.h"
#include "game/data/RuleContext.h"

namespace zq {

struct FuncDispatchHooks {
    std::function<void(std::string_view panel, const Value& params)> openPanel;
    std::function<void(std::string_view route, const Value& params)> openPnl;
    std::function<void(ShopType shop)> openShop;
    // Music played once, not looping; a track already playing is left alone.
    std::function<void(std::string_view track)> playBgm;
    std::function<void(std::string_view effect)> playEffect;
    std::function<void()> closeGuideTips;
    std::function<void(const std::string& text)> centerToast;
    // LeaderBoardAction of UserApi with action 1; onOk gets the reply body, an empty one after an error.
    std::function<void(std::function<void(const Value& body)> onOk)> leaderBoardSummary;
};

class FuncDispatcher {
public:
    FuncDispatcher(const RuleContext& ctx, FuncDispatchHooks hooks) : ctx_(ctx), hooks_(std::move(hooks)) {}

    bool isUnlock_FuncType(int64_t funcType) const;
    // The lock sound "32001" and the centre toast of funcTypeUnlockTipText; nothing when it has no text.
    void showFuncTypeUnlockTips(int64_t funcType) const;
    void clickFuncTypeButton(int64_t funcType) const;
    void clickFuncTypeButton(FuncType funcType) const { clickFuncTypeButton(num(funcType)); }
    // guideData, the caller's tutorial step, is accepted and has no effect. A type without an entry
    // (0 included) toasts "界面不存在".
    void execStreetFuncEvent(int64_t funcType, const Value& guideData = Value()) const;
    void execStreetFuncEvent(FuncType funcType) const { execStreetFuncEvent(num(funcType)); }
    // showFuncTypeUnlockTips of the street's first function type; nothing for street 0.
    void showStreetUnLockTips(int64_t streetId) const;

    FuncDispatchHooks& hooks() { return hooks_; }

private:
    void music(std::string_view track) const;
    void closeGuide() const;
    void panel(std::string_view name, const Value& params = Value()) const;
    void route(std::string_view name, const Value& params = Value()) const;

    const RuleContext& ctx_;
    FuncDispatchHooks hooks_;
};

}  // namespace zq
