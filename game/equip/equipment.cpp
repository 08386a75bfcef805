// equipment: the pieces of one slot's type that fit the hero's class, worn by others or not, the slot's
// own piece left out, by star, quality and points.
//   {heroEquips [4 seqnos], equipType, heroUUid, actType (1 empty slot, 2 replacing), equipUUID, callback}
// A spare piece is worn by sending the hero's four slots with it in place; a piece another hero wears is
// exchanged between the two heroes for that slot. On an OK reply the detail page redraws with its
// floaters ("heroInfo_refresh" {isShowAm}), the opener's callback runs, the toast says "穿戴成功" or
// "替换成功", and the list closes.

#include <fmt/format.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "game/config/EquipCfg.h"
#include "game/core/Formats.h"
#include "game/core/keys/HeroKeys.h"
#include "game/equip/EquipFeature.h"
#include "game/net/api/GameApis.h"
#include "game/rules/EquipRules.h"
#include "game/ui/Panel.h"

namespace zq {

namespace {

constexpr float kRowHeight = 70;
// The empty crate and its text.
constexpr float kLeastListHeight = 300;
// The worn piece's band over the list, and the line that stands for it over an empty slot's list.
constexpr float kWornBand = 60;
constexpr float kLineAboveList = 10;
constexpr std::string_view kRowPicture = "ui/image/mall/row_bg.png";
constexpr eng::Rect kRowInsets{12, 12, 656, 16};

class equipment final : public Panel {
public:
    using Panel::Panel;

    void init() override {
        list_ = bind<eng::ScrollView>("listEquip");
        empty_ = bind<eng::Text>("lblEmpty");
        decoration_ = bind("decImg");
        header_ = bind("nodeEquit1");
        headerName_ = bind<eng::Text>("nodeEquitName1");
        headerPower_ = bind<eng::Text>("nodeBarBg1");
        bg_ = bind("layerBg");
        if (bg_) restHeight_ = bg_->getContentSize().height;
        if (list_) restList_ = list_->getContentSize().height;
        for (const char* name : {"lblTitle", "btnClose", "nodeEquit1"})
            if (eng::Node* n = bind(name)) top_.emplace_back(n, n->getPositionY());
        onTap("shadow", [this] { close(); });
        onTap("btnClose", [this] { close(); });
    }

    void onEnter() override {
        heroSeqno_ = params().getInt("heroUUid", 0);
        type_ = params().getInt("equipType", 0);
        const Value worn = params().get("heroEquips");
        for (size_t i = 0; i < 4; ++i) equips_[i] = worn.isTable() ? worn.getInt(int64_t(i + 1), 0) : 0;
        fillHeader();
        fill();
    }

private:
    // actType 1 shows the decoration; otherwise the worn piece: its quality word and name in the
    // quality's colour, and its power.
    void fillHeader() {
        const bool replacing = params().getInt("actType", 1) != 1;
        if (decoration_) decoration_->setVisible(!replacing);
        if (header_) header_->setVisible(replacing);
        if (!replacing || !ctx().rules) return;
        const Value piece = ctx().data.get("my_equip", params().getInt("equipUUID", 0));
        const auto* row = piece.isTable() ? ctx().cfg->get_t_kd_cfg_equip_by(piece.getInt("gid")) : nullptr;
        if (headerName_) {
            headerName_->setString(row ? getQualityNameOnEquip(*ctx().rules, row->Quality) + " " +
                                             ctx().text.lan(Value(row->Name))
                                       : std::string());
            const Rgb c = getFontColorByQuality(row ? row->Quality : 0);
            headerName_->setTextColor({c.r, c.g, c.b, 255});
        }
        headerPower_->setString(row ? getPowerShow(row->Score) : std::string());
    }

    size_t slotIndex() const {
        for (size_t i = 0; i < 4; ++i)
            if (num(EquipTypeTable[i]) == type_) return i;
        return 4;
    }

    void fill() {
        eng::Layout* inner = list_->getInnerContainer();
        inner->removeAllChildren();
        const std::vector<EquipOfType> choices = candidates();
        empty_->setVisible(choices.empty());
        fit(choices.size());
        const eng::Size view = list_->getContentSize();
        const float height = std::max(view.height, kRowHeight * static_cast<float>(choices.size()));
        list_->setInnerContainerSize({view.width, height});
        for (size_t i = 0; i < choices.size(); ++i) {
            const EquipOfType& entry = choices[i];
            const int64_t seqno = entry.equipUUID;
            const Value piece = ctx().data.get("my_equip", seqno);
            const auto* row = ctx().cfg->get_t_kd_cfg_equip_by(entry.gid);
            auto button = eng::Button::create(ctx().ui);
            button->setName(fmt::format("{}_{}", entry.belogHeroSeqno != 0 ? "exchange" : "equip", seqno));
            // A row card, stretched to the row.
            button->loadTextureNormal(kRowPicture);
            button->setScale9Enabled(true);
            button->setCapInsets(kRowInsets);
            button->setContentSize({view.width - 20, kRowHeight - 8});
            button->setAnchorPoint({0.5f, 0.5f});
            button->setPosition({view.width / 2, height - kRowHeight * (static_cast<float>(i) + 0.5f)});
            std::string text = fmt::format("{}  +{}", row ? ctx().text.lan(Value(row->Name)) : std::string(),
                                           piece.getInt("level", 0));
            if (entry.cnt > 1) text += fmt::format("  x{}", entry.cnt);
            if (const auto* wearer = ctx().cfg->get_t_kd_cfg_hero_by(entry.belogHeroGid))
                text += "  [" + ctx().text.lan(Value(wearer->Name)) + "]";
            auto label = eng::Text::create(text, "", 24, ctx().ui);
            label->setAnchorPoint({0.5f, 0.5f});
            label->setPosition({(view.width - 20) / 2, (kRowHeight - 8) / 2});
            button->addChild(label);
            const int64_t wearer = entry.belogHeroSeqno;
            onTap(button.get(), [this, seqno, wearer] { wearer != 0 ? exchange(wearer) : choose(seqno); });
            inner->addChild(button);
        }
    }

    // The list as high as its rows (the empty crate's height at least, the tallest view at most, which then
    // scrolls), the popup round it with the title and the slot's band above.
    // Opened for an empty slot, the worn piece's band gives way to a line under the title.
    void fit(size_t rows) {
        if (!bg_ || !list_) return;
        const bool replacing = params().getInt("actType", 1) != 1;
        const float view = std::clamp(kRowHeight * static_cast<float>(rows), kLeastListHeight, restList_);
        const float drop = restList_ - view + (replacing ? 0 : kWornBand);
        list_->setContentSize({list_->getContentSize().width, view});
        bg_->setContentSize({bg_->getContentSize().width, restHeight_ - drop});
        for (const auto& [node, y] : top_) node->setPositionY(y - drop);
        if (decoration_ && !replacing) decoration_->setPositionY(list_->getPositionY() + view + kLineAboveList);
    }

    // The type's pieces for the hero's class, without the one in the slot.
    std::vector<EquipOfType> candidates() const {
        std::vector<EquipOfType> out;
        const RuleContext* rules = ctx().rules;
        const size_t slot = slotIndex();
        if (!rules || slot == 4) return out;
        const Value hero = ctx().data.get("my_hero", heroSeqno_);
        const auto* heroRow =
            hero.isTable() ? rules->cfg.get_t_kd_cfg_hero_by(hero.getInt("gid", 0)) : nullptr;
        if (!heroRow) return out;
        for (EquipOfType& e : getAllEquipByType(*rules, type_)) {
            const auto* row = rules->cfg.get_t_kd_cfg_equip_by(e.gid);
            if (row && row->HeroTpye == heroRow->Type && e.equipUUID != equips_[slot])
                out.push_back(std::move(e));
        }
        return out;
    }

    PanelCallback doneHandler(const char* toastText) {
        PanelContext& c = ctx();
        const PanelCallback opener = callback("callback");
        return [this, &c, opener, toastText](const Value&) {
            if (c.otherHandler.has(keys::heroInfo_refresh))
                c.otherHandler.call(keys::heroInfo_refresh, Value::record({{"isShowAm", Value(true)}}));
            if (opener) opener(Value());
            if (c.hooks.showToast) c.hooks.showToast(c.lan(toastText), 1);
            close();
        };
    }

    void choose(int64_t seqno) {
        const size_t slot = slotIndex();
        if (slot == 4 || !ctx().apis) return;
        std::vector<int64_t> slots(equips_.begin(), equips_.end());
        slots[slot] = seqno;
        PanelCallback done = doneHandler("穿戴成功");
        ctx().apis->HeroApi.HeroSetEquips(whileShown([done](const RpcRet& ret, const Value&) {
                                              if (ret.retcode == WCODE::OK) done(Value());
                                          }),
                                          heroSeqno_, slots);
    }

    void exchange(int64_t wearer) {
        const size_t slot = slotIndex();
        if (slot == 4 || !ctx().apis) return;
        PanelCallback done = doneHandler("替换成功");
        ctx().apis->HeroApi.HeroExchangeEquip(whileShown([done](const RpcRet& ret, const Value&) {
                                                  if (ret.retcode == WCODE::OK) done(Value());
                                              }),
                                              heroSeqno_, wearer, static_cast<int64_t>(slot + 1));
    }

    eng::ScrollView* list_ = nullptr;
    eng::Node* bg_ = nullptr;
    float restHeight_ = 0;
    float restList_ = 0;
    std::vector<std::pair<eng::Node*, float>> top_;
    eng::Text* empty_ = nullptr;
    eng::Node* decoration_ = nullptr;
    eng::Node* header_ = nullptr;
    eng::Text* headerName_ = nullptr;
    eng::Text* headerPower_ = nullptr;
    int64_t heroSeqno_ = 0;
    int64_t type_ = 0;
    std::array<int64_t, 4> equips_{};
};

}  // namespace

void registerEquipmentPanel(FeatureRegistry& registry) {
    registry.panels.add<equipment>("equipment");
}

}  // namespace zq
