#include "game/city/FuncDispatch.h"

#include "game/rules/FuncUnlock.h"

namespace zq {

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

void FuncDispatcher::shop(ShopType type) const {
    if (hooks_.openShop) hooks_.openShop(type);
}

void FuncDispatcher::leaderBoardSummary(std::function<void(const Value& body)> onOk) const {
    if (hooks_.leaderBoardSummary) hooks_.leaderBoardSummary(std::move(onOk));
}

bool FuncDispatcher::addFuncType(FuncTypeRow row) {
    return rows_.emplace(row.funcType, std::move(row.run)).second;
}

void FuncDispatcher::execStreetFuncEvent(int64_t funcType, const Value& /*guideData*/) const {
    const auto row = rows_.find(funcType);
    if (row == rows_.end() || !row->second) {
        if (hooks_.centerToast) hooks_.centerToast(ctx_.text.lan("界面不存在"));
        return;
    }
    row->second(*this);
}

}  // namespace zq
