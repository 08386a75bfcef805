// street2: the campaign page, bottom page 3. Two views: the district view (the node map of the current
// district over the world map, with the idle chest, the attack button and the quick-idle button) and the
// world view (the city map with its 30 district icons and shades). Every opening shows the district view
// of the current node's district; the world view is reached through `goBack` and the attack button's
// unlock state. Around the maps: the chat strip with its channel picker, the friends and mail buttons
// with their red points, the weather, and the shared top and bottom bars.
//
// The page publishes the keys through which the fight flow, the chat cache, the friend list and the idle
// popups reach it (all removed when it closes), and runs the post-battle refresh: gain tips, the node's
// end story, the pointing hand, the progress on the district map and, after the next-stage button, the
// attack button again. The back key does nothing here.

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <numbers>
#include <vector>

#include "engine/assets/Skeleton.h"
#include "engine/core/Actions.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/campaign/AttackButton.h"
#include "game/campaign/CampaignFeature.h"
#include "game/campaign/CampaignMap.h"
#include "game/campaign/GuideChain.h"
#include "game/campaign/ShadeBase.h"
#include "game/chat/ChatMgr.h"
#include "game/city/CityTicker.h"
#include "game/city/city_main.h"
#include "game/core/keys/CampaignKeys.h"
#include "game/core/keys/CityKeys.h"
#include "game/data/DataViews.h"
#include "game/data/RuleContext.h"
#include "game/net/api/GameApis.h"
#include "game/rules/LoginOffers.h"
#include "game/tutorial/TutorialService.h"
#include "game/ui/AttributeFloaters.h"
#include "game/ui/AvatarPics.h"
#include "game/ui/BottomPage.h"
#include "game/ui/PicRules.h"
#include "game/ui/PnlMgr.h"
#include "game/ui/ResLoaders.h"
#include "game/ui/ResPaths.h"
#include "game/ui/ScreenBars.h"
#include "game/ui/TextureGuards.h"
#include "game/ui/widget/MapScrollView.h"

namespace zq {

namespace {

// SACLEBIG is the world map's zoom behind a district, SCALEMIN its zoom in the world view.
// ICOSCALE is shared by the district icons and the reveal picture, which must cover an icon
// exactly.
constexpr float SACLEBIG = 1.3f;
constexpr float SCALEMIN = 0.5f;
constexpr float ICOSCALE = 1.4f;
// Stacking on the world map: tiles lie under the shades, the shades under the icons, and the
// reveal animation above them.
constexpr int kTileZ = 1, kShadeZ = 3, kIconZ = 4, kRevealZ = 99;
// Marks the picture on a node marker, so that a redraw can find it and replace a plain icon or
// reuse a skeleton.
constexpr int kPictureTag = 99;
// Its own tag lets the pulse be stopped without ending other actions on the same picture.
constexpr int kPulseTag = 8801;
constexpr float kCarSpeed = 70;               // map points a second
constexpr int64_t kGuideSlgDefeat = 9001500;  // GUIDE_LINE_TRIGGER_SLG_BATTLE_DEFEAT
constexpr const char* kRevealPng = "goNextBlock_png";
constexpr const char* kKeys[] = {
    keys::street2_goNextBlock,    keys::street2_checkGuideLine, keys::street2_refreshFriend,
    keys::street2_showMsg,        keys::street2_refreshOtherUI, keys::street_refreshMapAndUIEx,
    keys::street_refreshMapAndUI, keys::street_refreshTime,     keys::repGetUnionMemberStreet};

eng::Vec2 vec(const MapPoint& p) {
    return {static_cast<float>(p.x), static_cast<float>(p.y)};
}

// Accepts null, so a widget that the layout lacks is simply skipped.
void showNode(eng::Node* n, bool on) {
    if (n) n->setVisible(on);
}

// Channel 5 has its own text here; the other channels take the same tag as the ticker line.
std::string channelName(const TextLookup& text, int channel) {
    if (channel == 5) return text.lan("全部");
    return tickerTag(text, channel);
}

// One node of the district on show. The row is set when the item is made and is not null; the
// marker and the friend token are made later, the token not before a friend stands there.
struct NodeItem {
    int64_t id = 0;
    const conf::t_kd_cfg_stage_point_row* row = nullptr;
    std::shared_ptr<eng::Widget> weight;
    std::shared_ptr<eng::Node> friendIco;
    NodeMarkState stored = NodeMarkState::NotReached;  // a big node's skeleton state
};

// The page keeps two scroll views on top of each other: the world map, and the district map over
// it. inStreet_ says which one leads and blockIndex_ which district is on show; enterSelect(),
// outToMap() and goNextBlock() are the moves between them, and items_ holds the markers of the
// district.
class street2 final : public BottomPage {
public:
    street2(PanelContext& ctx, std::shared_ptr<const CampaignHooks> hooks)
        : BottomPage(ctx), hooks_(std::move(hooks)) {}

    // ---- Lifecycle
    // -----------------------------------------------------------------------------------------

    void init() override {
        map_ = bind<eng::Widget>("map");
        mapStreet_ = bind<eng::Widget>("mapStreet");
        panel3_ = bind<eng::Widget>("Panel_3");
        mapIco_ = bind<eng::Button>("mapIco");
        monster_ = bind<eng::Widget>("monster");
        box_ = bind<eng::Widget>("box");
        boxBack_ = bind<eng::ImageView>("boxBack");
        attack_ = bind<eng::Widget>("attack");
        btnText_ = bind<eng::Text>("btnText");
        goBack_ = bind<eng::Widget>("goBack");
        quick_ = bind<eng::Widget>("btnQuickHangUp");
        redTag_ = bind("redTag");
        handParent_ = bind("nodeSpHandParent");
        for (int i = 0; i < 3; ++i) labs_[i] = bind<eng::Text>(fmt::format("lab{}", i + 1));
        chatList_ = bind<eng::Widget>("nodeChatList");
        all_ = bind<eng::Text>("all");
        dropBox_ = bind<eng::Widget>("nodeDropBox");
        chatOther_ = bind<eng::Widget>("nodeChatOther");
        other_ = bind<eng::Text>("other");
        red6_ = bind("imgRedPoint_a6");
        red7_ = bind("imgRedPoint_a7");
        tagNum_ = bind<eng::Text>("tagNum");
        attrChange_ = bind("pnlAttributeChange");
        snow_ = bind("snow");
        rain_ = bind("rain");
        showNode(child("nodeChatAll"), false);
        // The icon and the monster marker are patterns: they stay hidden, and clones of them
        // become the district icons and node markers.
        showNode(mapIco_, false);
        showNode(monster_, false);
        showNode(box_->getChildByName("imgBox"), false);
        // panel3_ is shown during the change to the world view and the reveal. Being touchable, it
        // takes the taps that would otherwise reach the maps beneath, so each path that shows it
        // has to hide it again.
        panel3_->setTouchEnabled(true);

        bindTaps();
        // Must come before initBigMap(), which returns without doing anything while bigMap_ is
        // null.
        buildViews();
        initBigMap();
        other_->setString(ctx().text.lan(482220));
        if (handParent_)
            if (eng::Node* holder = handParent_->findChildByName("nodeSpine"))
                if (ctx().skeletons)
                    if (auto hand = createSpineByFormat(*ctx().skeletons, "spine:ui.431069:1:1", ctx().log))
                        holder->addChild(hand);
    }

    void onEnter() override {
        BottomPage::onEnter();
        // Takes over the channel chosen on the city page, if that page exists, so the strip goes
        // on with the same one.
        if (auto* city = dynamic_cast<city_main*>(ctx().panels->get("city_main")))
            chat_index_ = city->chat_index;
        const DeviceServices* device = hooks_->device();
        // The last chat option is offered unless the device reports 21; with no device services it
        // is offered. The drop box is 45 lower when the option is missing.
        const bool lanChannel = !device || device->chatLan() != 21;
        other_->setString(ctx().text.lan(482220));
        showNode(chatOther_, lanChannel);
        dropBox_->setContentSize({91, lanChannel ? 230.f : 185.f});
        refreshChat();
        guideSoft_ = params().getInt("guide_softGuideLineId");
        // The chest's start time comes from the player data; anything but a number leaves it
        // empty, and update() then draws no chest.
        const Value* bgn = ctx().data.peek("blockDrops", KeyRef("bgn_time"));
        bgnTime_ = bgn && bgn->isNumber() ? std::optional<double>(bgn->asNumber()) : std::nullopt;

        // This key passes its record on to show_Player_Up and leaves the map alone; a record that
        // is not a table is replaced by an empty one.
        setHandler(keys::street_refreshMapAndUIEx, [this](const Value& record) {
            const Value r = record.isTable() ? record : Value::newTable();
            if (ctx().otherHandler.has(keys::show_Player_Up))
                ctx().otherHandler.call(keys::show_Player_Up, r);
            return Value();
        });
        setHandler(keys::street_refreshMapAndUI, [this](const Value& record) {
            refreshMapAndUI(record);
            return Value();
        });
        showNode(dropBox_, false);
        // The argument decides whether the step found is carried out, with true as the fallback,
        // and the answer goes back to the caller.
        setHandler(keys::street2_checkGuideLine,
                   [this](const Value& v) { return Value(checkGuideLine(v.asBool(true))); });
        setHandler(keys::street2_refreshFriend, [this](const Value&) {
            refreshFriend();
            return Value();
        });
        // Redraws the token when the avatar changes; drawAvatar() does nothing while there is no
        // token.
        watch("user", "avatar", [this](const Value&, const Value&, KeyRef) { drawAvatar(); });
        setHandler(keys::street2_showMsg, [this](const Value&) {
            showMsg();
            return Value();
        });
        setHandler(keys::repGetUnionMemberStreet, [this](const Value&) {
            refreshFriend();
            return Value();
        });
        player_.reset();
        // Called by the idle box with the new start time after a collect. A value that is not a
        // number leaves the old time running.
        setHandler(keys::street_refreshTime, [this](const Value& t) {
            if (t.isNumber()) bgnTime_ = t.asNumber();
            return Value();
        });
        setHandler(keys::street2_goNextBlock, [this](const Value&) {
            goNextBlock();
            return Value();
        });
        setHandler(keys::street2_refreshOtherUI, [this](const Value&) {
            refreshOtherUI();
            return Value();
        });

        // The handlers are in place before this, as entering the district may run a guide step.
        // Without a current node, or a district for it, no district is entered.
        if (const RuleContext* r = ctx().rules) {
            const auto cur = getBlockProgress(r->store).cur_node;
            const auto district = cur ? getBlockIdByBlockNodeId(*r, *cur) : std::nullopt;
            if (district) enterSelect(*district);
        }
        initWeather();
        // Matches the chests, which onExit() removed: the next tick that finds a band other than 0
        // sets their tracks anew.
        count_ = 0;
        schedule(
            "street2_update", [this](float) { update(); }, 1);
        refreshRedPoint();
        schedule(
            "street2_redPoint", [this](float) { refreshRedPoint(); }, 1);
    }

    void onReturn() override {}

    void onExit() override {
        // The fade that would hide this cover again is stopped on the next line, so it is hidden
        // here.
        showNode(panel3_, false);
        mapStreet_->stopAllActions();
        // Ends the pulse of the district on show; the shades themselves live on until onRelease().
        if (auto it = shadeList_.find(blockIndex_); it != shadeList_.end() && it->second->picture())
            it->second->picture()->stopAllActionsByTag(kPulseTag);
        // The claim is shared by the shades, and clearing it means no shade holds it while the
        // page is closed.
        if (claim_) claim_->holder = nullptr;
        bgnTime_.reset();
        if (attrChange_) attrChange_->removeAllChildren();
        // Drops the markers, tokens, cars and road; the next enterSelect() builds them again.
        clearMapItem();
        for (auto& chest : chests_)
            if (chest) {
                chest->clearTracks();
                chest->removeFromParent();
                chest.reset();
            }
        // Makes update() build the chests again on the next opening.
        chestsMade_ = false;
        showNode(box_->getChildByName("imgBox"), false);
        if (box_) {
            std::vector<eng::NodePtr> extra;
            // imgBox belongs to the layout and stays. The others are gathered first, because
            // removing a child would change the list being walked.
            for (const eng::NodePtr& c : box_->getChildren())
                if (c->getName() != "imgBox") extra.push_back(c);
            for (const eng::NodePtr& c : extra) c->removeFromParent();
        }
        if (sunshine_) {
            sunshine_->stopAllActions();
            sunshine_->removeFromParent();
            // initWeather() keeps an existing sun, so it is dropped here to let the next opening
            // draw its own weather.
            sunshine_.reset();
        }
        if (ctx().hooks.setMask) ctx().hooks.setMask(false);
    }

    // Empties the world map and lays the bare tiles again. Icons and shades come back with the
    // next move to the world view, drawn for the district reached by then.
    void onRelease() override {
        clearMapItem();
        if (bigMap_) {
            if (eng::Node* png = bigMap_->getChildByName(kRevealPng)) png->removeFromParent();
            for (auto& [id, ico] : icoList_) {
                if (eng::Node* hand = ico->getChildByName("handspine")) hand->removeFromParent();
                ico->loadTextureNormal(getAlpha());
                ico->removeFromParent();
            }
            for (auto& [id, shade] : shadeList_) {
                shade->stopAllActions();
                shade->setShadeFrame("0");
                shade->removeFromParent();
            }
            bigMap_->removeAllChildren();
        }
        // The lists must be empty before initBigMap() runs, since it fills the overlay lists with
        // the new sprites.
        icoList_.clear();
        shadeList_.clear();
        xianList_.clear();
        xianList2_.clear();
        // Without this buildIconsAndShades() would return at once and the world view would have no
        // icons.
        builtWorld_ = false;
        initBigMap();
    }

    // ---- For tests
    // -----------------------------------------------------------------------------------------
    bool inStreet() const { return inStreet_; }

private:
    const RuleContext* rules() const { return ctx().rules; }

    // ---- Taps
    // ----------------------------------------------------------------------------------------------

    void bindTaps() {
        onTap(box_, [this] { hooks_->openPnl("blockHangUp", Value::newTable()); });
        onTap(quick_, [this] { hooks_->clickFuncType(num(FuncType::FuncType_BlockHangUp_Quick)); });
        onTap("chatPan", [this] {
            // The chat panel numbers its tabs differently: channel 4 opens 3, channel 5 opens 1
            // and channel 21 opens 4. The rest pass through, so 2 opens 2.
            const int from = chat_index_ == 4    ? 3
                             : chat_index_ == 5  ? 1
                             : chat_index_ == 21 ? 4
                                                 : chat_index_;
            ctx().panels->open("chat", PanelParams(Value::record({{"from", Value(from)}})));
        });
        onTap("mmBtn1", [this] { hooks_->clickFuncType(num(FuncType::FuncType_SocialFriend)); });
        onTap("mmBtn2", [this] { hooks_->clickFuncType(num(FuncType::FuncType_Mail)); });
        onTap("nodeChatToggle", [this] { toggleDropBox(); });
        const std::array<std::pair<const char*, int>, 4> options = {std::pair{"nodeChatWorld", 1},
                                                                    {"nodeChatUnion", 2},
                                                                    {"nodeChatPrivate", 4},
                                                                    {"nodeChatOther", 21}};
        // Picking a channel closes the box, stores the channel and redraws the strip. Each lambda
        // holds its own copy of the channel.
        for (auto [name, channel] : options)
            onTap(name, [this, channel = channel] {
                showNode(dropBox_, false);
                chat_index_ = channel;
                refreshChat();
            });
        onTap(attack_, [this] {
            // An open guide tip is closed first, so it does not stay over whatever the attack
            // button opens.
            if (hooks_->tutorial()) hooks_->tutorial()->closeGuideTips();
            pressAttack(1);
        });
        onTap(goBack_, [this] { goBackMap(); });
        bindCurrencyTips(*this, ctx());
    }

    // Leaving the page ends the tutorial step shown on it: the hero line points at the bar's hero tab
    // here and goes on only once that step is recorded.
    void btnEvent_bottomClose() override {
        if (hooks_->tutorial()) hooks_->tutorial()->closeGuideTips();
        close();
    }

    // The callbacks hold this page and its context by reference, so the result is built for a
    // single call and must not be kept beyond the page's life.
    CampaignUi campaignUi() {
        PanelContext& c = ctx();
        return CampaignUi{
            .openPanel = [&c](std::string_view panel,
                              Value p) { c.panels->open(panel, PanelParams(std::move(p))); },
            .toast = [this](const std::string& text) { toast(text); },
            .callHandler = [&c](std::string_view key) { c.otherHandler.call(key); },
        };
    }
    void pressAttack(int mode) {
        if (rules()) execBlockBottomButtonEvent(*rules(), campaignUi(), mode);
    }
    // Without a toast hook the text goes to the log, so the message is not lost.
    void toast(const std::string& text) {
        if (ctx().hooks.showToast)
            ctx().hooks.showToast(text, 1);
        else
            ctx().log.info("toast: " + text);
    }

    // The colours are set just before the box opens, so a channel changed from elsewhere is marked
    // correctly.
    void toggleDropBox() {
        if (dropBox_->isVisible()) {
            dropBox_->setVisible(false);
            return;
        }
        const std::array<std::pair<const char*, int>, 4> options = {std::pair{"nodeChatWorld", 1},
                                                                    {"nodeChatUnion", 2},
                                                                    {"nodeChatPrivate", 4},
                                                                    {"nodeChatOther", 21}};
        // The current channel is greyed. Channel 5 is not among the options, so with it none is
        // grey.
        for (auto [name, channel] : options)
            if (eng::Node* n = child(name))
                n->setColor(channel == chat_index_ ? eng::Color3B{128, 128, 128}
                                                   : eng::Color3B{255, 255, 255});
        dropBox_->setVisible(true);
    }

    // ---- Map views
    // -----------------------------------------------------------------------------------------

    float adaptedHeight() const {
        const float h = static_cast<float>(ctx().define.adaptSize.height);
        // An adapted height of zero or less falls back to the design height.
        return h > 0 ? h : static_cast<float>(Define::uiDesignHeight);
    }
    float designWidth() const { return static_cast<float>(Define::uiDesignWidth); }

    // Builds the containers of both maps once; the contents follow later, the tiles from
    // initBigMap() and the district from refreshMapData().
    void buildViews() {
        claim_ = std::make_shared<ShadeClaim>();
        const float h = adaptedHeight();
        // Used when the zoom table cannot be read; row 1 gives the real size.
        eng::Size world{2880, 5120};
        if (rules())
            if (const auto* zoom = rules()->cfg.get_t_kd_cfg_stage_zoom_by(1))
                world = {static_cast<float>(zoom->Width), static_cast<float>(zoom->Length)};
        if (map_) {
            map_->setAnchorPoint({0, 0});
            map_->setPosition(0, 100);
            // At a height of 1280 this leaves 1105, the same as the fallback size passed to the
            // scroll view below.
            map_->setContentSize({designWidth(), h - 175});
        }
        auto container = eng::Node::create();
        container->setContentSize(world);
        bigMapNode_ = eng::Node::create();
        bigMapNode_->setContentSize(world);
        bigMapNode_->setAnchorPoint({0, 0});
        // The map pieces hang on this inner node and not on the container, so onRelease() can
        // remove them and leave the scroll view's content in place.
        container->addChild(bigMapNode_);
        bigMap_ = bigMapNode_.get();
        scroll_ = MapScrollView::create(
            WidgetEnv::of(ctx()), map_ ? map_->getContentSize() : eng::Size{720, 1105}, world, container, 10);
        scroll_->setViewDidScroll([this] { ViewDidScrollE(); });
        map_->addChild(scroll_);

        if (mapStreet_) {
            mapStreet_->setAnchorPoint({0, 0});
            mapStreet_->setPosition(0, 460);
            // At a height of 1280 this leaves 745, again equal to the fallback below.
            mapStreet_->setContentSize({designWidth(), h - 535});
        }
        rootStreet_ = eng::Node::create();
        streetMap_ = eng::Node::create();
        streetMap_->setAnchorPoint({0, 0});
        // rootStreet_ is what the scroll view moves, streetMap_ holds the pieces; clearMapItem()
        // empties the inner node and the outer one stays.
        rootStreet_->addChild(streetMap_);
        eng::Size district{720, 1042};
        // Starts with the size of the current district if it is known; refreshMapData() sets the
        // size again for whichever district is entered.
        if (rules())
            if (const auto cur = getBlockProgress(rules()->store).cur_node)
                if (const auto id = getBlockIdByBlockNodeId(*rules(), *cur))
                    if (const auto* stage = rules()->stage.stage(*id)) district = picSize(*stage);
        rootStreet_->setContentSize(district);
        scrollStreet_ = MapScrollView::create(WidgetEnv::of(ctx()),
                                              mapStreet_ ? mapStreet_->getContentSize() : eng::Size{720, 745},
                                              district, rootStreet_, 1);
        scrollStreet_->setViewDidScroll([this] { ViewDidScroll(); });
        mapStreet_->addChild(scrollStreet_);
    }

    static eng::Size picSize(const conf::t_kd_cfg_stage_row& stage) {
        // Pic holds the map number, the width and the height in that order. Missing entries fall
        // back to 720 by 1042.
        const auto& pic = stage.Pic;
        return {pic.size() > 1 ? static_cast<float>(pic[1]) : 720.f,
                pic.size() > 2 ? static_cast<float>(pic[2]) : 1042.f};
    }
    static int64_t picMap(const conf::t_kd_cfg_stage_row& stage) {
        return stage.Pic.empty() ? 0 : stage.Pic[0];
    }

    // Lays three sprites on the centre of each tile: the base, which stays, and two overlays of
    // which setOverlays() shows one. Needs the node made by buildViews().
    void initBigMap() {
        if (!rules() || !bigMap_) return;
        for (const ZoomTile& t : rules()->stage.zoomTiles()) {
            auto add = [&](const std::string& path) {
                auto s = eng::Sprite::createWithFile(path, ctx().ui);
                s->setAnchorPoint({0.5f, 0.5f});
                s->setPosition(vec(t.centre));
                bigMap_->addChild(s, kTileZ);
                return s;
            };
            add(t.base);
            xianList2_[t.tile] = add(t.open);
            xianList_[t.tile] = add(t.world);
        }
    }

    // The two lists are opposites: xianList_ is seen in the world view, xianList2_ in the district
    // view.
    void setOverlays(bool world) {
        for (auto& [n, s] : xianList_) s->setVisible(world);
        for (auto& [n, s] : xianList2_) s->setVisible(!world);
    }

    // District of the current node by the player data, which can differ from blockIndex_, the one
    // on show. Gives 0 when there is none.
    int64_t currentDistrict() const {
        if (!rules()) return 0;
        const auto cur = getBlockProgress(rules()->store).cur_node;
        return cur ? getBlockIdByBlockNodeId(*rules(), *cur).value_or(0) : 0;
    }

    // Icons and shades, once per life of the page, relative to the district `reference`.
    void buildIconsAndShades(int64_t reference) {
        // Later calls do nothing, so a district opened afterwards changes its icon and shade
        // through revealAnimation().
        if (builtWorld_ || !rules() || !mapIco_) return;
        builtWorld_ = true;
        const auto* zoom = rules()->cfg.get_t_kd_cfg_stage_zoom_by(1);
        if (!zoom) return;
        // The table counts from 1, and a row holds the district id, then x and y.
        for (int64_t i = 1; i <= zoom->Pos.len(); ++i) {
            const Value row = zoom->Pos.get(i);
            const int64_t id = row.get(1).asInt();
            auto copy = std::dynamic_pointer_cast<eng::Button>(mapIco_->clone());
            if (!copy) continue;
            copy->setVisible(true);
            copy->setAnchorPoint({0.5f, 0.5f});
            copy->setPosition(static_cast<float>(row.get(2).asNumber()),
                              static_cast<float>(row.get(3).asNumber()));
            copy->setScale(ICOSCALE);
            copy->setTag(static_cast<int>(id));
            // The icon's picture depends on where the district stands relative to the reference.
            loadTextureNormal(copy.get(), districtIcon(id, reference));
            if (const auto* stage = rules()->cfg.get_t_kd_cfg_stage_by(id))
                if (auto* label = dynamic_cast<eng::Text*>(copy->findChildByName("Text_7")))
                    label->setString(districtLabel(id, ctx().text.lan(stage->Name)));
            if (ctx().skeletons)
                if (auto hand = createSpineByFormat(*ctx().skeletons, "spine:ui.431069:1:1", ctx().log)) {
                    // The pointing hand is made with the icon but hidden; revealDone() finds it by
                    // this name and shows it on a newly opened district.
                    hand->setName("handspine");
                    hand->setPosition(60, 60);
                    hand->setVisible(false);
                    copy->addChild(hand);
                }
            onTap(copy.get(), [this, id] { clickIco(id); });
            bigMap_->addChild(copy, kIconZ);
            icoList_[id] = copy;
        }
        for (int64_t i = 1; i <= zoom->Shade.len(); ++i) {
            const int64_t id = zoom->Shade.get(i).get(1).asInt();
            // Districts beyond the reference get no shade yet: with reference 3 the shades of 1 to
            // 3 are made, and 4 gets its own when it is revealed.
            if (id <= reference) makeShade(id, districtShade(id, reference));
        }
        if (auto it = shadeList_.find(reference); it != shadeList_.end()) pulse(*it->second, true);
    }

    // Makes the shade and files it in shadeList_. Gives null when the district has no position, so
    // callers have to test the result.
    ShadeBase* makeShade(int64_t id, const std::string& picture) {
        const auto pos = rules()->stage.districtShadePos(id);
        if (!pos) {
            ctx().log.warn(fmt::format("street2: district {} has no shade row; it gets no shade", id));
            return nullptr;
        }
        auto shade = ShadeBase::create(
            ShadeEnv{
                .claim = claim_, .refs = ctx().refs, .files = ctx().files, .ui = ctx().ui, .log = ctx().log},
            [this](ShadeBase& s) { clickIco(s.getTag()); });
        shade->setShadeFrame(picture);
        shade->setPosition(vec(*pos));
        shade->setTag(static_cast<int>(id));
        bigMap_->addChild(shade, kShadeZ);
        shadeList_[id] = shade;
        return shade.get();
    }

    static void pulse(ShadeBase& shade, bool on) {
        eng::Sprite* s = shade.picture();
        if (!s) return;
        // The old pulse is stopped even when a new one follows, so repeated calls do not stack two
        // tints on one picture.
        s->stopAllActionsByTag(kPulseTag);
        if (!on) return;
        // Darkens for 0.8 s and brightens for 0.8 s. Stopping it midway leaves the tint where it
        // was, which is why outToMap() sets the colour to white.
        auto a = eng::RepeatForever::create(eng::Sequence::create(
            eng::TintTo::create(0.8f, {100, 100, 100}), eng::TintTo::create(0.8f, {255, 255, 255})));
        a->setTag(kPulseTag);
        s->runAction(a);
    }

    void setWorldVisible(bool on) {
        for (auto& [id, ico] : icoList_) ico->setVisible(on);
        for (auto& [id, shade] : shadeList_) shade->setVisible(on);
    }

    // ---- View changes
    // --------------------------------------------------------------------------------------

    void enterSelect(int64_t blockid) {
        if (!rules()) return;
        // Ends a fade that is still running from outToMap(); its callback would otherwise hide the
        // district map just after it was opened.
        mapStreet_->stopAllActions();
        inStreet_ = true;
        // Set before the calls below, since refreshOtherUI() and refreshMapData() read it to know
        // the district.
        blockIndex_ = blockid;
        const auto* stage = rules()->stage.stage(blockid);
        if (boxBack_) {
            boxBack_->setVisible(stage != nullptr);
            if (stage) boxBack_->loadTexture(districtBackground(*stage));
        }
        refreshOtherUI();
        const auto pos = rules()->stage.districtIconPos(blockid);
        for (eng::Node* n : {static_cast<eng::Node*>(mapStreet_), static_cast<eng::Node*>(box_),
                             static_cast<eng::Node*>(attack_), static_cast<eng::Node*>(goBack_)})
            showNode(n, true);
        // Replaces the markers, road and cars with those of the new district and gives streetMap_
        // the size that the scrolling below relies on.
        refreshMapData();
        setOverlays(false);
        setWorldVisible(false);
        if (mapStreet_) {
            // Starts from transparent, whatever opacity the last fade left, and fades in.
            mapStreet_->setOpacity(0);
            mapStreet_->runAction(eng::FadeIn::create(0.1f));
        }
        const eng::Size content = streetMap_->getContentSize();
        // Begins at the middle of the district; followDistrict() brings the player's token into
        // view once the world map has arrived.
        scrollStreet_->MapScrollToPointWithScale({content.width / 2, content.height / 2});
        if (pos) {
            // The world map heads for a point 250 below the district's icon at zoom 1.3. The
            // offset between the maps is measured when it gets there, so followDistrict() runs as
            // the callback and not right away.
            scroll_->MapScrollToPointWithScale({vec(*pos).x, vec(*pos).y - 250}, SACLEBIG, 0.5f,
                                               whileShown([this] { followDistrict(); }));
        }
        showNode(panel3_, false);
        // The guide check waits for the district's story, so a guide tip does not open over it.
        // Without a tutorial it runs at once.
        auto guide = whileShown([this] { checkGuideLine(); });
        if (hooks_->tutorial())
            hooks_->tutorial()->checkBlockStory(blockIndex_, guide);
        else
            guide();
    }

    void followDistrict() {
        const eng::Vec2 w = scroll_->getContentOffset();
        const eng::Vec2 d = scrollStreet_->getContentOffset();
        // Stores the distance between the two offsets. With the world at (-1000, -2000) and the
        // district at (-100, -300) it is (-900, -1700); moving the district to (-150, -300) then
        // puts the world at (-1050, -2000).
        movePos_ = eng::Vec2{w.x - d.x, w.y - d.y};
        // Aims 230 above the token, which therefore stands below the middle of the view.
        if (player_)
            scrollStreet_->MapScrollToPointWithScale(player_->getPosition() + eng::Vec2{0, 230}, std::nullopt,
                                                     0.3f, {}, {}, scroll_.get());
    }

    void outToMap() {
        showNode(boxBack_, false);
        // Must run before the lists are used below; on the first visit they are still empty.
        buildIconsAndShades(currentDistrict());
        for (auto& [id, ico] : icoList_) showNode(ico->getChildByName("handspine"), false);
        // Covers the page while the district fades out; the callback at the end lifts it.
        showNode(panel3_, true);
        // From here the world map turns the sun, and the district map no longer drags it along.
        inStreet_ = false;
        showNode(box_, false);
        mapStreet_->setScale(1);
        showNode(attack_, false);
        showNode(quick_, false);
        hideAttackHand();
        // Centres on the district that was on show, which need not be the current one.
        if (auto it = icoList_.find(blockIndex_); it != icoList_.end())
            scroll_->MapScrollToPointWithScale(it->second->getPosition(), SCALEMIN, 0.5f);
        setOverlays(true);
        for (auto& [id, ico] : icoList_) {
            ico->setVisible(true);
            // goNextBlock() makes an icon transparent before its reveal, so full opacity is
            // restored here.
            ico->setOpacity(255);
        }
        for (auto& [id, shade] : shadeList_) {
            shade->setVisible(true);
            // A pulse may have been stopped halfway through its tint. Shades go back to white, and
            // then just the district that was left pulses again.
            if (shade->picture()) shade->picture()->setColor({255, 255, 255});
            pulse(*shade, false);
        }
        if (auto it = shadeList_.find(blockIndex_); it != shadeList_.end()) pulse(*it->second, true);
        // The district map, the back button and the cover are hidden when the 0.5 s fade has
        // ended, so the map is seen to fade. Entering a district during that time stops the
        // action, and this callback with it.
        if (mapStreet_)
            mapStreet_->runAction(
                eng::Sequence::create(eng::FadeOut::create(0.5f), eng::CallFunc::create([this] {
                                          showNode(mapStreet_, false);
                                          showNode(goBack_, false);
                                          showNode(panel3_, false);
                                      })));
    }

    // The hand points at the attack button, which the world view hides; entering a district decides it
    // again (refreshOtherUI).
    void hideAttackHand() {
        showNode(handParent_ ? handParent_->findChildByName("nodeSpine") : nullptr, false);
    }

    void goNextBlock() {
        if (!rules()) return;
        // 0 means there is no further district, and the page stays as it is.
        const int64_t next = nextDistrictOf(*rules());
        if (next == 0) return;
        showNode(panel3_, true);
        showNode(boxBack_, false);
        showNode(box_, false);
        showNode(attack_, false);
        hideAttackHand();
        inStreet_ = false;
        // If the world view was not built yet, it is built with the next district as reference;
        // otherwise revealAnimation() updates the two districts concerned.
        buildIconsAndShades(next);
        for (auto& [id, ico] : icoList_) showNode(ico->getChildByName("handspine"), false);
        auto nextIco = icoList_.find(next);
        // Without an icon there is nothing to reveal, so the cover is lifted again to leave the
        // page usable.
        if (nextIco == icoList_.end()) {
            showNode(panel3_, false);
            return;
        }
        eng::Button* ico = nextIco->second.get();
        scroll_->MapScrollToPointWithScale(ico->getPosition(), SCALEMIN, 0.5f);
        setOverlays(true);
        setWorldVisible(true);
        // A picture left from an earlier reveal goes first, because the new one is later found by
        // the same name.
        if (eng::Node* old = bigMap_->getChildByName(kRevealPng)) old->removeFromParent();
        // This picture takes the icon's place at the same point and scale while the icon itself is
        // transparent. revealHit() then fades one out and the other in.
        auto png = eng::Sprite::createWithFile(districtIcon(next, next + 1), ctx().ui);
        png->setName(kRevealPng);
        png->setAnchorPoint({0.5f, 0.5f});
        png->setPosition(ico->getPosition());
        png->setScale(ICOSCALE);
        bigMap_->addChild(png, kIconZ);
        ico->setOpacity(0);
        // The district being left, remembered for the callback; its icon and shade are redrawn
        // there.
        const int64_t old = blockIndex_;
        auto reveal = [this, next, old] {
            if (mapStreet_) {
                // Hidden first and then set back to full opacity, so the map does not flash up
                // after its fade.
                mapStreet_->setVisible(false);
                mapStreet_->setOpacity(255);
            }
            showNode(goBack_, false);
            revealAnimation(next, old);
        };
        // The reveal starts when the fade has ended, so the district map does not cover it.
        if (mapStreet_)
            mapStreet_->runAction(
                eng::Sequence::create(eng::FadeOut::create(0.5f), eng::CallFunc::create(reveal)));
        else
            reveal();
    }

    void revealAnimation(int64_t next, int64_t old) {
        // at() throws if the icon is missing; goNextBlock() has checked for it before coming here.
        eng::Button* ico = icoList_.at(next).get();
        // The new district is now the reference, so the old one is redrawn as lying behind it.
        if (auto it = icoList_.find(old); it != icoList_.end())
            loadTextureNormal(it->second.get(), districtIcon(old, next));
        loadTextureNormal(ico, districtIcon(next, next));
        if (auto it = shadeList_.find(old); it != shadeList_.end()) {
            it->second->setShadeFrame(districtShade(old, next));
            pulse(*it->second, false);
        }
        ShadeBase* nextShade = nullptr;
        // The shade is there already if the world was built with this district as reference;
        // otherwise it is made now.
        if (auto it = shadeList_.find(next); it != shadeList_.end())
            nextShade = it->second.get();
        else
            nextShade = makeShade(next, districtShade(next, next));
        if (nextShade) pulse(*nextShade, true);
        auto anim = loadSkeleton("spine/map/431068");
        // Without the animation both of its steps are run directly. Otherwise the new icon would
        // stay transparent and the cover would stay up.
        if (!anim) {
            revealHit(next);
            revealDone(next, nullptr);
            return;
        }
        anim->setPosition(ico->getPosition());
        bigMap_->addChild(anim, kRevealZ);
        // The "hit" event in the animation times the swap of picture and icon, so the change falls
        // on the visible stroke.
        anim->setEventListener([this, next](eng::SkeletonNode&, const eng::SkeletonEvent& e) {
            if (e.data && e.data->name == "hit") revealHit(next);
        });
        // The animation is set to loop; the end of the first round removes it.
        anim->setCompleteListener([this, next](eng::SkeletonNode& node, int, const std::string& name) {
            if (name == "1") revealDone(next, &node);
        });
        anim->setAnimation(0, "1", true);
        reveal_ = anim;
    }

    void revealHit(int64_t next) {
        if (eng::Node* png = bigMap_->getChildByName(kRevealPng))
            png->runAction(eng::Sequence::create(eng::FadeOut::create(0.1667f), eng::RemoveSelf::create()));
        // The icon was made transparent by goNextBlock(); this brings it up while the picture
        // above it fades.
        if (auto it = icoList_.find(next); it != icoList_.end())
            it->second->runAction(eng::FadeIn::create(0.1667f));
    }

    // Shows the hand on the new icon and lifts the cover, with or without an animation.
    void revealDone(int64_t next, eng::SkeletonNode* anim) {
        if (auto it = icoList_.find(next); it != icoList_.end())
            showNode(it->second->getChildByName("handspine"), true);
        showNode(panel3_, false);
        if (anim) {
            anim->setCompleteListener({});
            anim->setEventListener({});
            // reveal_ still holds the node after it leaves the map, so it stays alive until the
            // reset at the end.
            anim->removeFromParent();
        }
        reveal_.reset();
    }

    void goBackMap() {
        if (!inStreet_ || !rules()) return;
        // When the next district can be unlocked, leaving goes through its reveal; otherwise it is
        // a plain step out to the world.
        if (getBlockState(*rules()).state == BlockState::CanUnlock)
            goNextBlock();
        else
            outToMap();
    }

    // Shared by icons and shades. districtTapAction() decides what the tap means and this carries
    // it out.
    void clickIco(int64_t district) {
        if (!rules()) return;
        const DistrictTap tap = districtTapAction(*rules(), district);
        switch (tap.kind) {
            case DistrictTap::Kind::Enter:
                enterSelect(tap.district);
                return;
            case DistrictTap::Kind::Unlock:
                if (!ctx().apis) return;
                ctx().apis->BlockApi.BlockAction(whileShown([this](const RpcRet& ret, const Value&) {
                                                     if (ret.retcode != WCODE::OK) return;
                                                     // The district is read again from the player data
                                                     // after the reply, and the page enters whichever
                                                     // district is current then.
                                                     if (const int64_t d = currentDistrict()) enterSelect(d);
                                                 }),
                                                 10);
                return;
            case DistrictTap::Kind::Toast:
                toast(tap.text);
                return;
            case DistrictTap::Kind::None:
                return;
        }
    }

    void ViewDidScroll() {
        // Before the first followDistrict() there is no measured distance, so the world map is not
        // moved.
        if (inStreet_ && movePos_) {
            const eng::Vec2 d = scrollStreet_->getContentOffset();
            scroll_->setContentOffset({movePos_->x + d.x, movePos_->y + d.y});
        }
        turnSun(inStreet_ ? *scrollStreet_ : *scroll_);
    }
    void ViewDidScrollE() {
        // In the district view the sun follows the district map, so the movement of the world map
        // behind it must not turn it as well.
        if (!inStreet_) turnSun(*scroll_);
    }
    void turnSun(MapScrollView& view) {
        if (!sunshine_ || !view.getContainer()) return;
        // The width is taken as it appears on screen: content 2880 wide at zoom 0.5 counts as
        // 1440.
        const float width = view.getContainer()->getContentSize().width * view.getZoomScale();
        sunshine_->setRotation(static_cast<float>(sunRotation(view.getContentOffset().x, width)));
    }

    // ---- District map
    // --------------------------------------------------------------------------------------

    std::shared_ptr<eng::SkeletonNode> loadSkeleton(const std::string& path) {
        // Gives null when there is no skeleton cache or the data does not load, the latter with a
        // warning; callers then go on without the animation.
        if (!ctx().skeletons) return nullptr;
        std::string error;
        auto data = ctx().skeletons->load(path, path + ".skel", path + ".atlas", &error);
        if (!data) {
            ctx().log.warn("street2: " + error);
            return nullptr;
        }
        return eng::SkeletonNode::create(std::move(data));
    }

    void refreshMapData() {
        // Runs before the stage is looked up, so an unknown district shows an empty map and not
        // the markers of the last one.
        clearMapItem();
        const auto* stage = rules()->stage.stage(blockIndex_);
        if (!stage) return;
        const eng::Size size = picSize(*stage);
        const int64_t mapId = picMap(*stage);
        streetMap_->setContentSize(size);
        rootStreet_->setContentSize(size);
        // The larger ratio wins, so the map cannot be zoomed out until it no longer fills the
        // view. For a map of 720 by 1042, a design width of 720 and a height of 1280 this is
        // max(1, 735 / 1042) = 1.
        scrollStreet_->setMinScale(
            std::max(designWidth() / size.width, (adaptedHeight() - 545) / size.height));
        // Without a road point the overlay and the road are left out, but markers and cars are
        // still placed. The unlock then goes on without the road animation.
        if (const auto point = rules()->stage.districtMapPoint(mapId)) {
            auto overlay = eng::Sprite::createWithFile(districtMapOverlay(mapId), ctx().ui);
            overlay->setAnchorPoint({0.5f, 0.5f});
            overlay->setPosition(vec(*point));
            streetMap_->addChild(overlay, 1);
            road_ = loadSkeleton(districtRoadAnimation(mapId));
            if (road_) {
                road_->setPosition(vec(*point));
                streetMap_->addChild(road_, 1);
            }
        } else {
            ctx().log.warn(fmt::format("street2: map {} has no road point; no overlay or road", mapId));
        }
        items_.clear();
        // Nodes without a row are skipped, so the code that walks items_ can use row without a
        // test.
        if (const auto* nodes = rules()->cfg.indexes().getBlockNodeListByBlockId(blockIndex_))
            for (int64_t id : *nodes)
                if (const auto* row = rules()->cfg.get_t_kd_cfg_stage_point_by(id))
                    items_.push_back(NodeItem{.id = id, .row = row, .weight = {}, .friendIco = {}});
        // The cars go in before the markers: they lie at z 1, and a marker's z is its Order, which
        // can be 1 too.
        addTraffic();
        refreshMap();
    }

    // Cars driving the district's road from stop to stop and back again, each starting at its own stop,
    // beneath the markers.
    void addTraffic() {
        std::vector<eng::Vec2> stops;
        std::vector<const NodeItem*> byOrder;
        // Sorts pointers, so items_ keeps its own order.
        for (const NodeItem& item : items_) byOrder.push_back(&item);
        std::sort(byOrder.begin(), byOrder.end(),
                  [](const NodeItem* a, const NodeItem* b) { return a->row->Order < b->row->Order; });
        for (const NodeItem* item : byOrder)
            stops.push_back({static_cast<float>(item->row->X), static_cast<float>(item->row->Y)});
        // A road needs two stops; with fewer there is nothing to drive.
        if (stops.size() < 2) return;
        std::vector<eng::Vec2> round = stops;
        // Adds the way back without repeating either end: stops A B C D become A B C D C B, and
        // the wrap to A closes the round.
        for (size_t i = stops.size() - 1; i-- > 1;) round.push_back(stops[i]);
        // At most one car fewer than there are stops, so a short road is not crowded.
        const int64_t cars = std::min<int64_t>(kDistrictCars, static_cast<int64_t>(stops.size()) - 1);
        for (int64_t k = 1; k <= cars; ++k) {
            // Spreads the cars over the round: 6 points and 3 cars give starts 0, 2 and 4.
            const size_t start = static_cast<size_t>(k - 1) * round.size() / static_cast<size_t>(cars);
            auto car = eng::Sprite::createWithFile(districtCarPic(k).path, ctx().ui);
            car->setName(fmt::format("car{}", k));
            car->setPosition(round[start]);
            std::vector<eng::FiniteTimeActionPtr> legs;
            for (size_t i = 1; i <= round.size(); ++i) {
                // The modulo carries the walk past the end of the round, so a car that starts in
                // the middle still gets back to its own start and the loop has no jump.
                const eng::Vec2 a = round[(start + i - 1) % round.size()],
                                b = round[(start + i) % round.size()];
                const float len = std::hypot(b.x - a.x, b.y - a.y);
                // Legs under one point are left out; their direction would mean nothing.
                if (len < 1) continue;
                // atan2 counts anticlockwise and the rotation is set with the opposite sign: a leg
                // going up and right at 45 degrees gives -45.
                const float angle = -std::atan2(b.y - a.y, b.x - a.x) * 180.f / std::numbers::pi_v<float>;
                legs.push_back(eng::RotateTo::create(0.3f, angle));
                // The time follows from the length, so speed is the same on long and short legs:
                // 140 points take 2 s.
                legs.push_back(eng::MoveTo::create(len / kCarSpeed, b));
            }
            if (legs.empty()) continue;
            // Faces the car along its first leg before it starts, so it does not begin with a
            // turn.
            car->setRotation(-std::atan2(round[(start + 1) % round.size()].y - round[start].y,
                                         round[(start + 1) % round.size()].x - round[start].x) *
                             180.f / std::numbers::pi_v<float>);
            car->runAction(eng::RepeatForever::create(eng::Sequence::create(std::move(legs))));
            streetMap_->addChild(car, 1);
        }
    }

    void refreshMap() {
        nowIndex_ = 1;
        // The token has to exist before the loop, because layoutNode() moves it to the current
        // node.
        makePlayer();
        // With no current node this is 0, so no node counts as reached and nowIndex_ stays 1.
        const int64_t cur = getBlockProgress(rules()->store).cur_node.value_or(0);
        eng::Vec2 furthest{0, 0};
        for (NodeItem& item : items_) {
            const auto& row = *item.row;
            if (!item.weight) makeMarker(item);
            // Finds the furthest node reached. This relies on node ids rising along the road: a
            // node counts as reached when its id is not above the current one.
            if (item.id <= cur && row.Order >= nowIndex_) {
                nowIndex_ = std::max(nowIndex_, row.Order);
                furthest = {static_cast<float>(row.X), static_cast<float>(row.Y)};
            }
            layoutNode(item, cur);
            // A full draw, so big nodes stand in their state at once without playing a transition.
            setPicture(item, nodeStateOf(*rules(), item.id), true);
            item.weight->setPosition(static_cast<float>(row.X), static_cast<float>(row.Y));
        }
        // Shows the road as drawn up to the furthest node; the advance to the next one is played
        // by refreshMapByUnlock().
        if (road_) road_->setAnimation(0, roadTrackStanding(nowIndex_), false);
        scrollStreet_->setZoomScale(1);
        scrollStreet_->MapScrollToPointWithScale(furthest, 1.f);
    }

    // Name plate, label and tokens by the current node.
    void layoutNode(NodeItem& item, int64_t cur) {
        const auto& row = *item.row;
        // Plate and label belong to the current node alone, so calling this for the nodes after an
        // advance moves them along.
        const bool current = item.id == cur;
        if (eng::Node* plate = item.weight->findChildByName("ckNameBg")) plate->setVisible(current);
        if (eng::Node* label = item.weight->findChildByName("Text_3")) label->setVisible(current);
        const std::vector<FriendAtNode> friends = friendsAt(item.id);
        if (!friends.empty() && !item.friendIco) makeFriendToken(item);
        if (item.friendIco) {
            // Friends are hidden at the current node, where the player's own token stands.
            item.friendIco->setVisible(!current);
            fillFriends(item, friends);
        }
        if (current && player_)
            player_->setPosition(static_cast<float>(row.X), static_cast<float>(row.Y) - 20);
    }

    void makeMarker(NodeItem& item) {
        auto copy = monster_ ? std::dynamic_pointer_cast<eng::Widget>(monster_->clone()) : nullptr;
        // An empty widget takes over when the pattern cannot be cloned, so weight is set for the
        // code that uses it without a test.
        if (!copy) copy = eng::Widget::create();
        copy->setVisible(true);
        copy->setTag(static_cast<int>(item.id));
        // Named by its node, so a screen script can tap the one it means ("street2/node1010111").
        copy->setName(fmt::format("node{}", item.id));
        if (auto* label = dynamic_cast<eng::Text*>(copy->findChildByName("Text_3")))
            label->setString(fmt::format("{}-{}", stageChapter(item.row->Stage), item.row->Order));
        // The tap keeps the id and not the item, as items_ is cleared and filled again with each
        // district.
        const int64_t id = item.id;
        copy->setTouchEnabled(true);
        onTap(copy.get(), [this, id] {
            if (rules()) execBlockNodeEvent(*rules(), campaignUi(), id);
        });
        // Later nodes lie above earlier ones where they overlap.
        streetMap_->addChild(copy, static_cast<int>(item.row->Order));
        item.weight = copy;
    }

    // The marker's picture for a state; `full` is the full draw (a big node idles in the state's loop or
    // plays it once), otherwise a transition into the state plays first when the stored state differs.
    void setPicture(NodeItem& item, NodeMarkState state, bool full) {
        const auto& row = *item.row;
        eng::Widget& w = *item.weight;
        if (isBigNode(row.Type)) {
            // These kinds repeat their state's track in a full draw; the others play it once and
            // hold the end.
            const bool loops = row.Comic == 11 || row.Comic == 12 || row.Comic == 14;
            auto* skel = dynamic_cast<eng::SkeletonNode*>(w.getChildByTag(kPictureTag));
            // The skeleton is made on the first draw and kept. Afterwards just its track changes,
            // which is what lets a transition run on from the picture on show.
            if (!skel) {
                const auto marker = nodeMarker(row.Type, row.Comic, state);
                if (!marker) return;
                auto made = loadSkeleton(marker->animation);
                if (!made) return;
                made->setTag(kPictureTag);
                made->setPosition(42, 42);
                w.addChild(made, 99);
                skel = made.get();
            }
            if (full) {
                if (const auto m = nodeMarker(row.Type, row.Comic, state))
                    skel->setAnimation(0, m->track, loops);
                // Records what is on show; the transition branch below compares with it.
                item.stored = state;
                return;
            }
            // The same state again must not replay the transition.
            if (state == item.stored) return;
            // The transition is chosen by the state left. From NotReached it plays ToCurrent and
            // then loops Current; from any other it plays ToCleared and then loops Cleared.
            const NodeMarkState via = item.stored == NodeMarkState::NotReached ? NodeMarkState::ToCurrent
                                                                               : NodeMarkState::ToCleared;
            const NodeMarkState after =
                item.stored == NodeMarkState::NotReached ? NodeMarkState::Current : NodeMarkState::Cleared;
            if (const auto t = nodeMarker(row.Type, row.Comic, via)) skel->setAnimation(0, t->track, false);
            // Queued behind the transition, so the loop starts when that has played out.
            if (const auto m = nodeMarker(row.Type, row.Comic, after)) skel->addAnimation(0, m->track, true);
            item.stored = state;
            return;
        }
        // A plain node has no transition: the old sprite is removed and one for the new state is
        // put in its place.
        if (eng::Node* old = w.getChildByTag(kPictureTag)) old->removeFromParent();
        const std::string_view icon = nodePlainIcon(state);
        // An empty icon name means the node is not to be seen, so its label is blanked and its
        // taps are turned off.
        if (icon.empty()) {
            if (auto* label = dynamic_cast<eng::Text*>(w.findChildByName("Text_3"))) label->setString("");
            w.setTouchEnabled(false);
            return;
        }
        auto sprite = eng::Sprite::createWithFile(icon, ctx().ui);
        sprite->setTag(kPictureTag);
        // Centred on the marker's middle, where the skeleton of a big node stands: the node's own point.
        sprite->setAnchorPoint({0.5f, 0.5f});
        sprite->setPosition(42, 42);
        w.addChild(sprite, 99);
    }

    void makePlayer() {
        // Called at each full draw, but the token is made anew only after clearMapItem() has
        // dropped it.
        if (player_) return;
        eng::LayoutLoad load = createWidget(ctx().layouts, "streetPlayer");
        if (!load) {
            ctx().log.warn("street2: no player token: " + load.error);
            return;
        }
        player_ = load.root;
        if (eng::Node* spine = player_->findChildByName("nodeSpine")) spine->setScale(0.6f);
        streetMap_->addChild(player_, 99);
        // Player and friends use the same layout: here the friend part is hidden, and
        // makeFriendToken() hides the player's picture instead.
        showNode(player_->findChildByName("friend"), false);
        drawAvatar();
    }

    void drawAvatar() {
        // The avatar watcher may fire before a district is drawn, when there is no token yet.
        if (!player_ || !rules()) return;
        if (auto* img = dynamic_cast<eng::Widget*>(player_->findChildByName("playerImg")))
            setPlayerIconPic(rules()->cfg, img, getUserAvatar(rules()->store), 1);
    }

    std::vector<FriendAtNode> friendsAt(int64_t node) const {
        if (!rules()) return {};
        // Without a chat manager the friend list is empty, and so no friend tokens are made.
        const std::vector<Value> friends =
            hooks_->chat() ? hooks_->chat()->getFrientList() : std::vector<Value>{};
        return getFriendListByBlockNodeId(*rules(), node, friends);
    }

    void makeFriendToken(NodeItem& item) {
        eng::LayoutLoad load = createWidget(ctx().layouts, "streetPlayer");
        // On failure friendIco stays empty, and the callers test it before they use it.
        if (!load) return;
        item.friendIco = load.root;
        showNode(item.friendIco->findChildByName("playerImg"), false);
        item.friendIco->setPosition(static_cast<float>(item.row->X), static_cast<float>(item.row->Y));
        if (auto* f = dynamic_cast<eng::Widget*>(item.friendIco->findChildByName("friend"))) {
            // A tap opens the list of friends at this node; the id is copied, so it holds when
            // items_ changes.
            f->setTag(static_cast<int>(item.id));
            const int64_t id = item.id;
            onTap(f, [this, id] {
                ctx().panels->open("blockFriend", PanelParams(Value::record({{"blockNodeId", Value(id)}})));
            });
        }
        streetMap_->addChild(item.friendIco, 88);
    }

    void fillFriends(NodeItem& item, const std::vector<FriendAtNode>& friends) {
        auto* f = dynamic_cast<eng::Widget*>(item.friendIco->findChildByName("friend"));
        if (f) f->setTouchEnabled(!friends.empty());
        // Four faces fit on the token. With six friends the first four are shown, and the tap on
        // the token opens the node's panel.
        for (size_t i = 0; i < 4; ++i) {
            eng::Node* slot = item.friendIco->findChildByName(fmt::format("f{}", i + 1));
            if (!slot) continue;
            slot->setVisible(i < friends.size());
            if (i < friends.size())
                if (auto* ico = dynamic_cast<eng::Widget*>(slot->findChildByName("ico")))
                    setPlayerIconPic(rules()->cfg, ico, friends[i].avatar, 1);
        }
    }

    void refreshFriend() {
        if (!rules()) return;
        const int64_t cur = getBlockProgress(rules()->store).cur_node.value_or(0);
        for (NodeItem& item : items_) {
            const std::vector<FriendAtNode> friends = friendsAt(item.id);
            // The current node is left out, since the player's token stands there.
            if (!friends.empty() && item.id != cur) {
                if (!item.friendIco) makeFriendToken(item);
                if (!item.friendIco) continue;
                item.friendIco->setVisible(true);
                item.friendIco->setPosition(static_cast<float>(item.row->X), static_cast<float>(item.row->Y));
                fillFriends(item, friends);
            } else if (item.friendIco) {
                if (auto* f = dynamic_cast<eng::Widget*>(item.friendIco->findChildByName("friend")))
                    f->setTouchEnabled(false);
            }
        }
    }

    // Takes the district map down: first the markers and friend tokens, then the road and the
    // player, and last whatever is left on streetMap_, such as the overlay and the cars. Safe to
    // call when nothing has been drawn.
    void clearMapItem() {
        for (NodeItem& item : items_) {
            if (item.weight) {
                item.weight->stopAllActions();
                // Tracks are cleared before the marker goes, so no queued animation runs on.
                if (auto* skel = dynamic_cast<eng::SkeletonNode*>(item.weight->getChildByTag(kPictureTag)))
                    skel->clearTracks();
                item.weight->removeFromParent();
                item.weight.reset();
            }
            if (item.friendIco) {
                item.friendIco->removeFromParent();
                item.friendIco.reset();
            }
        }
        items_.clear();
        if (road_) {
            // The listener goes first, so clearing the tracks or a late end of the advance cannot
            // call arriveAtNext() on a map that is gone.
            road_->setCompleteListener({});
            road_->clearTracks();
            road_->removeFromParent();
            road_.reset();
        }
        if (player_) {
            player_->removeFromParent();
            player_.reset();
        }
        if (streetMap_) streetMap_->removeAllChildren();
    }

    // Finds a marker by its place on the road, as nowIndex_ counts in Order and not in ids. Gives
    // null when there is none.
    NodeItem* itemOfOrder(int64_t order) {
        for (NodeItem& item : items_)
            if (item.row->Order == order) return &item;
        return nullptr;
    }

    void refreshMapByUnlock() {
        refreshOtherUI();
        const BlockProgress p = getBlockProgress(rules()->store);
        const int64_t cur = p.cur_node.value_or(0);
        // The place before the move. It picks the marker that becomes cleared and the stretch of
        // road that is played.
        const int64_t oldOrder = nowIndex_;
        // When the current node is itself the cleared one, the player has not moved on: its
        // picture changes and the road stays.
        if (p.cur_node == p.clr_node) {
            if (NodeItem* item = itemOfOrder(oldOrder))
                setPicture(*item, nodeStateOf(*rules(), item->id), false);
            return;
        }
        bool advance = false;
        // With nowIndex_ at 3 and the current node now of Order 4, nowIndex_ becomes 4 and advance
        // is set. Plates and token move at once; the road follows below.
        for (NodeItem& item : items_) {
            if (item.id <= cur && item.row->Order > nowIndex_) {
                nowIndex_ = item.row->Order;
                advance = true;
            }
            layoutNode(item, cur);
        }
        if (!advance) return;
        // The node just won plays its change while the road begins to draw. The next node waits
        // for arriveAtNext().
        if (NodeItem* item = itemOfOrder(oldOrder)) setPicture(*item, nodeStateOf(*rules(), item->id), false);
        // No road, no end of its track to wait for, so the arrival comes at once.
        if (!road_) {
            arriveAtNext();
            return;
        }
        const std::string track = roadTrackAdvancing(oldOrder);
        // Set before the track starts. The name is compared, so the end of some other track does
        // not count as the arrival.
        road_->setCompleteListener(
            whileShown([this, track](eng::SkeletonNode&, int, const std::string& name) {
                if (name != track) return;
                arriveAtNext();
            }));
        road_->setAnimation(0, track, false);
    }

    void arriveAtNext() {
        if (player_)
            scrollStreet_->MapScrollToPointWithScale(player_->getPosition() + eng::Vec2{0, 230}, 1.f, 0.2f,
                                                     {}, {}, scroll_.get());
        if (road_) {
            // Removed before the standing track begins; the advance has been dealt with and needs
            // no further call.
            road_->setCompleteListener({});
            road_->setAnimation(0, roadTrackStanding(nowIndex_), false);
        }
        // nowIndex_ already stands for the new node, whose transition to current plays here.
        if (NodeItem* item = itemOfOrder(nowIndex_))
            setPicture(*item, nodeStateOf(*rules(), item->id), false);
    }

    // ---- Post-battle
    // ---------------------------------------------------------------------------------------

    void refreshMapAndUI(const Value& record) {
        if (!rules()) return;
        // Either id is 0 when the record has none. A win is looked at first, so a record with both
        // is handled as a win.
        const int64_t won = record.getInt("lastVictoryBlockNodeId");
        const int64_t lost = record.getInt("lastDefeatBlockNodeId");
        const int64_t execType = record.getInt("execType", 1);
        if (won != 0) {
            // The top bar's gold waits for a refresh to show a rise (as a pulse): the fight's is shown here.
            if (ctx().panels) ctx().panels->refreshTop();
            // Numbers the tips 1, 2, 3 and so on in the order of the gains.
            int count = 0;
            for (const GainTip& gain : postBattleGains(*rules(), won))
                showAttributeChangeTipsForStreet(floaterEnv(ctx()),
                                                 StreetGainTipsOptions{.key = gain.key,
                                                                       .str1 = gain.text,
                                                                       .count = ++count,
                                                                       .parent = attrChange_,
                                                                       .callback = {}});
            // The hand and the guide wait until the node's story is over, or follow at once when
            // there is no tutorial.
            auto after = whileShown([this] {
                refreshSpineHand();
                checkGuideLine();
            });
            if (hooks_->tutorial())
                hooks_->tutorial()->checkBlockNodeStory(won, after);
            else
                after();
        } else if (lost != 0) {
            if (hooks_->tutorial()) hooks_->tutorial()->checkGuideLine(kGuideSlgDefeat, 3);
        }
        // The markers on show belong to blockIndex_. If the current node lies in another district
        // they are left as they are.
        if (currentDistrict() == blockIndex_) refreshMapByUnlock();
        ctx().panels->refreshBottomLayer();
        // Pressed last, when the map and the bars already show the new state. execType defaults to
        // 1, which presses nothing.
        if (execType == 2) pressAttack(4);
    }

    bool checkGuideLine(bool isNeedExec = true) {
        // Hands the guide walk what it may ask about and do. Only the reply of
        // street2CheckGuideLine() decides what the caller gets.
        GuideChainInputs in{
            .tutorial = hooks_->tutorial(),
            .isJoinUnion = hooks_->isJoinUnion(),
            .refreshSpineHand = [this] { refreshSpineHand(); },
            // On the next frame: the walk may run inside this page's own opening, whose end (the bottom
            // bar's close-all) would take the hero page down again.
            .openHeroTab =
                [this] {
                    after(0, [this] {
                        hooks_->openPnl("heroList", Value::record({{"openEvent", Value(int64_t{1})}}));
                    });
                }};
        return street2CheckGuideLine(in, isNeedExec);
    }

    // ---- Hints and weather
    // ---------------------------------------------------------------------------------

    void refreshSpineHand() {
        if (!rules()) return;
        eng::Node* hand = handParent_ ? handParent_->findChildByName("nodeSpine") : nullptr;
        // Hidden first and shown again at the end if the rules say so, so an old hand does not
        // stay.
        showNode(hand, false);
        const BlockState state = getBlockState(*rules()).state;
        // When there is no text for the state, the button keeps the one it has.
        if (const auto text = attackButtonText(*rules(), state); text) btnText_->setString(*text);
        // These values hold without a tutorial: the story counts as played and there is no last
        // guide.
        HandInputs in{.district = blockIndex_, .node8StoryPlayed = true, .lastGuide = {0, 0}};
        if (hooks_->tutorial()) {
            // Looks at the eighth node of the first district, index 7; the size test keeps a
            // shorter list from being read past its end.
            const auto* first = rules()->cfg.indexes().getBlockNodeListByBlockId(FIRST_BLOCK_ID);
            if (first && first->size() >= 8)
                in.node8StoryPlayed = !hooks_->tutorial()->isExistNewStoryByBlockNodeId((*first)[7]).first;
            in.lastGuide = hooks_->tutorial()->getLastGuideLinePro();
        }
        showNode(hand, spineHandShown(*rules(), in));
    }

    // Brings the hand, the attack button's text, the quick-idle button and its red tag up to date.
    // Called on entering a district and after a quick idle.
    void refreshOtherUI() {
        refreshSpineHand();
        const bool quickOpen = hooks_->isUnlock(num(FuncType::FuncType_BlockHangUp_Quick));
        showNode(quick_, quickOpen);
        const auto cost = rules() ? getBlockHangUp_quickCost(*rules()) : std::nullopt;
        // The tag marks a free use: it shows for a price of 0 and stays hidden when no price can
        // be read.
        showNode(redTag_, cost && cost->count == 0);
    }

    void initWeather() {
        // The weather is worked out from the current time in whole seconds, or from 0 without
        // rules.
        const int64_t seconds = static_cast<int64_t>(rules() ? rules()->now() : 0);
        const Weather w = drawWeather(seconds);
        showNode(snow_, w == Weather::Snow);
        showNode(rain_, w == Weather::Rain);
        // A sun that is still there is kept, so two never hang over the page.
        if (w != Weather::Sun || sunshine_) return;
        eng::LayoutLoad load = createWidget(ctx().layouts, "streetSunshine");
        if (!load) return;
        sunshine_ = load.root;
        sunshine_->setPosition(designWidth(), adaptedHeight());
        // In the street's content, so the top bar stays over the sky's sun.
        eng::Node* content = root()->getChildByName("pnlContent");
        (content ? content : root())->addChild(sunshine_, 10);
    }

    // ---- Chest
    // ---------------------------------------------------------------------------------------------

    void update() {
        // Does nothing in the world view, where the box is hidden, or while the start time is
        // unknown.
        if (!bgnTime_ || !inStreet_ || !box_) return;
        // The chest skeletons are made on the first tick that needs them and dropped by onExit().
        if (!chestsMade_) {
            chestsMade_ = true;
            showNode(box_->getChildByName("imgBox"), true);
            const eng::Size size = box_->getContentSize();
            for (int i = 0; i < 3; ++i) {
                chests_[i] = loadSkeleton("spine/map/431070");
                if (!chests_[i]) continue;
                chests_[i]->setPosition(size.width / 2, size.height / 2);
                chests_[i]->setVisible(i == 0);
                // The second chest lies in front of the first and the third behind it. At the
                // start just the first is visible.
                box_->addChild(chests_[i], i == 0 ? 1 : i == 1 ? 2 : 0);
            }
        }
        const int band = chestBand((rules() ? rules()->now() : 0) - *bgnTime_);
        // Runs once a second, so an unchanged band must return here; setting the tracks again
        // would restart the animations each time.
        if (band == count_) return;
        count_ = band;
        const ChestLook look = chestLook(band);
        const std::array<const ChestTrack*, 3> tracks = {&look.first, &look.second, &look.third};
        for (size_t i = 0; i < 3; ++i) {
            eng::SkeletonNode* s = chests_[i].get();
            const ChestTrack& t = *tracks[i];
            if (!s) continue;
            // No loop means this chest gets no new track. Below band 3 it is hidden if the look
            // does not show it; from band 3 on it is left as it is.
            if (t.loop.empty()) {
                if (!t.shown && band < 3) s->setVisible(false);
                continue;
            }
            s->setVisible(t.shown);
            // The intro plays once and the loop is queued behind it.
            if (!t.intro.empty()) {
                s->setAnimation(0, t.intro, false);
                s->addAnimation(0, t.loop, true);
            } else {
                s->setAnimation(0, t.loop, true);
            }
        }
    }

    // ---- Chat strip and red points
    // -------------------------------------------------------------------------

    void refreshChat() {
        all_->setString(channelName(ctx().text, chat_index_));
        showMsg();
        // Tells the city page which channel is chosen, so its own tab follows, if it listens.
        if (ctx().otherHandler.has(keys::refresh_city_chatSelectTab))
            ctx().otherHandler.call(keys::refresh_city_chatSelectTab, Value(chat_index_));
    }

    void showMsg() {
        auto set = [this](const TickerLine& line) {
            if (labs_[0]) labs_[0]->setString(line.tag);
            if (labs_[1]) labs_[1]->setString(line.sender);
            if (labs_[2]) labs_[2]->setString(line.content);
        };
        std::optional<Value> newest =
            hooks_->chat() ? tickerNewest(*hooks_->chat(), chat_index_) : std::nullopt;
        if (!newest) {
            set(TickerLine{});
            return;
        }
        TickerLine line = tickerLine(ctx().text, chat_index_, *newest,
                                     [this](int64_t heroId) { return hooks_->heroName(heroId); });
        // 560 is used when the layout has no list to measure.
        const double area = chatList_ ? chatList_->getContentSize().width : 560;
        // The callback writes a trial line into the labels and adds up their widths, so the text
        // is measured as it will be drawn. The last trial need not be the chosen one, hence the
        // second set below.
        line.content = fitTickerContent(line, area, [&](const TickerLine& l) {
            set(l);
            double w = 0;
            for (eng::Text* t : labs_)
                if (t) w += t->getContentSize().width;
            return w;
        });
        set(line);
        // Puts the labels end to end: widths of 60 and 90 place them at 0, 60 and 150.
        float x = 0;
        for (eng::Text* t : labs_)
            if (t) {
                t->setPosition(x, t->getPositionY());
                x += t->getContentSize().width;
            }
    }

    // Polled once a second. A red point needs both news and an unlocked feature, so a locked
    // button shows none.
    void refreshRedPoint() {
        auto open = [this](FuncType f) { return hooks_->isUnlock(num(f)); };
        showNode(red6_, hooks_->friendNews() && open(FuncType::FuncType_SocialFriend));
        // The number stops at 99, so 250 unread mails show as 99.
        const int64_t mails = std::min<int64_t>(hooks_->unreadMails(), 99);
        showNode(red7_, mails > 0 && open(FuncType::FuncType_Mail));
        tagNum_->setString(mails > 0 ? std::to_string(mails) : "");
    }

    std::shared_ptr<const CampaignHooks> hooks_;
    // The plain pointers set by bind() do not own their widgets; those belong to the page's
    // layout.
    eng::Widget *map_ = nullptr, *mapStreet_ = nullptr, *panel3_ = nullptr, *monster_ = nullptr;
    eng::Button* mapIco_ = nullptr;
    eng::Widget *box_ = nullptr, *attack_ = nullptr, *goBack_ = nullptr, *quick_ = nullptr;
    eng::ImageView* boxBack_ = nullptr;
    eng::Text* btnText_ = nullptr;
    eng::Node *redTag_ = nullptr, *handParent_ = nullptr, *red6_ = nullptr, *red7_ = nullptr;
    std::array<eng::Text*, 3> labs_{};
    eng::Widget *chatList_ = nullptr, *dropBox_ = nullptr, *chatOther_ = nullptr;
    eng::Text *all_ = nullptr, *other_ = nullptr, *tagNum_ = nullptr;
    eng::Node *attrChange_ = nullptr, *snow_ = nullptr, *rain_ = nullptr;

    std::shared_ptr<MapScrollView> scroll_, scrollStreet_;
    // These are owned here, so they outlive being taken off their parents. bigMap_ below is a
    // plain pointer to bigMapNode_.
    eng::NodePtr bigMapNode_, rootStreet_, streetMap_;
    eng::Node* bigMap_ = nullptr;
    // Icons and shades are kept by district id. Not every icon has a shade, so look both up before
    // use.
    std::map<int64_t, std::shared_ptr<eng::Button>> icoList_;
    std::map<int64_t, std::shared_ptr<ShadeBase>> shadeList_;
    std::map<int64_t, std::shared_ptr<eng::Sprite>> xianList_, xianList2_;
    std::shared_ptr<ShadeClaim> claim_;
    std::shared_ptr<eng::SkeletonNode> reveal_;
    // Set once the icons and shades have been built, cleared by onRelease().
    bool builtWorld_ = false;
    // World offset less district offset, measured by followDistrict(); ViewDidScroll() needs it to
    // move the maps together.
    std::optional<eng::Vec2> movePos_;

    std::vector<NodeItem> items_;
    std::shared_ptr<eng::SkeletonNode> road_;
    eng::NodePtr player_;
    // Order of the furthest node reached in the district on show; it also picks the road's track.
    int64_t nowIndex_ = 1;

    bool inStreet_ = false;
    // District on show, or the last one shown while the world view is open.
    int64_t blockIndex_ = 0;
    int chat_index_ = 1;
    int64_t guideSoft_ = 0;
    std::optional<double> bgnTime_;
    // The chest band drawn last; update() compares with it.
    int count_ = 0;
    bool chestsMade_ = false;
    std::array<std::shared_ptr<eng::SkeletonNode>, 3> chests_{};
    eng::NodePtr sunshine_;
};

}  // namespace

void registerStreet2(PanelFactory& panels, std::shared_ptr<const CampaignHooks> hooks) {
    // The factory keeps its own share of the hooks and passes it to the pages it makes, so they
    // stay valid for as long as a page lives.
    panels.add("street2", [hooks](PanelContext& ctx) -> std::shared_ptr<Panel> {
        return std::make_shared<street2>(ctx, hooks);
    });
}

}  // namespace zq
