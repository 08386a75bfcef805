// playerChange: a looping pager over the five numbered avatars. No screen opens it; the avatar choice in
// use is the player card's. The pager is rebuilt at every opening, its touch layer made once.
//
// Confirming without a pick (confirm stays grey on the avatar in use) sends nothing.

#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "game/data/DataViews.h"
#include "game/login/LoginFeature.h"
#include "game/login/ProfilePanels.h"
#include "game/net/api/GameApis.h"
#include "game/ui/AvatarPics.h"
#include "game/ui/UiCommon.h"
#include "game/ui/widget/SwipePager.h"
#include "game/ui/widget/TouchBase.h"

namespace zq {
namespace {

// Avatars are numbered 1 to 5, and the wrapping in realPage() and moved() depends on that range.
constexpr int kAvatars = 5;

// The pager reports finished moves to moved(), which tracks the avatar in view and greys or
// enables confirm; confirm() then sends the pick.
class playerChange final : public Panel {
public:
    playerChange(PanelContext& ctx, LoginServices& services) : Panel(ctx), s_(services) {}

    void init() override {
        const float h = static_cast<float>(ctx().define.adaptSize.height);
        if (auto* shadow = bind<eng::Widget>("shadow")) shadow->setContentSize({Define::uiDesignWidth, h});
        if (auto* body = bind("layerBg")) body->setPositionY(h / 2);
        holder_ = bind("pnlScrollView");
        touch_ = bind("touch");
        change_ = bind<eng::Widget>("change");
        onTap("shadow", [this] { close(); });
        onTap("btnClose", [this] { close(); });
        // The arrows drive the pager by a signed offset, positive for left and negative for right.
        // The pager does not exist until the first onEnter(), hence the check.
        onTap("imgLeftArrow", [this] {
            if (pager_) pager_->adjustScrollView(100);
        });
        onTap("imgRightArrow", [this] {
            if (pager_) pager_->adjustScrollView(-100);
        });
        profile::onEndedTap(ctx(), change_, [this] { confirm(); });
    }

    // The state must be set before buildPager(), which takes its starting page from shown_.
    void onEnter() override {
        current_ = getUserAvatar(ctx().data);
        // The range check comes before the narrowing cast. An avatar outside 1 to 5 opens on page
        // 1, but current_ keeps the real number, so after the first move no page matches it and
        // confirm is enabled on all five.
        shown_ = current_ >= 1 && current_ <= kAvatars ? static_cast<int>(current_) : 1;
        picked_ = shown_;
        setGrey(true);
        buildPager();
    }

    int64_t picked() const { return picked_; }
    bool grey() const { return grey_; }
    SwipePager* pager() const { return pager_.get(); }

private:
    // Removes the previous pager's node by name, then replaces pager_. The touch area's size
    // serves as both cell and view size, so one avatar fills the view.
    void buildPager() {
        if (!holder_ || !touch_) return;
        if (eng::Node* old = holder_->getChildByName("myScrollView")) old->removeFromParent();
        const eng::Size size = touch_->getContentSize();
        pager_ = SwipePager::create(
            WidgetEnv::of(ctx()),
            SwipePager::Params{.m_nCellWidth = size.width,
                               .m_nCellHeight = size.height,
                               .cellNum = kAvatars,
                               .m_nRealPage = shown_,
                               .parent = holder_,
                               .viewSize = size,
                               .createPageCell = [this](int page) { return makeCell(page); },
                               .refreshPageCell = [this](eng::Node& cell, int page) { refresh(cell, page); },
                               .onMoveEnd = [this](const std::string& dir) { moved(dir); },
                               .isDynamic = true,
                               .isLoop = true,
                               .name = "myScrollView",
                               .anchorPoint = {0.5f, 1},
                               .position = {size.width / 2, size.height}});
        // The getter reads pager_ at the time of the call; a captured raw pointer would go stale
        // once the next opening replaces the pager.
        addPagerTouchLayer(*holder_, [this] { return pager_.get(); }, touch_);
    }

    // Maps a looping page number onto 1 to 5, below zero too: 6 gives 1, 0 gives 5, and -1 leaves
    // a remainder of -1 and gives 4.
    static int realPage(int page) {
        const int r = page % kAvatars;
        return r <= 0 ? kAvatars + r : r;
    }

    eng::NodePtr makeCell(int page) {
        auto cell = eng::Node::create();
        auto body = eng::ImageView::create(ctx().ui);
        // refresh() looks the picture up by this name, so the two must match.
        body->setName("_imgHeroBody");
        body->setScale(0.5f);
        body->setAnchorPoint({0.5f, 1});
        body->setPosition({0, touch_ ? touch_->getContentSize().height / 2 : 0});
        if (ctx().cfg) setPlayerIconPic(*ctx().cfg, body.get(), realPage(page), 2);
        cell->addChild(body);
        return cell;
    }

    // Swaps the picture in an existing cell; scale, anchor and position stay as makeCell() set
    // them.
    void refresh(eng::Node& cell, int page) {
        auto* body = dynamic_cast<eng::Widget*>(cell.getChildByName("_imgHeroBody"));
        if (body && ctx().cfg) setPlayerIconPic(*ctx().cfg, body, realPage(page), 2);
    }

    // Steps shown_ by direction and wraps at the ends: left from 1 gives 5, right from 5 gives 1.
    // Any other direction keeps the page but still recomputes the pick and the grey state.
    void moved(const std::string& dir) {
        if (dir == "left") shown_ = shown_ == 1 ? kAvatars : shown_ - 1;
        if (dir == "right") shown_ = shown_ == kAvatars ? 1 : shown_ + 1;
        picked_ = shown_;
        setGrey(picked_ == current_);
    }

    // grey_ is what confirm() tests; the texture and dimming are just its display, so change all
    // of them through here.
    void setGrey(bool grey) {
        grey_ = grey;
        if (auto* button = dynamic_cast<eng::Button*>(change_))
            button->loadTextureNormal(grey ? "image/btn02Grey.png" : "image/btn01Purple.png",
                                      eng::TextureResType::Plist);
        if (change_) profile::dimButton(ctx(), *change_, grey);
    }

    // On any code other than OK the panel stays open with the pick intact, so the player can
    // confirm again. On success the opener's callback, if there is one, runs before the panel
    // closes.
    void confirm() {
        if (grey_ || !ctx().apis) return;
        ctx().apis->PlayerApi.UserRename(whileShown([this](const RpcRet& ret, const Value&) {
                                             if (ret.retcode != WCODE::OK) return;
                                             profile::toast(ctx(), "更换头像成功");
                                             if (PanelCallback done = callback("callback")) done(Value());
                                             close();
                                         }),
                                         picked_);
    }

    LoginServices& s_;
    eng::Node* holder_ = nullptr;
    eng::Node* touch_ = nullptr;
    eng::Widget* change_ = nullptr;
    std::shared_ptr<SwipePager> pager_;
    // The avatar in use as read at opening; moved() compares the pick with it and nothing updates
    // it until the next onEnter().
    int64_t current_ = 1;
    int shown_ = 1;
    // Follows shown_ after each move, in the wider type the request is given.
    int64_t picked_ = 1;
    bool grey_ = true;
};

}  // namespace

std::shared_ptr<Panel> makePlayerChange(PanelContext& ctx, LoginServices& services) {
    return std::make_shared<playerChange>(ctx, services);
}

}  // namespace zq
