// setSenior: power saving and blood effects. The rows only change their boxes; confirm applies both and
// closes, any other way out applies nothing.

#include "engine/platform/KeyValueStore.h"
#include "engine/ui/Controls.h"
#include "game/battle/BattleManager.h"
#include "game/login/LoginFeature.h"
#include "game/login/ProfilePanels.h"

namespace zq {
namespace {

// Edits two local settings through a pair of check boxes. Entering loads the boxes from the host
// and the key-value store, taps toggle the boxes alone, and confirm reads them back, so the boxes
// themselves hold the pending state. Index 0 is power saving and index 1 blood effects in both
// arrays.
class setSenior final : public Panel {
public:
    setSenior(PanelContext& ctx, LoginServices& services) : Panel(ctx), s_(services) {}

    void init() override {
        for (int i = 0; i < 2; ++i) {
            eng::Node* row = bind(i == 0 ? "nodeBlockItem" : "nodeBlockItem2");
            // A row missing from the layout leaves its slots null, which is why later uses test
            // the pointer first.
            if (!row) continue;
            rows_[i] = row;
            boxes_[i] = dynamic_cast<eng::CheckBox*>(row->findChildByName("ckBox"));
            onTap(dynamic_cast<eng::Widget*>(row->findChildByName("Panel_1")), [this, i] {
                if (boxes_[i]) boxes_[i]->setSelected(!boxes_[i]->isSelected());
            });
        }
        onTap("btnClose", [this] { close(); });
        onTap("shadow", [this] { close(); });
        onTap("btn01", [this] { confirm(); });
    }

    void onEnter() override {
        if (rows_[1]) {
            profile::setText(rows_[1]->findChildByName("title"), ctx().lan("血液特效"));
            profile::setText(rows_[1]->findChildByName("label"), ctx().lan("开启显示游戏中的血液特效"));
        }
        if (boxes_[0]) boxes_[0]->setSelected(s_.host && s_.host->isSaveElectricity());
        // Only a stored 1 ticks the box; a missing key reads as 0 and shows it off.
        if (boxes_[1])
            boxes_[1]->setSelected(s_.settings &&
                                   s_.settings->getIntegerForKey(BattleManager::kShowBloodKey, 0) == 1);
    }

private:
    void confirm() {
        // Without its box a setting is skipped, so the present value is kept and not overwritten
        // with off.
        if (s_.host && boxes_[0]) s_.host->setSaveElectricity(boxes_[0]->isSelected());
        if (s_.settings && boxes_[1]) {
            s_.settings->setIntegerForKey(BattleManager::kShowBloodKey, boxes_[1]->isSelected() ? 1 : 0);
            // Flushed here so the new value is written out before the page closes.
            s_.settings->flush();
        }
        close();
    }

    LoginServices& s_;
    eng::Node* rows_[2] = {nullptr, nullptr};
    eng::CheckBox* boxes_[2] = {nullptr, nullptr};
};

}  // namespace

std::shared_ptr<Panel> makeSetSenior(PanelContext& ctx, LoginServices& services) {
    return std::make_shared<setSenior>(ctx, services);
}

}  // namespace zq
