#pragma once
// FuncTypeRow: what one function type does when the city runs it (its building, hub tile or jump). The
// features register their rows; the function dispatcher in game/city looks a type up and runs its row with
// the steps below, which go to the game's sound, tutorial, panels, router and shops.

#include <cstdint>
#include <functional>
#include <string_view>

#include "game/core/Define.h"
#include "game/core/Value.h"
#include "game/data/RuleContext.h"

namespace zq {

class FuncTypeSteps {
public:
    virtual ~FuncTypeSteps() = default;
    // Music played once, not looping; a track already playing is left alone.
    virtual void music(std::string_view track) const = 0;
    // Closes the tutorial's highlight.
    virtual void closeGuide() const = 0;
    virtual void panel(std::string_view name, const Value& params) const = 0;
    // Through the router; nil params become a new record.
    virtual void route(std::string_view name, const Value& params) const = 0;
    virtual void shop(ShopType shop) const = 0;
    // LeaderBoardAction of UserApi with action 1; onOk gets the reply body, an empty one after an error.
    virtual void leaderBoardSummary(std::function<void(const Value& body)> onOk) const = 0;
    // Another function type: its unlock rule, run as a click (the tip when locked) or run without asking.
    virtual bool isUnlocked(int64_t funcType) const = 0;
    virtual void click(int64_t funcType) const = 0;
    virtual void run(int64_t funcType) const = 0;
    virtual const RuleContext& rules() const = 0;
};

struct FuncTypeRow {
    int64_t funcType = 0;
    std::function<void(const FuncTypeSteps& steps)> run = {};
};

}  // namespace zq
