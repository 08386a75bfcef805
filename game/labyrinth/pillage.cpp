// pillage: the labyrinth map screen and the only holder of the run view while it is open. It loads the run,
// draws the map as a board of cards (the start card and one per node, level above level) with the token on
// the last node passed, the final chest and the end-of-map buttons, the progress over 30 levels and the
// countdown to the run's end; it opens the node panels with what they show and sends the heal and revive
// steps, the chest and the map starts itself.
//
// Key while shown: "pillage_refresh" {LabyrinthState} merges a reply (a purchase's drops shown first) and
// redraws. Replies to the screen's own requests after its exit reach nothing; the exit empties the roster
// store and takes the board away, so the panel is built anew at every opening.

#include <fmt/format.h>

#include <array>

#include "engine/assets/Skeleton.h"
#include "engine/core/Actions.h"
#include "engine/ui/Button.h"
#include "engine/ui/Controls.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "game/core/Define.h"
#include "game/core/Formats.h"
#include "game/core/GSound.h"
#include "game/core/keys/CityKeys.h"
#include "game/core/keys/LabyrinthKeys.h"
#include "game/data/RuleContext.h"
#include "game/labyrinth/LabyrinthFeature.h"
#include "game/labyrinth/LabyrinthRun.h"
#include "game/net/api/GameApis.h"
#include "game/rules/GiftOps.h"
#include "game/tutorial/GuideLines.h"
#include "game/ui/ConfirmDialogs.h"
#include "game/ui/LayoutBinding.h"
#include "game/ui/Panel.h"
#include "game/ui/PnlMgr.h"
#include "game/ui/widget/MapScrollView.h"

namespace zq {
namespace {

// labyrinthCards centres its rows on a width of 720 and labyrinthBoardOffset scrolls over a height
// of 3000, so these two cannot change alone.
constexpr float kBoardW = 720;
constexpr float kBoardH = 3000;
constexpr float kCardScale = 0.8f;
constexpr float kFollowUpSeconds = 0.5f;
constexpr float kJumpSeconds = 0.5f;
constexpr eng::Vec2 kStartCard{360, 330};
// Measured inside the card's body, which is scaled with the card, and not on the board.
constexpr eng::Vec2 kTokenAt{5, -40};
// Degrees about the horizontal axis: the board leans back, the chest, boxes and buttons stand up on it, the
// token a little less.
constexpr float kBoardTilt = -35;
constexpr float kStandUp = 45;
constexpr float kTokenStandUp = 35;
constexpr float kBackdropTilt = 40;
constexpr eng::Vec2 kChestAt{360, 2860};
constexpr int64_t kHelpMode = 2007;
constexpr int kMaxReloads = 3;
constexpr int64_t kHeal = 17, kRevive = 18, kHire = 14, kShop = 16;
const char* const kUiGame = "image/special/ui_game/";

// These kinds show their team's power on the card and open the enemy popup; the remaining kinds
// show no power.
bool isFightKind(int64_t kind) {
    return kind == 10 || kind == 11 || kind == 12 || kind == 13 || kind == 15;
}

std::string facePicture(int64_t kind) {
    switch (kind) {
        case 10: return "310315.png";
        case 11: return "310311.png";
        case 12: return "310312.png";
        case 13: return "310313.png";
        case 14: return "310316.png";
        case 15: return "310314.png";
        case 16: return "310317.png";
        case 17: return "310318.png";
        case 18: return "310319.png";
        default: return "";
    }
}

// Relies on bindSpines and drawChest adding the animation under kSpineChildName. Null is a normal
// answer, when the holder or its animation is absent, and callers have to test for it.
eng::SkeletonNode* spineOf(eng::Node* holder) {
    return holder ? dynamic_cast<eng::SkeletonNode*>(holder->getChildByName(kSpineChildName)) : nullptr;
}

// root keeps the layout alive and the bare pointers lead into it, so they are good only as long as
// root is held. A null root means the layout did not load, and such a card is skipped. state holds
// the display state last drawn; 0 means nothing drawn yet, and because labyrinthCardState gives 1
// to 10, it differs from any new state and forces a drawing.
struct Card {
    eng::NodePtr root;       // the layout root, on the board
    eng::Node* body = nullptr;  // pnlCard
    eng::Widget* face = nullptr;
    eng::Widget* back = nullptr;
    eng::Node* base = nullptr;
    eng::Node* highlight = nullptr;
    eng::Widget* box = nullptr;
    eng::Text* label = nullptr;
    eng::Node* powerGroup = nullptr;
    eng::Text* power = nullptr;
    LabyrinthCard node;
    int64_t state = 0;
};

// Each change of the run takes one path: a reply reaches merge, mergeLabyrinthReply updates view_,
// and redraw compares the cards with it. Nothing here edits view_ by hand except the reset in
// onEnter. A tap only sends a request or opens a popup, so the board changes when the server has
// answered. Animations are started where a card's state differs from the one drawn last, which is
// why Card keeps both its node and its state.
class pillage final : public Panel {
public:
    pillage(PanelContext& ctx, LabyrinthHooksPtr hooks) : Panel(ctx), hooks_(std::move(hooks)) {}

    void init() override {
        boardHolder_ = bind("pnlBoard");
        number_ = bind<eng::Text>("number");
        prog_ = bind<eng::LoadingBar>("prog");
        endTime_ = bind<eng::Text>("endTime");
        conqueror_ = bind<eng::Widget>("pillageBtn3");
        chestTemplate_ = bind<eng::Widget>("endBox");
        for (const char* t : {"nextBtn", "easyBtn", "hardBtn"}) bind(t);
        onTap("helpBtn", [this] { open("commonHelp", Value::record({{"mode", Value(kHelpMode)}})); });
        onTap(conqueror_, [this] { open("mallActivity", Value::record({{"mType", Value(3)}})); });
        onTap("pillageBtn4", [this] { open("pillageHeroList", Value::record({{"mType", Value(1)}})); });
        onTap("pillageBtn5", [this] { open("pillageHeroList", Value()); });
        onTap("pillageBtn1", [this] {
            if (ctx().sound) ctx().sound->playBgm(Value("33006"), false);
            open("shopLayer", Value::record({{"shopType", Value(4)}}));
        });
        // The list is built at the tap, so the popup gets the treasures held then and not the
        // empty list of the time init runs.
        onTap("pillageBtn2", [this] { open("pillageBuffStatistics", Value::record({{"buffList", ints(view_.buffList)}})); });
        buildBoard();
    }

    // The view is reset and the cards are made before the load is sent, so its reply finds an
    // empty view and cards to draw on. Until that reply is merged the cards stay hidden.
    void onEnter() override {
        view_ = {};
        reloads_ = 0;
        reloadsGaveUp_ = false;
        conqueror_->setVisible(hooks_->isConquerorOpen());
        makeCards();
        // The countdown starts with the first OK reply, because the end time comes with it. It is
        // run once directly so that the label does not wait a second for its first text.
        action(0, {}, [this](const Value& reply) {
            merge(reply);
            countdown();
            schedule("countdown", [this](float) { countdown(); }, 1.0f);
        });
        // Node panels built on LabyrinthPanel pass their OK replies to this key, so a step taken
        // in a popup updates the map the same way as one sent from here.
        setHandler(keys::pillage_refresh, [this](const Value& reply) {
            if (reply.getInt("action") == 7) showDrops(reply.getTable("drops"), {});
            merge(reply);
            return Value();
        });
        if (hooks_->guideLines && ctx().rules)
            hooks_->guideLines->checkGuideLine(*ctx().rules, GUIDE_LINE_TRIGGER_PILLAGE, 5, [] {});
        hooks_->markSeen();
    }

    void onReturn() override {
        ctx().otherHandler.call(keys::arenaMain_refresh);
        ctx().otherHandler.call(keys::refreshPointforAll);
        if (ctx().sound) ctx().sound->playBgm(Value("30001"));
        close();
    }

    // Timers and actions are stopped before the nodes go, since their callbacks work on the cards,
    // the token and the chest.
    void onExit() override {
        ctx().data.del("my_pillage_hero");
        unschedule("countdown");
        unschedule("followUp");
        unschedule("reload");
        for (Card& c : cards_)
            if (c.root) {
                c.root->stopAllActions();
                c.root->removeFromParent();
            }
        // Also sets the states back to 0 and clears the bare pointers, which would otherwise lead
        // into layouts that are gone.
        cards_ = {};
        // A null pointer is the sign for placeToken, drawChest and button to build their node, so
        // each one has to be reset and not only removed.
        for (eng::NodePtr* n : {&token_, &chest_, &next_, &easy_, &hard_})
            if (*n) {
                (*n)->stopAllActions();
                (*n)->removeFromParent();
                n->reset();
            }
        if (board_) board_->removeFromParent();
        board_.reset();
        content_.reset();
    }

private:
    void open(std::string_view name, PanelParams params) {
        if (ctx().panels) ctx().panels->open(name, std::move(params));
    }

    // Makes a fresh list at each call, so a popup that keeps it is not affected by later merges
    // into view_.
    static Value ints(const std::vector<int64_t>& list) {
        Value out = Value::newTable();
        for (int64_t v : list) out.push(Value(v));
        return out;
    }

    // A reply with another code than OK is dropped and leaves the view unchanged. What path means
    // depends on the code: with action 1 it is the node's index for a rest node, but 2, 3 or 4 for
    // the buttons at the end of a map.
    void action(int64_t code, std::optional<int64_t> path, std::function<void(const Value&)> onOk) {
        if (!ctx().apis) return;
        ctx().apis->LabyrinthApi.LabyrinthAction(
            whileShown([onOk = std::move(onOk)](const RpcRet& ret, const Value& reply) {
                if (ret.retcode == WCODE::OK) onOk(reply);
            }),
            code, path);
    }

    void showDrops(const Value& drops, std::function<void()> closed) {
        showCommenGetByInfoDrop([this](std::string_view p, PanelParams params) { open(p, std::move(params)); }, drops, 5,
                                {}, std::move(closed));
    }

    // ---- Board --------------------------------------------------------------------------------------------

    void buildBoard() {}

    void makeBoard() {
        const float h = ctx().define.adaptSize.height > 0 ? static_cast<float>(ctx().define.adaptSize.height) : 1280;
        // Kept for scrollTo, so that the offset is worked out from the same height the scroll view
        // gets.
        viewH_ = h;
        auto content = std::make_shared<eng::Node>();
        content->setContentSize({kBoardW, kBoardH});
        auto strip = [&](float y, bool flip) {
            auto img = eng::ImageView::create(std::string(kUiGame) + (y == 0 || flip ? "top.png" : "mid.png"),
                                              eng::TextureResType::Local, ctx().ui);
            img->setAnchorPoint({0.5f, 0});
            img->setPosition({360, y});
            // The anchor is on the lower edge, so the mirrored picture extends downward from y
            // 2950 and closes the top of the board.
            if (flip) img->setScaleY(-1);
            content->addChild(img);
        };
        strip(0, false);
        // Six middle strips, 450 apart, with their lower edges at 202, 652, 1102, 1552, 2002 and
        // 2452.
        for (int k = 0; k <= 5; ++k) strip(202 + 450.0f * static_cast<float>(k), false);
        strip(2950, true);
        content_ = content;
        board_ = MapScrollView::create(WidgetEnv::of(ctx()), {kBoardW, h}, {kBoardW, kBoardH}, content, 1);
        board_->setDirection(eng::ScrollDirection::Vertical);
        // Tilted back so its far end recedes; what stands on it is turned up again against the tilt. It turns
        // about its middle: turned about its lower edge, the near end (the start card, and the card a step
        // scrolls to 400 above that edge) would sink under the bottom buttons. Its lower left corner stands
        // at (0, -125) before the turn.
        board_->setAnchorPoint({0.5f, 0.5f});
        board_->setPosition({kBoardW / 2, -125 + h / 2});
        board_->setRotation3D({kBoardTilt, 0, 0});
        if (boardHolder_) {
            // Behind the board, leaning the other way, so the band the tilt leaves above it is not empty.
            auto backdrop = eng::ImageView::create(std::string(kUiGame) + "Bg.jpg", eng::TextureResType::Local, ctx().ui);
            backdrop->setAnchorPoint({0.5f, 0.5f});
            backdrop->setPosition({360, h / 2});
            backdrop->setRotation3D({kBackdropTilt, 0, 0});
            boardHolder_->addChild(backdrop, -1, "boardBackdrop");
            boardHolder_->addChild(board_, 0, "board");
        }
    }

    // Makes all 24 cards at once and hidden; redraw then only assigns nodes to them. The board
    // comes first because the cards are added to its content.
    void makeCards() {
        makeBoard();
        for (size_t k = 0; k < cards_.size(); ++k) {
            Card& c = cards_[k];
            eng::LayoutLoad load = createWidget(ctx().layouts, "pillageCardItem");
            // The slot stays with a null root and the cards after it keep their numbers, so one
            // failed layout does not shift the others.
            if (!load) continue;
            c.root = load.root;
            c.body = load.root->findChildByName("pnlCard");
            auto find = [&](const char* n) { return load.root->findChildByName(n); };
            c.face = dynamic_cast<eng::Widget*>(find("Button"));
            c.back = dynamic_cast<eng::Widget*>(find("Image_58"));
            c.base = find("spine");
            c.highlight = find("spine1");
            c.box = dynamic_cast<eng::Widget*>(find("box"));
            if (c.box) c.box->setRotation3D({kStandUp, 0, 0});
            c.label = dynamic_cast<eng::Text*>(find("nodeA1"));
            c.powerGroup = find("nodeA2");
            c.power = dynamic_cast<eng::Text*>(find("nodePowerNum"));
            bindSpines(*load.root);
            c.root->setAnchorPoint({0.5f, 0.5f});
            c.root->setScale(kCardScale);
            c.root->setVisible(false);
            c.root->setName(fmt::format("card{}", k + 1));
            if (content_) content_->addChild(c.root);
            // Captures the slot number and not the node, since a slot can get another node at a
            // redraw; tapCard looks up what the slot holds at the tap.
            if (c.face) cellTouch(c.face, [this, k](eng::Widget&) { tapCard(k); }, {}, ctx().touchEnv());
            if (c.box)
                touch(
                    c.box,
                    [this](eng::Widget&, eng::TouchEventType, bool doaction) {
                        // The offer is read when the box is touched, so it is the one of the last
                        // merge.
                        if (doaction) open("pillageRewardSelect", Value::record({{"buffList", ints(view_.buffListForShow)}}));
                    },
                    {}, ctx().touchEnv());
        }
    }

    // A card's layout is loaded outside the panel's binding: its animations are attached here.
    void bindSpines(eng::Node& root) {
        for (const char* n : {"spine", "spine1"})
            if (eng::Node* holder = root.findChildByName(n); holder && ctx().skeletons)
                if (auto s = createSpineByFormat(*ctx().skeletons, holder->getCustomProperty(), ctx().log))
                    holder->addChild(s, 0, std::string(kSpineChildName));
    }

    // ---- Merge and redraw ---------------------------------------------------------------------------------

    void merge(const Value& reply) {
        const LabyrinthThen then = mergeLabyrinthReply(view_, reply, ctx().data, ctx().log);
        // A merged reply ends the row of reloads. A reply that merged nothing does not count, and
        // once the limit has been reported the count stays where it is until the next opening.
        if (then != LabyrinthThen::Reload && then != LabyrinthThen::None && !reloadsGaveUp_) reloads_ = 0;
        switch (then) {
            case LabyrinthThen::None:
                return;
            case LabyrinthThen::Reload:
                reload();
                return;
            case LabyrinthThen::ChestOpened: {
                const Value drops = reply.getTable("drops");
                // The view already holds the state after the chest, so the board shows it while
                // the drops popup is open.
                redraw();
                if (getCommenGetFormatDataByDropData(drops).empty()) {
                    // Nothing to show: the end test at once.
                    if (runComplete()) open("pillageVictory", Value());
                    return;
                }
                // The popup can close after this screen has gone; whileShown then drops the end
                // test. The test reads the view when the popup closes, not now.
                showDrops(drops, whileShown([this] {
                    if (runComplete()) open("pillageVictory", Value());
                }));
                return;
            }
            case LabyrinthThen::FollowUp:
                redraw();
                followUp();
                return;
            case LabyrinthThen::RewardSelect:
                redraw();
                // The merge that answers RewardSelect has just stored the offer in
                // buffListForShow, so the popup can open at once.
                open("pillageRewardSelect", Value::record({{"buffList", ints(view_.buffListForShow)}}));
                return;
            case LabyrinthThen::Redraw:
                redraw();
                return;
        }
    }

    // A run that keeps changing under the player is asked for again at most three times in a row, 1, 2 and
    // 4 s apart; then a toast and no more reloads until the next opening.
    void reload() {
        if (reloads_ >= kMaxReloads) {
            if (!reloadsGaveUp_ && ctx().hooks.showToast) ctx().hooks.showToast(ctx().lan("迷宫数据已变化，请重新进入"), 1);
            reloadsGaveUp_ = true;
            return;
        }
        const float delay = static_cast<float>(1 << reloads_);
        ++reloads_;
        // The answer goes through merge again, so another Reload comes back here and takes the
        // next delay: 1 << 0, 1 << 1 and 1 << 2 give 1, 2 and 4.
        schedule("reload", [this](float) { action(0, {}, [this](const Value& r) { merge(r); }); }, delay, 1);
    }

    // Maps 3 and 4 have no next map to choose, so the run ends there once level 10 has reached
    // status 9.
    bool runComplete() const {
        return (view_.cur_map == 3 || view_.cur_map == 4) && view_.cur_level == kLabyrinthLevels && view_.status == 9;
    }

    void followUp() {
        // Drops a follow-up still waiting from an earlier step, so that two steps in quick
        // succession do not both open popups.
        unschedule("followUp");
        // The kind is fixed now, but status, node and shop are read when the timer fires. A reply
        // merged during the half second can therefore still bring the treasure offer, although
        // FollowUp is answered only at status 0.
        const int64_t kind = view_.kindAt(view_.cur_level, view_.cur_node);
        schedule(
            "followUp",
            [this, kind](float) {
                if (kind == kShop)
                    open("pillageShop", Value::record({{"BtnState", Value(4)},
                                                       {"index", Value(view_.cur_node)},
                                                       {"shop", view_.shopAt(view_.cur_level, view_.cur_node)}}));
                if (view_.status == 1)
                    open("pillageRewardSelect", Value::record({{"buffList", ints(view_.buffListForShow)}}));
            },
            kFollowUpSeconds, 1);
    }

    // Brings the board in line with view_. Nodes are assigned first, then states, then the token,
    // the chest and the progress, because the token is placed by the states just set. Calling it
    // again with an unchanged view starts no new card animation, unless the last merge asked for a
    // full redraw.
    void redraw() {
        if (!view_.hasLevels) return;
        Card& start = cards_[0];
        if (start.root) {
            start.root->setVisible(true);
            start.root->setPosition(kStartCard);
            // The start card reuses the node layout but shows only its base; it has no face to
            // tap.
            for (eng::Node* n : {static_cast<eng::Node*>(start.face), static_cast<eng::Node*>(start.back), start.highlight,
                                 static_cast<eng::Node*>(start.box), static_cast<eng::Node*>(start.label), start.powerGroup})
                if (n) n->setVisible(false);
            start.state = 2;
        }
        const std::vector<LabyrinthCard> nodes = labyrinthCards(view_, ctx().log);
        std::optional<size_t> justTaken;
        // Node k goes to slot k + 1, because slot 0 is the start card.
        for (size_t k = 0; k < nodes.size() && k + 1 < cards_.size(); ++k) {
            Card& c = cards_[k + 1];
            if (!c.root) continue;
            // Has to be read before c.node is overwritten. On a full redraw every card counts as
            // new, even if level and index happen to be the same.
            const bool sameNode = c.node.level == nodes[k].level && c.node.index == nodes[k].index && !view_.fullRedraw;
            c.node = nodes[k];
            c.root->setPosition({c.node.x, c.node.y});
            // For level 3, index 2 and kind 16 the card's tag is 302 and the face's tag 3216.
            c.root->setTag(static_cast<int>(c.node.tag()));
            if (c.face) c.face->setTag(static_cast<int>(c.node.faceTag()));
            if (c.box) c.box->setTag(static_cast<int>(c.node.faceTag()));
            // Faces are refreshed only for nodes still ahead and for the current level while its
            // status is 0. A card already passed does not show its face any more.
            if (c.node.level > view_.cur_level || (c.node.level == view_.cur_level && view_.status == 0)) drawFace(c);
            const int64_t state = labyrinthCardState(view_, c.node);
            // A slot that gets another node must not animate from the state of the old one; with 0
            // look draws the new state directly.
            if (!sameNode) c.state = 0;
            if (state != c.state) {
                const int64_t was = c.state;
                c.state = state;
                look(c, was);
                // Remembers the card that has become a passed one in this redraw, which is where
                // the token has to go.
                if (state == 2) justTaken = k + 1;
            }
            if (view_.fullRedraw) popUp(c);
        }
        // Cards without a node (a map of fewer nodes) are hidden.
        for (size_t k = nodes.size() + 1; k < cards_.size(); ++k)
            if (cards_[k].root) {
                cards_[k].root->setVisible(false);
                // Clears the slot as well as hiding it, so that a later map with more nodes draws
                // it from scratch.
                cards_[k].state = 0;
                cards_[k].node = {};
            }
        placeToken(justTaken);
        drawChest();
        const int64_t n = labyrinthProgress(view_);
        // 13 levels done read "13/30" and fill the bar to about 43 percent.
        number_->setString(fmt::format("{}/30", n));
        prog_->setPercent(static_cast<float>(n) / 30.0f * 100.0f);
    }

    void drawFace(Card& c) {
        if (c.back)
            if (auto* img = dynamic_cast<eng::ImageView*>(c.back))
                img->loadTexture(std::string(kUiGame) + (view_.cur_map == 4 ? "310301.png" : "310302.png"));
        if (auto* b = dynamic_cast<eng::Button*>(c.face)) b->loadTextureNormal(std::string(kUiGame) + facePicture(c.node.kind));
        const bool fight = isFightKind(c.node.kind);
        if (c.label) c.label->setVisible(!fight);
        if (c.label) c.label->setString("");
        if (c.powerGroup) c.powerGroup->setVisible(fight);
        if (fight && c.power) {
            int64_t sum = 0;
            const Value team = view_.enemyAt(c.node.level, c.node.index).getTable("team_hero");
            // Adds up the power of every entry of the node's team; a node without a team sums to
            // 0.
            for (int64_t i = 1; i <= team.len(); ++i) sum += team.get(i).getInt("hero_power");
            c.power->setString(getPowerShow(sum));
        }
    }

    void popUp(Card& c) {
        // Stops an earlier scaling, and also the delayed hiding that look starts for state 1,
        // which would otherwise make the reused card vanish after it has popped up.
        c.root->stopAllActions();
        c.root->setScale(0.01f);
        // Levels appear one after another: with cur_level 3 a card of level 6 waits 0.3 s, while
        // cards at or below level 3 start at once, because a negative difference is raised to 0.
        const float wait = 0.1f * static_cast<float>(std::max<int64_t>(0, c.node.level - view_.cur_level));
        c.root->runAction(eng::Sequence::create(eng::Delay::create(wait), eng::ScaleTo::create(0.1f, 0.8f),
                                                eng::ScaleTo::create(0.1f, 0.3f), eng::ScaleTo::create(0.1f, 0.7f),
                                                eng::ScaleTo::create(0.1f, kCardScale)));
    }

    // Base only for states 2 and 3, face and highlight for 4 and 7, the treasure box for 5, the
    // face alone for 6, 8 and 10, and face with back for 9. State 1 removes the card. The previous
    // state decides whether a change is animated: from 0 it is drawn at once, from 9 to 6 the card
    // turns over.
    void look(Card& c, int64_t was) {
        auto show = [](eng::Node* n, bool on) {
            if (n) n->setVisible(on);
        };
        const int64_t s = c.state;
        if (s == 1) {
            show(c.face, false);
            show(c.back, false);
            show(c.highlight, false);
            show(c.box, false);
            // A card that was never drawn has nothing to fade out, so after a load it is simply
            // hidden.
            if (was == 0) {
                c.root->setVisible(false);
                return;
            }
            eng::SkeletonNode* base = spineOf(c.base);
            if (base) base->setAnimation(0, "1", false);
            // Without an animation the wait is 0 and the card is hidden without delay.
            const float t = base ? base->getAnimationDuration("1").value_or(0) : 0;
            // Holding the card by reference works because cards_ is a fixed array inside the
            // panel, and whileShown drops the call after the exit. Animation "2" is set looping
            // again so that the base is ready when the slot is reused.
            c.root->runAction(eng::Sequence::create(eng::Delay::create(t), eng::CallFunc::create(whileShown([&c] {
                                                        c.root->setVisible(false);
                                                        if (eng::SkeletonNode* b = spineOf(c.base)) b->setAnimation(0, "2", true);
                                                    }))));
            return;
        }
        c.root->setVisible(true);
        show(c.base, true);
        show(c.face, s == 4 || s >= 6);
        show(c.back, s == 9 || (s == 6 && was == 9));
        show(c.highlight, s == 4 || s == 7);
        show(c.box, s == 5);
        // Undoes a turn that an earlier flip may have left part way, since slots are reused.
        if (c.face && (s == 4 || s >= 6)) c.face->setRotation3D({0, 0, 0});
        if (s == 6 && was == 9 && c.back) {
            // The hidden card turns face up: the back turns away, then the face turns in.
            show(c.base, false);
            // The two halves take 0.2 s each. At 90 degrees the back is seen edge-on, so the swap
            // to the face does not show. The base stays hidden until the face has turned in.
            c.back->setRotation3D({0, 0, 0});
            c.face->setVisible(false);
            c.back->runAction(eng::Sequence::create(
                eng::RotateBy3D::create(0.2f, {0, 90, 0}), eng::Hide::create(), eng::CallFunc::create(whileShown([&c] {
                    if (c.face) {
                        c.face->setVisible(true);
                        // The turn that follows is relative, so starting at -90 and adding 90
                        // leaves the face flat at 0.
                        c.face->setRotation3D({0, -90, 0});
                        c.face->runAction(eng::Sequence::create(eng::RotateBy3D::create(0.2f, {0, 90, 0}),
                                                                eng::CallFunc::create([&c] {
                                                                    if (c.base) c.base->setVisible(true);
                                                                })));
                    }
                }))));
        }
    }

    // ---- Token, chest, end buttons ------------------------------------------------------------------------

    void placeToken(std::optional<size_t> justTaken) {
        // The token is built once per opening and afterwards only moves from card to card.
        if (!token_) {
            token_ = std::make_shared<eng::Node>();
            token_->setName("token");
            token_->setRotation3D({kTokenStandUp, 0, 0});
            if (ctx().skeletons)
                if (auto s = createSpineByFormat(*ctx().skeletons, "spine:ui.431106:1:1:1", ctx().log)) {
                    s->setScale(0.7f);
                    token_->addChild(s);
                }
        }
        std::optional<size_t> target;
        // After a load the token belongs on the passed card of the highest level: with state 2 on
        // levels 1, 2 and 3 it takes level 3. If no card has state 2 it goes to the start card,
        // slot 0.
        if (view_.fullRedraw) {
            int64_t best = -1;
            target = 0;
            for (size_t k = 1; k < cards_.size(); ++k)
                if (cards_[k].state == 2 && cards_[k].node.level > best) {
                    best = cards_[k].node.level;
                    target = k;
                }
        } else {
            // Without a newly passed card there is no target, and both the token and the scroll
            // position stay as they are.
            target = justTaken;
        }
        if (!target || !cards_[*target].root) return;
        Card& to = cards_[*target];
        scrollTo(to.root->getPositionY());
        eng::Node* from = token_->getParent();
        // No jump after a load, for a token not placed yet, or when it already stands on the
        // target.
        if (view_.fullRedraw || !from || from == to.body) {
            attachToken(to);
            return;
        }
        // The jump: from the card it stands on, over the board, onto the new card.
        const bool leftward = from->getParent() && from->getParent()->getPositionX() > to.root->getPositionX();
        // Raises the card left behind above its neighbours, because the token is still its child
        // during the jump and would otherwise pass beneath them.
        if (from->getParent()) from->getParent()->setLocalZOrder(1);
        // The jump is a fixed step to the left or right and not the true distance; attachToken
        // then puts the token exactly in place on the new card.
        token_->runAction(eng::Sequence::create(
            eng::JumpBy::create(kJumpSeconds, {leftward ? -95.0f : 95.0f, 250}, 300, 1),
            eng::CallFunc::create(whileShown([this, k = *target] { attachToken(cards_[k]); }))));
    }

    // Moves the token under the card's body, so it follows the card's position and scale. The
    // actions are stopped before the position is set, so that a jump still running cannot move it
    // again.
    void attachToken(Card& card) {
        if (!card.body) return;
        token_->stopAllActions();
        auto keep = token_;
        if (token_->getParent()) token_->removeFromParent(false);
        token_->setPosition(kTokenAt);
        card.body->addChild(keep, 10, "token");
    }

    void scrollTo(float y) {
        if (board_) board_->setContentOffset({0, labyrinthBoardOffset(y, viewH_)});
    }

    // Clones a node of the panel's layout onto the board, where it scrolls with the cards. The
    // result is null when the template or the board is absent, and the next redraw that needs the
    // node tries again.
    eng::NodePtr copyOf(const char* name) {
        eng::Node* t = child(name);
        eng::NodePtr copy = t ? t->clone() : nullptr;
        if (!copy || !content_) return nullptr;
        copy->setVisible(true);
        content_->addChild(copy);
        return copy;
    }

    void drawChest() {
        const bool four = view_.cur_map == 4;
        // Map 4 uses a second set of animations numbered 10 higher: the name for base 13 is "13"
        // on the other maps and "23" there.
        auto chestAnim = [four](int base) { return std::to_string(base + (four ? 10 : 0)); };
        // Tells a chest built in this call from one already on the board. A new one goes straight
        // to its resting look, while an existing one plays the change.
        bool made = false;
        if (!chest_) {
            chest_ = copyOf("endBox");
            if (!chest_) return;
            made = true;
            chest_->setName("chest");
            chest_->setPosition(kChestAt);
            chest_->setRotation3D({kStandUp, 0, 0});
            if (ctx().skeletons)
                if (auto s = createSpineByFormat(*ctx().skeletons, "spine:ui.431108", ctx().log)) {
                    s->setTwoColorTint(true);
                    s->setPosition({75, 75});
                    chest_->addChild(s, 0, std::string(kSpineChildName));
                }
            if (auto* w = dynamic_cast<eng::Widget*>(chest_.get()))
                cellTouch(w, [this](eng::Widget&) { openChest(); }, {}, ctx().touchEnv());
        }
        eng::SkeletonNode* anim = spineOf(chest_.get());
        // Each redraw hides the end buttons, and endChoice shows again those that still apply.
        // This clears them after a new map has started.
        for (eng::NodePtr* b : {&next_, &easy_, &hard_})
            if (*b) (*b)->setVisible(false);
        const int64_t L = view_.cur_level, S = view_.status;
        if (L == kLabyrinthLevels && S == 2) {
            chest_->setVisible(true);
            if (!anim) return;
            if (made) {
                anim->setAnimation(0, chestAnim(13), true);
            } else {
                // Plays the change once and queues the looping animation behind it.
                anim->setAnimation(0, chestAnim(12), false);
                anim->addAnimation(0, chestAnim(13), true);
            }
        } else if (L == kLabyrinthLevels && S == 9) {
            // A chest built just now at status 9 was opened before this screen came up, so there
            // is nothing to play and the choice is offered at once.
            if (made || !anim) {
                chest_->setVisible(false);
                endChoice();
                return;
            }
            anim->setAnimation(0, chestAnim(14), false);
            const float t = anim->getAnimationDuration(chestAnim(14)).value_or(0);
            // The buttons appear where the chest stands, so they wait until its animation has
            // ended and it is hidden.
            chest_->runAction(eng::Sequence::create(eng::Delay::create(t), eng::CallFunc::create(whileShown([this] {
                                                        if (chest_) chest_->setVisible(false);
                                                        endChoice();
                                                    }))));
        } else {
            // Also brings the chest back after a change of map, since the same node is used again
            // for the next one.
            chest_->setVisible(true);
            if (anim) anim->setAnimation(0, chestAnim(11), true);
        }
    }

    void endChoice() {
        if (view_.cur_map == 1) {
            button(next_, "nextBtn", {360, 2860}, 2);
        } else if (view_.cur_map == 2) {
            // With the hard map locked the remaining button stands in the middle at x 360 under
            // another label; with it unlocked the two stand at 160 and 560.
            const bool hardOpen = hooks_->isUnlock(num(FuncType::FuncType_pillage_hard));
            button(easy_, "easyBtn", hardOpen ? eng::Vec2{160, 2860} : eng::Vec2{360, 2860}, 3);
            if (auto* lbl = easy_ ? dynamic_cast<eng::Text*>(easy_->findChildByName("easyLbl")) : nullptr)
                lbl->setString(ctx().lan(hardOpen ? "简单" : "下一局"));
            if (hardOpen) button(hard_, "hardBtn", {560, 2860}, 4);
        } else if (view_.action == 0) {
            // Only a load gets here with action 0. After the chest itself, action 10, merge opens
            // the victory panel once the drops are closed, so it does not open twice.
            open("pillageVictory", Value());
        }
    }

    void button(eng::NodePtr& b, const char* name, eng::Vec2 at, int64_t path) {
        if (!b) {
            b = copyOf(name);
            if (!b) return;
            b->setRotation3D({kStandUp, 0, 0});
            // The tap keeps the path of the first call. That holds because each of the three
            // buttons is always requested with the same path.
            if (auto* w = dynamic_cast<eng::Widget*>(b.get()))
                onTap(w, [this, path] {
                    // Tested again at the tap, because the run may have moved on since the button
                    // was shown.
                    if (view_.cur_level != kLabyrinthLevels || view_.status != 9) return;
                    // The reply to a map start carries another cur_map, which makes the merge
                    // replace the whole map and ask for a full redraw.
                    action(1, path, [this](const Value& r) { merge(r); });
                });
        }
        // Set on each call and not only when the button is made, since the easy button's place
        // depends on the unlock.
        b->setPosition(at);
        b->setVisible(true);
    }

    void openChest() {
        // The chest can be touched at any time during the run, but only status 2 on level 10 lets
        // the request out.
        if (view_.cur_level != kLabyrinthLevels || view_.status != 2) return;
        action(10, {}, [this](const Value& r) { merge(r); });
    }

    // ---- Countdown and taps -------------------------------------------------------------------------------

    void countdown() {
        if (!endTime_ || !view_.expired) return;
        // Worked out anew from the end time at each tick, so late or missed ticks add no error.
        const double left = *view_.expired - (ctx().rules ? ctx().rules->now() : 0.0);
        endTime_->setString(left <= 0 ? ctx().lan("已过期") : getLeftTime(left));
    }

    void tapCard(size_t k) {
        const Card& c = cards_[k];
        const int64_t level = c.node.level, index = c.node.index, kind = c.node.kind, state = c.state;
        // A card that still shows its back answers with a toast and gives nothing away about its
        // node.
        if (state == 9) {
            if (ctx().hooks.showToast) ctx().hooks.showToast(ctx().lan("未解锁"), 1);
            return;
        }
        if (isFightKind(kind)) {
            const Value npc = view_.enemyAt(level, index);
            if (!npc.getTable("team_hero").isTable()) return;
            // The popup gets the display state as BtnState: 4 for the node the run stands on and 7
            // for one that can be taken next.
            open("pillageEnemyInfo", Value::record({{"BtnState", Value(state)},
                                                    {"index", Value(index)},
                                                    {"type", Value(kind)},
                                                    {"npc", npc},
                                                    {"buffList", ints(view_.buffList)},
                                                    {"hero_level", Value(view_.hero_lvl)}}));
        } else if (kind == kHire) {
            if (!view_.lab_pending_hero.isTable()) return;
            Value offer;
            // Offers are matched by level alone, and the last match wins. Without a match offer
            // stays nil and the popup gets two empty lists.
            for (int64_t i = 1; i <= view_.lab_pending_hero.len(); ++i)
                if (view_.lab_pending_hero.get(i).getInt("level") == level) offer = view_.lab_pending_hero.get(i);
            auto listOr = [](const Value& v) { return v.isTable() ? v : Value::newTable(); };
            open("pillageHire", Value::record({{"BtnState", Value(state)},
                                               {"index", Value(index)},
                                               {"hero_gid", listOr(offer.getTable("hero_gid"))},
                                               {"hero_pwr", listOr(offer.getTable("hero_pwr"))},
                                               {"hero_level", Value(view_.hero_lvl)},
                                               {"sum_equip_color", Value(view_.sum_equip_color)},
                                               {"sum_equip_level", Value(view_.sum_equip_level)}}));
        } else if (kind == kShop) {
            open("pillageShop", Value::record({{"BtnState", Value(state)},
                                               {"index", Value(index)},
                                               {"shop", view_.shopAt(level, index)}}));
        } else if (kind == kHeal || kind == kRevive) {
            // Rest nodes have no panel of their own; only state 7, a node within reach, offers the
            // step.
            restNode(kind, index, state == 7);
        }
    }

    void restNode(int64_t kind, int64_t index, bool selectable) {
        const bool heal = kind == kHeal;
        const std::string title = ctx().lan(heal ? "治疗" : "复活");
        const char* text = heal ? "所有存活的头目恢复50%的生命。"
                                : "随机复活一名已经阵亡的头目，并回复50点怒气。如果无人阵亡，那么生命最低的头目获得此恢复。";
        if (!ctx().dialogs) return;
        // Out of reach the dialog only explains the node and has a single button, so nothing can
        // be sent from it.
        if (!selectable) {
            ctx().dialogs->showConfirmTips4(ConfirmTips4Options{
                .strTitle = title, .strContent = ctx().lan(text), .strConfirm = ctx().lan("确定")});
            return;
        }
        ctx().dialogs->showConfirmTips(ConfirmTipsOptions{
            .strTitle = title,
            .strContent = ctx().lan(std::string(text) + "是否使用？"),
            .strCancel = ctx().lan("取消"),
            .strConfirm = ctx().lan("确定"),
            .confirmCallback = std::function<void()>(whileShown([this, index] {
                // The reply is handed to the "pillage_refresh" handler like the replies of the
                // node panels, and from there reaches merge.
                action(1, index,
                       [this](const Value& reply) { ctx().otherHandler.call(keys::pillage_refresh, reply); });
            }))});
    }

    LabyrinthHooksPtr hooks_;
    eng::Node* boardHolder_ = nullptr;
    eng::Text* number_ = nullptr;
    eng::LoadingBar* prog_ = nullptr;
    eng::Text* endTime_ = nullptr;
    eng::Widget* conqueror_ = nullptr;
    eng::Widget* chestTemplate_ = nullptr;
    std::shared_ptr<MapScrollView> board_;
    eng::NodePtr content_;
    // Null until first needed; each lives on the board's content and is dropped at the exit.
    eng::NodePtr token_, chest_, next_, easy_, hard_;
    // A fixed array, because animation callbacks hold references to its elements; a container that
    // moves them would break these.
    std::array<Card, kLabyrinthCards> cards_{};
    LabyrinthView view_;
    float viewH_ = 1280;
    int reloads_ = 0;
    bool reloadsGaveUp_ = false;
};

}  // namespace

void registerLabyrinthPanels(PanelFactory& panels, LabyrinthHooksPtr hooks) {
    // Has to come before the hooks are captured: the panel calls isConquerorOpen, markSeen and
    // isUnlock through them without testing the pointer.
    if (!hooks) hooks = noLabyrinthHooks();
    panels.add("pillage", [hooks](PanelContext& ctx) -> std::shared_ptr<Panel> {
        return std::make_shared<pillage>(ctx, hooks);
    });
    registerLabyrinthBuffPanels(panels, hooks);
    registerLabyrinthEnemyInfo(panels, hooks);
    registerLabyrinthHeroPanels(panels, hooks);
    registerLabyrinthShopPanels(panels, hooks);
}

}  // namespace zq
