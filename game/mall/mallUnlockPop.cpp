// mallUnlockPop: the unlock popup of a reward track, {mode}: 1 the growth fund, 2 the medal pass, 3 the
// conqueror pass. Until its screen is built it sums what the unlock gives in all and at once (the fund's
// rewards whose chapter is cleared, the pass's extra rewards of the rows already reached) and sells
// nothing. Key while shown: "mallUnlockPop_close".

#include <fmt/format.h>

#include "game/data/RuleContext.h"
#include "game/mall/MallPage.h"
#include "game/mall/RewardTracks.h"

namespace zq {
namespace {

class mallUnlockPop final : public MallLeastPopup {
public:
    using MallLeastPopup::MallLeastPopup;

    void init() override { initPopup(); }
    void onEnter() override {
        closeKey("mallUnlockPop_close");
        const int mode = static_cast<int>(params().getInt("mode", kTrackFund));
        const MallCfgRow* cfg = findMallCfg(num(MallType::MallType_Activity), mode);
        setText("lblTitle", cfg ? ctx().lan(cfg->name1) : std::string());
        if (!ctx().rules) return;
        int64_t all = 0;
        int64_t now = 0;
        if (mode == kTrackFund) {
            for (const FundRow& r : getFund_showList(*ctx().rules)) {
                all += r.reward.count;
                if (r.state == FundRowState::Claimable || r.state == FundRowState::Taken ||
                    r.state == FundRowState::Locked)
                    now += r.state == FundRowState::Taken ? 0 : r.reward.count;
            }
        } else if (isOpenActivity_track(*ctx().rules, mode)) {
            for (const PassRow& r : getMedalOrConqueror_showList(*ctx().rules, mode)) {
                all += r.reward2.count + r.reward3.count;
                if (r.isUnlockNormal && !r.isTakenExtra) now += r.reward2.count + r.reward3.count;
            }
        }
        setText("lblSum", fmt::format("{} {} / {}", ctx().lan("全部奖励"), now, all));
    }
};

}  // namespace

void registerMallUnlockPop(PanelFactory& panels) {
    panels.add<mallUnlockPop>("mallUnlockPop");
}

}  // namespace zq
