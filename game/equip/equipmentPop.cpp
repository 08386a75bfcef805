// equipmentPop: one piece of equipment.
//   {type 2, data {belogHeroGid, belogHeroSeqno, cnt, equipUUID, gid, equipStar, equipPoint, equipQuality,
//    heroEquips}}  the piece a hero wears, with unload and replace
//   {type 1, data {gid, equipStar}}  view only
// Unload sends the hero's slots with that slot empty; on an OK reply the detail page redraws with its
// floaters and the popup closes. Replace opens the slot's list of pieces in its place.

#include <fmt/format.h>

#include "engine/ui/Text.h"
#include "game/config/EquipCfg.h"
#include "game/equip/EquipFeature.h"
#include "game/net/api/GameApis.h"
#include "game/ui/Panel.h"
#include "game/ui/PnlMgr.h"

namespace zq {

namespace {

class equipmentPop final : public Panel {
public:
    using Panel::Panel;

    void init() override {
        name_ = bind<eng::Text>("lblEquipName");
        star_ = bind<eng::Text>("lblEquipStar");
        actions_ = bind("pnlActions");
        onTap("shadow", [this] { close(); });
        onTap("btnClose", [this] { close(); });
        onTap("btnUnload", [this] { unload(); });
        onTap("btnReplace", [this] { replace(); });
    }

    void onEnter() override {
        type_ = params().getInt("type", 1);
        data_ = params().get("data");
        const auto* row = ctx().cfg->get_t_kd_cfg_equip_by(data_.getInt("gid"));
        name_->setString(row ? ctx().text.lan(Value(row->Name)) : std::string());
        star_->setString(fmt::format("+{}", data_.getInt("equipStar", 0)));
        actions_->setVisible(type_ == 2);
    }

private:
    // The slot index of the piece, by the part of its row; 4 when unknown.
    size_t slotIndex() const {
        const auto* row = ctx().cfg->get_t_kd_cfg_equip_by(data_.getInt("gid"));
        for (size_t i = 0; row && i < 4; ++i)
            if (num(EquipTypeTable[i]) == row->Type) return i;
        return 4;
    }

    std::vector<int64_t> worn() const {
        const Value list = data_.get("heroEquips");
        std::vector<int64_t> out;
        for (int64_t i = 1; i <= 4; ++i) out.push_back(list.isTable() ? list.getInt(i, 0) : 0);
        return out;
    }

    void unload() {
        const size_t slot = slotIndex();
        if (type_ != 2 || slot == 4 || !ctx().apis) return;
        std::vector<int64_t> slots = worn();
        slots[slot] = 0;
        PanelContext& c = ctx();
        ctx().apis->HeroApi.HeroSetEquips(
            whileShown([this, &c](const RpcRet& ret, const Value&) {
                if (ret.retcode != WCODE::OK) return;
                if (c.otherHandler.has("heroInfo_refresh"))
                    c.otherHandler.call("heroInfo_refresh", Value::record({{"isShowAm", Value(true)}}));
                close();
            }),
            data_.getInt("belogHeroSeqno"), slots);
    }

    void replace() {
        const size_t slot = slotIndex();
        if (type_ != 2 || slot == 4) return;
        const std::vector<int64_t> slots = worn();
        Value list = Value::list({Value(slots[0]), Value(slots[1]), Value(slots[2]), Value(slots[3])});
        PanelContext& c = ctx();
        const Value open = Value::record({{"heroEquips", list},
                                          {"equipType", Value(num(EquipTypeTable[slot]))},
                                          {"heroUUid", Value(data_.getInt("belogHeroSeqno"))},
                                          {"actType", Value(1)}});
        close();
        c.panels->open("equipment", PanelParams(open));
    }

    int64_t type_ = 1;
    Value data_;
    eng::Text* name_ = nullptr;
    eng::Text* star_ = nullptr;
    eng::Node* actions_ = nullptr;
};

}  // namespace

void registerEquipmentPopPanel(FeatureRegistry& registry) {
    registry.panels.add<equipmentPop>("equipmentPop");
}

}  // namespace zq
