// commonProp: one item, given as a gift, with what the player may do with it.
//   {mode 1 buy with diamonds, 2 compose fragments, 3 buy one shop good, 4 use a quantity, 5 use a
//    camp-choice or free-select card, 10 (default) view only; gift {category, id, count}; callback;
//    shopType, shopData {idx, bonus, price, discount}, index (mode 3); numSelected (modes 1 and 4)}
// Modes 1, 2 and 4 choose a quantity (slider, minus and plus held, a typed number) between 1 and the mode's
// maximum: 99 to buy, what the pieces compose, what may be used at once of what is held. Mode 4 of an
// idle-time item previews what the chosen quantity gives. A cost that is not held sends nothing and shows
// the not-enough tip; an item that diamonds cannot buy hides its cost row and buys nothing. An item without
// a design row shows the placeholder name; modes 2, 4 and 5 then close at once.
// "commonProp_refresh" redraws it and "commonProp_close" closes it while it is shown.

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/ui/Controls.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "game/config/ItemCfg.h"
#include "game/core/ColorEffects.h"
#include "game/core/Formats.h"
#include "game/core/GSound.h"
#include "game/core/keys/ArenaKeys.h"
#include "game/core/keys/LabyrinthKeys.h"
#include "game/core/keys/PopupsKeys.h"
#include "game/core/keys/ShopKeys.h"
#include "game/core/keys/SummonKeys.h"
#include "game/data/DataViews.h"
#include "game/hero/HeroRecruit.h"
#include "game/net/api/GameApis.h"
#include "game/popups/HeroPickGrid.h"
#include "game/popups/PopupsFeature.h"
#include "game/popups/QuantityChoice.h"
#include "game/rules/EquipRules.h"
#include "game/rules/GiftOps.h"
#include "game/rules/HeroCounts.h"
#include "game/ui/CellEnv.h"
#include "game/ui/ItemCells.h"
#include "game/ui/NotEnoughTips.h"
#include "game/ui/Panel.h"
#include "game/ui/PicLoad.h"
#include "game/ui/PnlMgr.h"
#include "game/ui/ResLoaders.h"
#include "game/ui/TouchFuncs.h"
#include "game/ui/UiCommon.h"

namespace zq {

namespace {

// The mode number comes straight from the params. A number that matches none of these is treated
// like the view mode: refresh() shows neither the quantity panel nor the single button, and both
// action handlers do nothing.
constexpr int64_t kModeBuy = 1;
constexpr int64_t kModeCompose = 2;
constexpr int64_t kModeShop = 3;
constexpr int64_t kModeUse = 4;
constexpr int64_t kModeCard = 5;
constexpr int64_t kModeView = 10;
// Only the buy mode uses this cap. The other quantity modes derive theirs from what is held, and
// buy() checks the quantity against the cap again before it sends.
constexpr int64_t kBuyMaximum = 99;
constexpr float kStepSeconds = 0.05f;
// The materials that serve as equipment advance costs, whose heroes the view button lists.
constexpr int64_t kEquipMaterialFirst = 1111;
constexpr int64_t kEquipMaterialLast = 1114;
constexpr float kHeroRow = 100;
constexpr float kHeroListWidth = 630;
constexpr eng::Color4B kShortTextColor{255, 0, 0, 255};
constexpr eng::Color4B kWhite{255, 255, 255, 255};

// The typed text as a number; nil for anything that is not one as a whole.
Value typedNumber(const std::string& typed) {
    // strtod reads an empty string as 0 and leaves end on the terminator, which would pass the
    // whole-text test below, so empty input is turned away first.
    if (typed.empty()) return Value();
    char* end = nullptr;
    const double v = std::strtod(typed.c_str(), &end);
    // The text counts only if strtod stopped at its end: "12" gives 12, while "12a" stops at the a
    // and gives nil. "inf" and "nan" are read whole by strtod, so isfinite has to reject them.
    return end && *end == '\0' && std::isfinite(v) ? Value(v) : Value();
}

bool isItem(const Gift& g) {
    return g.category == num(GiftType::GiftTypeItem);
}

// onEnter() reads the params, and refresh() then draws everything that depends on the mode and the
// holdings. Each change of quantity ends in chosen_ and showCost(); a tap on the action or single
// button turns the current state into a request or a callback. The panel may find during onEnter()
// that it cannot be shown, and that close waits for onStart().
class commonProp final : public Panel {
public:
    using Panel::Panel;

    void init() override {
        rules_ = std::make_unique<RuleContext>(*ctx().cfg, ctx().data, ctx().text, std::function<double()>{},
                                               std::function<const PushState*()>{}, ctx().log);
        items_ = std::make_unique<ItemCfg>(*ctx().cfg, ctx().log);
        lblTitle_ = bind<eng::Text>("lblTitle");
        lblName_ = bind<eng::Text>("lblName");
        lblOwned_ = bind<eng::Text>("lblOwned");
        lblDesc_ = bind<eng::Text>("lblDesc");
        btnView_ = bind<eng::Widget>("btnView");
        pnlQuantity_ = bind("pnlQuantity");
        pnlSingle_ = bind("pnlSingle");
        lblCaption_ = bind<eng::Text>("lblCaption");
        lblNum_ = bind<eng::Text>("lblNum");
        slider_ = bind<eng::Slider>("sliderNum");
        nodeDiamond_ = bind("nodeDiamond");
        barCompose_ = bind<eng::LoadingBar>("barCompose");
        lblCompose_ = bind<eng::Text>("lblCompose");
        pnlPreview_ = bind("pnlPreview");
        btnAction_ = bind<eng::Widget>("btnAction");
        lblAction_ = bind<eng::Text>("lblAction");
        nodeShopCost_ = bind("nodeShopCost");
        lblSingle_ = bind<eng::Text>("lblSingle");
        pnlHeroNeed_ = bind<eng::Widget>("pnlHeroNeed");
        boxHeroNeed_ = bind("boxHeroNeed");
        pnlHeroList_ = bind("pnlHeroList");
        // Without the cell layout the panel still opens: the error is logged, itemCell_ stays null
        // and fillCell() skips the icon.
        if (eng::LayoutLoad cell = createWidget(ctx().layouts, "bagItem")) {
            cell.root->setAnchorPoint({0.5f, 0.5f});
            cell.root->setPosition(55, 55);
            bind("nodeItem")->addChild(cell.root);
            itemCell_ = cell.root->findChildByName("nodeBagBg");
        } else {
            ctx().error("commonProp: " + cell.error);
        }
        onTap("imgShade", [this] { close(); });
        onTap("btnClose", [this] { close(); });
        onTap("btnAction", [this] { onAction(); });
        onTap("btnSingle", [this] { onSingle(); });
        onTap("btnView", [this] { pnlHeroNeed_->setVisible(true); });
        onTap("pnlHeroNeed", [this] { pnlHeroNeed_->setVisible(false); });
        slider_->addEventListener([this](eng::Slider& s, eng::SliderEvent e) {
            if (e == eng::SliderEvent::PercentChanged) onSlider(s.getPercent());
        });
        // The name and step live only for one pass of the loop, so the handler captures step by
        // value.
        for (auto [name, step] : {std::pair{"btnMinus", -1}, std::pair{"btnPlus", 1}})
            touch2(
                bind<eng::Widget>(name),
                [this, step](eng::Widget&, TouchKind kind) {
                    // Every event but the press steps once: the release of a tap, each move, each tick.
                    if (kind != TouchKind::Began) onStep(step);
                    return true;
                },
                LongTouchParams{.spaceTime = kStepSeconds});
        // The box lies at the label's own position and in its colour, under the same parent, so
        // typing seems to happen in the label. Four characters allow at most 9999, which is then
        // fitted to the maximum.
        edit_ = addEditBox(*lblNum_->getParent(),
                           EditBoxParams{.size = {70, 40},
                                         .spriteSrc = "ui/image/special/ui_other/alpha.png",
                                         .tag = kEditTag,
                                         .point = lblNum_->getPosition(),
                                         .color = lblNum_->getTextColor(),
                                         .fontSize = 24,
                                         .inputMode = eng::EditBoxInputMode::Numeric,
                                         .maxLength = 4});
        if (edit_) {
            edit_->setName("editNum");
            edit_->registerEventHandler([this](eng::EditBox& box, eng::EditBoxEvent e) {
                // The label is hidden while the player types, or its number would show through
                // under the typed text. It comes back with the Return event below.
                if (e == eng::EditBoxEvent::Began) lblNum_->setVisible(false);
                if (e != eng::EditBoxEvent::Return) return;
                // The text is copied before the box is emptied. The box has to be left empty
                // because the label alone shows the quantity outside editing.
                const std::string typed = box.getText();
                box.setText("");
                lblNum_->setVisible(true);
                applyQuantity(static_cast<double>(typedQuantity(typedNumber(typed), maximum_)));
            });
        }
        heroGrid_ = std::make_unique<HeroPickGrid>(
            ctx(), [this](int number) { onTapHero(number); },
            HeroPickGrid::Style{.rowHeight = kHeroRow,
                                .scale = 0.6f,
                                .layout = "headBag04",
                                .cell = "pnl01Hd04",
                                .fill = &fillNestedHeroHead});
    }

    void onEnter() override {
        mode_ = params().getInt("mode", kModeView);
        gift_ = Gift::fromValue(params().get("gift"));
        heroNeed_.clear();
        btnView_->setVisible(false);
        pnlHeroNeed_->setVisible(false);
        // Both flags are cleared before any early return below. closeNow_ asks onStart() to close
        // the panel, and entered_ tells refresh() whether onEnter() has already run to its end.
        closeNow_ = false;
        entered_ = false;
        // The row is looked up by id alone, whatever the gift's category is, so a null row is held
        // against the gift below only when it is an item.
        row_ = ctx().cfg->get_t_kd_cfg_props_by(gift_.id);
        if (mode_ == kModeShop) {
            if (!isItem(gift_) || gift_.id == 0) {
                closeAtOnce("a shop good that is not an item");
                return;
            }
            // Both ends belong to the range, so only ids 1111 to 1114 ask for heroes. For other
            // goods heroNeed_ stays empty and the view button stays hidden.
            if (gift_.id >= kEquipMaterialFirst && gift_.id <= kEquipMaterialLast)
                heroNeed_ = isShowItemRedForEquip(*rules_, gift_.id);
            btnView_->setVisible(!heroNeed_.empty());
        }
        // Composing, using and card modes all take their rules from the row. Buying and viewing
        // can go on without one, as they need only texts, holdings and a price.
        if (!row_ && isItem(gift_) && (mode_ == kModeCompose || mode_ == kModeUse || mode_ == kModeCard)) {
            closeAtOnce(fmt::format("item {} has no row", gift_.id));
            return;
        }
        shopType_ = params().getInt("shopType", 0);
        shopData_ = params().get("shopData");
        const Value selected = params().get("numSelected");
        // An empty chosen_ lets refresh() pick the start: 1 when buying, the maximum when using.
        // Composing drops a passed number as well.
        chosen_ = selected.isNil() ? std::nullopt : std::optional<double>(selected.asNumber(1));
        perCompose_ = 0;
        refresh();
        // refresh() may have found an item that cannot be used. The panel is then about to close,
        // so it registers no handlers and builds no hero list.
        if (closeNow_) return;
        setHandler(keys::commonProp_refresh, [this](const Value&) {
            refresh();
            return Value();
        });
        setHandler(keys::commonProp_close, [this](const Value&) {
            close();
            return Value();
        });
        // A started row counts as a whole one, hence the ceil on a float division. Three rows make
        // a list 300 high in a box 400 high; with no heroes the box is 100 high and the list still
        // keeps one row's height.
        const float rows = std::ceil(static_cast<float>(heroNeed_.size()) / HeroPickGrid::kColumns);
        boxHeroNeed_->setContentSize({700, rows * kHeroRow + 100});
        pnlHeroList_->setContentSize({kHeroListWidth, std::max(rows, 1.0f) * kHeroRow});
        heroGrid_->create(*pnlHeroList_, kHeroListWidth, std::max(rows, 1.0f) * kHeroRow);
        std::vector<HeadParams> heads;
        for (int64_t seqno : heroNeed_) heads.push_back(HeadParams{.seqno = seqno});
        heroGrid_->reload(std::move(heads), false);
        // Set last: from here on a refresh that finds the item unusable closes the panel itself,
        // since onStart() can no longer be relied on to do it.
        entered_ = true;
    }

    void onStart() override {
        if (closeNow_) close();
    }

    void onExit() override { pnlHeroNeed_->setVisible(false); }

    void onReturn() override { close(); }

private:
    // Despite its name this only logs the reason and sets the flag. The close itself comes from
    // onStart(), or from refresh() once the panel has been entered.
    void closeAtOnce(std::string_view why) {
        ctx().log.info(fmt::format("commonProp: mode {} closes at once: {}", mode_, why));
        closeNow_ = true;
    }

    int64_t held() {
        // checkGift gets a copy, so gift_ stays as the opener passed it. A check without a record
        // counts as holding 0.
        Gift probe = gift_;
        const GiftCheck check = checkGift(*rules_, probe);
        return check.record ? check.record->have : 0;
    }

    // Runs at opening, on commonProp_refresh and after a camp card is used, so it must undo
    // whatever an earlier run left. It hides every optional part first and then shows those of the
    // mode. The chosen quantity survives a redraw, except in compose mode, and is fitted to the
    // new maximum.
    void refresh() {
        lblTitle_->setString(mode_ == kModeBuy ? ctx().text.lan("购买{1}", {Value(heldName())})
                                               : ctx().lan("道具"));
        const GiftTexts texts = getTsNameAndContentByGift(*rules_, gift_);
        lblName_->setString(texts.title);
        lblDesc_->setString(texts.content);
        lblOwned_->setVisible(gift_.category != num(GiftType::GiftTypeEquip));
        lblOwned_->setString(ctx().text.lan("拥有数：{1}", {Value(getFormatNum(held()))}));
        pnlQuantity_->setVisible(false);
        pnlSingle_->setVisible(false);
        nodeShopCost_->setVisible(false);
        barCompose_->setVisible(false);
        // An earlier run with a maximum of 0 may have switched off the box, and below it the
        // slider and the button. All three are switched on again before the new maximum is known.
        if (edit_) edit_->setTouchEnabled(true);
        if (mode_ == kModeBuy || mode_ == kModeCompose || mode_ == kModeUse) {
            pnlQuantity_->setVisible(true);
            pnlPreview_->setVisible(false);
            // Hidden for all three modes at first; in buy mode showCost() has the last word,
            // depending on whether a diamond price exists.
            nodeDiamond_->setVisible(false);
            slider_->setTouchEnabled(true);
            setActionEnabled(true);
            if (mode_ == kModeBuy) {
                maximum_ = kBuyMaximum;
                nodeDiamond_->setVisible(true);
                lblCaption_->setString(ctx().lan("购买数量"));
                lblAction_->setString(ctx().lan("购买"));
            } else if (mode_ == kModeCompose) {
                // Param3 is the number of pieces one composition takes. It is kept in perCompose_
                // for the progress bar and for the piece count handed to the opener.
                perCompose_ = row_ ? row_->Param3 : 0;
                maximum_ = row_ ? composeCap(*row_, held()) : 0;
                chosen_.reset();  // composing always starts at the maximum
                lblCaption_->setString(ctx().lan("合成数量"));
                lblAction_->setString(ctx().lan("合成"));
                barCompose_->setVisible(true);
            } else {
                // During the first opening only the flag is set, because onStart() follows. On a
                // later refresh nothing else would act on the flag, so the panel closes here.
                if (!row_ || row_->Use < 1) {
                    closeAtOnce(fmt::format("item {} cannot be used here", gift_.id));
                    if (entered_) close();
                    return;
                }
                maximum_ = useCap(*row_, held());
                lblCaption_->setString(ctx().lan("使用数量"));
                lblAction_->setString(ctx().lan("使用"));
                // The gifts depend on the player's current node and stand for a single item;
                // showPreview() multiplies them by the quantity.
                preview_ = items_->idleItemGifts(*row_, curNode());
                // The all-resources item previews its experience first: 1002, 1001, 1003.
                std::stable_sort(preview_.begin(), preview_.end(), [](const Gift& a, const Gift& b) {
                    // Two truth values are compared: the result is true only when a is the
                    // experience and b is not. All other pairs tie, and the stable sort leaves
                    // them in their given order.
                    return (a.id == num(ItemId::ItemId_Exp)) > (b.id == num(ItemId::ItemId_Exp));
                });
                pnlPreview_->setVisible(!preview_.empty());
            }
            // chosen_ is empty only when the opener passed no number or compose mode has just
            // reset it. After a refresh it still holds the player's choice: a 5 with a new maximum
            // of 3 is cut to 3 by the call below.
            if (!chosen_) chosen_ = mode_ == kModeBuy ? 1.0 : static_cast<double>(maximum_);
            applyQuantity(*chosen_);
            // This has to follow applyQuantity(), as it overwrites the slider and label set there.
            // When composing, the bar shows the way to the first piece of result: with 3 held and
            // 10 needed it reads 3/10 at 30 percent.
            if (maximum_ < 1) {
                // Nothing to compose or use: the button is grey and inert, the slider full and still.
                setActionEnabled(false);
                slider_->setTouchEnabled(false);
                slider_->setPercent(100);
                lblNum_->setString("1");
                if (edit_) edit_->setTouchEnabled(false);
                if (mode_ == kModeCompose) showComposeProgress(1);
            }
        } else if (mode_ == kModeShop || mode_ == kModeCard) {
            pnlSingle_->setVisible(true);
            lblSingle_->setString(ctx().lan(mode_ == kModeShop ? "购买" : "使用"));
            if (mode_ == kModeShop) showShopCost();
        }
        fillCell();
    }

    int64_t curNode() const {
        const Value* node = ctx().data.peek("block", "cur_node");
        return node ? node->asInt(0) : 0;
    }

    std::string heldName() {
        // The name in the check's record comes first; a gift without a record falls back to the
        // title used for the name label.
        Gift probe = gift_;
        const GiftCheck check = checkGift(*rules_, probe);
        return check.record ? check.record->name : getTsNameAndContentByGift(*rules_, gift_).title;
    }

    void fillCell() {
        if (!ctx().cells || !itemCell_) return;
        // A count of 1 is not drawn, and outside the shop mode the cell shows no count at all.
        const bool showCount = mode_ == kModeShop && gift_.count > 1;
        // The shop's discount is the percentage still to pay and the cell gets the part taken off:
        // 80 becomes 20. Without a discount the default of 100 gives 0, and the mark is not shown
        // anyway.
        const Value discount = shopData_.get("discount");
        fillDiscountItemCell(
            *ctx().cells, itemCell_,
            ItemParams{.cat = gift_.category,
                       .itemId = gift_.id,
                       .showNum = showCount ? std::optional<int64_t>(gift_.count) : std::nullopt,
                       .isShowNum = showCount,
                       .isShowDiscountNum = mode_ == kModeShop && !discount.isNil(),
                       .numDiscountNum = 100 - discount.asInt(100)});
    }

    // Touch and colour are switched together so that a grey button is also inert. Without cells
    // the button keeps its colour but still stops reacting.
    void setActionEnabled(bool on) {
        btnAction_->setTouchEnabled(on);
        if (ctx().cells) ctx().cells->colors().turnGray(*btnAction_, !on);
    }

    // Setting the quantity: floored, between 1 and the maximum; the slider, the label and the cost follow.
    void applyQuantity(double n) {
        // The stored quantity is what setQuantity returns, never the raw number, so the requests
        // sent later use the same value as the label shows.
        const QuantityState q = setQuantity(n, maximum_);
        chosen_ = static_cast<double>(q.quantity);
        slider_->setPercent(q.percent);
        lblNum_->setString(getFormatNum(q.quantity));
        showCost(q.quantity);
    }

    int64_t quantity() const { return chosen_ ? static_cast<int64_t>(*chosen_) : 1; }

    // Unlike applyQuantity() this normally leaves the slider where the player dragged it. Setting
    // it to the quantity's own percent each time would make it jump between the steps of a small
    // maximum.
    void onSlider(int percent) {
        const QuantityState q = quantityFromSlider(percent, maximum_);
        chosen_ = static_cast<double>(q.quantity);
        // Below one the quantity stays 1 and the slider goes back to where 1 stands.
        if (static_cast<int64_t>(percent) * maximum_ < 100) slider_->setPercent(q.percent);
        lblNum_->setString(getFormatNum(q.quantity));
        showCost(q.quantity);
    }

    void onStep(int step) {
        // Steps count only while the quantity panel is visible, so a button still held when a
        // redraw hides it changes nothing.
        if (!pnlQuantity_->isVisible()) return;
        applyQuantity(static_cast<double>(stepQuantity(quantity(), maximum_, step)));
    }

    // The diamond price of n items, or nothing if they have none: for a gift that is not an item,
    // and for a negative cost. A cost of 0 is still a price.
    std::optional<Gift> diamondsFor(int64_t n) const {
        if (!isItem(gift_)) return std::nullopt;
        const int64_t cost = getCostByNeedTable(
            *rules_, GiftList{Gift{.category = gift_.category, .id = gift_.id, .count = n, .extra = {}}});
        if (cost < 0) return std::nullopt;
        return Gift{.category = num(GiftType::GiftTypeDiamond), .id = 0, .count = cost, .extra = {}};
    }

    void showCost(int64_t n) {
        // Called for every change of quantity, by slider, step or typing. Each quantity mode has
        // its own part to update; the shop price does not depend on a quantity and is drawn by
        // showShopCost().
        if (mode_ == kModeBuy) {
            // Nothing that diamonds cannot buy ever shows a price.
            const std::optional<Gift> price = diamondsFor(n);
            nodeDiamond_->setVisible(price.has_value());
            if (price) showPrice(*price, "imgCost", "lblNeed", "lblHave");
        } else if (mode_ == kModeCompose) {
            showComposeProgress(n);
        } else if (mode_ == kModeUse) {
            showPreview(n);
        }
    }

    // The price is taken by value because checkGift and the number format need a gift of their own
    // to work on. The lambda refers to this copy and must not outlive the call.
    void showPrice(Gift price, std::string_view icon, std::string_view need, std::string_view have) {
        const GiftCheck check = checkGift(*rules_, price);
        const int64_t holding = check.record ? check.record->have : 0;
        const bool diamonds = price.category == num(GiftType::GiftTypeDiamond);
        auto format = [diamonds, &price](int64_t v) {
            return diamonds ? getFormatNum(v) : getFormatNumByParams(v, &price);
        };
        if (check.record && !check.record->icon.empty())
            loadPic(dynamic_cast<eng::Widget*>(child(icon)),
                    PicPath{check.record->icon, check.record->loadType});
        auto* lblNeed = dynamic_cast<eng::Text*>(child(need));
        auto* lblHave = dynamic_cast<eng::Text*>(child(have));
        lblNeed->setString(format(price.count) + "/");
        lblHave->setString(format(holding));
        // Red means strictly too little: with a price of 30 the labels read "30/" and a red 12,
        // while a holding of exactly 30 is white. Drawing it again after a refresh also restores
        // white.
        lblHave->setTextColor(price.count > holding ? kShortTextColor : kWhite);
        adaptLabelByParent(lblHave);
    }

    void showComposeProgress(int64_t n) {
        const int64_t have = held();
        const int64_t need = n * perCompose_;
        // The casts keep the fraction, which whole-number division would lose. When nothing is
        // needed the bar stays at 0 instead of dividing by zero. Holding 5 of the 20 pieces needed
        // gives 25 percent and the label 5/20.
        barCompose_->setPercent(need > 0 ? static_cast<float>(have) / static_cast<float>(need) * 100 : 0);
        lblCompose_->setString(fmt::format("{}/{}", have, need));
    }

    void showPreview(int64_t n) {
        // All three slots are hidden first, since an earlier preview may have filled more of them
        // than this one does.
        for (int i = 1; i <= 3; ++i) pnlPreview_->getChildByName(fmt::format("item{}", i))->setVisible(false);
        if (preview_.empty()) return;
        for (size_t i = 0; i < preview_.size() && i < 3; ++i) {
            eng::Node* slot = pnlPreview_->getChildByName(fmt::format("item{}", i + 1));
            slot->setVisible(true);
            // A single gift stands in the middle at 340. Several start at 120 and go on in steps
            // of 220, so the slots lie at 120, 340 and 560. Gifts after the third are not shown.
            slot->setPositionX(preview_.size() == 1 ? 340.f : 120.f + 220.f * static_cast<float>(i));
            Gift g = preview_[i];
            const GiftCheck check = checkGift(*rules_, g);
            if (check.record && !check.record->icon.empty())
                loadPic(dynamic_cast<eng::Widget*>(slot->getChildByName("imgIcon")),
                        PicPath{check.record->icon, check.record->loadType});
            // The count is taken from preview_, which holds the amount for one item and is never
            // changed: 500 each for a quantity of 3 shows 1500. Multiplying the stored gift
            // instead would compound with every slider move.
            g.count = preview_[i].count * n;
            dynamic_cast<eng::Text*>(slot->getChildByName("lblCount"))
                ->setString(getFormatNumByParams(g.count, &g));
        }
    }

    void showShopCost() {
        const Value price = shopData_.get("price");
        // A good without a price leaves the cost row hidden, as refresh() set it.
        if (price.isNil()) return;
        nodeShopCost_->setVisible(true);
        showPrice(shopPrice(), "imgShopCost", "lblShopNeed", "lblShopHave");
    }

    Gift shopPrice() const {
        const Value price = shopData_.get("price");
        return Gift{.category = price.getInt("cat"),
                    .id = price.getInt("gid"),
                    .count = price.getInt("num"),
                    .extra = {}};
    }

    PanelCallback opener() const { return callback("callback"); }

    // Panels are opened through the manager when there is one; without it the call does nothing.
    void openPanel(std::string_view name, PanelParams p) {
        if (ctx().panels) ctx().panels->open(name, std::move(p));
    }

    void onAction() {
        const int64_t n = quantity();
        if (mode_ == kModeBuy) buy(n);
        if (mode_ == kModeCompose) compose(n);
        if (mode_ == kModeUse) use(n);
    }

    void buy(int64_t n) {
        // The quantity is checked again at the tap, as the request is built from it and not from
        // what the slider shows.
        if (n < 1 || n > maximum_) return;
        const std::optional<Gift> price = diamondsFor(n);
        // No price means diamonds cannot buy the item, so the tap ends here without a tip. A
        // shortage of diamonds does get one, carrying the whole price.
        if (!price) return;
        if (getUserDiamond(ctx().data) < price->count) {
            if (ctx().notEnough) ctx().notEnough->showNotEnoughTipsByGift(*price);
            return;
        }
        if (!ctx().apis) return;
        ctx().apis->ShopApi.MallBuy(
            whileShown([this](const RpcRet& ret, const Value&) {
                if (ret.retcode != WCODE::OK) return;
                if (ctx().sound) ctx().sound->playEffect(Value("32007"));
                if (ctx().hooks.showToast) ctx().hooks.showToast(ctx().lan("购买成功"), 1);
                // Other panels may show the holdings this purchase has changed, so three of them
                // are told to redraw before this one closes. isFirst is false in each call.
                const OtherHandler& handlers = ctx().otherHandler;
                for (const char* key :
                     {keys::turntable_refresh, keys::arenaSelect_refresh, keys::arenaVideoList_refresh})
                    handlers.call(key, Value::record({{"isFirst", Value(false)}}));
                close();
            }),
            gift_.id, n);
    }

    void compose(int64_t n) {
        // Free hero slots are checked before anything else, with the number to be composed, so a
        // full roster gives its tip and keeps the panel open.
        if (!isCanGetNewHero(ctx().data, n)) {
            if (ctx().notEnough) ctx().notEnough->showNotEnoughHeroSlotTips();
            return;
        }
        if (maximum_ < 1) return;
        PanelCallback done = opener();
        if (done && n <= 0) return;
        const int64_t id = gift_.id;
        // This panel sends no compose request; it hands the work to the opener. The list carries
        // pieces and not results: composing 2 at 10 pieces each passes 20. Without a callback the
        // tap merely closes the panel.
        const int64_t pieces = n * perCompose_;
        if (done) done(Value::list({Value(id), Value(pieces), Value(int64_t{3})}));
        close();
    }

    void use(int64_t n) {
        if (maximum_ < 1 || n < 1 || !ctx().apis) return;
        // The id and quantity are captured by value, so the reply reports what was sent even if
        // the player has moved the slider meanwhile.
        const int64_t id = gift_.id;
        ctx().apis->ItemApi.ItemUse(
            whileShown([this, id, n](const RpcRet& ret, const Value& msg) {
                if (ret.retcode != WCODE::OK) return;
                if (const Value drops = msg.get("drops"); !drops.isNil())
                    showCommenGetByInfoDrop(
                        [this](std::string_view p, PanelParams pp) { openPanel(p, std::move(pp)); }, drops,
                        5);
                const Value items = msg.get("items");
                // The callback is fetched before close() and called after it, so the opener acts
                // once this panel is gone. The nil in third place keeps items as the fourth entry
                // of the list.
                PanelCallback done = opener();
                close();
                if (!items.isNil() && done) done(Value::list({Value(id), Value(n), Value(), items}));
            }),
            id, n);
    }

    void onSingle() {
        if (mode_ == kModeShop) buyGood();
        if (mode_ == kModeCard) useCard();
    }

    void buyGood() {
        if (!ctx().apis) return;
        // The maze shop goes through its own request, which names the good by its index. No price
        // is read and no holding checked here for it; the reply's code decides.
        if (shopType_ == num(ShopType::ShopTypeInMaze)) {
            ctx().apis->LabyrinthApi.LabyrinthAction(whileShown([this](const RpcRet& ret, const Value& msg) {
                                                         if (ret.retcode != WCODE::OK) return;
                                                         ctx().otherHandler.call(keys::pillage_refresh, msg);
                                                         PanelCallback done = opener();
                                                         // Lists count from 1, so this is the first entry of
                                                         // lab_shop. It is read before close() and is all the
                                                         // opener receives.
                                                         const Value first = msg.get("lab_shop").get(1);
                                                         close();
                                                         if (done) done(first);
                                                     }),
                                                     7, std::nullopt, std::nullopt,
                                                     params().getInt("index", 0));
            return;
        }
        if (shopData_.get("price").isNil()) return;
        Gift price = shopPrice();
        // The whole price must be held, in whatever category it is asked. Otherwise the tip
        // appears, nothing is sent and the panel stays open.
        if (!checkGift(*rules_, price).isFull) {
            if (ctx().notEnough) ctx().notEnough->showNotEnoughTipsByGift(price);
            return;
        }
        ctx().apis->ShopApi.StoreAction(
            whileShown([this](const RpcRet& ret, const Value& msg) {
                if (ret.retcode != WCODE::OK) return;
                const GiftList got = getCommenGetFormatDataByDropData(msg.get("drops"));
                PanelParams p(Value::record({{"mode", Value(int64_t{5})}, {"showList", giftsToValue(got)}}));
                // The opener's callback is not called here but passed on as the closeCallback of
                // the panel that shows the goods, so the opener hears of the purchase through that
                // panel.
                if (PanelCallback done = opener()) p.callbacks["closeCallback"] = done;
                close();
                openPanel("commonGet", std::move(p));
            }),
            1, shopType_, shopData_.getInt("idx"));
    }

    void useCard() {
        if (!row_) return;
        // A free-select card hands over completely: this panel closes, and the next one takes the
        // item id and the opener's callback with it.
        if (row_->Type == kItemTypeHeroChoice) {
            PanelParams p(Value::record({{"gid", Value(gift_.id)}}));
            if (PanelCallback done = opener()) p.callbacks["callback"] = done;
            close();
            openPanel("propFreeSelect", std::move(p));
            return;
        }
        // For a faction card this panel stays open beneath summonCamp, because the recruit
        // callback below runs on it. Any other item type does nothing.
        if (row_->Type != kItemTypeFactionPick) return;
        PanelParams p(Value::record({{"mode", Value(int64_t{2})}}));
        p.callbacks["callback_btnRecruit"] = whileShown([this](const Value& faction) {
            // The faction may arrive as a list or as a plain number: a list holding 3 and a bare 3
            // both give 3.
            useCampCard(faction.isTable() ? faction.get(1).asInt(0) : faction.asInt(0));
        });
        openPanel("summonCamp", std::move(p));
    }

    void useCampCard(int64_t faction) {
        const RecruitCheck can = isCanRecruit(*ctx().rules, RecruitType::RecruitType4Choose1,
                                              num(RecruitMethod::RecruitMethodItem));
        // Two refusals have a tip of their own: no free hero slot, and no card left. Any other one
        // ends without a message, and in each case nothing is sent.
        if (!can.allowed) {
            if (can.code == KdError::KD_ERROR_NOT_ENOUGH_HERO_SLOT && ctx().notEnough)
                ctx().notEnough->showNotEnoughHeroSlotTips();
            if (can.code == KdError::KD_ERROR_COUNTS && ctx().notEnough)
                ctx().notEnough->showNotEnoughTipsByGift(Gift{.category = num(GiftType::GiftTypeItem),
                                                              .id = num(ItemId::ItemId_4Choose1Recruit),
                                                              .count = 1,
                                                              .extra = {}});
            return;
        }
        if (!ctx().apis) return;
        const int64_t id = gift_.id;
        ctx().apis->ItemApi.ItemUse(
            whileShown([this, id, faction](const RpcRet& ret, const Value& msg) {
                if (ret.retcode != WCODE::OK) return;
                const OtherHandler& handlers = ctx().otherHandler;
                // The faction panel goes first, then this one redraws its count, as the card just
                // used has lowered the holding.
                handlers.call(keys::summonCamp_close, Value());
                refresh();
                Value heroes = Value::newTable();
                // Only heroes go to the result panel. Other drops are left out, and if no hero
                // came the panel is not opened at all.
                for (const Gift& g : getCommenGetFormatDataByDropData(msg.get("drops")))
                    if (g.category == num(GiftType::GiftTypeHero))
                        heroes.push(Value::record({{"gid", Value(g.id)}}));
                if (heroes.size() > 0) {
                    PanelParams p(
                        Value::record({{"showList", heroes},
                                       {"recruitType", Value(num(RecruitType::RecruitType4Choose1))},
                                       {"counts", Value(int64_t{1})}}));
                    // The result panel's recruit button comes back here with the same faction, so
                    // every further recruit repeats the slot and card checks.
                    p.callbacks["callback_btnRecruit"] =
                        whileShown([this, faction](const Value&) { useCampCard(faction); });
                    // A result panel that is already showing has its reset handler registered and
                    // is refilled rather than opened a second time. The handler gets only the
                    // values, without the callbacks.
                    if (handlers.has(keys::summonResult2_reset))
                        handlers.call(keys::summonResult2_reset, p.values);
                    else
                        openPanel("summonResult2", std::move(p));
                }
                const Value items = msg.get("items");
                if (!items.isNil())
                    if (PanelCallback done = opener())
                        done(Value::list({Value(id), Value(1), Value(), items}));
            }),
            num(ItemId::ItemId_4Choose1Recruit), 1, std::nullopt, std::vector<int64_t>{faction});
    }

    void onTapHero(int number) {
        // The list follows the order of the heads in the grid, so the tapped number, which counts
        // from 1, serves directly as showIndex. A hero no longer found stays in the list with gid
        // 0, as leaving it out would shift the ones after it.
        Value list = Value::newTable();
        for (int64_t seqno : heroNeed_) {
            const std::optional<HeroView> hero = findHero(ctx().data, seqno);
            list.push(Value::record({{"seqno", Value(seqno)}, {"gid", Value(hero ? hero->gid() : 0)}}));
        }
        openPanel("heroInfo", PanelParams(Value::record({{"heroMode", Value(num(HeroMode::HeroModeMyHero))},
                                                         {"showList", list},
                                                         {"showIndex", Value(int64_t{number})}})));
    }

    std::unique_ptr<RuleContext> rules_;
    std::unique_ptr<ItemCfg> items_;
    std::unique_ptr<HeroPickGrid> heroGrid_;
    std::shared_ptr<eng::EditBox> edit_;
    // Points at the design row of gift_.id, is not owned here, and is null when the id has no row.
    const conf::t_kd_cfg_props_row* row_ = nullptr;
    int64_t mode_ = kModeView;
    Gift gift_;
    int64_t shopType_ = 0;
    Value shopData_;
    // Empty until an opener's number or refresh() fills it; quantity() answers 1 in the meantime.
    std::optional<double> chosen_;
    // Below 1 there is nothing to compose or use; compose() and use() both test this before they
    // act.
    int64_t maximum_ = 0;
    int64_t perCompose_ = 0;
    std::vector<int64_t> heroNeed_;
    GiftList preview_;
    bool closeNow_ = false;
    bool entered_ = false;
    eng::Text* lblTitle_ = nullptr;
    eng::Text* lblName_ = nullptr;
    eng::Text* lblOwned_ = nullptr;
    eng::Text* lblDesc_ = nullptr;
    eng::Widget* btnView_ = nullptr;
    eng::Node* pnlQuantity_ = nullptr;
    eng::Node* pnlSingle_ = nullptr;
    eng::Text* lblCaption_ = nullptr;
    eng::Text* lblNum_ = nullptr;
    eng::Slider* slider_ = nullptr;
    eng::Node* nodeDiamond_ = nullptr;
    eng::LoadingBar* barCompose_ = nullptr;
    eng::Text* lblCompose_ = nullptr;
    eng::Node* pnlPreview_ = nullptr;
    eng::Widget* btnAction_ = nullptr;
    eng::Text* lblAction_ = nullptr;
    eng::Node* nodeShopCost_ = nullptr;
    eng::Text* lblSingle_ = nullptr;
    eng::Widget* pnlHeroNeed_ = nullptr;
    eng::Node* boxHeroNeed_ = nullptr;
    eng::Node* pnlHeroList_ = nullptr;
    // Null when the cell layout could not be built; fillCell() tests it.
    eng::Node* itemCell_ = nullptr;
};

}  // namespace

void registerCommonProp(FeatureRegistry& registry) {
    registry.panels.add<commonProp>("commonProp");
}

}  // namespace zq
