// summon2: the summon screen. Three pools on a looping carousel with a tab strip, the draw buttons of the
// pool in front, the summon-point gauge, the resources, the camp pool's countdown and switch, the wish
// list and the event coupons; and the draw flow every draw goes through (btnEvent_recruit), which tests
// the payment, sends the summon and hands the drawn heroes to summonResult2.
//
// Open params: {mode} the page shown first (1 normal, 2 camp, 3 friendship pool; 1 when absent).

#include <fmt/format.h>

#include <cmath>

#include "engine/core/Action.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/SpecialNodes.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/core/Formats.h"
#include "game/core/GSound.h"
#include "game/core/keys/CityKeys.h"
#include "game/core/keys/PopupsKeys.h"
#include "game/core/keys/SummonKeys.h"
#include "game/data/DataViews.h"
#include "game/net/api/GameApis.h"
#include "game/rules/FuncUnlock.h"
#include "game/rules/GiftOps.h"
#include "game/summon/SummonFeature.h"
#include "game/summon/SummonRules.h"
#include "game/ui/ConfirmDialogs.h"
#include "game/ui/FactionPics.h"
#include "game/ui/NotEnoughTips.h"
#include "game/ui/Panel.h"
#include "game/ui/PicLoad.h"
#include "game/ui/PnlMgr.h"
#include "game/ui/ResLoaders.h"
#include "game/ui/ResPaths.h"
#include "game/ui/WidgetUtils.h"
#include "game/ui/widget/SwipePager.h"
#include "game/ui/widget/TouchBase.h"
#include "game/ui/widget/WidgetEnv.h"

namespace zq {

namespace {

// Sizes in layout units. kPageHeight is the page height for a visible height of 1280; pageHeight()
// adjusts it for other screens. kTabWidth is a third of kPageWidth, so three tabs fit side by side
// in the strip.
constexpr float kPageWidth = 720;
constexpr float kPageHeight = 1211;
constexpr float kTabWidth = 240;
constexpr float kTabHeight = 138;
constexpr int64_t kCouponItem = 1118;
constexpr std::string_view kGaugeFill = "ui/image/summon/ringFill.png";
constexpr int64_t kCouponTipMax = 2000;
const char* const kHooks[] = {
    keys::summon2_refresh,        keys::summon2_showAtuoDecomposeDrops, keys::summon2_showActivityReward,
    keys::summon2_refresh_index2, keys::summon2_playMoveEffect,         keys::summon2_showShadow};

// Maps a carousel page to its pool. The pagers loop and moved() counts on without wrapping, so the
// page can lie outside 1..3: page 3 gives pool 0, and page 4 gives pool 1 again.
int poolOf(int64_t page) {
    return static_cast<int>(positiveMod(page, 3));  // 1 normal, 2 camp, 0 friendship
}

// The screen's state hangs on showIndex_, from which recruitType_ is derived; whoever changes the
// first must recompute the second before calling refreshUI(), which reads recruitType_ for prices,
// icons and red points. A draw runs from btnEvent_recruit() to drawn(), which stores event coupons
// and decompose yields as pending. The handlers set in setHooks() then play the particles, move
// the gauge and show what is pending.
class summon2 final : public Panel {
public:
    summon2(PanelContext& ctx, std::shared_ptr<const SummonHooks> hooks)
        : Panel(ctx), hooks_(std::move(hooks)) {}

    // Looks up the nodes and attaches the tap handlers. It reads no player data; that waits for
    // onEnter(), where the open params are applied.
    void init() override {
        for (int i = 1; i <= 3; ++i) {
            resIcon_[i] = bind<eng::ImageView>(fmt::format("imgRes{}_a", i));
            resLabel_[i] = bind<eng::Text>(fmt::format("lblRes{}_a", i));
        }
        // Looked up with child() and a cast, so it may be null; onEnter() and drawDiamonds() both
        // test it.
        diamond_ = dynamic_cast<eng::Text*>(child("lblRes4_a"));
        tips_ = bind<eng::Text>("lblTips");
        pnlTime_ = bind("pnlTime");
        imgForce_ = bind<eng::Widget>("imgForce");
        lblForce_ = bind<eng::Text>("lblForce");
        lblTime_ = bind<eng::Text>("lblTime");
        changeBtn_ = bind<eng::Widget>("changeBtn");
        coinOne_ = bind<eng::ImageView>("imgCoinOne");
        coinTen_ = bind<eng::ImageView>("imgCoinTen");
        priceOne_ = bind<eng::Text>("lblCoinOne");
        priceTen_ = bind<eng::Text>("lblCoinTen");
        red1_ = bind("imgRedPoint1");
        red2_ = bind("imgRedPoint2");
        pnlPoint_ = bind("pnlPoint");
        progressBg_ = bind("imgProgressBg");
        lblPoint_ = bind<eng::Text>("lblPoint");
        glow_ = bind("effectRecruitPoint");
        btnWish_ = bind<eng::Widget>("btnWish");
        ttlCD_ = bind("ttlCD");
        icTks_ = bind<eng::Widget>("icTks");
        text13_ = bind<eng::Text>("Text_13");
        timeCD_ = bind<eng::Text>("timeCD");
        shadow_ = bind("pnlShadow");
        particles_ = bind("nodeArmParticlePatent");
        carouselArea_ = bind("pnlScrollView");
        tabArea_ = bind("pnlScrollView1");
        m1_ = bind("m1");
        m3_ = bind("m3");

        // One row per resource panel pnlRes1 to pnlRes4: the panel's number, then the text ids of
        // the tip's title and body.
        const struct {
            int i;
            int64_t title, content;
        } resTips[] = {{1, 401004, 480137}, {2, 401005, 480138}, {3, 480182, 480171}, {4, 401013, 480188}};
        // The lambda copies t, because both the loop reference and the local table are gone by the
        // time the panel is tapped.
        for (const auto& t : resTips)
            if (auto* pnl = dynamic_cast<eng::Widget*>(child(fmt::format("pnlRes{}", t.i))))
                onTap(pnl,
                      [this, pnl, t] { infoTip(pnl, ctx().text.lan(t.title), ctx().text.lan(t.content)); });
        onTap("btnClose", [this] { closeScreen(); });
        onTap("imgBuyRes4_a", [this] { hooks_->openDiamondShop(); });
        onTap("sign", [this] {
            ctx().panels->open("commonHelp", PanelParams(Value::record({{"mode", Value(int64_t{1026})}})));
        });
        onTap(changeBtn_, [this] { ctx().panels->open("summonCampChange"); });
        // recruitType_ is read at the moment of the tap, so the same two buttons draw from
        // whichever pool is in front. nullopt means that no camp is forced.
        onTap("btnOne", [this] { btnEvent_recruit(recruitType_, Recruit_Num1, std::nullopt); });
        onTap("btnTen", [this] { btnEvent_recruit(recruitType_, Recruit_Num2, std::nullopt); });
        onTap(
            "btnRecruitPoint", [this] { pointButton(); }, TouchParams{.scale = 0.1f});
        onTap(
            btnWish_, [this] { hooks_->openPnl("summonWish", Value()); }, TouchParams{.scale = 0.1f});
        // The gift exists just to name the item for the tip; its count of 1 grants nothing.
        onTap(icTks_, [this] {
            Gift coupon{.category = num(GiftType::GiftTypeItem), .id = kCouponItem, .count = 1, .extra = {}};
            showCommonInfoTipsByGift(
                *ctx().rules, [this](std::string_view name, PanelParams p) { ctx().panels->open(name, p); },
                GiftTipParams{.gift = coupon, .node = icTks_, .nodeSize = {}, .pos = {}});
        });
        if (auto* bar = dynamic_cast<eng::Widget*>(child("numBar")))
            onTap(bar, [this, bar] {
                // The text's {1} and {3} both take the coupon's name, and {2} takes kCouponTipMax.
                infoTip(bar, "",
                        ctx().text.lan(
                            "每次召唤有概率获得{1}，通过召唤最多可获得{2}个{3}。获得的道具自动放入背包。",
                            {Value(ctx().lan("火鸡券")), Value(kCouponTipMax), Value(ctx().lan("火鸡券"))}));
            });
    }

    // The order matters. showIndex_ and recruitType_ come first because the pagers and refreshUI()
    // read them. The pending yields, the old gauge value and leftover particles are cleared before
    // anything is drawn, and startEventCounter() comes after refreshUI() because both set the
    // visibility of ttlCD_.
    void onEnter() override {
        if (diamond_) {
            drawDiamonds();
            watch("user", "diamond", [this](const Value&, const Value&, KeyRef) { drawDiamonds(); });
        }
        showIndex_ = params().getInt("mode", 1);
        // A mode outside 1..3 falls back to the normal pool, so mode 0 or 7 opens page 1.
        if (showIndex_ < 1 || showIndex_ > 3) showIndex_ = 1;
        recruitType_ = recruitTypeOfPage(showIndex_);
        shadow_->setVisible(false);
        buildPagers();
        pendingYields_.clear();
        // With no old value, refreshPoint() draws the gauge at its current level at once instead
        // of running it up from an earlier visit's level.
        oldPoint_.reset();
        particles_->removeAllChildren();
        // Must exist before a draw is tried: btnEvent_recruit() shows the hero-slot dialog only
        // when there is a continuation to fill.
        continuation_ = std::make_shared<HeroSlotContinuation>();
        refreshUI();
        refreshPoint();
        setHooks();
        if (hooks_->tutorial) hooks_->tutorial->checkGuideLine(GUIDE_LINE_TRIGGER_SUMMON, 5);
        hooks_->setIsAlreadyShow(1);
        startEventCounter();
    }

    // Takes the same way out as the close button, so the other screens' handlers and the music
    // change run here too.
    void onReturn() override { closeScreen(); }

    // Gives up the screen's hold on the pending draw and puts the coupon icon's normal shader
    // back, in case the screen is left while the water effect is still running.
    void onExit() override {
        continuation_.reset();
        shade("normal");
    }

    // ---- The draw flow -----------------------------------------------------------------------------------
    void btnEvent_recruit(RecruitType type, int64_t counts, std::optional<int64_t> forceType) {
        // planSummon() decides what the draw leads to, and each kind except Send ends here.
        // Nothing is spent or changed locally before the request goes out.
        const SummonPlan plan = planSummon(*ctx().rules, type, counts, forceType);
        switch (plan.kind) {
            case SummonPlan::Kind::SlotDialog:
                if (continuation_ && ctx().notEnough) {
                    // The draw is stored as Values so that the callback can rebuild it: type and
                    // count as integers, and a nil forceType for no forced camp, which the
                    // callback turns back into nullopt.
                    continuation_->action = Value(num(type));
                    continuation_->counts = Value(counts);
                    continuation_->forceType = forceType ? Value(*forceType) : Value();
                    continuation_->callback =
                        whileShown([this](const Value& a, const Value& c, const Value& f) {
                            // Starts the draw again from the top instead of sending it, so slots
                            // and payment are planned anew with the data of that moment.
                            btnEvent_recruit(static_cast<RecruitType>(a.asInt()), c.asInt(),
                                             f.isNil() ? std::nullopt : std::optional<int64_t>(f.asInt()));
                        });
                    ctx().notEnough->showNotEnoughHeroSlotTips(continuation_);
                }
                return;
            case SummonPlan::Kind::DiamondDialog:
                // The confirm callback captures the shared hooks and not this, so it does not
                // depend on the screen still existing when the player answers.
                if (ctx().dialogs)
                    ctx().dialogs->showConfirmTips(ConfirmTipsOptions{
                        .strTitle = ctx().lan("提示"),
                        .strContent = ctx().lan("金币不足，是否前往商城购买？"),
                        .confirmCallback = [hooks = hooks_] { hooks->goToDiamondShop(); }});
                return;
            case SummonPlan::Kind::Toast:
                toast(plan.toast);
                return;
            case SummonPlan::Kind::Send:
                break;
        }
        // Without the API table the draw ends silently, with no toast.
        if (!ctx().apis) return;
        // forceType is not an argument of the request: planSummon() has already taken it in, and
        // the reply handler carries it along so that the result screen can repeat the same draw.
        // Without a tutorial an empty OptKeyValue is passed.
        ctx().apis->HeroApi.HeroRecruit(
            whileShown([this, type, counts, forceType](const RpcRet& ret, const Value& msg) {
                // Any other return code leaves the screen as it is: no result is opened and
                // nothing pending is stored.
                if (ret.retcode == WCODE::OK) drawn(type, counts, forceType, msg);
            }),
            num(type), plan.method, counts,
            hooks_->tutorial ? hooks_->tutorial->getKeyValueFormatDataByLineIdAndOrder() : OptKeyValue{});
    }

private:
    // ---- Helpers -----------------------------------------------------------------------------------------
    void toast(const std::string& text) {
        // The toast hook is optional; without it the message is dropped.
        if (ctx().hooks.showToast) ctx().hooks.showToast(text, 1);
    }
    // Opens the tip at a world position three quarters of the widget's size away from its anchor
    // point. For a widget of 100 by 40 that is 75 to the right and 30 up. The size is the content
    // size, so scaling of the widget is not counted.
    void infoTip(eng::Widget* at, const std::string& title, const std::string& content) {
        const eng::Vec2 p = at->convertToWorldSpaceAR({0, 0});
        const eng::Size s = at->getContentSize();
        ctx().panels->open(
            "commonInfoTips",
            PanelParams(Value::record(
                {{"strTsTitle", Value(title)},
                 {"strTsContent", Value(content)},
                 {"pos", Value::record({{"x", Value(static_cast<double>(p.x + s.width * 0.75f))},
                                        {"y", Value(static_cast<double>(p.y + s.height * 0.75f))}})}})));
    }
    // Sets the named shader on the coupon icon and returns its state, through which the caller can
    // drive uniforms. Null means there is no icon or no shader store; callers that just restore
    // "normal" ignore the result.
    eng::ProgramStatePtr shade(std::string_view name) {
        if (!icTks_ || !ctx().ui || !ctx().ui->shaders) return nullptr;
        return getGLState(*ctx().ui->shaders, name, icTks_, ctx().log);
    }
    void drawDiamonds() {
        if (diamond_) diamond_->setString(getFormatNum(getUserDiamond(ctx().data)));
    }
    // Works on a copy so that checkGift() cannot alter the caller's gift. A gift without a record,
    // or with an empty icon, leaves the previous picture in place. loadType tells a frame of a
    // sprite sheet from a loose image file.
    void setIcon(eng::ImageView* image, const Gift& gift) {
        if (!image) return;
        Gift g = gift;
        const GiftCheck c = checkGift(*ctx().rules, g);
        if (c.record && !c.record->icon.empty())
            image->loadTexture(c.record->icon, c.record->loadType == kLoadFrame ? eng::TextureResType::Plist
                                                                                : eng::TextureResType::Local);
    }
    // The resource whose icon stands for a pool. The count of 1 is a filler, since setIcon() uses
    // the gift to find a picture. Types without a case of their own share the normal pool's
    // ticket.
    static Gift currencyOf(RecruitType type) {
        switch (type) {
            case RecruitType::RecruitTypeAdv:
                return {.category = 1, .id = num(ItemId::ItemId_HeroRecruit2), .count = 1, .extra = {}};
            case RecruitType::RecruitTypeFriendPoint:
                return {.category = num(GiftType::GiftTypeFriendPoint), .id = 0, .count = 1, .extra = {}};
            default:
                return {.category = 1, .id = num(ItemId::ItemId_HeroRecruit1), .count = 1, .extra = {}};
        }
    }
    // The camp now in the camp pool, or nullopt when there is no pool data or its expired field is
    // unset. Callers treat nullopt as "leave the display alone", so missing data does not blank a
    // page or tab.
    std::optional<int64_t> currentCamp() const {
        const auto pool = campPool(ctx().data);
        if (!pool || !pool->expired) return std::nullopt;
        return pool->current();
    }

    // ---- Pagers ------------------------------------------------------------------------------------------
    void fillPage(eng::Node& cell, int64_t page) {
        // Fills a cell in place and also serves as the pager's refresh callback, so it finds its
        // parts by the names pageCell() gave them. Renaming a part in one place alone would make
        // this return without drawing.
        auto* bg = dynamic_cast<eng::ImageView*>(cell.getChildByName("imgBg"));
        auto* figure = dynamic_cast<eng::ImageView*>(cell.getChildByName("imgPerson"));
        if (!bg || !figure) return;
        const int pool = poolOf(page);
        if (pool != 2) {
            // The same cell may have shown the camp pool before, so the figure has to be hidden
            // here and shown again below.
            figure->setVisible(false);
            loadPic(bg, getResPathInfo(pool == 1 ? "SmBg5" : "SmBg6"));
            return;
        }
        const auto camp = currentCamp();
        if (!camp) return;  // keeps what it showed
        // Pictures are numbered from 1 while the index starts at 0: index 0 loads SmBg1 and
        // SmPerson1. An index of -1 gives 0 and is turned away by the next line, so no picture
        // with number 0 is requested.
        const int64_t n = idxKingdomOfCamp(*camp) + 1;
        if (n < 1) return;
        figure->setVisible(true);
        loadPic(bg, getResPathInfo(fmt::format("SmBg{}", n)));
        loadPic(figure, getResPathInfo(fmt::format("SmPerson{}", n)));
    }
    // Builds one carousel cell and fills it through fillPage(), so a new cell and a refreshed one
    // take their pictures from the same place.
    eng::NodePtr pageCell(int page) {
        auto cell = eng::Node::create();
        cell->setContentSize({kPageWidth, pageHeight()});
        cell->setAnchorPoint({0.5f, 0.5f});
        auto bg = eng::ImageView::create(ctx().ui);
        bg->setName("imgBg");
        // Turns off sizing by texture; otherwise the picture's own size would replace the page
        // size set on the next line.
        bg->ignoreContentAdaptWithSize(false);
        bg->setContentSize({kPageWidth, pageHeight()});
        bg->setAnchorPoint({0.5f, 0.5f});
        bg->setPosition({kPageWidth / 2, pageHeight() / 2});
        cell->addChild(bg);
        auto figure = eng::ImageView::create(ctx().ui);
        figure->setName("imgPerson");
        figure->ignoreContentAdaptWithSize(false);
        figure->setContentSize({420, 560});
        figure->setAnchorPoint({0.5f, 0.5f});
        figure->setPosition({kPageWidth / 2, pageHeight() / 2 + 80});
        cell->addChild(figure);
        fillPage(*cell, page);
        return cell;
    }
    // The pool's name under its tab.
    static const char* poolName(int pool) {
        // Expects a pool number from poolOf(), not a page: anything other than 1 or 2 is named as
        // the friendship pool, so page 4 passed directly would get the wrong name.
        return pool == 1 ? "普通召唤" : pool == 2 ? "高级召唤" : "友情召唤";
    }
    void fillTab(eng::Node& cell, int64_t page) {
        auto* tab = dynamic_cast<eng::ImageView*>(cell.getChildByName("imgTab"));
        if (!tab) return;
        const int pool = poolOf(page);
        // The name is set before the camp is looked up, so the tab is labelled correctly even
        // while there is no camp data and the picture stays as it was.
        if (auto* name = dynamic_cast<eng::Text*>(cell.getChildByName("lblTab")))
            name->setString(ctx().lan(poolName(pool)));
        if (pool == 1) return loadPic(tab, getResPathInfo("Menu05Sm"));
        if (pool == 0) return loadPic(tab, getResPathInfo("Menu06Sm"));
        const auto camp = currentCamp();
        if (!camp) return;
        // The camps use the same picture series as the fixed tabs: index 0 gives Menu01Sm, while
        // 05 and 06 are taken by the normal and friendship pools above.
        const int64_t n = idxKingdomOfCamp(*camp) + 1;
        if (n < 1) return;
        loadPic(tab, getResPathInfo(fmt::format("Menu0{}Sm", n)));
    }
    eng::NodePtr tabCell(int page) {
        // Builds one tab, an icon above a name, and lets fillTab() choose both. The child names
        // are the ones fillTab() searches for.
        auto cell = eng::Node::create();
        cell->setContentSize({kTabWidth, kTabHeight});
        cell->setAnchorPoint({0.5f, 0.5f});
        auto tab = eng::ImageView::create(ctx().ui);
        tab->setName("imgTab");
        tab->ignoreContentAdaptWithSize(false);
        tab->setContentSize({96, 96});
        tab->setAnchorPoint({0.5f, 0.5f});
        // Centres the 96-high icon at y = 69 + 12 = 81, so it spans 33 to 129 within the 138-high
        // cell and leaves the bottom for the name at y = 10.
        tab->setPosition({kTabWidth / 2, kTabHeight / 2 + 12});
        cell->addChild(tab);
        auto name = eng::Text::create("", "", 22, ctx().ui);
        name->setName("lblTab");
        name->setAnchorPoint({0.5f, 0.5f});
        name->setPosition({kTabWidth / 2, 10});
        name->setTextColor({255, 236, 200, 255});
        name->enableOutline({0, 0, 0, 255}, 2);
        cell->addChild(name);
        fillTab(*cell, page);
        return cell;
    }
    float pageHeight() const {
        // Adds to the page whatever the visible height has beyond 1280: 1400 gives 1211 + 120 =
        // 1331, and 1200 gives 1131. Cells and carousel both take their height from here and so
        // stay equal.
        const float extra = ctx().director.getVisibleSize().height - 1280;
        return kPageHeight + extra;
    }

    void buildPagers() {
        // onEnter() comes here each time, so the previous pagers are taken down first. They are
        // found by name; the strings must match the .name params below, or the old pagers would
        // stay under the new ones.
        if (auto* old = carouselArea_->getChildByName("myScrollView")) old->removeFromParent();
        if (auto* old = tabArea_->getChildByName("myScrollView1")) old->removeFromParent();
        const WidgetEnv env = WidgetEnv::of(ctx());
        // Both pagers start on the same page and have the same cell count. Each reports the end of
        // a move to moved(), with a flag telling which one it was, so that the other can be
        // brought into line.
        carousel_ = SwipePager::create(
            env,
            SwipePager::Params{.m_nCellWidth = kPageWidth,
                               .m_nCellHeight = pageHeight(),
                               .cellNum = static_cast<int>(kSummonShowList.size()),
                               .m_nRealPage = static_cast<int>(showIndex_),
                               .parent = carouselArea_,
                               .viewSize = {kPageWidth, pageHeight()},
                               .createPageCell = [this](int page) { return pageCell(page); },
                               .refreshPageCell = [this](eng::Node& cell, int page) { fillPage(cell, page); },
                               .onMoveEnd = [this](const std::string& dir) { moved(dir, true); },
                               .isDynamic = true,
                               .isLoop = true,
                               .isShowMoveEffect = false,
                               .name = "myScrollView"});
        tabs_ = SwipePager::create(
            env,
            SwipePager::Params{.m_nCellWidth = kTabWidth,
                               .m_nCellHeight = kTabHeight,
                               .cellNum = static_cast<int>(kSummonShowList.size()),
                               .m_nRealPage = static_cast<int>(showIndex_),
                               .parent = tabArea_,
                               .viewSize = {kPageWidth, kTabHeight},
                               .createPageCell = [this](int page) { return tabCell(page); },
                               .refreshPageCell = [this](eng::Node& cell, int page) { fillTab(cell, page); },
                               .onMoveEnd = [this](const std::string& dir) { moved(dir, false); },
                               .isDynamic = true,
                               .isLoop = true,
                               .isShowMoveEffect = false,
                               .offestX = kTabWidth,
                               .m_nMaxCurPage = 5,
                               .name = "myScrollView1"});
        // The touch layer is created once and kept when the pagers are rebuilt. Its handlers read
        // carousel_ at the time of the touch, not a captured pager, so they reach the new one
        // without being set again.
        if (!carouselArea_->getChildByName("touchNode")) {
            auto layer = TouchBase::create();
            layer->setName("touchNode");
            layer->onBegan = [this](TouchBase&, const eng::Touch& t) {
                return carousel_ && carousel_->onBegan(t);
            };
            layer->onMoved = [this](TouchBase&, const eng::Touch& t) {
                if (carousel_) carousel_->onMoved(t);
            };
            layer->onEnded = [this](TouchBase&, const eng::Touch& t) {
                if (carousel_) carousel_->onEnded(t);
            };
            layer->setSwallowTouches(true);
            carouselArea_->addChild(layer, -1);
        }
        if (!tabArea_->getChildByName("touchNode")) {
            auto layer = TouchBase::create();
            layer->setName("touchNode");
            layer->onBegan = [this](TouchBase&, const eng::Touch& t) {
                // A touch outside the strip is refused here, so this layer does not claim it
                // although it swallows the touches it accepts.
                if (!tabs_ || !inside(tabArea_, t.getLocation())) return false;
                return tabs_->onBegan(t);
            };
            layer->onMoved = [this](TouchBase&, const eng::Touch& t) {
                if (tabs_) tabs_->onMoved(t);
            };
            layer->onEnded = [this](TouchBase&, const eng::Touch& t) { tabEnded(t); };
            layer->setSwallowTouches(true);
            tabArea_->addChild(layer, 10);
        }
    }
    // Converts the world point into the node's own space and tests it against the content size.
    // Points exactly on an edge count as inside.
    static bool inside(eng::Node* node, eng::Vec2 world) {
        const eng::Vec2 p = node->convertToNodeSpace(world);
        const eng::Size s = node->getContentSize();
        return p.x >= 0 && p.y >= 0 && p.x <= s.width && p.y <= s.height;
    }
    // Separates a swipe from a tap by the horizontal distance between start and end. Beyond
    // kSummonTapMax in either direction the pager finishes the swipe by itself; at or below it,
    // the touch is a tap that may have hit a side tab.
    void tabEnded(const eng::Touch& t) {
        if (!tabs_) return;
        const float dx = t.getLocation().x - t.getStartLocation().x;
        if (std::fabs(dx) > kSummonTapMax) return tabs_->onEnded(t);
        tabs_->onEnded(t);  // below the swipe length: only ends the touch
        // m1_ and m3_ mark the two side tabs, and a step of 0 leaves the page where it is. The
        // sign is turned round for the pager: a negative step passes 100 and a positive one -100.
        const int step = tabPageStep(dx, inside(m1_, t.getLocation()), inside(m3_, t.getLocation()));
        if (step != 0) tabs_->adjustScrollView(step < 0 ? 100.0f : -100.0f);
    }
    // Runs when either pager ends a move. The index is not wrapped, so going right from page 3
    // gives 4, which poolOf() maps to the normal pool. A direction other than "right" counts as
    // one page back. The pager that did not move is then reloaded at the new page, which keeps
    // carousel and tabs together.
    void moved(const std::string& dir, bool fromCarousel) {
        showIndex_ += dir == "right" ? 1 : -1;
        recruitType_ = recruitTypeOfPage(showIndex_);
        refreshUI();
        SwipePager* other = fromCarousel ? tabs_.get() : carousel_.get();
        if (other) other->reloadByCfgData(static_cast<int>(showIndex_));
    }

    // ---- Refresh -----------------------------------------------------------------------------------------
    void refreshUI() {
        // Redraws what depends on the pool in front and on the player's resources. It can be
        // called repeatedly, since each value is set outright. The point gauge is not part of it;
        // callers that need it call refreshPoint() as well.
        const RuleContext& rules = *ctx().rules;
        setIcon(resIcon_[1], currencyOf(RecruitType::RecruitTypeBas));
        setIcon(resIcon_[2], currencyOf(RecruitType::RecruitTypeAdv));
        setIcon(resIcon_[3], currencyOf(RecruitType::RecruitTypeFriendPoint));
        // Slot 0 is a filler, so that the indices match resLabel_, which is used from 1 to 3.
        // Friend points come through an optional function and count as 0 without it.
        const int64_t held[] = {0, getItemNum(ctx().data, num(ItemId::ItemId_HeroRecruit1)),
                                getItemNum(ctx().data, num(ItemId::ItemId_HeroRecruit2)),
                                rules.friendPoint ? rules.friendPoint() : 0};
        for (int i = 1; i <= 3; ++i) resLabel_[i]->setString(getFormatUnit(held[i]));
        // Both price icons are first set to the pool's own currency and then replaced with the
        // diamond where the price is in diamonds. Without this first step a diamond left from an
        // earlier refresh would stay beside a ticket price.
        setIcon(coinOne_, currencyOf(recruitType_));
        setIcon(coinTen_, currencyOf(recruitType_));
        ttlCD_->setVisible(summonEventOn(rules) && recruitType_ != RecruitType::RecruitTypeFriendPoint);
        // The line is hidden for the camp pool, so its text is set for the other two alone.
        tips_->setVisible(recruitType_ != RecruitType::RecruitTypeAdv);
        if (recruitType_ == RecruitType::RecruitTypeBas) tips_->setString(ctx().lan("普通召唤"));
        if (recruitType_ == RecruitType::RecruitTypeFriendPoint) tips_->setString(ctx().lan("友情召唤"));
        // The single and the tenfold draw are priced separately, so one may show the pool's
        // currency while the other shows diamonds.
        const DrawPrice one = drawPrice(rules, recruitType_, Recruit_Num1);
        const DrawPrice ten = drawPrice(rules, recruitType_, Recruit_Num2);
        priceOne_->setString(one.text);
        priceTen_->setString(ten.text);
        if (one.diamond) loadPic(coinOne_, getResPathInfo("DiamondIcon"));
        if (ten.diamond) loadPic(coinTen_, getResPathInfo("DiamondIcon"));
        red1_->setVisible(drawRedPoint(rules, recruitType_, Recruit_Num1));
        red2_->setVisible(drawRedPoint(rules, recruitType_, Recruit_Num2));
        pnlPoint_->setVisible(true);
        btnWish_->setVisible(isUnlock_FuncType(rules, FuncType::FuncType_SummonWish));
        startCountdown();
    }

    void startCountdown() {
        // Stops the tick of the previous pool first. For the normal and friendship pools the
        // method ends with the countdown and the switch button hidden.
        unschedule("campTick");
        pnlTime_->setVisible(false);
        changeBtn_->setVisible(false);
        if (recruitType_ != RecruitType::RecruitTypeAdv) return;
        if (const auto camp = currentCamp()) setCampRow(*camp);
        pnlTime_->setVisible(true);
        changeBtn_->setVisible(true);
        // The first tick is made directly, so the text is right at once and not a second later. A
        // false result means the pool has run out and campTick() has queued the query, so no
        // ticking is started.
        if (campTick())
            schedule(
                "campTick", [this](float) { campTick(); }, 1.0f);
    }
    void setCampRow(int64_t camp) {
        setForceTypePic(imgForce_, camp);
        lblForce_->setString(ctx().lan(ForceTypeNameTable(static_cast<ForceType>(camp))));
        // Camp names differ in length between languages: the countdown follows the name.
        lblTime_->setPositionX(lblForce_->getPositionX() + lblForce_->getContentSize().width + 16);
    }
    // One tick; false once the pool has run out (the query is armed).
    bool campTick() {
        const double left = campPoolLeft(*ctx().rules);
        if (left > 0) {
            lblTime_->setString(ctx().lan("阵营刷新：") + getLeftTime(left));
            return true;
        }
        // Draws zero instead of a negative time, stops the ticking and queues one query after
        // Refresh_Time_Delay. If the query succeeds, refreshUI() leads back here through
        // startCountdown(), so a pool that is still out of time queues another query.
        lblTime_->setString(ctx().lan("阵营刷新：") + getLeftTime(0));
        unschedule("campTick");
        schedule(
            "campQuery", [this](float) { queryPool(); }, static_cast<float>(Refresh_Time_Delay), 1);
        return false;
    }
    void queryPool() {
        if (!ctx().apis) return;
        // Uses the same call as a draw, with type, method and count all 0. The reply's message is
        // not read: the refresh takes the camp and its time from ctx().data. A failed reply
        // changes nothing on the screen.
        ctx().apis->HeroApi.HeroRecruit(whileShown([this](const RpcRet& ret, const Value&) {
                                            if (ret.retcode != WCODE::OK) return;
                                            refreshUI();
                                            if (carousel_)
                                                carousel_->reloadByCfgData(static_cast<int>(showIndex_));
                                        }),
                                        0, 0, 0);
    }

    // ---- Gauge -------------------------------------------------------------------------------------------
    void drawGauge(double points) {
        // Turns a point total into label, glow and fill, measured against the published cost of a
        // point draw. The ring is built on the first call and reused afterwards; it is centred in
        // progressBg_ by half that node's size.
        const PointGauge g = pointGauge(static_cast<int64_t>(points),
                                        ctx().rules->prices.published().RecruitTypeExtra_Num1_PointCost);
        lblPoint_->setString(g.label);
        glow_->setVisible(g.glow);
        if (!progress_) {
            // The ring's fill: the shared "FullProg" picture is a straight bar.
            auto sprite = eng::Sprite::create(ctx().ui);
            sprite->setTexture(kGaugeFill);
            progress_ = getProgress(sprite);
            progress_->setName("imgProgress");
            progress_->setAnchorPoint({0.5f, 0.5f});
            progress_->setPosition(
                {progressBg_->getContentSize().width / 2, progressBg_->getContentSize().height / 2});
            progressBg_->addChild(progress_);
        }
        progress_->setPercentage(static_cast<float>(g.percent));
    }
    // Moves the gauge to the current points. A first draw, an unchanged total or a drop after
    // spending is shown at once; just a gain is animated. oldPoint_ follows each step, so a
    // refresh in mid-run goes on from the level shown: stopped at 40 on the way to 50, with 60
    // points now, it continues from 40.
    void refreshPoint() {
        // A run still going would otherwise keep drawing its old steps over the new value.
        unschedule("gauge");
        const double points = static_cast<double>(getRecruitPoint(ctx().data));
        if (!oldPoint_ || points <= *oldPoint_) {
            drawGauge(points);
            oldPoint_ = points;
            return;
        }
        gaugeSteps_ = gaugeSteps(*oldPoint_, points);
        schedule(
            "gauge",
            [this](float) {
                // Guards against an empty step list, because front() on an empty vector is
                // undefined.
                if (gaugeSteps_.empty()) return unschedule("gauge");
                oldPoint_ = gaugeSteps_.front();
                gaugeSteps_.erase(gaugeSteps_.begin());
                drawGauge(*oldPoint_);
                // Ends the run on the tick that draws the last step, not one tick later.
                if (gaugeSteps_.empty()) unschedule("gauge");
            },
            0.1f);
    }

    // ---- Event coupons -----------------------------------------------------------------------------------
    void startEventCounter() {
        // Stops an earlier counter, then shows the coupon row if there is an event record and the
        // event is on. The row stays hidden for the friendship pool, the same rule refreshUI()
        // applies.
        unschedule("eventCd");
        const auto e = summonEvent(ctx().data);
        if (!e || !summonEventOn(*ctx().rules)) {
            ttlCD_->setVisible(false);
            return;
        }
        ttlCD_->setVisible(recruitType_ != RecruitType::RecruitTypeFriendPoint);
        text13_->setString(fmt::format("{}/{}", e->cntUse, e->cntMax));
        const auto tick = [this](float) {
            // The event is read again on each tick and not captured, since drawn() replaces the
            // record and the event may end while the screen is open. When it ends, the row is
            // hidden and the ticking stops.
            const auto ev = summonEvent(ctx().data);
            if (!ev || !summonEventOn(*ctx().rules)) {
                ttlCD_->setVisible(false);
                return unschedule("eventCd");
            }
            // Clamped at zero: with an end of 1000, a clock at 940 shows 60 seconds, and a clock
            // at 1003 shows 0.
            timeCD_->setString(getLeftTime(std::max(0.0, static_cast<double>(ev->end) - ctx().rules->now())));
        };
        // Draws the time immediately, then leaves it to the schedule.
        tick(0);
        schedule("eventCd", tick, 0);
    }
    // Shows the coupons gained by the last draw: a shader effect on the icon and a pulsing count.
    // pendingEvent_ is emptied at the end, so a second call without a new draw does nothing.
    void showActivityReward() {
        if (pendingEvent_.isNil()) return;
        unschedule("coupon");
        const auto details = pendingEvent_.get("details");
        // Takes the number from the first entry of details, counted from 1. A reply without that
        // table gives 0, and the animation still runs.
        const int64_t n = details.isTable() && details.get(1).isTable() ? details.get(1).getInt("num") : 0;
        // Without shaders the icon effect is skipped and the label's pulse below still plays.
        if (auto water = shade("water1")) {
            couponTime_ = 0;
            schedule(
                "coupon",
                [this, water](float) {
                    water->setUniformFloat("act_time", couponTime_);
                    // act_time rises from 0 by 0.02 a tick, so the effect lasts about 50 ticks,
                    // whatever the time between them. Then the normal shader is set again.
                    couponTime_ += 0.02f;
                    if (couponTime_ >= 1) {
                        shade("normal");
                        unschedule("coupon");
                    }
                },
                0);
        }
        const auto e = summonEvent(ctx().data);
        // When the reply carried a coupon count, drawn() has already added it to the record, so
        // cntUse is the total after the draw and n the gain.
        if (e) text13_->setString(couponPulseText(e->cntUse, n, e->cntMax));
        // Drops a pulse still running, along with its closing step, which would write the older
        // count over this one.
        text13_->stopAllActions();
        // Worked out now and written when the pulse ends, which turns the text with the gain back
        // into a plain used/max. Without an event the present text is kept.
        const std::string after = e ? fmt::format("{}/{}", e->cntUse, e->cntMax) : text13_->getString();
        auto* label = text13_;
        text13_->runAction(
            eng::Sequence::create(eng::ScaleTo::create(0.1f, 1.2f), eng::ScaleTo::create(0.1f, 1.0f),
                                  eng::ScaleTo::create(0.1f, 1.2f), eng::ScaleTo::create(0.1f, 1.0f),
                                  eng::CallFunc::create([label, after] { label->setString(after); })));
        pendingEvent_ = Value();
    }
    // Shows the auto-decompose yields first and the coupons after them: with yields to show,
    // showActivityReward() waits for the popup's close callback; otherwise it runs straight away.
    void showAutoDecomposeDrops() {
        if (isOpenAutoDecompose(ctx().data) && !pendingYields_.empty()) {
            // Several draws may have added yields since the last popup, so they are merged into
            // one list. The store is cleared before the popup opens, so the same yields are not
            // shown twice.
            const GiftList merged = mergeGifts(pendingYields_);
            pendingYields_.clear();
            Value list = Value::newTable();
            for (const Gift& g : merged) list.push(g.toValue());
            PanelParams p(Value::record({{"mode", Value(int64_t{7})}, {"showList", list}}));
            // Goes through the handler table and tests that the handler exists, instead of
            // capturing this, so the popup may be closed after the handler is gone.
            p.callbacks["closeCallback"] = [handlers = &ctx().otherHandler](const Value&) {
                if (handlers->has(keys::summon2_showActivityReward))
                    handlers->call(keys::summon2_showActivityReward);
            };
            ctx().panels->open("commonGet", p);
            return;
        }
        showActivityReward();
    }

    // ---- Hooks -------------------------------------------------------------------------------------------
    void setHooks() {
        // These handlers let other screens reach this one by key, without a pointer to it.
        setHandler(keys::summon2_refresh, [this](const Value&) {
            refreshUI();
            refreshPoint();
            return Value();
        });
        setHandler(keys::summon2_showAtuoDecomposeDrops, [this](const Value&) {
            showAutoDecomposeDrops();
            return Value();
        });
        setHandler(keys::summon2_showActivityReward, [this](const Value&) {
            showActivityReward();
            return Value();
        });
        // For a change of camp. It refills the current cells as page 2, whatever they showed
        // before, so it relies on the camp pool being in front when called. Without camp data the
        // row under the carousel stays as it is.
        setHandler(keys::summon2_refresh_index2, [this](const Value&) {
            if (carousel_)
                if (eng::Node* cell = carousel_->getCurPageCell()) fillPage(*cell, 2);
            if (tabs_)
                if (eng::Node* cell = tabs_->getCurPageCell()) fillTab(*cell, 2);
            if (const auto camp = currentCamp()) setCampRow(*camp);
            return Value();
        });
        // The arguments come in a table counted from 1: type, then count. A missing type becomes 0
        // and leads to a plain refresh of the gauge.
        setHandler(keys::summon2_playMoveEffect, [this](const Value& args) {
            playMoveEffect(args.get(1).asInt(0), args.get(2).asInt(0));
            return Value();
        });
        setHandler(keys::summon2_showShadow, [this](const Value& flag) {
            shadow_->setVisible(flag.asBool());
            return Value();
        });
    }
    void playMoveEffect(int64_t type, int64_t counts) {
        // Makes the point button touchable again, then sends particles to the gauge for a draw
        // from the camp pool. Draws of other types go straight to refreshPoint().
        if (auto* point = dynamic_cast<eng::Widget*>(child("btnRecruitPoint"))) point->setTouchEnabled(true);
        if (type != num(RecruitType::RecruitTypeAdv)) return refreshPoint();
        particles_->removeAllChildren();
        // One particle for a single draw, four for any other count. starts has four entries, so n
        // must not grow beyond that.
        const int n = counts == Recruit_Num1 ? 1 : 4;
        const eng::Vec2 target = pnlPoint_->convertToWorldSpaceAR({70, 90});
        const eng::Vec2 starts[] = {{200, 600}, {300, 650}, {420, 650}, {520, 600}};
        for (int i = 0; i < n; ++i) {
            eng::LayoutLoad load = createWidget(ctx().layouts, "effectSummonParticle");
            if (!load) return;
            load.root->setPosition(starts[i]);
            particles_->addChild(load.root);
            // The gauge moves when the last particle lands, so that the points seem to arrive with
            // it. With four, the last starts after 0.3 s and travels 0.5 s, landing at 0.8 s; a
            // single one lands at 0.5 s.
            const bool last = i == n - 1;
            // A raw pointer on purpose: the node holds the action and the action holds the lambda,
            // so an owning pointer here would be a cycle.
            auto* self = load.root.get();
            load.root->runAction(
                eng::Sequence::create(eng::Delay::create(0.1f * static_cast<float>(i)),
                                      eng::MoveTo::create(0.5f, particles_->convertToNodeSpace(target)),
                                      eng::CallFunc::create(whileShown([this, self, last] {
                                          self->removeFromParent();
                                          if (last) refreshPoint();
                                      }))));
        }
    }

    void closeScreen() {
        // Calls the handlers of other screens that happen to be registered, switches the music,
        // and closes last, so these calls are made while the panel is still open.
        OtherHandler& h = ctx().otherHandler;
        for (const char* key :
             {keys::city_main_checkGuideLine, keys::commonGet_close, keys::refreshPointforAll})
            if (h.has(key)) h.call(key);
        if (ctx().sound) ctx().sound->playBgm(Value("30001"), true);
        close();
    }

    // ---- After a draw ------------------------------------------------------------------------------------
    void pointButton() {
        // Handles the button of the point draw. The plan either opens the camp choice, reports
        // full hero slots or shows a toast; no request is sent from here.
        const PointButtonPlan plan = planPointButton(*ctx().rules);
        switch (plan.kind) {
            case PointButtonPlan::Kind::OpenCampPick: {
                PanelParams p{Value::newTable()};
                // The chosen camp comes back as a Value and becomes the forced type of a single
                // draw. btnEvent_recruit() plans that draw again, so the conditions are tested
                // once more after the choice.
                p.callbacks["callback_btnRecruit"] = whileShown([this](const Value& camp) {
                    btnEvent_recruit(RecruitType::RecruitTypeExtra, Recruit_Num1, camp.asInt());
                });
                ctx().panels->open("summonCamp", p);
                return;
            }
            case PointButtonPlan::Kind::SlotDialog:
                // Called without a continuation, unlike in btnEvent_recruit(): the dialog has no
                // draw to resume, and the player taps the button again.
                if (ctx().notEnough) ctx().notEnough->showNotEnoughHeroSlotTips();
                return;
            case PointButtonPlan::Kind::Toast:
                toast(plan.toast);
                return;
        }
    }

    // Handles a successful reply: closes the camp choice and the guide tips, stores what is to be
    // shown later, then opens or resets the result screen. The storing comes before the early
    // return below, so coupons and yields stay available even when there are no heroes to show.
    void drawn(RecruitType type, int64_t counts, std::optional<int64_t> forceType, const Value& msg) {
        OtherHandler& h = ctx().otherHandler;
        if (h.has(keys::summonCamp_close)) h.call(keys::summonCamp_close);
        if (hooks_->tutorial) hooks_->tutorial->closeGuideTips();
        const bool autoOn = isOpenAutoDecompose(ctx().data);
        const DrawReply reply = readDrawReply(*ctx().rules, msg, autoOn);
        if (!reply.eventDrop.isNil()) {
            // Replaces an earlier drop that was not shown, whereas yields are appended to those
            // already waiting.
            pendingEvent_ = reply.eventDrop;
            Value record = ctx().data.get("activity", "drops_recruit");
            if (record.isTable() && reply.coupons) {
                // Builds a new table with these four fields and writes it back, so other fields of
                // the record are not carried over. The count grows by the coupons of this draw: 12
                // used and 3 gained gives 15.
                Value copy = Value::newTable();
                for (const char* f : {"bgn_time", "end_time", "cnt_use", "cnt_max"})
                    copy.set(f, record.get(f));
                copy.set("cnt_use", Value(record.getInt("cnt_use") + *reply.coupons));
                ctx().data.setType("activity", "drops_recruit", copy);
            }
        }
        pendingYields_.insert(pendingYields_.end(), reply.yields.begin(), reply.yields.end());
        // Two cases end here without a result screen: a reply without drops, which is logged, and
        // drops that leave no hero to show, which is not.
        if (!reply.hasDrops || reply.showList.empty()) {
            if (!reply.hasDrops) ctx().log.warn("summon: a draw's reply without drops shows no result");
            return;
        }
        Value list = Value::newTable();
        for (int64_t gid : reply.showList) list.push(Value::record({{"gid", Value(gid)}}));
        PanelParams p(Value::record(
            {{"showList", list}, {"recruitType", Value(num(type))}, {"counts", Value(counts)}}));
        // The repeat button runs the whole flow again with the same type, count and forced camp,
        // including the payment test.
        p.callbacks["callback_btnRecruit"] = whileShown(
            [this, type, counts, forceType](const Value&) { btnEvent_recruit(type, counts, forceType); });
        // The reset handler being registered is the sign that a result screen is open. It then
        // gets the new values in place, and no second screen is opened on top.
        if (h.has(keys::summonResult2_reset)) {
            // The open result screen keeps the repeat it was opened with: the same draw.
            h.call(keys::summonResult2_reset, p.values);
            return;
        }
        ctx().panels->open("summonResult2", p);
    }

    std::shared_ptr<const SummonHooks> hooks_;
    // Both arrays are used from 1 to 3, matching the node names; slot 0 stays null.
    eng::ImageView* resIcon_[4] = {};
    eng::Text* resLabel_[4] = {};
    eng::Text* diamond_ = nullptr;
    eng::Text* tips_ = nullptr;
    eng::Node* pnlTime_ = nullptr;
    eng::Widget* imgForce_ = nullptr;
    eng::Text* lblForce_ = nullptr;
    eng::Text* lblTime_ = nullptr;
    eng::Widget* changeBtn_ = nullptr;
    eng::ImageView* coinOne_ = nullptr;
    eng::ImageView* coinTen_ = nullptr;
    eng::Text* priceOne_ = nullptr;
    eng::Text* priceTen_ = nullptr;
    eng::Node* red1_ = nullptr;
    eng::Node* red2_ = nullptr;
    eng::Node* pnlPoint_ = nullptr;
    eng::Node* progressBg_ = nullptr;
    eng::Text* lblPoint_ = nullptr;
    eng::Node* glow_ = nullptr;
    eng::Widget* btnWish_ = nullptr;
    eng::Node* ttlCD_ = nullptr;
    eng::Widget* icTks_ = nullptr;
    eng::Text* text13_ = nullptr;
    eng::Text* timeCD_ = nullptr;
    eng::Node* shadow_ = nullptr;
    eng::Node* particles_ = nullptr;
    eng::Node* carouselArea_ = nullptr;
    eng::Node* tabArea_ = nullptr;
    eng::Node* m1_ = nullptr;
    eng::Node* m3_ = nullptr;
    std::shared_ptr<SwipePager> carousel_;
    std::shared_ptr<SwipePager> tabs_;
    // Null until the first drawGauge() and kept from then on.
    std::shared_ptr<eng::ProgressTimer> progress_;
    std::shared_ptr<HeroSlotContinuation> continuation_;

    // The page in front, counted on through the loop and so not limited to 1..3; poolOf() gives
    // its pool.
    int64_t showIndex_ = 1;
    RecruitType recruitType_ = RecruitType::RecruitTypeBas;
    // The points the gauge shows now, which lag behind the real total during a run. Empty until
    // the first draw after entering.
    std::optional<double> oldPoint_;
    // Steps still to be drawn, the next one at the front.
    std::vector<double> gaugeSteps_;
    // Auto-decompose yields not yet shown, gathered over several draws and cleared on entering.
    GiftList pendingYields_;
    // The event part of the latest draw's reply, nil when there is nothing left to show.
    Value pendingEvent_;
    float couponTime_ = 0;
};

}  // namespace

// The factory lambda keeps its own shared reference to the hooks and passes it to each panel it
// makes, so the hooks live as long as the registration or a panel needs them.
void registerSummon2Panel(PanelFactory& panels, std::shared_ptr<const SummonHooks> hooks) {
    panels.add("summon2", [hooks](PanelContext& ctx) -> std::shared_ptr<Panel> {
        return std::make_shared<summon2>(ctx, hooks);
    });
}

// Registers the summon screens together with one shared hooks object, so they act on the same
// callbacks. This has to run before a summon screen is opened by name.
void registerSummonPanels(PanelFactory& panels, std::shared_ptr<const SummonHooks> hooks) {
    registerSummon2Panel(panels, hooks);
    registerSummonResult2Panel(panels, hooks);
    registerSummonCampPanel(panels, hooks);
    registerSummonCampChangePanel(panels, hooks);
    registerSummonWishPanel(panels, hooks);
}

}  // namespace zq
