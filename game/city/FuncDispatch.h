#pragma once
// FuncDispatcher: the one way into every feature by its function type. clickFuncTypeButton opens the
// feature when the unlock rule says so and shows its unlock tip otherwise; execStreetFuncEvent opens it
// without asking, by the row its feature registered for the type (FuncTypeRow.h): its background music
// (played once), the tutorial highlight closed where the row says so, and its screen opened as a panel, a
// route of the router or a shop. The dispatcher starts with no rows.
//
// The hooks are the game's (panel manager, router, sound, toasts, shops, the leaderboard request); an empty
// hook is skipped. Later features' screens are opened by name and the panel manager logs those not
// registered yet.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "game/core/Define.h"
#include "game/core/Value.h"
#include "game/data/RuleContext.h"
#include "game/ui/FuncTypeRow.h"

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

class FuncDispatcher : private FuncTypeSteps {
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

    // A feature's row. A type already in the table keeps its first row: false.
    bool addFuncType(FuncTypeRow row);
    bool hasFuncType(int64_t funcType) const { return rows_.contains(funcType); }
    size_t funcTypeCount() const { return rows_.size(); }

    FuncDispatchHooks& hooks() { return hooks_; }

private:
    void music(std::string_view track) const override;
    void closeGuide() const override;
    void panel(std::string_view name, const Value& params) const override;
    void route(std::string_view name, const Value& params) const override;
    void shop(ShopType shop) const override;
    void leaderBoardSummary(std::function<void(const Value& body)> onOk) const override;
    bool isUnlocked(int64_t funcType) const override { return isUnlock_FuncType(funcType); }
    void click(int64_t funcType) const override { clickFuncTypeButton(funcType); }
    void run(int64_t funcType) const override { execStreetFuncEvent(funcType); }
    const RuleContext& rules() const override { return ctx_; }

    const RuleContext& ctx_;
    FuncDispatchHooks hooks_;
    std::map<int64_t, std::function<void(const FuncTypeSteps&)>> rows_;
};

}  // namespace zq
