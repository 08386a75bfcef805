/*
 * Looks a function type up in a table of callables and runs the one found, passing the dispatcher
 * itself as the set of steps it may use. The steps that leave the dispatcher check ways_ for null
 * first, so a row can run with nothing attached.
 */
#include "game/city/FuncDispatch.h"

#include "game/rules/FuncUnlock.h"

namespace zq {

bool FuncDispatcher::isUnlock_FuncType(int64_t funcType) const {
    // The qualifier is needed: inside the class the member's name hides the free function.
    return zq::isUnlock_FuncType(ctx_, funcType);
}

void FuncDispatcher::showFuncTypeUnlockTips(int64_t funcType) const {
    const std::optional<std::string> text = funcTypeUnlockTipText(ctx_, funcType);
    if (!text) return;
    if (!ways_) return;
    ways_->playEffect("32001");
    ways_->centerToast(*text);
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
    if (ways_) ways_->playBgm(track);
}

void FuncDispatcher::closeGuide() const {
    if (ways_) ways_->closeGuideTips();
}

void FuncDispatcher::panel(std::string_view name, const Value& params) const {
    if (ways_) ways_->openPanel(name, params);
}

void FuncDispatcher::route(std::string_view name, const Value& params) const {
    // Nil parameters reach the router as an empty table; panel passes its own on untouched.
    if (ways_) ways_->openPnl(name, params.isNil() ? Value::newTable() : params);
}

void FuncDispatcher::shop(ShopType type) const {
    if (ways_) ways_->openShop(type);
}

void FuncDispatcher::leaderBoardSummary(std::function<void(const Value& body)> onOk) const {
    // Without ways_ the request is dropped and onOk is not called.
    if (ways_) ways_->leaderBoardSummary(std::move(onOk));
}

bool FuncDispatcher::addFuncType(FuncTypeRow row) {
    return rows_.emplace(row.funcType, std::move(row.run)).second;
}

void FuncDispatcher::execStreetFuncEvent(int64_t funcType, const Value& /*guideData*/) const {
    const auto row = rows_.find(funcType);
    // A row registered with an empty function counts as missing, since calling one would throw.
    if (row == rows_.end() || !row->second) {
        if (ways_) ways_->centerToast(ctx_.text.lan("界面不存在"));
        return;
    }
    row->second(*this);
}

}  // namespace zq
