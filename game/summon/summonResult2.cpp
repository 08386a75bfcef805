// summonResult2: the heroes of one draw as cards that land face down and are revealed one by one or all
// at once tier by tier; then the same draw again, or closing.
//
// Open params (the reset hook "summonResult2_reset" takes the same record and restarts the deal):
//   {showList [{gid}], recruitType, counts (10 when absent)}, callback callback_btnRecruit (the repeat)
//
// Every landing, flip and skeleton callback carries the deal's generation and does nothing once a restart
// or a close has begun another one. A skeleton that lacks the animation or the "hit" event a step waits for
// lets that step run at once, so no card stays face down. A show list shorter than the count deals what
// it holds.

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "engine/assets/Skeleton.h"
#include "engine/core/Actions.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "game/city/CityHub.h"
#include "game/core/Formats.h"
#include "game/core/GSound.h"
#include "game/core/keys/PopupsKeys.h"
#include "game/core/keys/SummonKeys.h"
#include "game/data/DataViews.h"
#include "game/rules/GiftOps.h"
#include "game/rules/HeroAttribute.h"
#include "game/summon/SummonFeature.h"
#include "game/summon/SummonRules.h"
#include "game/ui/HeroCards.h"
#include "game/ui/Panel.h"
#include "game/ui/PicLoad.h"
#include "game/ui/PnlMgr.h"
#include "game/ui/ResLoaders.h"
#include "game/ui/ResPaths.h"

namespace zq {

namespace {

// Runs one draw as a chain of callbacks over the shared cards_ list. start clears the old deal and
// builds the list, deal launches the cards tick by tick, and landed makes a card ready for taps. A
// tap then leads through reveal and flip to flipped, which ends the turn. After a landing and
// after a turn checkBtnShow works out the buttons from the card states, and auto reveal feeds the
// same tap path. Card indexes count from 1 here, so card i is cards_[i - 1].
constexpr float kDealTick = 0.05f;
// Units per second.
constexpr float kFlightSpeed = 880;
// Shared by the turn of the card faces and the turn of the glow, which must take equally long to
// stay in step.
constexpr float kHalfTurn = 0.2f;
constexpr float kShakeStep = 0.0333f;
// Subtracted from a holder's position to get a position inside pnlCard.
const eng::Vec2 kCardAreaOrigin{360, 550};
// A single draw's card fills the stage; ten share it.
constexpr float kOneCardScale = 1.6f;
constexpr float kTenCardScale = 0.6f;
// Drawn heroes have 1, 3 or 5 stars: the row under a revealed card has room for five.
constexpr int64_t kRevealStarsMax = 5;
constexpr float kRevealStarSize = 24;
// Inside pnlCard, far below its origin, so the cards fly in from the bottom.
const eng::Vec2 kFlightStart{0, -760};

// One drawn hero. node stays empty until the card is dealt, and also when its layout fails to
// load, so check it before use outside the reveal path. rest is the landing position, which the
// shake of a tier 3 card has to return to.
struct Card {
    int64_t gid = 0;
    int tier = 1;
    CardState state;
    std::shared_ptr<eng::Node> node;
    eng::Vec2 rest;
};

// Returns null when the card, the container or its skeleton is missing, so callers test one
// pointer and not three.
eng::SkeletonNode* spineOf(eng::Node* card, std::string_view container) {
    eng::Node* holder = card ? card->findChildByName(container) : nullptr;
    return holder ? dynamic_cast<eng::SkeletonNode*>(holder->getChildByName("nodeSpine")) : nullptr;
}

class summonResult2 final : public Panel {
public:
    summonResult2(PanelContext& ctx, std::shared_ptr<const SummonHooks> hooks)
        : Panel(ctx), hooks_(std::move(hooks)), rng_(std::random_device{}()) {}

    void init() override {
        btnOne_ = bind<eng::Widget>("btnOne");
        btnTen_ = bind<eng::Widget>("btnTen");
        btnAgain_ = bind<eng::Widget>("btnAgain");
        btnAuto_ = bind<eng::Widget>("btnAuto");
        btnClose_ = bind<eng::Widget>("btnClose");
        lblAgain_ = bind<eng::Text>("lblAgain");
        lblBtnAgain_ = bind<eng::Text>("lblBtnAgain");
        pnlCard_ = bind("pnlCard");
        for (int i = 1; i <= 3; ++i) {
            resIcon_[i] = bind<eng::ImageView>(fmt::format("imgRes{}_a", i));
            resLabel_[i] = bind<eng::Text>(fmt::format("lblRes{}_a", i));
        }
        coinOne_ = bind<eng::ImageView>("imgCoinOne");
        coinTen_ = bind<eng::ImageView>("imgCoinTen");
        priceOne_ = bind<eng::Text>("lblCoinOne");
        priceTen_ = bind<eng::Text>("lblCoinTen");
        diamond_ = dynamic_cast<eng::Text*>(child("lblRes4_a"));
        const float height = ctx().director.getVisibleSize().height;
        if (height < 1280) {
            // 180 units are set aside and the remaining height is compared with 1100: a height of
            // 1170 gives 0.9. At 1280 the formula would give 1, so the scale does not jump at the
            // limit.
            guide_s1 = (height - 180) / 1100;
            for (const char* area : {"pnlOneHero", "pnlTenHero", "pnlCard"})
                if (eng::Node* n = child(area)) n->setScale(guide_s1);
        }
        // Both draw buttons run the same repeat. It passes no count, so the opener's callback must
        // know which draw to make.
        onTap(btnOne_, [this] { repeat(); });
        onTap(btnTen_, [this] { repeat(); });
        onTap(btnAgain_, [this] { again(); });
        onTap(btnAuto_, [this] { autoReveal(); });
        onTap(btnClose_, [this] {
            if (hooks_->tutorial) hooks_->tutorial->closeGuideTips();
            closeResult();
        });
        onTap(
            "bg",
            [this] {
                // The background closes the panel only while the close button shows, so a stray
                // tap during the deal cannot end it.
                if (btnClose_->isVisible()) closeResult();
            },
            TouchParams{.effect = "0"});
    }

    void onEnter() override {
        if (diamond_) {
            diamond_->setString(getFormatNum(getUserDiamond(ctx().data)));
            watch("user", "diamond", [this](const Value&, const Value&, KeyRef) {
                diamond_->setString(getFormatNum(getUserDiamond(ctx().data)));
            });
        }
        // First opening and reset share start, so whatever a deal needs must be set there and not
        // in onEnter.
        start(params());
        setHandler(keys::summonResult2_reset, [this](const Value& p) {
            start(p);
            return Value();
        });
    }

    void onReturn() override { closeResult(); }

    void onExit() override {
        // Makes the pending landing, flip and skeleton callbacks stale before the cards they index
        // are cleared.
        ++generation_;
        cards_.clear();
        if (pnlCard_) pnlCard_->removeAllChildren();
    }

    // The card area's scale, which the tutorial's highlight box follows.
    float guide_s1 = 1;

private:
    // ---- Start -------------------------------------------------------------------------------------------
    void start(const Value& p) {
        // Raised before the list is rebuilt. An older callback would otherwise use its index on
        // the new cards.
        ++generation_;
        // The two timers do not compare generations, so a restart has to remove them itself. A
        // leftover deal tick would launch a card of the new list a second time.
        unschedule("deal");
        unschedule("auto");
        type_ = static_cast<RecruitType>(p.getInt("recruitType", num(RecruitType::RecruitTypeBas)));
        counts_ = p.getInt("counts", Recruit_Num2);
        cards_.clear();
        pnlCard_->removeAllChildren();
        for (const Value& e : listOf(p.get("showList"))) {
            Card c;
            // An entry that is not a table becomes hero id 0 and still takes a place in the deal.
            c.gid = e.isTable() ? e.getInt("gid", 0) : 0;
            c.tier = cardTier(*ctx().rules, c.gid);
            cards_.push_back(std::move(c));
        }
        // counts_ keeps the requested number even when fewer cards are dealt, since the layout,
        // the card size and the buttons go by it.
        cards_.resize(static_cast<size_t>(dealCount(counts_, cards_.size())));
        isPlayingAuto_ = false;
        drawTop();
        drawPrices();
        drawAgain();
        showButtons({});
        deal();
    }
    // Copies a list that counts from 1 into a vector that counts from 0.
    static std::vector<Value> listOf(const Value& list) {
        std::vector<Value> out;
        for (int64_t i = 1; i <= list.len(); ++i) out.push_back(list.get(i));
        return out;
    }
    void setIcon(eng::ImageView* image, Gift gift) {
        if (!image) return;
        const GiftCheck c = checkGift(*ctx().rules, gift);
        // With no record or an empty icon path the image keeps its present texture.
        if (c.record && !c.record->icon.empty())
            image->loadTexture(c.record->icon, c.record->loadType == kLoadFrame ? eng::TextureResType::Plist
                                                                                : eng::TextureResType::Local);
    }
    void drawTop() {
        const Gift gifts[] = {
            {.category = 1, .id = num(ItemId::ItemId_HeroRecruit1), .count = 1, .extra = {}},
            {.category = 1, .id = num(ItemId::ItemId_HeroRecruit2), .count = 1, .extra = {}},
            {.category = num(GiftType::GiftTypeFriendPoint), .id = 0, .count = 1, .extra = {}}};
        // The gifts above supply only the icons. The amounts are read here in the same order, with
        // 0 for friend points when that hook is absent.
        const int64_t held[] = {getItemNum(ctx().data, num(ItemId::ItemId_HeroRecruit1)),
                                getItemNum(ctx().data, num(ItemId::ItemId_HeroRecruit2)),
                                ctx().rules->friendPoint ? ctx().rules->friendPoint() : 0};
        for (int i = 1; i <= 3; ++i) {
            setIcon(resIcon_[i], gifts[i - 1]);
            resLabel_[i]->setString(getFormatUnit(held[i - 1]));
        }
    }
    void drawPrices() {
        // Built once: a friend-point draw pays points, the other pools their summon card.
        const bool friendPoints = type_ == RecruitType::RecruitTypeFriendPoint;
        // Only the Adv pool uses the second recruit item; the other types fall back to the first.
        const int64_t card = type_ == RecruitType::RecruitTypeAdv ? num(ItemId::ItemId_HeroRecruit2)
                                                                  : num(ItemId::ItemId_HeroRecruit1);
        const Gift currency{.category = friendPoints ? num(GiftType::GiftTypeFriendPoint) : int64_t{1},
                            .id = friendPoints ? int64_t{0} : card,
                            .count = 1,
                            .extra = {}};
        setIcon(coinOne_, currency);
        setIcon(coinTen_, currency);
        // Both prices are filled in whatever was drawn, because checkBtnShow decides later which
        // button appears.
        const DrawPrice one = drawPrice(*ctx().rules, type_, Recruit_Num1);
        const DrawPrice ten = drawPrice(*ctx().rules, type_, Recruit_Num2);
        priceOne_->setString(one.text);
        priceTen_->setString(ten.text);
        // Has to follow setIcon, which would otherwise put the card or point icon back over the
        // diamond. The two buttons are handled apart, as one price can be in diamonds while the
        // other is not.
        if (one.diamond) loadPic(coinOne_, getResPathInfo("DiamondIcon"));
        if (ten.diamond) loadPic(coinTen_, getResPathInfo("DiamondIcon"));
    }
    void drawAgain() {
        lblAgain_->setVisible(false);
        // Other types do not use this label and button text, so the label is just hidden.
        if (type_ != RecruitType::RecruitTypeExtra && type_ != RecruitType::RecruitType4Choose1) return;
        const int64_t left = againCount(*ctx().rules, type_);
        lblAgain_->setVisible(left >= 1);
        if (left >= 1) lblAgain_->setString(ctx().text.lan("剩余{1}次", {Value(left)}));
        // With 3 draws left the label shows 3 and the button offers another draw. With 0 the label
        // is hidden and the button becomes a plain confirm, which matches what again() does then.
        lblBtnAgain_->setString(ctx().lan(left >= 1 ? "再次召唤" : "确定"));
    }

    // ---- Deal --------------------------------------------------------------------------------------------
    void deal() {
        std::vector<int> order(cards_.size());
        // Holds card indexes from 1, so three cards start as 1, 2, 3 before the shuffle. Only the
        // launch order is random; a card still lands on the place of its own index.
        for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i) + 1;
        std::shuffle(order.begin(), order.end(), rng_);
        // With no cards nothing would ever land, so the buttons have to be worked out here or none
        // would appear.
        if (order.empty()) return checkBtnShow();
        // Shared so that copies of the timer callback advance one common position.
        auto next = std::make_shared<size_t>(0);
        // One launch per tick: ten cards are on their way after about half a second, while the
        // first may already have landed.
        schedule(
            "deal",
            [this, order, next](float) {
                if (*next < order.size()) dealOne(order[(*next)++]);
            },
            kDealTick, static_cast<int>(order.size()));
    }
    eng::Vec2 restOf(int index) const {
        // A single draw has its own holder, the others use the one with their index. Without the
        // holder the result is {0, 0}; a holder at {460, 650} gives {100, 100}.
        const std::string holder = counts_ == Recruit_Num1 ? "nodeOneCard" : fmt::format("nodeCard{}", index);
        const eng::Node* n = child(holder);
        const eng::Vec2 p = n ? n->getPosition() : kCardAreaOrigin;
        return {p.x - kCardAreaOrigin.x, p.y - kCardAreaOrigin.y};
    }
    void dealOne(int index) {
        Card& card = cards_[static_cast<size_t>(index - 1)];
        if (ctx().sound) ctx().sound->playEffect(Value("34001"));
        // Blocks taps until landed clears it.
        card.state.moving = true;
        eng::LayoutLoad load = createWidget(ctx().layouts, "summonCard");
        if (!load) {
            ctx().error(fmt::format("summonResult2: {}", load.error));
            // The card is marked as face up and no longer moving, so it does not hold back the
            // buttons for the rest. Its node stays empty.
            card.state = {.front = true};
            return checkBtnShow();
        }
        // Takes a reference of its own, because the node is about to leave its parent and would
        // otherwise depend on the loaded root.
        eng::NodePtr node = load.root->findChildByName("pnlSmCard")
                                ? load.root->findChildByName("pnlSmCard")->shared_from_this()
                                : load.root;
        node->removeFromParent();
        // An id without a row shows an empty green card (its tier was logged).
        if (ctx().cells)
            fillSummonCard(*ctx().cells, node.get(),
                           SummonCardParams{.gid = card.gid, .recruitType = num(type_)});
        addRevealCaption(*node, card.gid);
        // The containers are switched on and the skeletons inside them off, so a later step has to
        // show only the skeleton that it plays.
        for (const char* holder : {"nodeSpine1", "nodeSpine11", "nodeSpine2", "nodeSpine3", "nodeSpine4"}) {
            if (eng::Node* h = node->findChildByName(holder)) h->setVisible(true);
            if (eng::SkeletonNode* s = spineOf(node.get(), holder)) s->setVisible(false);
        }
        // Entry names are "2" and the tier, so tier 3 gives "23". reveal builds the same name when
        // it plays the entry for real.
        const std::string entry = fmt::format("2{}", card.tier);
        for (const char* holder : {"nodeSpine1", "nodeSpine11"})
            if (eng::SkeletonNode* s = spineOf(node.get(), holder)) s->setAnimation(0, entry, false);
        if (eng::Node* front = node->findChildByName("pnlFront")) front->setVisible(false);
        if (eng::Node* back = node->findChildByName("pnlBack")) back->setVisible(true);
        if (auto* w = dynamic_cast<eng::Widget*>(node.get())) {
            w->setTouchEnabled(true);
            onTap(
                w, [this, index] { btnEvent_clickCard(index); }, TouchParams{.effect = "0"});
        }
        node->setName(fmt::format("item{}", index));
        node->setAnchorPoint({0.5f, 0.5f});
        pnlCard_->addChild(node);
        card.node = node;

        card.rest = restOf(index);
        const float base = counts_ == Recruit_Num1 ? kOneCardScale : kTenCardScale;
        // The random half picks between motion variants, so the same place does not always see the
        // same flight.
        const CardMotion& m = cardMotion(cardMotionType(counts_, index, rng_() % 2 == 0));
        node->setPosition(kFlightStart);
        node->setRotation(m.startAngle);
        node->setScale(base);
        // The card first flies to a point beside its place, then passes a second offset and comes
        // to rest, which gives the landing a bounce.
        const eng::Vec2 first{card.rest.x + m.off1x, card.rest.y + m.off1y};
        // The flight time is the target's distance from the area's origin divided by the speed:
        // {264, 352} is 440 away and takes 0.5 s.
        const float d = std::hypot(first.x, first.y);
        const uint64_t gen = generation_;
        // A plain pointer, since the node owns the action: a shared one captured in it would make
        // the node keep itself alive until the action is gone.
        auto* raw = node.get();
        // Flight, a swell to 1.164 times the base size, then 0.266 s in which size, place, skew
        // and angle settle side by side. landed comes last, so the card takes no tap before it
        // rests.
        node->runAction(eng::Sequence::create(
            eng::MoveTo::create(d / kFlightSpeed, first), eng::CallFunc::create([raw, base] {
                raw->setSkewX(0);
                raw->setSkewY(0);
                raw->setScale(base * 1.164f);
            }),
            eng::Spawn::create(eng::ScaleTo::create(0.1f, base),
                               eng::Sequence::create(eng::MoveTo::create(0.133f, {card.rest.x + m.off2x,
                                                                                  card.rest.y + m.off2y}),
                                                     eng::MoveTo::create(0.133f, card.rest)),
                               eng::Sequence::create(eng::SkewTo::create(0.1f, 0, m.skewY),
                                                     eng::SkewTo::create(0.166f, 0, 0)),
                               eng::Sequence::create(eng::RotateTo::create(0.1f, m.settleAngle),
                                                     eng::RotateTo::create(0.166f, 0))),
            eng::CallFunc::create(whileShown([this, gen, index] { landed(gen, index); }))));
    }
    // The hero's name on the card's band and its stars under the card, shown once the card is turned.
    void addRevealCaption(eng::Node& card, int64_t gid) {
        const auto* row = ctx().rules->cfg.get_t_kd_cfg_hero_by(gid);
        if (auto* name = dynamic_cast<eng::Text*>(card.findChildByName("lblName_c1")))
            name->setString(row ? ctx().text.lan(Value(row->Name)) : "");
        auto stars = eng::Node::create();
        stars->setName("nodeRevealStars");
        stars->setPosition(85, -kRevealStarSize * 0.75f);
        stars->setVisible(false);
        // Without a hero row there are no stars. Otherwise the number is held to 1 to 5, so 0
        // shows one star and 7 shows five.
        const int64_t n = row ? std::clamp<int64_t>(row->Star, 1, kRevealStarsMax) : 0;
        for (int64_t i = 0; i < n; ++i) {
            auto star = eng::ImageView::create(ctx().ui);
            star->loadTexture("ui/image/cell/star.png");
            // Must be off for the fixed size on the next line to hold against the texture's own
            // size.
            star->ignoreContentAdaptWithSize(false);
            star->setContentSize({kRevealStarSize, kRevealStarSize});
            star->setAnchorPoint({0.5f, 0.5f});
            // Centres the row on its node: three stars sit at -24, 0 and 24, two at -12 and 12.
            star->setPosition((static_cast<float>(i) - static_cast<float>(n - 1) / 2) * kRevealStarSize, 0);
            stars->addChild(star);
        }
        card.addChild(stars, 20);
    }

    void landed(uint64_t gen, int index) {
        // Must come before the list is indexed, because a newer deal may hold fewer cards.
        if (gen != generation_) return;
        cards_[static_cast<size_t>(index - 1)].state.moving = false;
        checkBtnShow();
        if (hooks_->tutorial) hooks_->tutorial->checkGuideLine(GUIDE_LINE_TRIGGER_SUMMON, 6);
    }

    // ---- Reveal ------------------------------------------------------------------------------------------
    void btnEvent_clickCard(int index) {
        // Auto reveal passes its indexes through here too, so the range is checked for both.
        if (index < 1 || static_cast<size_t>(index) > cards_.size()) return;
        Card& card = cards_[static_cast<size_t>(index - 1)];
        if (card.state.moving || card.state.turning) return;
        if (card.state.front) {
            // A card that is face up opens the hero details, but only once a draw button is back
            // and no auto reveal runs.
            if (!isPlayingAuto_ && (btnOne_->isVisible() || btnTen_->isVisible() || btnAgain_->isVisible()))
                openDetails(card.gid);
            return;
        }
        if (hooks_->tutorial) hooks_->tutorial->closeGuideTips();
        // Set at the tap and not at the turn. Together with turning it keeps a second tap during
        // the animation from starting another reveal.
        card.state.front = true;
        card.state.turning = true;
        reveal(index);
    }
    // Plays `animation` on a container's skeleton; then runs once it completes, at once when the skeleton
    // or the animation is missing.
    void playThen(int index, const char* holder, const std::string& animation, bool loop,
                  std::function<void()> then) {
        eng::SkeletonNode* s = spineOf(cards_[static_cast<size_t>(index - 1)].node.get(), holder);
        if (!s || !s->hasAnimation(animation)) {
            if (then) then();
            return;
        }
        s->setVisible(true);
        s->setAnimation(0, animation, loop);
        // Loops and side effects pass no follow-up, and then no listener is set.
        if (!then) return;
        const uint64_t gen = generation_;
        s->setCompleteListener(
            whileShown([this, gen, animation, then](eng::SkeletonNode& node, int, const std::string& done) {
                // The name is compared as well, because the same skeleton can complete a different
                // animation.
                if (gen != generation_ || done != animation) return;
                node.setCompleteListener(nullptr);
                then();
            }));
    }
    // The fog's "hit" of a play-once animation; at once without it.
    void fogThen(int index, const std::string& animation, std::function<void()> then) {
        eng::SkeletonNode* s = spineOf(cards_[static_cast<size_t>(index - 1)].node.get(), "nodeSpine3");
        // The event list is searched before playing. Waiting for a "hit" that the animation does
        // not have would leave the card face down for good.
        const eng::SkeletonAnimation* a = s ? s->getData().findAnimation(animation) : nullptr;
        const bool hasHit = a && std::any_of(a->events.begin(), a->events.end(),
                                             [](const eng::SkeletonEventData& e) { return e.name == "hit"; });
        if (!hasHit) {
            // The fog still plays if it exists, but nothing waits for it.
            if (s && a) {
                s->setVisible(true);
                s->setAnimation(0, animation, false);
            }
            then();
            return;
        }
        s->setVisible(true);
        s->setAnimation(0, animation, false);
        const uint64_t gen = generation_;
        s->setEventListener(
            whileShown([this, gen, then](eng::SkeletonNode& node, const eng::SkeletonEvent& e) {
                // Other events of the fog animation are passed over; the listener stays until
                // "hit" comes.
                if (gen != generation_ || !e.data || e.data->name != "hit") return;
                node.setEventListener(nullptr);
                then();
            }));
    }
    void loopBoth(int index, const std::string& animation) {
        for (const char* holder : {"nodeSpine1", "nodeSpine11"})
            if (eng::SkeletonNode* s = spineOf(cards_[static_cast<size_t>(index - 1)].node.get(), holder);
                s && s->hasAnimation(animation)) {
                s->setVisible(true);
                s->setAnimation(0, animation, true);
            }
    }
    // Turns one card with a show that grows with its tier. Tier 1 plays its entry and flips, tier
    // 2 adds a fog whose "hit" triggers the flip, tier 3 also shakes and plays two more effects.
    // All three end in flip, which must run once per card.
    void reveal(int index) {
        Card& card = cards_[static_cast<size_t>(index - 1)];
        const std::string entry = fmt::format("2{}", card.tier);
        const auto sound = [this](const char* id) {
            if (ctx().sound) ctx().sound->playEffect(Value(id));
        };
        if (card.tier == 1) {
            // Passes no follow-up, because nodeSpine1 below drives the next step. A follow-up on
            // both would flip the card twice.
            playThen(index, "nodeSpine11", entry, false, {});
            playThen(index, "nodeSpine1", entry, false, [this, index] {
                if (eng::SkeletonNode* s =
                        spineOf(cards_[static_cast<size_t>(index - 1)].node.get(), "nodeSpine1"))
                    s->setVisible(false);
                if (eng::SkeletonNode* s =
                        spineOf(cards_[static_cast<size_t>(index - 1)].node.get(), "nodeSpine11");
                    s && s->hasAnimation("1"))
                    s->setAnimation(0, "1", true);
                flip(index);
            });
            return;
        }
        if (card.tier == 2) {
            playThen(index, "nodeSpine11", entry, false, {});
            playThen(index, "nodeSpine1", entry, false, [this, index, sound] {
                // The entry "22" gives way to the loop "2" on both glow containers, which goes on
                // while the fog runs.
                loopBoth(index, "2");
                fogThen(index, "12", [this, index, sound] {
                    sound("33001");
                    flip(index);
                });
            });
            return;
        }
        // The shake starts with the entry and ends only at the fog's "hit", so it spans both
        // animations.
        startShake(index);
        playThen(index, "nodeSpine11", entry, false, {});
        playThen(index, "nodeSpine2", "3", true, {});
        playThen(index, "nodeSpine1", entry, false, [this, index, sound] {
            loopBoth(index, "3");
            playThen(index, "nodeSpine4", "3", false, {});
            fogThen(index, "13", [this, index, sound] {
                sound("34002");
                Card& c = cards_[static_cast<size_t>(index - 1)];
                // Stopped by tag so that other actions on the node are left alone. The stop can
                // fall in the middle of a step, so the card is put back on its resting place
                // before it turns.
                c.node->stopActionByTag(kShakeTag);
                c.node->setPosition(c.rest);
                flip(index);
            });
        });
    }
    // Marks the shake among the card's actions; no other action on the card may use the same tag.
    static constexpr int kShakeTag = 7301;
    void startShake(int index) {
        Card& c = cards_[static_cast<size_t>(index - 1)];
        // The four moves add up to zero on both axes (23.54 - 31.34 + 23.5 - 15.7 = 0), so the
        // card does not drift however often the cycle repeats. One cycle takes about 0.13 s.
        auto shake = eng::RepeatForever::create(eng::Sequence::create(
            eng::MoveBy::create(kShakeStep, {23.54f, 0}), eng::MoveBy::create(kShakeStep, {-31.34f, 0}),
            eng::MoveBy::create(kShakeStep, {23.5f, 20.93f}),
            eng::MoveBy::create(kShakeStep, {-15.7f, -20.93f})));
        shake->setTag(kShakeTag);
        c.node->runAction(shake);
    }
    void flip(int index) {
        Card& c = cards_[static_cast<size_t>(index - 1)];
        const uint64_t gen = generation_;
        turnGlow(*c.node);
        playTurnAnimation(c.node->findChildByName("pnlBack"), c.node->findChildByName("pnlFront"),
                          whileShown([this, gen, index] { flipped(gen, index); }), kHalfTurn);
        // If one of the faces is missing, the turn is ended here, since a card left in turning
        // would ignore taps from then on.
        if (!c.node->findChildByName("pnlBack") || !c.node->findChildByName("pnlFront")) flipped(gen, index);
    }
    // The tier glow on the card's edge turns with the card: edge-on at the half turn, face-on again as
    // the front comes round.
    static void turnGlow(eng::Node& card) {
        constexpr eng::Vec3 kQuarterTurn{0, -90, 0};
        for (const char* holder : {"nodeSpine1", "nodeSpine11", "nodeSpine4"}) {
            eng::Node* h = card.findChildByName(holder);
            if (!h) continue;
            const eng::Vec3 start = h->getRotation3D();
            // From 0 the glow turns to -90, jumps unseen to -270 while it is edge-on, and turns on
            // to -360, which faces front again. The last step puts the starting angle back, so
            // full turns do not add up.
            h->runAction(eng::Sequence::create(
                eng::RotateBy3D::create(kHalfTurn, kQuarterTurn), eng::CallFunc::create([h, start] {
                    h->setRotation3D({start.x, -270, start.z});
                }),
                eng::RotateBy3D::create(kHalfTurn, kQuarterTurn),
                eng::CallFunc::create([h, start] { h->setRotation3D(start); })));
        }
    }
    void flipped(uint64_t gen, int index) {
        if (gen != generation_) return;
        if (eng::Node* stars = cards_[static_cast<size_t>(index - 1)].node->getChildByName("nodeRevealStars"))
            stars->setVisible(true);
        // The card takes taps again from here, and a tap now means its details and not a reveal.
        cards_[static_cast<size_t>(index - 1)].state.turning = false;
        checkBtnShow();
        if (hooks_->tutorial) hooks_->tutorial->checkGuideLine(GUIDE_LINE_TRIGGER_SUMMON, 7);
    }

    // ---- Buttons -----------------------------------------------------------------------------------------
    std::vector<CardState> states() const {
        std::vector<CardState> out;
        for (const Card& c : cards_) out.push_back(c.state);
        return out;
    }
    void showButtons(const ResultButtons& b) {
        btnOne_->setVisible(b.one);
        btnTen_->setVisible(b.ten);
        btnAgain_->setVisible(b.again);
        btnAuto_->setVisible(b.autoReveal);
        btnClose_->setVisible(b.close);
    }
    void checkBtnShow() {
        const auto s = states();
        // The zq:: is needed: inside the class the plain name means this method, which would hide
        // the free function that holds the rule.
        const ResultButtons b = zq::checkBtnShow(s, counts_, type_, isPlayingAuto_);
        // Once closing is allowed the auto reveal is over, and taps on cards may open details
        // again.
        if (b.close) isPlayingAuto_ = false;
        showButtons(b);
    }
    void autoReveal() {
        std::vector<int> tiers;
        for (const Card& c : cards_) tiers.push_back(c.tier);
        const auto s = states();
        // Each group holds the indexes of cards to turn together, counted from 1 as
        // btnEvent_clickCard expects.
        auto groups = std::make_shared<std::vector<std::vector<int>>>(autoRevealGroups(s, tiers));
        unschedule("auto");
        if (groups->empty()) return;
        // Must be set before the first taps. While it holds, a later group's tap on a card the
        // player has already turned does not open its details.
        isPlayingAuto_ = true;
        btnAuto_->setVisible(false);
        const auto tapAll = [this](const std::vector<int>& group) {
            for (int i : group) btnEvent_clickCard(i);
        };
        tapAll(groups->front());
        if (groups->size() == 1) return;
        auto next = std::make_shared<size_t>(1);
        // The first group has turned already, so the timer begins at the second. Three groups turn
        // at 0, 1 and 2 s, with two timer runs.
        schedule(
            "auto",
            [groups, next, tapAll](float) {
                if (*next < groups->size()) tapAll((*groups)[(*next)++]);
            },
            1.0f, static_cast<int>(groups->size() - 1));
    }

    // ---- Again and close ---------------------------------------------------------------------------------
    void repeat() {
        // Nothing is reset here. A new deal begins when the reset handler is called with a fresh
        // record.
        if (PanelCallback again = callback("callback_btnRecruit")) again(Value());
    }
    void again() {
        if (type_ == RecruitType::RecruitTypeExtra) {
            // The same count labels the button in drawAgain, so at 0 the button confirms and
            // closes.
            if (againCount(*ctx().rules, type_) >= 1) return repeat();
            if (hooks_->tutorial) hooks_->tutorial->closeGuideTips();
            return closeResult();
        }
        // Asks whether a draw paid by item is possible right now, so with no card left the button
        // just closes the panel.
        if (type_ == RecruitType::RecruitType4Choose1 &&
            isCanRecruit(*ctx().rules, RecruitType::RecruitType4Choose1,
                         num(RecruitMethod::RecruitMethodItem))
                .allowed)
            return repeat();
        closeResult();
    }
    // Calls the other screens before this panel goes, and a handler that nobody has registered is
    // passed over. After a camp-choice draw that used the last card, commonProp is closed as well.
    void closeResult() {
        OtherHandler& h = ctx().otherHandler;
        if (h.has(keys::summon2_refresh)) h.call(keys::summon2_refresh);
        if (h.has(keys::summon2_showAtuoDecomposeDrops)) h.call(keys::summon2_showAtuoDecomposeDrops);
        if (type_ == RecruitType::RecruitType4Choose1 &&
            getItemNum(ctx().data, num(ItemId::ItemId_4Choose1Recruit)) <= 0 && h.has(keys::commonProp_close))
            h.call(keys::commonProp_close);
        close();
    }
    void openDetails(int64_t gid) {
        ctx().panels->open(
            "heroInfo",
            heroInfoTierParams(*ctx().rules, gid, 1, static_cast<int64_t>(num(HeroMode::HeroModeSummon))));
    }

    std::shared_ptr<const SummonHooks> hooks_;
    std::mt19937 rng_;
    eng::Widget* btnOne_ = nullptr;
    eng::Widget* btnTen_ = nullptr;
    eng::Widget* btnAgain_ = nullptr;
    eng::Widget* btnAuto_ = nullptr;
    eng::Widget* btnClose_ = nullptr;
    eng::Text* lblAgain_ = nullptr;
    eng::Text* lblBtnAgain_ = nullptr;
    eng::Node* pnlCard_ = nullptr;
    eng::ImageView* resIcon_[4] = {};
    eng::Text* resLabel_[4] = {};
    eng::ImageView* coinOne_ = nullptr;
    eng::ImageView* coinTen_ = nullptr;
    eng::Text* priceOne_ = nullptr;
    eng::Text* priceTen_ = nullptr;
    eng::Text* diamond_ = nullptr;

    RecruitType type_ = RecruitType::RecruitTypeBas;
    int64_t counts_ = Recruit_Num2;
    std::vector<Card> cards_;
    // Set while the tier groups turn and cleared by start or by checkBtnShow.
    bool isPlayingAuto_ = false;
    // Number of the present deal, raised by start and onExit. Callbacks compare the copy they
    // captured with it before they touch cards_.
    uint64_t generation_ = 0;
};

}  // namespace

void registerSummonResult2Panel(PanelFactory& panels, std::shared_ptr<const SummonHooks> hooks) {
    // The creator lambda holds the hooks and hands them to each panel it makes. The panel calls
    // hooks_ without a null check, so they must be given at registration; only the tutorial inside
    // them may be absent.
    panels.add("summonResult2", [hooks](PanelContext& ctx) -> std::shared_ptr<Panel> {
        return std::make_shared<summonResult2>(ctx, hooks);
    });
}

}  // namespace zq
