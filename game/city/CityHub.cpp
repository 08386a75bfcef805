#include "game/city/CityHub.h"

#include "game/config/LevelCfg.h"
#include "game/ui/PnlMgr.h"
#include "game/ui/ScreenBars.h"

namespace zq {

void showFuncTypeUnlockTips(const RuleContext& ctx, const ToastFn& toast, GSound* sound, int64_t funcType) {
    const auto* row = ctx.cfg.get_t_kd_cfg_button_unlock_by(funcType);
    if (!row || row->Unlock == kUnlockAtStart || row->Unlock == kUnlockNever) return;
    const std::string stage = ctx.stage.nodeLabel(row->Unlock).value_or(std::to_string(row->Unlock));
    if (toast) toast(ctx.text.lan("通关{1}后解锁", {Value(stage)}), 1);
    if (sound) sound->playEffect(Value("32005"));
}

void clickLeftTopButton(int slot, const ScreenBars& bars, pnlMgr& panels, dataMgr& store) {
    const auto& items = bars.getLeftTopMenuTable();
    if (slot < 1 || static_cast<size_t>(slot) > items.size()) return;
    switch (items[static_cast<size_t>(slot - 1)]) {
        case TopFuncType::TopFuncType_Gift_FirstRecharge: {
            const int64_t maxPoint = store.get("evt_1st_topup_bonus", "max_point").asInt(0);
            if (maxPoint == -1) return;
            panels.open(maxPoint <= 1 ? "giftFirstRecharge" : "cumulative");
            return;
        }
        case TopFuncType::TopFuncType_Gift_Novice:
            panels.open("giftNovice");
            return;
        case TopFuncType::TopFuncType_Gift_Surprise:
            panels.open("giftTrigger");
            return;
        default:
            return;
    }
}

void clickRightTopButton(int slot, const ScreenBars& bars, pnlMgr& panels, GSound* sound,
                         const std::function<bool(MallType)>& mallPageRedDot) {
    const auto& items = bars.getRightTopMenuTable();
    if (slot < 1 || static_cast<size_t>(slot) > items.size()) return;
    if (sound) sound->playBgm(Value("33011"), false);
    switch (items[static_cast<size_t>(slot - 1)]) {
        case TopFuncType::TopFuncType_Activity:
            panels.open("activityBegin");
            return;
        case TopFuncType::TopFuncType_Mall: {
            static constexpr std::string_view kPages[] = {"mallGold", "mallGiftTime", "mallActivity",
                                                          "mallVip"};
            for (size_t i = 0; i < MallTypeSortTable.size(); ++i) {
                if (mallPageRedDot && mallPageRedDot(MallTypeSortTable[i])) {
                    panels.open(kPages[i]);
                    return;
                }
            }
            panels.open("mallGold");
            return;
        }
        default:
            return;
    }
}

bool isShowRedPoint_city_blockHangup(const RuleContext& ctx) {
    const Value* begin = ctx.store.peek("blockDrops", "bgn_time");
    const double bgn = begin ? begin->asNumber(0) : 0;
    return bgn > 0 && ctx.now() >= bgn + kHangUpRedPointSeconds;
}

}  // namespace zq
