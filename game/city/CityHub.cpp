/*
 * Holds the city rules that need no object of their own: the corner taps, the idle drop dot and
 * the card flip. The taps turn a slot into an item through the list the bars built last, then open
 * a panel for it. State comes in as arguments and nothing is kept between calls.
 */
#include "game/city/CityHub.h"

#include "engine/core/Actions.h"
#include "game/ui/PnlMgr.h"
#include "game/ui/ScreenBars.h"

namespace zq {

void clickLeftTopButton(int slot, const ScreenBars& bars, pnlMgr& panels, dataMgr& store) {
    const auto& items = bars.getLeftTopMenuTable();
    // Slots count from 1 and the list from 0, so slot 1 reads items[0]. The lower bound is tested
    // first because a negative slot cast to size_t would become huge.
    if (slot < 1 || static_cast<size_t>(slot) > items.size()) return;
    switch (items[static_cast<size_t>(slot - 1)]) {
        case TopFuncType::TopFuncType_Gift_FirstRecharge: {
            const Value* record = store.peek("evt_1st_topup_bonus", "max_point");
            if (!record || record->isNil()) return;
            const int64_t maxPoint = record->asInt(0);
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
    // Plays after the range check, so an empty slot is silent, but before the switch, so an item
    // that opens nothing is still heard.
    if (sound) sound->playBgm(Value("33011"), false);
    switch (items[static_cast<size_t>(slot - 1)]) {
        case TopFuncType::TopFuncType_Activity:
            panels.open("activityBegin");
            return;
        case TopFuncType::TopFuncType_Mall: {
            static constexpr std::string_view kPages[] = {"mallGold", "mallGiftTime", "mallActivity",
                                                          "mallVip"};
            // kPages is read with the index of MallTypeSortTable, so the two must keep the same
            // order and a longer table needs more names. The first lit page wins.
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
    // The limit is inclusive: drops begun at 1000 light the dot from 37000 on.
    return bgn > 0 && ctx.now() >= bgn + kIdleRedPointSeconds;
}

void playTurnAnimation(eng::Node* front, eng::Node* back, std::function<void()> callback, float time) {
    if (!front || !back) return;
    front->setVisible(true);
    back->setVisible(false);
    const eng::Vec3 backStart = back->getRotation3D();
    // Starting at -270, the quarter turn of -90 ends at -360, which is face-on.
    back->setRotation3D({backStart.x, -270, backStart.z});
    constexpr eng::Vec3 kQuarterTurn{0, -90, 0};
    // The back is held weakly since it may be removed during the turn.
    front->runAction(eng::Sequence::create(eng::RotateBy3D::create(time, kQuarterTurn),
                                           eng::CallFunc::create([front, weakBack = back->weak_from_this()] {
                                               front->setVisible(false);
                                               if (auto b = weakBack.lock()) b->setVisible(true);
                                           })));
    back->runAction(eng::Sequence::create(eng::Delay::create(time),
                                          eng::RotateBy3D::create(time, kQuarterTurn),
                                          eng::CallFunc::create([callback = std::move(callback)] {
                                              if (callback) callback();
                                          })));
}

}  // namespace zq
