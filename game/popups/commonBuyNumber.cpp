// commonBuyNumber: confirms one paid action whose price the client knows.
//   {mode 1 (default) golden bullet, 4 next training slot, 5 a slot's cooldown (param1 the slot), 6 shop
//    refresh (param1 the shop type), 7 dispatch refresh, 8 medal points, 9 conqueror badges (param1 tiers)}
// The title and question of the mode, and the price against what the player holds (the holding red when
// short). Mode 4 pays training coins while they cover the slot, else diamonds, saying so in a rich text.
// Confirm takes the price again (8 and 9 keep the shown one), sends the mode's request when it is covered
// (else the not-enough tip), and on an OK reply runs the mode's refresh hook (the training base and the
// tower need none: they redraw from the stored reply) and closes. A price that cannot be read hides the cost
// row and its confirm only logs: nothing is ever sold for free.
// "commonBuyNumber_refresh" redraws it while it is shown.

#include <fmt/format.h>

#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "game/core/Formats.h"
#include "game/core/keys/MallKeys.h"
#include "game/core/keys/PopupsKeys.h"
#include "game/core/keys/ShopKeys.h"
#include "game/net/api/GameApis.h"
#include "game/popups/CostConfirm.h"
#include "game/popups/PopupsFeature.h"
#include "game/rules/GiftOps.h"
#include "game/ui/FeatureOffers.h"
#include "game/ui/FeatureServices.h"
#include "game/ui/NotEnoughTips.h"
#include "game/ui/Panel.h"
#include "game/ui/PnlMgr.h"
#include "game/ui/ResPaths.h"
#include "game/ui/RichTextRuns.h"

namespace zq {

namespace {

constexpr eng::Color3B kShort{255, 0, 0};
constexpr eng::Color3B kRichDefault{231, 220, 240};
constexpr std::string_view kRichName = "_richText";

struct ModeTexts {
    int64_t mode;
    std::string_view title;
    std::string_view question;
};
// Titles and questions by mode. A {1} in a question takes the price, which refresh fills in for
// the medal and conqueror modes only.
constexpr ModeTexts kModes[] = {
    {kBuyNumberBullet, "黄金子弹", "是否购买1颗黄金子弹？"},
    {kBuyNumberTrainSlot, "提示", "确定要解锁1个槽位吗？"},
    {kBuyNumberTrainCooldown, "提示", "是否要刷新冷却时间？"},
    {kBuyNumberShopRefresh, "提示", "是否刷新商店？"},
    {kBuyNumberDispatchRefresh, "提示", "是否刷新派遣栏？"},
    {kBuyNumberMedal, "功勋点", "是否花费{1}金币购买剩余功勋点，并解锁全部奖励？"},
    {kBuyNumberConqueror, "远征者之证", "是否花费{1}金币购买剩余征服者之证，并解锁全部奖励？"},
};

// onEnter reads the mode and its parameter, refresh draws the price and keeps it in shown_,
// confirm decides whether it is covered, send issues the request and afterOk closes the popup and
// tells the screens behind it. Every step branches on mode_, so a new mode needs its texts, a
// price and a request, either here or through an offer.
class commonBuyNumber final : public Panel {
public:
    commonBuyNumber(PanelContext& ctx, const FeatureOffers* offers) : Panel(ctx), offers_(offers) {}

    void init() override {
        // The pricing and holding checks all go through this context, so it must exist before the
        // first refresh.
        rules_ = std::make_unique<RuleContext>(*ctx().cfg, ctx().data, ctx().text, std::function<double()>{},
                                               std::function<const PushState*()>{}, ctx().log);
        lblTitle_ = bind<eng::Text>("lblTitle");
        lblContent_ = bind<eng::Text>("lblContent");
        nodeCost_ = bind("nodeCost");
        imgCost_ = bind<eng::ImageView>("imgCost");
        lblNeed_ = bind<eng::Text>("lblNeed");
        lblHave_ = bind<eng::Text>("lblHave");
        onTap("imgShade", [this] { close(); });
        onTap("btnClose", [this] { close(); });
        onTap("btnCancel", [this] { close(); });
        onTap("btnConfirm", [this] { confirm(); });
    }

    void onEnter() override {
        // Read before the refresh below, which picks texts and price by these two. Without
        // parameters the popup is the golden bullet purchase.
        mode_ = params().getInt("mode", kBuyNumberBullet);
        param1_ = params().getInt("param1", 0);
        setHandler(keys::commonBuyNumber_refresh, [this](const Value&) {
            refresh();
            return Value();
        });
        refresh();
    }

    void onReturn() override { close(); }

private:
    const ModeTexts* texts() const {
        for (const ModeTexts& m : kModes)
            if (m.mode == mode_) return &m;
        return nullptr;
    }

    void refresh() {
        const ModeTexts* t = texts();
        lblTitle_->setString(t ? ctx().lan(t->title) : std::string());
        // Empty when no price can be read. The medal and conqueror questions then name 0, and the
        // cost row is hidden further down.
        std::optional<Gift> price = priceNow();
        if (t && (mode_ == kBuyNumberMedal || mode_ == kBuyNumberConqueror))
            lblContent_->setString(ctx().text.lan(t->question, {Value(price ? price->count : 0)}));
        else
            lblContent_->setString(t ? ctx().lan(t->question) : std::string());
        // Undoes the last showShortfall, which hides this label and puts a rich text in its place.
        // Without these steps a second refresh would stack rich texts, or leave the question
        // hidden once the coins suffice.
        lblContent_->setVisible(true);
        if (eng::Node* old = lblContent_->getParent()->getChildByName(std::string(kRichName)))
            old->removeFromParent();
        if (mode_ == kBuyNumberTrainSlot) {
            // A shortfall replaces the coin price by the diamond price, so the cost row shows what
            // confirming would really take.
            if (std::optional<TrainSlotShortfall> shortfall = trainSlotShortfall(*rules_)) {
                showShortfall(*shortfall);
                price = shortfall->diamonds;
            }
        }
        shown_ = price;
        nodeCost_->setVisible(price.has_value());
        if (!price) return;
        // The check gets a copy, so the price drawn below cannot be changed by it.
        Gift probe = *price;
        const GiftCheck held = checkGift(*rules_, probe);
        const bool diamonds = price->category == num(GiftType::GiftTypeDiamond);
        if (held.record && !held.record->icon.empty())
            imgCost_->loadTexture(held.record->icon, held.record->loadType == kLoadFrame
                                                         ? eng::TextureResType::Plist
                                                         : eng::TextureResType::Local);
        // No record counts as holding nothing, so any price above 0 shows red; the cost picture
        // then stays as it was.
        const int64_t have = held.record ? held.record->have : 0;
        auto format = [diamonds, &probe](int64_t n) {
            return diamonds ? getFormatNum(n) : getFormatNumByParams(n, &probe);
        };
        lblNeed_->setString(format(price->count) + "/");
        lblHave_->setString(format(have));
        // Red only when the price is strictly above the holding: 100 needed with 100 held is
        // covered.
        lblHave_->setTextColor(price->count > have ? eng::Color4B{kShort.r, kShort.g, kShort.b, 255}
                                                   : eng::Color4B{});
        adaptLabelByParent(lblHave_);
    }

    // Puts a coloured version of the question where the plain label stands, taking over its
    // anchor, position and order. With 3 coins needed and 1 held, {1} becomes "(3/" and {2}
    // becomes "1)" in red, and {3} is the diamond count.
    void showShortfall(const TrainSlotShortfall& s) {
        Gift coins = s.coins;
        const GiftCheck held = checkGift(*rules_, coins);
        const int64_t have = held.record ? held.record->have : 0;
        std::vector<RichRun> runs = getRichTextFormatDataByParams(
            RichTextFormatParams{
                .strContent = ctx().lan("当前特训币不足{1}{2}。确定花费{3}金币，解锁1个槽位吗？"),
                .replaceData = {RichReplace{.text = fmt::format("({}/", s.coins.count),
                                            .color = kRichDefault},
                                RichReplace{.text = fmt::format("{})", have), .color = kShort},
                                RichReplace{.text = std::to_string(s.diamonds.count), .color = kRichDefault}},
                .defaultColor = kRichDefault,
                .defaultSize = 20},
            ctx().log);
        auto rich = RichTextEx::create(ctx().ui, RichTextEx::Record{.size = {443, 0}});
        rich->addMany(runs, true);
        // The name is how the next refresh finds this text and removes it.
        rich->setName(std::string(kRichName));
        rich->setAnchorPoint(lblContent_->getAnchorPoint());
        rich->setPosition(lblContent_->getPosition());
        lblContent_->getParent()->addChild(rich, lblContent_->getLocalZOrder());
        lblContent_->setVisible(false);
    }

    // Works out the payment anew at the tap, since holdings may have changed after the drawing.
    // For a training slot this starts again from the coin price, even when the row showed
    // diamonds.
    void confirm() {
        std::optional<Gift> price =
            mode_ == kBuyNumberMedal || mode_ == kBuyNumberConqueror ? shown_ : priceNow();
        // 0 is the default when no shop type was passed, so there is no shop to refresh; this
        // returns before the price is looked at.
        if (mode_ == kBuyNumberShopRefresh && param1_ == 0) return;
        if (!price) {
            ctx().log.info(
                fmt::format("commonBuyNumber: mode {} has no readable price; nothing sent", mode_));
            return;
        }
        int64_t trainAction = 1;
        // A price of 0 skips the holding check. Otherwise a shortage ends in the tip, except for a
        // training slot, where diamonds are tried next: with 3 coins needed and 1 held, enough
        // diamonds turn the action from 1 to 4. If those are short too, the tip is about the
        // diamonds, not the coins.
        if (price->count > 0 && !checkGift(*rules_, *price).isFull) {
            std::optional<Gift> diamonds;
            if (mode_ == kBuyNumberTrainSlot) diamonds = buyNumberDiamonds();
            if (!diamonds || !checkGift(*rules_, *diamonds).isFull) {
                if (ctx().notEnough) ctx().notEnough->showNotEnoughTipsByGift(diamonds ? *diamonds : *price);
                return;
            }
            trainAction = 4;
        }
        send(trainAction);
    }

    // The offer of another feature's mode; null for the popup's own modes.
    const PaidActionOffer* offered() const {
        const PaidActionOffer* offer = offers_ ? offers_->find<PaidActionOffer>() : nullptr;
        // An offer counts only for the mode it names, so it cannot price or send another one.
        return offer && offer->mode() == mode_ ? offer : nullptr;
    }

    // A matching offer's answer is final, even when it is empty; the popup's own price rules are
    // used only without one.
    std::optional<Gift> priceNow() const {
        if (const PaidActionOffer* offer = offered()) return offer->price(*rules_);
        return buyNumberPrice(*rules_, mode_, param1_);
    }

    // Empty when there is no shortfall; confirm then shows the tip for the original price.
    std::optional<Gift> buyNumberDiamonds() const {
        if (std::optional<TrainSlotShortfall> s = trainSlotShortfall(*rules_)) return s->diamonds;
        return std::nullopt;
    }

    // Expects a payment that confirm has already checked. trainAction matters only to the training
    // slot: 1 pays with coins, 4 with diamonds.
    void send(int64_t trainAction) {
        if (!ctx().apis) return;
        GameApis& apis = *ctx().apis;
        auto done = whileShown([this](const RpcRet& ret, const Value&) {
            // A failed reply leaves the popup open and runs no refresh, so the player can try
            // again.
            if (ret.retcode != WCODE::OK) return;
            afterOk();
        });
        switch (mode_) {
            case kBuyNumberBullet:
                apis.TowerApi.TowerAction(done, 51, TeamHeros{});
                return;
            case kBuyNumberTrainSlot:
                apis.HeroApi.HeroTrain(done, trainAction, 0, 0);
                return;
            case kBuyNumberTrainCooldown:
                apis.HeroApi.HeroTrain(done, 3, param1_, 0);
                return;
            case kBuyNumberShopRefresh:
                apis.ShopApi.StoreAction(done, 2, param1_, 0);
                return;
            case kBuyNumberMedal:
                apis.ActivityApi.TakeMedalBonus(done, 0, 0, 4);
                return;
            case kBuyNumberConqueror:
                // The same call as for medal points; only the last argument tells the two apart.
                apis.ActivityApi.TakeMedalBonus(done, 0, 0, 5);
                return;
            default:
                // Modes without a case above, such as the dispatch refresh, are sent by their
                // offer; with no matching offer nothing goes out.
                if (const PaidActionOffer* offer = offered()) offer->send(apis, done);
                return;
        }
    }

    void afterOk() {
        struct Hook {
            int64_t mode;
            const char* key;
            bool isFirst;
        };
        // Refresh calls by mode, each with the isFirst value its handler receives. Modes missing
        // here make no call from this table.
        static constexpr Hook kHooks[] = {
            {kBuyNumberShopRefresh, keys::shopLayer_refresh, false},
            {kBuyNumberMedal, keys::mallActivity_refresh, true},
            {kBuyNumberConqueror, keys::mallActivity_refresh, true},
        };
        if ((mode_ == kBuyNumberMedal || mode_ == kBuyNumberConqueror) && ctx().hooks.showToast)
            ctx().hooks.showToast(ctx().lan("购买成功"), 1);
        // Read before the close takes this panel away.
        const OtherHandler& handlers = ctx().otherHandler;
        const int64_t mode = mode_;
        // Taken before the close as well, because offered() reads members of this panel.
        const PaidActionOffer* offer = offered();
        close();
        // The hooks run after the close and use only the local copies, not the panel's members.
        for (const Hook& h : kHooks)
            if (h.mode == mode) handlers.call(h.key, Value::record({{"isFirst", Value(h.isFirst)}}));
        if (offer) offer->afterOk(handlers);
    }

    // Not owned, and null when the registry has no services; then only the popup's own modes have
    // a price.
    const FeatureOffers* offers_ = nullptr;
    std::unique_ptr<RuleContext> rules_;
    int64_t mode_ = kBuyNumberBullet;
    int64_t param1_ = 0;
    // The price last drawn, after any switch to diamonds, and empty if unreadable. Confirm uses it
    // for the medal and conqueror modes, so the amount named in their question is the amount
    // checked.
    std::optional<Gift> shown_;
    eng::Text* lblTitle_ = nullptr;
    eng::Text* lblContent_ = nullptr;
    eng::Node* nodeCost_ = nullptr;
    eng::ImageView* imgCost_ = nullptr;
    eng::Text* lblNeed_ = nullptr;
    eng::Text* lblHave_ = nullptr;
};

}  // namespace

void registerCommonBuyNumber(FeatureRegistry& registry) {
    // The factory keeps a pointer, not a copy, and the popup searches it at each use. The offers
    // must therefore outlive the registered factory.
    const FeatureOffers* offers = registry.services ? &registry.services->offers : nullptr;
    registry.panels.add("commonBuyNumber", [offers](PanelContext& ctx) -> std::shared_ptr<Panel> {
        return std::make_shared<commonBuyNumber>(ctx, offers);
    });
}

}  // namespace zq
