// The labyrinth's shop and end screen:
//   pillageShop {BtnState, index, shop}: the goods of a shop node. In state 4 a good not sold out opens its
//     buying popup (equipmentPop2 for equipment, commonProp otherwise, both in the labyrinth's form), whose
//     callback hands back the current shop's entry to redraw from (a reply without lab_shop keeps the goods
//     shown), and the leave button sends action 8; in state 7 the go button steps onto the node (action 1);
//     in the other states it is a preview. A shop without goods says so in place of the goods; goods past the
//     fourth are not shown.
//   pillageVictory: the run's end; the shade and the back key close it.

#include <fmt/format.h>

#include <array>

#include "engine/assets/Skeleton.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "game/core/Define.h"
#include "game/data/RuleContext.h"
#include "game/labyrinth/LabyrinthNodes.h"
#include "game/labyrinth/LabyrinthPanel.h"
#include "game/labyrinth/LabyrinthRun.h"
#include "game/rules/EquipRules.h"
#include "game/rules/GiftOps.h"
#include "game/ui/ItemCells.h"
#include "game/ui/ResLoaders.h"
#include "game/ui/ResPaths.h"
#include "game/ui/TouchFuncs.h"

namespace zq {
namespace {

// Sizes the per-good arrays below and the range of element names built in init ("nodeBagItem1" to
// "nodeBagItem4" and so on), so a larger value also needs matching numbered elements in the
// layout.
constexpr size_t kGoods = 4;
constexpr std::string_view kSoldOutSkeleton = "ui/431001";
constexpr float kPriceGap = 6;  // between the currency and the amount

// init binds the elements once, onEnter takes the goods from the params and draws them, and buy's
// callback swaps goods_ and draws again. Since draw runs repeatedly over the same nodes, it has to
// set each state both ways: shown or hidden, grey or not, touchable or not.
class pillageShop final : public LabyrinthPanel {
public:
    using LabyrinthPanel::LabyrinthPanel;

    void init() override {
        for (size_t n = 0; n < kGoods; ++n) {
            cells_[n] = cellUnder(bind(fmt::format("nodeBagItem{}", n + 1)), "shopLayerItem2", "nodeBagItem");
            if (cells_[n]) {
                cells_[n]->setAnchorPoint({0.5f, 0.5f});
                cells_[n]->setPosition(0, 0);
                // The tag carries the good's 1-based place to the touch handler in draw, which
                // takes 1 off again: the third cell has tag 3 and calls buy(2).
                cells_[n]->setTag(static_cast<int>(n + 1));
            }
            prices_[n] = bind<eng::Text>(fmt::format("lblDiscount{}", n + 1));
            priceIcons_[n] = bind<eng::ImageView>(fmt::format("imgPrice{}", n + 1));
            // Read once, before the first draw: showPrice moves the text, so a centre taken later
            // would shift with the redraws.
            if (prices_[n]) priceCentres_[n] = prices_[n]->getPositionX();
            effects_[n] = bind(fmt::format("nodeSellOutEffect{}", n + 1));
        }
        empty_ = bind("lblEmpty");
        leave_ = bind<eng::Widget>("btn01");
        go_ = bind<eng::Widget>("btn02");
        onTap(leave_, [this] { act(); });
        onTap(go_, [this] { act(); });
        onTap("btnClose", [this] { close(); });
        onTap("shadow", [this] { close(); });
    }

    void onEnter() override {
        goods_ = params().getTable("shop");
        const int64_t state = params().getInt("BtnState", 0);
        if (leave_) leave_->setVisible(state == kLabyrinthCardHere);
        if (go_) go_->setVisible(state == kLabyrinthCardNext);
        // On opening, goods already sold out show their effect node without the animation being
        // started.
        draw(false);
    }

    const Value& goods() const { return goods_; }

private:
    // n counts from 0 while the goods table counts from 1, so good(0) reads entry 1. Without a
    // goods table the result is an empty Value, which callers recognise because it is not a table.
    Value good(size_t n) const {
        return goods_.isTable() ? goods_.get(static_cast<int64_t>(n + 1)) : Value();
    }

    void draw(bool animate) {
        // The first entry stands for the whole list, so the goods must start at entry 1.
        if (empty_) empty_->setVisible(!good(0).isTable());
        for (size_t n = 0; n < kGoods; ++n) {
            const Value g = good(n);
            const bool has = g.isTable();
            for (eng::Node* node : {cells_[n], static_cast<eng::Node*>(prices_[n]), static_cast<eng::Node*>(priceIcons_[n])})
                if (node) node->setVisible(has);
            // Hidden before the early continue, so a place without a good does not keep the effect
            // of an earlier draw.
            if (effects_[n]) effects_[n]->setVisible(false);
            if (!has || !cells_[n] || !ctx().cells) continue;
            const Value bonus = g.getTable("bonus");
            const bool sold = isSoldOut(g);
            const bool equip = bonus.getInt("cat") == num(GiftType::GiftTypeEquip);
            const auto badge = discountBadge(g);
            // The tests run from left to right: getIsForHero is asked only for unsold equipment,
            // and only once the rules are known to be there to dereference.
            const bool upgrade =
                equip && !sold && ctx().rules && !getIsForHero(*ctx().rules, bonus.getInt("gid")).empty();
            // The amount is shown from 2 upwards, so a single item carries no number. Without a
            // badge the discount flag is false and the 0 is just a filler.
            fillDiscountItemCell(*ctx().cells, cells_[n],
                                 ItemParams{.cat = bonus.getInt("cat"),
                                            .itemId = bonus.getInt("gid"),
                                            .showNum = bonus.getInt("num"),
                                            .isShowNum = bonus.getInt("num") >= 2,
                                            .showRed = upgrade,
                                            .isShowDiscountNum = badge.has_value(),
                                            .numDiscountNum = badge.value_or(0)});
            // The text must be set before showPrice runs, because showPrice measures its width to
            // centre it.
            if (prices_[n]) prices_[n]->setString(priceLabel(g));
            showPrice(n, g);
            if (ctx().cells) ctx().cells->colors().turnGray(*cells_[n], sold);
            if (auto* w = dynamic_cast<eng::Widget*>(cells_[n])) {
                // Needed on a redraw too: a good bought since the last draw still has its touch
                // handler, and this switches it off.
                w->setTouchEnabled(!sold);
                if (!sold)
                    cellTouch(
                        w, [this](eng::Widget& sender) { buy(static_cast<size_t>(sender.getTag() - 1)); }, {},
                        ctx().touchEnv());
            }
            if (effects_[n]) {
                effects_[n]->setVisible(sold);
                // animate is true only in the redraw that follows a purchase.
                if (sold && animate) playSoldOut(*effects_[n]);
            }
        }
    }

    // The currency's picture before the amount, the two centred under the good together.
    void showPrice(size_t n, const Value& good) {
        eng::ImageView* icon = priceIcons_[n];
        eng::Text* amount = prices_[n];
        if (!icon || !amount || !ctx().rules) return;
        Gift price = priceOf(good);
        const GiftCheck held = checkGift(*ctx().rules, price);
        // A price whose currency has no record or no icon name is shown as the bare amount,
        // centred on its own.
        const bool drawn = held.record && !held.record->icon.empty();
        icon->setVisible(drawn);
        if (drawn)
            icon->loadTexture(held.record->icon, held.record->loadType == kLoadFrame ? eng::TextureResType::Plist
                                                                                      : eng::TextureResType::Local);
        // Measured after loadTexture, so the width belongs to the picture just loaded. The gap is
        // counted in here and taken off again when the icon itself is placed.
        const float iconW = drawn ? icon->getContentSize().width + kPriceGap : 0;
        const float textW = amount->getContentSize().width;
        // With the centre at 100, an icon 30 wide and a text 50 wide, iconW is 36 and left is 57.
        // The icon goes to 72 and the text to 118, so the pair spans 57 to 143 around 100. Both
        // positions are middles, which takes the two nodes to be anchored at their centre.
        const float left = priceCentres_[n] - (iconW + textW) / 2;
        icon->setPositionX(left + (iconW - kPriceGap) / 2);
        amount->setPositionX(left + iconW + textW / 2);
    }

    void playSoldOut(eng::Node& effect) {
        if (!ctx().skeletons) return;
        auto spine = createSpine(*ctx().skeletons, kSoldOutSkeleton, std::nullopt, 1, &effect, ctx().log);
        // Played once, without looping; a skeleton lacking animation "2" is left as created.
        if (spine && spine->hasAnimation("2")) spine->setAnimation(0, "2", false);
    }

    void buy(size_t n) {
        // draw makes unsold cells touchable whatever the state, so this test is what keeps a
        // preview from opening a buying popup.
        if (params().getInt("BtnState", 0) != kLabyrinthCardHere) return;
        const Value g = good(n);
        if (!g.isTable() || isSoldOut(g)) return;
        const Value bonus = g.getTable("bonus");
        // The callback is set before the two popups part ways, and each branch then fills only
        // p.values, so both report back in the same manner.
        PanelParams p;
        p.callbacks["callback"] = whileShown([this](const Value& shop) {
            // The reply nests its goods under "store_item", whereas the opening params hold them
            // directly under "shop". A reply without that table leaves both goods_ and the drawing
            // untouched.
            if (!shop.isTable() || !shop.getTable("store_item").isTable()) return;
            goods_ = shop.getTable("store_item");
            draw(true);
        });
        const auto index = static_cast<int64_t>(n + 1);
        if (bonus.getInt("cat") == num(GiftType::GiftTypeEquip)) {
            // For equipment the entry's num travels as equipStar, while the other popup gets it as
            // the last value of its gift list.
            p.values = Value::record({{"data", Value::record({{"gid", Value(bonus.getInt("gid"))},
                                                              {"equipStar", Value(bonus.getInt("num"))}})},
                                      {"type", Value(int64_t{3})},
                                      {"shopData", g},
                                      {"shopType", Value(num(ShopType::ShopTypeInMaze))},
                                      {"index", Value(index)}});
            openPanel("equipmentPop2", std::move(p));
            return;
        }
        // The gift is positional: cat, gid, num. The index is 1-based, as in the goods table, so
        // the first good is sent as 1.
        p.values =
            Value::record({{"shopData", g},
                           {"shopType", Value(num(ShopType::ShopTypeInMaze))},
                           {"mode", Value(int64_t{3})},
                           {"gift", Value::list({Value(bonus.getInt("cat")), Value(bonus.getInt("gid")),
                                                 Value(bonus.getInt("num"))})},
                           {"index", Value(index)}});
        openPanel("commonProp", std::move(p));
    }

    // Serves both buttons and picks the action from BtnState at the time of the tap; any other
    // state does nothing. The panel closes from the handler given to send, not on the tap itself.
    void act() {
        const int64_t state = params().getInt("BtnState", 0);
        if (state == kLabyrinthCardHere)
            send(8, std::nullopt, std::nullopt, [this](const Value&) { close(); });
        else if (state == kLabyrinthCardNext)
            send(1, params().getInt("index", 0), std::nullopt, [this](const Value&) { close(); });
    }

    // Slots start out null and may stay so when an element is not found, hence the tests in draw
    // and showPrice. The four element arrays and priceCentres_ share one 0-based index.
    std::array<eng::Node*, kGoods> cells_{};
    std::array<eng::Text*, kGoods> prices_{};
    std::array<eng::ImageView*, kGoods> priceIcons_{};
    std::array<float, kGoods> priceCentres_{};  // where the layout centres each price
    std::array<eng::Node*, kGoods> effects_{};
    eng::Node* empty_ = nullptr;
    eng::Widget* leave_ = nullptr;
    eng::Widget* go_ = nullptr;
    Value goods_;
};

class pillageVictory final : public LabyrinthPanel {
public:
    using LabyrinthPanel::LabyrinthPanel;
    void init() override {
        onTap("shadow", [this] { close(); });
    }
};

}  // namespace

// Both makers capture hooks by copy because they run after this call has returned; a reference to
// the parameter would dangle.
void registerLabyrinthShopPanels(PanelFactory& panels, LabyrinthHooksPtr hooks) {
    panels.add("pillageShop", [hooks](PanelContext& ctx) -> std::shared_ptr<Panel> {
        return std::make_shared<pillageShop>(ctx, hooks);
    });
    panels.add("pillageVictory", [hooks](PanelContext& ctx) -> std::shared_ptr<Panel> {
        return std::make_shared<pillageVictory>(ctx, hooks);
    });
}

}  // namespace zq
