#pragma once
// FuncDispatcher: the one way into every feature by its function type. clickFuncTypeButton opens the
// feature when the unlock rule says so and shows its unlock tip otherwise; execStreetFuncEvent opens it
// without asking, by the row its feature registered for the type (FuncTypeRow.h): its background music
// (played once), the tutorial highlight closed where the row says so, and its screen opened as a panel, a
// route of the router or a shop. The dispatcher starts with no rows.
//
// The ways out are the game's (panel manager, router, sound, toasts, shops, the leaderboard request), one
// interface (FuncDispatchWays); without it every step out is skipped. Later features' screens are opened by
// name and the panel manager logs those not registered yet.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "game/core/Define.h"
#include "game/core/Value.h"
#include "game/data/RuleContext.h"
#include "game/ui/FuncTypeRow.h"

namespace zq {

// The dispatcher's ways out, given by the city's registration.
class FuncDispatchWays {
public:
    virtual ~FuncDispatchWays() = default;
    // A panel by name, through the panel manager.
    virtual void openPanel(std::string_view panel, const Value& params) const = 0;
    // A route of the router, which fetches the data first.
    virtual void openPnl(std::string_view route, const Value& params) const = 0;
    virtual void openShop(ShopType shop) const = 0;
    // Music played once, not looping; a track already playing is left alone.
    virtual void playBgm(std::string_view track) const = 0;
    virtual void playEffect(std::string_view effect) const = 0;
    // The tutorial highlight of the running scene.
    virtual void closeGuideTips() const = 0;
    virtual void centerToast(const std::string& text) const = 0;
    // LeaderBoardAction of UserApi with action 1; onOk gets the reply body, an empty one after an error.
    virtual void leaderBoardSummary(std::function<void(const Value& body)> onOk) const = 0;
};

class FuncDispatcher : private FuncTypeSteps {
public:
    explicit FuncDispatcher(const RuleContext& ctx, std::shared_ptr<const FuncDispatchWays> ways = nullptr)
        : ctx_(ctx), ways_(std::move(ways)) {}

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

    // Null: none.
    const FuncDispatchWays* ways() const { return ways_.get(); }
    void setWays(std::shared_ptr<const FuncDispatchWays> ways) { ways_ = std::move(ways); }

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
    std::shared_ptr<const FuncDispatchWays> ways_;
    std::map<int64_t, std::function<void(const FuncTypeSteps&)>> rows_;
};

}  // namespace zq
