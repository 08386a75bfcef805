// equipment: the pieces a hero may wear in one slot, best first.
//   {heroEquips [4 seqnos], equipType, heroUUid, actType 1}
// A tap on a piece sends the hero's slots with that piece in place; on an OK reply the detail page redraws
// with its attribute floaters ("heroInfo_refresh" {isShowAm}), the toast says whether a piece was put on
// or replaced, and the list closes. Pieces another hero wears are not offered.

#include <fmt/format.h>

#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "game/config/EquipCfg.h"
#include "game/equip/EquipChoices.h"
#include "game/equip/EquipFeature.h"
#include "game/net/api/GameApis.h"
#include "game/ui/Panel.h"

namespace zq {

namespace {

constexpr float kRowHeight = 70;

class equipment final : public Panel {
public:
    using Panel::Panel;

    void init() override {
        list_ = bind<eng::ScrollView>("listEquip");
        empty_ = bind<eng::Text>("lblEmpty");
        onTap("shadow", [this] { close(); });
        onTap("btnClose", [this] { close(); });
    }

    void onEnter() override {
        heroSeqno_ = params().getInt("heroUUid", 0);
        type_ = params().getInt("equipType", 0);
        const Value worn = params().get("heroEquips");
        for (size_t i = 0; i < 4; ++i) equips_[i] = worn.isTable() ? worn.getInt(int64_t(i + 1), 0) : 0;
        fill();
    }

private:
    size_t slotIndex() const {
        for (size_t i = 0; i < 4; ++i)
            if (num(EquipTypeTable[i]) == type_) return i;
        return 4;
    }

    void fill() {
        eng::Layout* inner = list_->getInnerContainer();
        inner->removeAllChildren();
        const std::vector<int64_t> choices = equipmentChoices(*ctx().rules, heroSeqno_, type_);
        empty_->setVisible(choices.empty());
        const eng::Size view = list_->getContentSize();
        const float height = std::max(view.height, kRowHeight * static_cast<float>(choices.size()));
        list_->setInnerContainerSize({view.width, height});
        for (size_t i = 0; i < choices.size(); ++i) {
            const int64_t seqno = choices[i];
            const Value piece = ctx().data.get("my_equip", seqno);
            const auto* row = ctx().cfg->get_t_kd_cfg_equip_by(piece.getInt("gid"));
            auto button = eng::Button::create(ctx().ui);
            button->setName(fmt::format("equip_{}", seqno));
            button->setContentSize({view.width - 20, kRowHeight - 8});
            button->setAnchorPoint({0.5f, 0.5f});
            button->setPosition({view.width / 2, height - kRowHeight * (static_cast<float>(i) + 0.5f)});
            auto label = eng::Text::create(
                fmt::format("{}  +{}", row ? ctx().text.lan(Value(row->Name)) : std::string(),
                            piece.getInt("level", 0)),
                "", 24, ctx().ui);
            label->setPosition({(view.width - 20) / 2, (kRowHeight - 8) / 2});
            button->addChild(label);
            onTap(button.get(), [this, seqno] { choose(seqno); });
            inner->addChild(button);
        }
    }

    void choose(int64_t seqno) {
        const size_t slot = slotIndex();
        if (slot == 4 || !ctx().apis) return;
        const bool replacing = equips_[slot] != 0;
        std::vector<int64_t> slots(equips_.begin(), equips_.end());
        slots[slot] = seqno;
        PanelContext& c = ctx();
        ctx().apis->HeroApi.HeroSetEquips(
            whileShown([this, &c, replacing](const RpcRet& ret, const Value&) {
                if (ret.retcode != WCODE::OK) return;
                if (c.otherHandler.has("heroInfo_refresh"))
                    c.otherHandler.call("heroInfo_refresh", Value::record({{"isShowAm", Value(true)}}));
                if (c.hooks.showToast) c.hooks.showToast(c.lan(replacing ? "替换成功" : "穿戴成功"), 1);
                close();
            }),
            heroSeqno_, slots);
    }

    eng::ScrollView* list_ = nullptr;
    eng::Text* empty_ = nullptr;
    int64_t heroSeqno_ = 0;
    int64_t type_ = 0;
    std::array<int64_t, 4> equips_{};
};

}  // namespace

void registerEquipmentPanel(FeatureRegistry& registry) {
    registry.panels.add<equipment>("equipment");
}

}  // namespace zq
