// exchangeGold: the gold exchange of holiday row 117, many units in one request. One coupon a unit: the
// count goes from 1 to the coupons held (opening at all of them) through the slider, minus and plus (held
// down they repeat) and a number field; the cost line and the amount to receive follow it. With no coupons
// the exchange button shows the not-enough tip of the coupon instead of asking for 0 units.
// Open parameter item: the row's first bonus {cat, gid, num}, what one unit yields.

#include "engine/ui/Controls.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/Text.h"
#include "game/data/DataViews.h"
#include "game/net/api/GameApis.h"
#include "game/rules/GiftOps.h"
#include "game/tasks/HolidayRules.h"
#include "game/tasks/TasksFeature.h"
#include "game/ui/CellEnv.h"
#include "game/ui/ItemCells.h"
#include "game/ui/NotEnoughTips.h"
#include "game/ui/Panel.h"
#include "game/ui/PnlMgr.h"
#include "game/ui/ResLoaders.h"
#include "game/ui/ResPaths.h"
#include "game/ui/UiCommon.h"

namespace zq {
namespace {

// Lets the player pick how many units to exchange and sends the request. onEnter builds count_
// from the coupons held and the item's yield; slider, step buttons and number field change that
// object, and show() redraws the labels from it, so the widgets keep no count of their own. init
// binds the widgets and handlers before any count exists, which is why the handlers test count_
// first. send() asks the server for the count, and an OK reply opens the rewards, stores the used
// count and closes the popup.
constexpr float kStepSeconds = 0.05f;
constexpr int kEditTag = 1001;

class exchangeGold final : public Panel {
public:
    using Panel::Panel;

    void init() override {
        useNum_ = bind<eng::Text>("lblUseNum");
        slider_ = bind<eng::Slider>("nodeSlider");
        cost_ = bind<eng::Text>("lblCost_a");
        have_ = bind<eng::Text>("lblHave_a");
        costRow_ = bind<eng::Widget>("ic01");
        getNum_ = bind<eng::Text>("lblGetNum");
        prop_ = bind("nodeProp");
        onTap("btnClose", [this] { close(); });
        onTap("shadow", [this] { close(); });
        onTap("btn01_a", [this] { send(); });
        if (auto* icon = bind<eng::Widget>("nodeTksIcon"))
            onTap(icon, [this, icon] {
                tip(Gift{.category = num(GiftType::GiftTypeItem),
                         .id = kHolidayCouponId,
                         .count = 1,
                         .extra = {}},
                    *icon);
            });
        if (prop_) {
            // The cell is built once here and stays empty until onEnter fills it with the item of
            // that showing.
            if (eng::LayoutLoad cell = createWidget(ctx().layouts, "bagItem")) {
                // Centre anchor plus half the holder's size puts the cell in the middle: a holder
                // of 80 by 80 gives position (40, 40).
                cell.root->setAnchorPoint({0.5f, 0.5f});
                cell.root->setPosition(prop_->getContentSize().width / 2, prop_->getContentSize().height / 2);
                prop_->addChild(cell.root);
                // itemCell_ does not own the cell; the node tree under prop_ does. It stays null
                // when the layout fails to load, and onEnter then skips the fill.
                itemCell_ = dynamic_cast<eng::Widget*>(cell.root->findChildByName("nodeBagBg"));
                if (itemCell_)
                    onTap(itemCell_, [this] {
                        // item_ is read at the tap, not when the handler is set, so the tip
                        // follows the item of the latest onEnter.
                        tip(Gift{.category = item_.getInt("cat"),
                                 .id = item_.getInt("gid"),
                                 .count = item_.getInt("num"),
                                 .extra = {}},
                            *itemCell_);
                    });
            } else {
                ctx().error("exchangeGold: " + cell.error);
            }
        }
        if (slider_)
            slider_->addEventListener([this](eng::Slider& s, eng::SliderEvent e) {
                if (e == eng::SliderEvent::SlideBallDown) holding_ = true;
                // A cancelled drag must clear the flag as well, or a later setPercent from show()
                // would pass for a drag by the player.
                if (e == eng::SliderEvent::SlideBallUp || e == eng::SliderEvent::SlideBallCancel)
                    holding_ = false;
                // The popup's own setPercent calls are not the player's.
                if (e == eng::SliderEvent::PercentChanged && holding_) onDrag(s.getPercent());
            });
        // One handler serves both buttons; the sign of the captured step tells onStep which way to
        // go.
        for (auto [name, step] : {std::pair{"reduceBtn", -1}, std::pair{"addBtn", 1}})
            touch2(
                bind<eng::Widget>(name),
                [this, step](eng::Widget&, TouchKind kind) {
                    // The start of a press changes nothing, so a short tap is not counted both
                    // when it begins and when it ends.
                    if (kind != TouchKind::Began) onStep(step);
                    return true;
                },
                LongTouchParams{.spaceTime = kStepSeconds});
        if (auto* box = bind("numberBox"); box) {
            // The field takes the label's position and colour, so typed digits appear where the
            // count stood. With maxLength 4 the largest count that can be typed is 9999; the
            // slider and buttons do not have this limit.
            edit_ = addEditBox(*box, EditBoxParams{.size = {70, 40},
                                                   .spriteSrc = getAlpha(),
                                                   .tag = kEditTag,
                                                   .point = useNum_->getPosition(),
                                                   .color = useNum_->getTextColor(),
                                                   .fontSize = 24,
                                                   .inputMode = eng::EditBoxInputMode::Numeric,
                                                   .returnType = eng::EditBoxReturnType::Done,
                                                   .maxLength = 4});
            if (edit_) {
                edit_->setName("editNum");
                edit_->registerEventHandler([this](eng::EditBox& e, eng::EditBoxEvent ev) {
                    // The label is hidden while typing because both texts sit at the same place.
                    if (ev == eng::EditBoxEvent::Began) useNum_->setVisible(false);
                    if (ev != eng::EditBoxEvent::Return) return;
                    // The text is copied before the field is emptied. The field has to be empty
                    // afterwards, or its digits would stay on top of the label that comes back.
                    const std::string text = e.getText();
                    e.setText("");
                    useNum_->setVisible(true);
                    // count_ takes the raw text, and show(true) then draws the count it settled on
                    // and moves the slider to it.
                    if (count_) count_->typed(text);
                    show(true);
                });
            }
        }
    }

    void onEnter() override {
        item_ = params().getTable("item");
        // The coupons held are read once per opening, so a change in the store while the popup is
        // up does not move the maximum until the next onEnter.
        count_.emplace(getItemNum(ctx().data, kHolidayCouponId), item_.getInt("num"));
        // A drag cut off by an earlier closing must not leave the flag set for this showing.
        holding_ = false;
        if (itemCell_ && ctx().cells)
            fillItemCell(*ctx().cells, itemCell_,
                         ItemParams{.cat = item_.getInt("cat", 1),
                                    .itemId = item_.getInt("gid"),
                                    .showNum = item_.getInt("num"),
                                    .isShowNum = true});
        show(true);
    }

    void onReturn() override { close(); }

private:
    // Redraws everything that depends on the count. moveSlider is false during a drag, so that the
    // ball is not pulled away from the finger.
    void show(bool moveSlider) {
        if (!count_) return;
        if (moveSlider) slider_->setPercent(count_->sliderPercent());
        useNum_->setString(count_->countText());
        cost_->setString(count_->costText());
        if (have_) {
            have_->setString("");
            // Must follow the new cost text, whose width it uses: a cost label at x 100 and 30
            // wide puts this one at 130.
            have_->setPositionX(cost_->getPositionX() + cost_->getContentSize().width);
        }
        getNum_->setString(count_->amountText());
    }

    void onStep(int step) {
        if (!count_) return;
        step < 0 ? count_->minus() : count_->plus();
        show(true);
    }

    // Example for the snap below: with a maximum of 50, 1 percent gives 50, under 100, so the
    // slider is moved to the count's own place; 2 percent gives 100 and it is left alone. The cast
    // makes the product 64 bits wide.
    void onDrag(int percent) {
        if (!count_) return;
        count_->drag(percent);
        // Below one unit the slider goes back to where 1 stands; otherwise it stays under the finger.
        show(static_cast<int64_t>(percent) * count_->maximum() < 100);
    }

    void tip(const Gift& gift, eng::Widget& anchor) {
        if (!ctx().rules) return;
        const eng::Size size = anchor.getContentSize();
        // The tip gets three quarters of the anchor's drawn size: a width of 80 at scale 0.5 is
        // passed as 30.
        const float scale = anchor.getScale() * 0.75f;
        showCommonInfoTipsByGift(
            *ctx().rules,
            [this](std::string_view panel, PanelParams p) {
                if (ctx().panels) ctx().panels->open(panel, std::move(p));
            },
            GiftTipParams{.gift = gift,
                          .node = &anchor,
                          .nodeSize = eng::Size{size.width * scale, size.height * scale},
                          .pos = {}});
    }

    void send() {
        if (!count_) return;
        if (!count_->canSend()) {
            if (ctx().notEnough)
                ctx().notEnough->showNotEnoughTipsByGift(Gift{.category = num(GiftType::GiftTypeItem),
                                                              .id = kHolidayCouponId,
                                                              .count = 1,
                                                              .extra = {}});
            return;
        }
        if (!ctx().apis) return;
        ctx().apis->ActivityApi.ReqEvtExchange(
            whileShown([this](const RpcRet& ret, const Value& msg) {
                // A failed reply leaves the popup open with its count unchanged, so the player can
                // try again.
                if (ret.retcode != WCODE::OK) return;
                const GiftList got = getCommenGetFormatDataByDropData(msg.get("drops"));
                // An empty drop list opens no rewards popup, but the used count is still stored
                // and the popup still closes.
                if (!got.empty() && ctx().panels)
                    ctx().panels->open("commonGet",
                                       PanelParams(Value::record({{"mode", Value(int64_t{5})},
                                                                  {"showList", giftsToValue(got)},
                                                                  {"delay", Value(true)}})));
                // The exchange list redraws from the stored count.
                storeExchangeCntUse(ctx().data, kGoldExchangeGid, msg);
                close();
            }),
            kGoldExchangeGid, count_->count());
    }

    eng::Text* useNum_ = nullptr;
    eng::Slider* slider_ = nullptr;
    eng::Text* cost_ = nullptr;
    eng::Text* have_ = nullptr;
    eng::Widget* costRow_ = nullptr;
    eng::Text* getNum_ = nullptr;
    eng::Node* prop_ = nullptr;
    eng::Widget* itemCell_ = nullptr;
    std::shared_ptr<eng::EditBox> edit_;
    // Set in onEnter; the cell's tap handler reads it later.
    Value item_;
    // Empty until the first onEnter, then replaced at each one.
    std::optional<GoldExchangeCount> count_;
    // True between the ball going down and its release or cancel; PercentChanged events are
    // ignored outside that span.
    bool holding_ = false;
};

}  // namespace

void registerExchangeGold(PanelFactory& panels) {
    panels.add<exchangeGold>("exchangeGold");
}

}  // namespace zq
