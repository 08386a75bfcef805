// equipmentPop: one piece of equipment.
//   {type 2, data {belogHeroGid, belogHeroSeqno, cnt, equipUUID, gid, equipStar, equipPoint, equipQuality,
//    heroEquips}}  the piece a hero wears, with unload, strengthen, replace and (with a Next) advance
//   {type 1, data {gid, equipStar}}  view only
// Unload sends the hero's slots with that slot empty (the slot of the row's type, else the piece's place
// in heroEquips, else nothing is sent); on an OK reply the detail page redraws with its floaters, the
// toast says "卸下成功" and the popup closes. Replace opens the slot's list, which closes this popup after
// a wear or exchange. Strengthen and advance get the same data record; the strengthening screen writes
// the new level and points into it and the popup redraws.
//   {type 3, data {gid, equipStar}, shopData, shopType, index, callback}  a shop offer, with its price (need
//    over held, held red when short) and buy; the heroes it would serve (view button, overlay of heads, five
//    a row; a head opens the hero pages of those heroes on the tapped one)
//   {type 4, data}  the heroes only
// equipmentPop2 is the panel the shops open; it differs in what a currency-shop purchase does: the drops
// in the reward popup, which calls the opener's callback as it closes.

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/ui/Text.h"
#include "game/config/EquipCfg.h"
#include "game/core/Formats.h"
#include "game/core/keys/HeroKeys.h"
#include "game/core/keys/LabyrinthKeys.h"
#include "game/data/DataViews.h"
#include "game/equip/EquipFeature.h"
#include "game/net/api/GameApis.h"
#include "game/popups/HeroPickGrid.h"
#include "game/rules/EquipRules.h"
#include "game/rules/GiftOps.h"
#include "game/rules/HeroAttribute.h"
#include "game/ui/NotEnoughTips.h"
#include "game/ui/Panel.h"
#include "game/ui/PicLoad.h"
#include "game/ui/PnlMgr.h"

namespace zq {

namespace {

constexpr float kHeroRow = 100;
constexpr float kHeroListWidth = 630;
// What stands under the popup's top and moves with it as the popup fits its rows.
constexpr std::array<const char*, 14> kTopSection = {
    "lblEquipName", "btnClose",   "lblEquipStar", "lblPowerTitle", "lblPower", "lblTypeName", "lblCampTitle",
    "lblCampName",  "lblCampDetail", "attrBar1", "attrBar2",     "attrBar3", "attrBar4",    "viewBtn"};
// From the popup's top to the foot of the first attribute row, and each further row.
constexpr float kHeadHeight = 259;
constexpr float kAttrRowStep = 44;
// Under the rows: the worn piece's two rows of buttons, one row (no advance, or the shop's buy), none.
constexpr float kTwoButtonRows = 200;
constexpr float kOneButtonRow = 120;
constexpr float kPriceAndBuy = 180;
constexpr float kNoButtons = 30;

class equipmentPop final : public Panel {
public:
    equipmentPop(PanelContext& ctx, bool shopPanel) : Panel(ctx), shopPanel_(shopPanel) {}

    void init() override {
        name_ = bind<eng::Text>("lblEquipName");
        star_ = bind<eng::Text>("lblEquipStar");
        actions_ = bind("pnlActions");
        onTap("shadow", [this] { close(); });
        onTap("btnClose", [this] { close(); });
        onTap("btnUnload", [this] { unload(); });
        onTap("btnReplace", [this] { replace(); });
        onTap("btnStrengthen", [this] { strengthen(); });
        buy_ = bind("btn04");
        price_ = bind("nodeShopCost");
        view_ = bind("viewBtn");
        heroes_ = bind("needPopBg");
        heroBox_ = bind("needPopBox");
        heroList_ = bind("pnlHeroList");
        onTap("btn04", [this] { buy(); });
        onTap("viewBtn", [this] {
            if (heroes_) heroes_->setVisible(true);
        });
        onTap("needPopBg", [this] {
            if (heroes_) heroes_->setVisible(false);
        });
        bg_ = bind("layerBg");
        if (bg_) restHeight_ = bg_->getContentSize().height;
        for (const char* name : kTopSection)
            if (eng::Node* n = bind(name)) top_.emplace_back(n, n->getPositionY());
        advance_ = bind("legendUpBtn");
        onTap("legendUpBtn", [this] {
            ctx().panels->open("equipLegendUp", PanelParams(Value::record({{"data", data_}})));
        });
    }

    void onEnter() override {
        type_ = params().getInt("type", 1);
        data_ = params().get("data");
        actions_->setVisible(isWorn());
        const bool offer = type_ == 3;
        if (buy_) buy_->setVisible(offer);
        if (heroes_) heroes_->setVisible(false);
        forHeroes_.clear();
        if ((offer || type_ == 4) && ctx().rules)
            forHeroes_ = getIsForHero(*ctx().rules, data_.getInt("gid"));
        if (view_) view_->setVisible((offer || type_ == 4) && !forHeroes_.empty());
        if (price_) price_->setVisible(offer);
        if (offer) fillPrice();
        fillHeroes();
        fill();
    }

    void onExit() override {
        if (heroes_) heroes_->setVisible(false);
        dropHeroList();
    }

private:
    // Built anew at each open, as tall as its rows (one row when empty), so it never scrolls.
    void fillHeroes() {
        dropHeroList();
        const float rows = std::ceil(static_cast<float>(forHeroes_.size()) / HeroPickGrid::kColumns);
        const float height = std::max(rows, 1.0f) * kHeroRow;
        if (heroBox_) heroBox_->setContentSize({700, rows * kHeroRow + 100});
        if (!heroList_) return;
        heroList_->setContentSize({kHeroListWidth, height});
        heroGrid_ = std::make_unique<HeroPickGrid>(
            ctx(), [this](int number) { openHero(number); },
            HeroPickGrid::Style{.rowHeight = kHeroRow,
                                .scale = 0.6f,
                                .layout = "headBag04",
                                .cell = "pnl01Hd04",
                                .fill = &fillNestedHeroHead});
        heroGrid_->create(*heroList_, kHeroListWidth, height);
        std::vector<HeadParams> heads;
        for (int64_t seqno : forHeroes_) heads.push_back(HeadParams{.seqno = seqno});
        heroGrid_->reload(std::move(heads), false);
    }

    // The grid itself lives on until the next open, as a close may come from one of its own taps.
    void dropHeroList() {
        if (heroGrid_ && heroGrid_->list()) heroGrid_->list()->removeFromParent();
    }

    void openHero(int number) {
        Value list = Value::newTable();
        for (int64_t seqno : forHeroes_) {
            const std::optional<HeroView> hero = findHero(ctx().data, seqno);
            list.push(Value::record({{"seqno", Value(seqno)}, {"gid", Value(hero ? hero->gid() : 0)}}));
        }
        ctx().panels->open("heroInfo",
                           PanelParams(Value::record({{"heroMode", Value(num(HeroMode::HeroModeMyHero))},
                                                      {"showList", list},
                                                      {"showIndex", Value(int64_t{number})}})));
    }

    // The offer's price over what the player holds of it, the holding red when short.
    void fillPrice() {
        const Value price = params().get("shopData").get("price");
        Gift cost{.category = price.getInt("cat"), .id = price.getInt("gid"), .count = price.getInt("num"), .extra = {}};
        const GiftCheck check = ctx().rules ? checkGift(*ctx().rules, cost) : GiftCheck{};
        const int64_t holding = check.record ? check.record->have : 0;
        if (check.record && !check.record->icon.empty())
            loadPic(bind<eng::Widget>("imgShopCost"), PicPath{check.record->icon, check.record->loadType});
        setText("lblShopNeed", getFormatNumByParams(cost.count, &cost) + "/");
        if (auto* have = bind<eng::Text>("lblShopHave")) {
            have->setString(getFormatNumByParams(holding, &cost));
            have->setTextColor(cost.count > holding ? eng::Color4B{255, 0, 0, 255} : eng::Color4B{255, 255, 255, 255});
            adaptLabelByParent(have);
        }
    }

    bool isWorn() const { return type_ != 1 && type_ != 3 && type_ != 4; }

    void fill() {
        const auto* row = ctx().cfg->get_t_kd_cfg_equip_by(data_.getInt("gid"));
        if (advance_) advance_->setVisible(isWorn() && row && row->Next != 0);
        // A piece its table gives no strengthen levels: the button looks dimmed (its tap says why).
        if (auto* strengthen = bind<eng::Widget>("btnStrengthen"))
            strengthen->setColor(row && row->MaxLev > 0 ? eng::Color3B{255, 255, 255}
                                                        : eng::Color3B{128, 128, 128});
        if (!row) {
            name_->setString("");
            return;
        }
        const std::string word =
            ctx().rules ? getQualityNameOnEquip(*ctx().rules, row->Quality) : std::string();
        name_->setString(word + " " + ctx().text.lan(Value(row->Name)));
        const Rgb c = getFontColorByQuality(row->Quality);
        name_->setTextColor({c.r, c.g, c.b, 255});
        star_->setString(fmt::format("+{}", data_.getInt("equipStar", 0)));
        setText("lblPower", getPowerShow(row->Score));
        setText("lblTypeName", ctx().text.lan(Value(row->TypeName)));
        fillCamp(*row);
        fillAttributes();
        fit();
    }

    // The popup as high as what it shows: the attribute rows the piece has over the buttons the mode gives,
    // the title and figures moved down with the popup's top.
    void fit() {
        if (!bg_) return;
        int rows = 0;
        for (int i = 1; i <= 4; ++i)
            if (eng::Node* bar = bind(fmt::format("attrBar{}", i)); bar && bar->isVisible()) rows = i;
        const bool twoRows = actions_->isVisible() && advance_ && advance_->isVisible();
        const bool offer = buy_ && buy_->isVisible();
        const bool oneRow = actions_->isVisible();
        const float foot = twoRows ? kTwoButtonRows : (offer ? kPriceAndBuy : (oneRow ? kOneButtonRow : kNoButtons));
        const float head = kHeadHeight + static_cast<float>(std::max(rows, 1) - 1) * kAttrRowStep;
        const float height = std::min(restHeight_, head + foot);
        bg_->setContentSize({bg_->getContentSize().width, height});
        for (const auto& [node, y] : top_) node->setPositionY(y - (restHeight_ - height));
    }

    void setText(std::string_view child, const std::string& text) {
        if (auto* t = bind<eng::Text>(child)) t->setString(text);
    }

    // The first PropAdd entry {camp, effect, value}: green only on a worn piece whose wearer is of that camp.
    void fillCamp(const conf::t_kd_cfg_equip_row& row) {
        const std::vector<int64_t> bonus = row.PropAdd.empty() ? std::vector<int64_t>{} : row.PropAdd.front();
        auto* detail = bind<eng::Text>("lblCampDetail");
        if (bonus.size() < 3 || bonus[0] <= 0 || !ctx().rules) {
            setText("lblCampName", ctx().lan("无"));
            if (detail) detail->setString(ctx().lan("该装备无阵营加成"));
            if (detail) detail->setTextColor({138, 136, 157, 255});
            return;
        }
        const std::string camp = ctx().lan(ForceTypeNameTable(static_cast<ForceType>(bonus[0])));
        setText("lblCampName", camp);
        const EffectStr effect = getOneEffectStr(*ctx().rules, bonus[1], static_cast<double>(bonus[2]), 1);
        if (detail)
            detail->setString(
                ctx().text.lan("[{1}]头目穿戴后，装备属性{2}", {Value(camp), Value(effect.value)}));
        const auto* wearer = ctx().cfg->get_t_kd_cfg_hero_by(data_.getInt("belogHeroGid", 0));
        const bool active = isWorn() && wearer && wearer->Force == bonus[0];
        if (detail)
            detail->setTextColor(active ? eng::Color4B{30, 178, 5, 255} : eng::Color4B{138, 136, 157, 255});
    }

    void fillAttributes() {
        std::optional<EquipInfo> info;
        if (ctx().rules)
            info = getOneEquipInfoByGid(*ctx().rules, {.equipUUID = data_.getInt("equipUUID", 0),
                                                       .equipGid = data_.getInt("gid"),
                                                       .equipStar = data_.getInt("equipStar", 0)});
        const int64_t star = data_.getInt("equipStar", 0);
        for (size_t i = 0; i < 4; ++i) {
            const bool shown = info && i < info->stats.size();
            if (auto* bar = bind(fmt::format("attrBar{}", i + 1))) bar->setVisible(shown);
            if (!shown) continue;
            const EquipStatRow& r = info->stats[i];
            setText(fmt::format("attrName{}", i + 1), r.name);
            setText(fmt::format("attrValue{}", i + 1), r.val);
            if (auto* add = bind<eng::Text>(fmt::format("attrAdd{}", i + 1))) {
                add->setVisible(star > 0 && r.add.has_value());
                add->setString("+" + r.add.value_or(""));
            }
        }
    }

    // The slot index of the piece: by the part of its row, else by its place in heroEquips; 4 when neither.
    size_t slotIndex() const {
        const auto* row = ctx().cfg->get_t_kd_cfg_equip_by(data_.getInt("gid"));
        for (size_t i = 0; row && i < 4; ++i)
            if (num(EquipTypeTable[i]) == row->Type) return i;
        const int64_t seqno = data_.getInt("equipUUID", 0);
        const std::vector<int64_t> slots = worn();
        for (size_t i = 0; seqno != 0 && i < 4; ++i)
            if (slots[i] == seqno) return i;
        return 4;
    }

    void buy() {
        if (type_ != 3 || !ctx().apis || !ctx().rules) return;
        const Value shop = params().get("shopData");
        const int64_t shopType = params().getInt("shopType", 0);
        PanelContext& c = ctx();
        const PanelCallback opener = callback("callback");
        if (shopType == num(ShopType::ShopTypeInMaze)) {
            c.apis->LabyrinthApi.LabyrinthAction(
                whileShown([this, &c, opener](const RpcRet& ret, const Value& msg) {
                    if (ret.retcode != WCODE::OK) return;
                    if (c.otherHandler.has(keys::pillage_refresh))
                        c.otherHandler.call(keys::pillage_refresh, msg);
                    if (opener) opener(msg.get("lab_shop").get(1));
                    close();
                }),
                7, std::nullopt, std::nullopt, params().getInt("index", 0));
            return;
        }
        const Value price = shop.get("price");
        Gift cost{.category = price.getInt("cat"),
                  .id = price.getInt("gid"),
                  .count = price.getInt("num"),
                  .extra = Value()};
        if (!checkGift(*c.rules, cost).isFull) {
            if (c.notEnough) c.notEnough->showNotEnoughTipsByGift(cost);
            return;
        }
        const bool shopPanel = shopPanel_;
        c.apis->ShopApi.StoreAction(
            whileShown([this, &c, opener, shopPanel](const RpcRet& ret, const Value& msg) {
                if (ret.retcode != WCODE::OK) return;
                if (shopPanel) {
                    Value gifts = Value::list({});
                    int64_t n = 0;
                    if (const Table* details = msg.get("drops").get("details").table())
                        for (auto [k, d] : *details)
                            gifts.set(++n, Value::list({Value(d.getInt("cat")), Value(d.getInt("gid")),
                                                        Value(d.getInt("num"))}));
                    PanelParams get(Value::record({{"mode", Value(5)}, {"showList", gifts}}));
                    if (opener) get.callbacks["closeCallback"] = opener;
                    c.panels->open("commonGet", std::move(get));
                    if (c.sound) c.sound->playEffect(Value("32007"));
                } else {
                    if (c.sound) c.sound->playEffect(Value("32007"));
                    if (opener) opener(Value());
                    if (c.hooks.showToast) c.hooks.showToast(c.lan("购买成功"), 1);
                }
                close();
            }),
            1, shopType, shop.getInt("idx", 0));
    }

    void strengthen() {
        const auto* row = ctx().cfg->get_t_kd_cfg_equip_by(data_.getInt("gid"));
        if (!row || row->MaxLev <= 0) {
            if (ctx().hooks.showToast) ctx().hooks.showToast(ctx().lan("装备品质过低无法强化"), 1);
            return;
        }
        PanelParams p(Value::record({{"data", data_}}));
        p.callbacks["callback"] = whileShown([this](const Value& equip) {
            data_.set("equipPoint", Value(equip.getInt("point", 0)));
            data_.set("equipStar", Value(equip.getInt("level", 0)));
            fill();
        });
        ctx().panels->open("equipStrengthen2", std::move(p));
    }

    std::vector<int64_t> worn() const {
        const Value list = data_.get("heroEquips");
        std::vector<int64_t> out;
        for (int64_t i = 1; i <= 4; ++i) out.push_back(list.isTable() ? list.getInt(i, 0) : 0);
        return out;
    }

    void unload() {
        const size_t slot = slotIndex();
        if (!isWorn() || slot == 4 || !ctx().apis) return;
        std::vector<int64_t> slots = worn();
        slots[slot] = 0;
        PanelContext& c = ctx();
        ctx().apis->HeroApi.HeroSetEquips(
            whileShown([this, &c](const RpcRet& ret, const Value&) {
                if (ret.retcode != WCODE::OK) return;
                if (c.otherHandler.has(keys::heroInfo_refresh))
                    c.otherHandler.call(keys::heroInfo_refresh, Value::record({{"isShowAm", Value(true)}}));
                if (c.hooks.showToast) c.hooks.showToast(c.lan("卸下成功"), 1);
                close();
            }),
            data_.getInt("belogHeroSeqno"), slots);
    }

    void replace() {
        const size_t slot = slotIndex();
        if (!isWorn() || slot == 4) return;
        const std::vector<int64_t> slots = worn();
        Value list = Value::list({Value(slots[0]), Value(slots[1]), Value(slots[2]), Value(slots[3])});
        PanelParams open(Value::record({{"heroEquips", list},
                                        {"equipType", Value(num(EquipTypeTable[slot]))},
                                        {"heroUUid", Value(data_.getInt("belogHeroSeqno"))},
                                        {"actType", Value(2)},
                                        {"equipUUID", Value(data_.getInt("equipUUID", 0))}}));
        open.callbacks["callback"] = whileShown([this](const Value&) { close(); });
        ctx().panels->open("equipment", std::move(open));
    }

    int64_t type_ = 1;
    Value data_;
    eng::Text* name_ = nullptr;
    eng::Text* star_ = nullptr;
    eng::Node* actions_ = nullptr;
    eng::Node* advance_ = nullptr;
    eng::Node* buy_ = nullptr;
    eng::Node* price_ = nullptr;
    eng::Node* view_ = nullptr;
    eng::Node* heroes_ = nullptr;
    eng::Node* heroBox_ = nullptr;
    eng::Node* heroList_ = nullptr;
    std::unique_ptr<HeroPickGrid> heroGrid_;
    std::vector<int64_t> forHeroes_;
    bool shopPanel_ = false;
    eng::Node* bg_ = nullptr;
    float restHeight_ = 0;
    std::vector<std::pair<eng::Node*, float>> top_;
};

}  // namespace

void registerEquipmentPopPanel(FeatureRegistry& registry) {
    registry.panels.add("equipmentPop", [](PanelContext& ctx) -> std::shared_ptr<Panel> {
        return std::make_shared<equipmentPop>(ctx, false);
    });
    registry.panels.add("equipmentPop2", [](PanelContext& ctx) -> std::shared_ptr<Panel> {
        return std::make_shared<equipmentPop>(ctx, true);
    });
}

}  // namespace zq
