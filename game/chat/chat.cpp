// chat: the full chat screen, {from = the tab to show, 1 to 4}. One tab at a time: the world channel, the
// union channel, the private tab (the union notices, the groups, the private conversations) and, for a
// chat language that has one, the language channel. It lists the cached messages of the tab with time
// rows between them, pulls older ones in at the top of the world and union lists, sends what the player
// types, follows pushes, and shows unread dots. The messages are the chat manager's records; this screen
// keeps none of its own. Its per-row actions: the long-press menu (copy, report), translation, the
// player card from an avatar and the hero detail from a share.
//
// Every text another player or the server wrote (names, messages, group and union names) is shown as
// plain text: never looked up as a text id, bad UTF-8 shown as U+FFFD.

#include <fmt/format.h>

#include <algorithm>

#include "engine/ui/Controls.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"
#include "game/chat/ChatBubbles.h"
#include "game/chat/ChatFeature.h"
#include "game/chat/ChatMgr.h"
#include "game/chat/ChatRules.h"
#include "game/chat/HeroShareLook.h"
#include "game/chat/MailFeature.h"
#include "game/chat/MailMgr.h"
#include "game/core/Define.h"
#include "game/core/Formats.h"
#include "game/core/keys/ChatKeys.h"
#include "game/core/keys/CityKeys.h"
#include "game/data/DataViews.h"
#include "game/data/RuleContext.h"
#include "game/data/dataMgr.h"
#include "game/net/api/GameApis.h"
#include "game/net/push/PushContext.h"
#include "game/rules/CampaignRules.h"
#include "game/rules/HeroNames.h"
#include "game/rules/UnionRules.h"
#include "game/ui/AvatarPics.h"
#include "game/ui/FeatureServices.h"
#include "game/ui/HostOffers.h"
#include "game/ui/Panel.h"
#include "game/ui/PnlMgr.h"
#include "game/ui/ResLoaders.h"
#include "game/ui/UiCommon.h"
#include "game/ui/widget/TableViewWithBar.h"
#include "game/ui/widget/Tabs.h"

namespace zq {
namespace {

constexpr float kMoreChatHeight = 130;
constexpr float kLongPress = 1.0f;

enum class Scroll { NONE, NEWEST, OLDER, START };

struct Row {
    ChatRowKind kind = ChatRowKind::TIME;
    Value msg = Value();
    std::string text = {};  // time text, or the shown message text
    float width = 0;
    float height = 0;
    Value group = Value();  // kind 5
};

class chat final : public Panel {
public:
    chat(PanelContext& ctx, std::shared_ptr<const ChatScreenHooks> hooks)
        : Panel(ctx), hooks_(std::move(hooks)) {}

    void init() override {
        menuBgEx_ = bind("menuBgEx");
        menuBg_ = bind("menuBg");
        holder_ = bind<eng::Widget>("pnlList");
        inviteHolder_ = bind<eng::Widget>("pnlInvite");
        bottom2_ = bind("bottom2");
        bottom3_ = bind("bottom3");
        tipBox_ = bind("cmnTipBg");
        tip_ = bind<eng::Text>("tipLbl");
        bar_ = bind<eng::Widget>("barBg");
        sysRow_ = bind("syschat");
        go_ = bind<eng::Widget>("go");
        menu_ = bind("nodeChatMenu");
        line_ = bind<eng::Text>("lblInput");
        if (auto* drop = child("dropBox")) drop->setVisible(false);
        if (auto* l = dynamic_cast<eng::Text*>(child("label01"))) l->setString(ctx().lan("禁止陌生人消息"));
        if (auto* l = dynamic_cast<eng::Text*>(child("label02"))) l->setString(ctx().lan("拒绝加入新群组"));
        onTap("btnClose", [this] { close(); });
        onTap("sendBtn", [this] { send(); });
        onTap(go_, [this] { ctx().panels->open("friendList", PanelParams{}); });
        onTap("btnGo", [this] { goUnion(); });
        onTap(bar_, [this] {
            bar_->setVisible(false);
            rebuild(Scroll::NEWEST);
        });
        onTap("sysNodeBarBg", [this] { openUnionNotices(); });
        onTap("m1", [this] { copyMenuText(); });
        onTap("m2", [this] { reportMenuMessage(); });
        onTap("ckBtn01", [this] { toggleOption(kChatOptNoStrangers, "ckBtn01"); });
        onTap("ckBtn02", [this] { toggleOption(kChatOptNoNewGroups, "ckBtn02"); });
        if (auto* pnl = dynamic_cast<eng::Widget*>(child("pnlInput"))) {
            edit_ = addEditBox(*pnl, EditBoxParams{.size = {430, 57},
                                                   .spriteSrc = "ui/image/special/ui_other/alpha.png",
                                                   .tag = 1,
                                                   .aPoint = {0, 0},
                                                   .point = {0, 0},
                                                   .color = eng::Color4B{240, 240, 240, 255},
                                                   .fontSize = 24,
                                                   .returnType = eng::EditBoxReturnType::Done,
                                                   .maxLength = static_cast<int>(kChatInputMax)});
            if (edit_)
                edit_->registerEventHandler([this](eng::EditBox& box, eng::EditBoxEvent event) {
                    if (event == eng::EditBoxEvent::Began && line_) line_->setVisible(false);
                    if (event == eng::EditBoxEvent::Ended || event == eng::EditBoxEvent::Return) {
                        setInputLine(getStringByLen(box.getText(), kChatInputMax, 1));
                        if (line_) line_->setVisible(true);
                    }
                });
        }
        for (eng::Node* bar : {menuBgEx_, menuBg_}) {
            if (!bar) continue;
            Tabs::extend(*bar).init(Tabs::Settings{
                .onSelect = [this](int tag, const Value&) { selectTab(tag); },
                .onSelectEffect = [](eng::CheckBox& tab, const Value&) { tabLook(tab, true); },
                .onCancelEffect = [](eng::CheckBox& tab, const Value&) { tabLook(tab, false); },
                .sound = ctx().sound});
        }
    }

    void onEnter() override {
        setHandler(keys::chatAdd, [this](const Value& msg) {
            onPush(msg);
            return Value();
        });
        setHandler(keys::chatGroupNtf, [this](const Value&) {
            if (tab_ == 3) rebuild(Scroll::NONE);
            return Value();
        });
        setHandler(keys::chatRedUpdate, [this](const Value&) {
            refreshDots();
            return Value();
        });
        setHandler(keys::chatCheckMsg, [this](const Value& isMove) {
            rebuild(isMove.truthy() ? Scroll::NEWEST : Scroll::OLDER);
            return Value();
        });
        if (bar_) bar_->setVisible(false);
        hideMenu();
        const bool lanTab = chatLan() != 21;
        if (menuBgEx_) menuBgEx_->setVisible(lanTab);
        if (menuBg_) menuBg_->setVisible(!lanTab);
        if (lanTab)
            if (auto* l = dynamic_cast<eng::Text*>(child("lblLan"))) l->setString(lanName(chatLan()));
        optionFlag_ = ctx().data.get("user_option", "bit_flag").asInt(0);
        setCheck("ckBtn01", optionFlag_ & kChatOptNoStrangers);
        setCheck("ckBtn02", optionFlag_ & kChatOptNoNewGroups);
        ensureList();
        int from = static_cast<int>(params().getInt("from", 1));
        if (from < 1 || from > (lanTab ? 4 : 3)) from = 1;
        if (eng::Node* bar = lanTab ? menuBgEx_ : menuBg_) Tabs::extend(*bar).setTab(from);
    }

    void onEnd() override {
        ctx().otherHandler.call(keys::refresh_city_chatSelectTab, Value(chatTabChannel(tab_)));
        if (tipBox_) tipBox_->setVisible(false);
        unschedule("chatLongPress");
    }

    void onReturn() override { close(); }

private:
    // ---- Tabs ---------------------------------------------------------------------------------------------

    static void tabLook(eng::CheckBox& tab, bool selected) {
        if (auto* on = tab.getChildByName("on")) on->setVisible(selected);
        if (auto* off = tab.getChildByName("off")) off->setVisible(!selected);
    }

    int64_t chatLan() const { return hooks_->device() ? hooks_->device()->chatLan() : 21; }
    int64_t me() const { return getUserId(ctx().data); }
    ChatMgr* mgr() const { return hooks_->chat; }

    std::string lanName(int64_t lan) const {
        switch (lan) {
            case 0:
                return "English";
            case 1:
                return "简体中文";
            case 20:
                return "繁体中文";
            default:
                return "";
        }
    }

    void selectTab(int tab) {
        hideMenu();
        tab_ = tab;
        refreshDots();
        if (tipBox_) tipBox_->setVisible(false);
        if (bottom3_) bottom3_->setVisible(false);
        if (inviteHolder_) inviteHolder_->setVisible(false);
        if (tab == 3) {
            drawUnionNoticeRow();
            showList(true, false);
            if (go_) go_->setVisible(true);
            rebuild(Scroll::START);
            return;
        }
        if (go_) go_->setVisible(false);
        if (sysRow_) sysRow_->setVisible(false);
        if (tab == 2 && !hooks_->unionOpen()) {
            showList(false, false);
            const std::string stage = hooks_->unionLockStage();
            if (tip_)
                tip_->setString(
                    stage.empty()
                        ? std::string()
                        : fillLiteral(ctx().lan("通关关卡{1}解锁联盟功能，寻找更多志同道合的朋友"), {stage}));
            showTip(true);
            return;
        }
        if (tab == 2 && !isInUnion()) {
            showList(false, false);
            queryInvites();
            return;
        }
        showList(true, true);
        rebuild(Scroll::NEWEST);
        // Opened before any world line came in (right after the login): the newest page is asked for, and
        // its reply redraws the list.
        if (tab == 1 && mgr())
            if (const ChatList* lines = mgr()->GetMsg(kChatChannelWorld); lines && lines->empty())
                mgr()->getChatMsg(kChatChannelWorld, 0, true);
    }

    bool isInUnion() const { return isJoinUnion(ctx().data); }

    void showList(bool list, bool input) {
        if (holder_) {
            holder_->setVisible(list);
            const float screenH = holder_->getParent() ? holder_->getParent()->getContentSize().height : 1280;
            float height = screenH - 280;
            if (list && !input && !(sysRow_ && sysRow_->isVisible())) height += 125;
            holder_->setPositionY(input ? 140.f : 15.f);
            if (list) resizeList(height);
        }
        if (bottom2_) bottom2_->setVisible(input);
    }

    void showTip(bool withGo) {
        if (tipBox_) tipBox_->setVisible(true);
        if (bottom3_) bottom3_->setVisible(withGo);
    }

    void goUnion() {
        if (hooks_->unionOpen()) {
            hooks_->goUnion();
        } else {
            hooks_->goCampaign();
        }
    }

    // ---- The list
    // -------------------------------------------------------------------------------------------

    void ensureList() {
        if (table_ || !holder_) return;
        config_ = std::make_shared<TableViewConfig>(TableViewConfig{.TABLE_VIEW_WIDTH = kChatListWidth,
                                                                    .TABLE_VIEW_HEIGHT = viewHeight_,
                                                                    .CELL_WIDTH = kChatListWidth,
                                                                    .CELL_HEIGHT = 100});
        table_ = TableViewWithBar::create(
            WidgetEnv::of(ctx()),
            {.TableViewConfig = config_,
             .parent = holder_,
             .direction = eng::ScrollDirection::Vertical,
             .isBounce = true,
             .scrollCallback = [this](AnimatedTableView&) { onScrolled(); },
             .bounceToTopCallback = [this] { pullOlder(); },
             .tableCellAtIndex = [this](AnimatedTableView& view, int idx) { return cellAt(view, idx); },
             .tableCellSizeForIndex =
                 [this](AnimatedTableView&, int idx) {
                     const size_t i = static_cast<size_t>(idx);
                     return eng::Size{kChatListWidth, i < rows_.size() ? rows_[i].height : 0.f};
                 }});
    }

    void resizeList(float height) {
        viewHeight_ = height;
        if (!table_) return;
        if (holder_) holder_->setContentSize({kChatListWidth, height});
        if (config_) config_->TABLE_VIEW_HEIGHT = height;
        if (AnimatedTableView* view = table_->tableView()) view->setViewSize({kChatListWidth, height});
    }

    void onScrolled() {
        if (reloading_) return;
        if (bar_) bar_->setVisible(false);
        hideMenu();
    }

    void pullOlder() {
        if (!mgr()) return;
        if (tab_ == 1) mgr()->getChatMsg(kChatChannelWorld);
        if (tab_ == 2 && isInUnion()) mgr()->getChatMsg(kChatChannelUnion);
    }

    eng::Size measure(const std::string& text) const { return measureText(text, ctx().ui); }

    static eng::Size measureText(const std::string& text, const eng::UiContextPtr& ui) {
        return measureChatText(text, ui, static_cast<float>(kChatWrapWidth));
    }

    std::string shareLine(const Value& msg) const {
        return heroShareBubbleText(
            HeroShareLook{.lead = ctx().lan("我分享了"), .details = ctx().lan("点击查看详情")},
            ChatMgr::GetDealMessage(kChatCategoryHeroShare, msg.getString("message"), hooks_->heroNames()));
    }

    void buildMessageRowsFor(const ChatList* list) {
        const int64_t now = ctx().rules ? static_cast<int64_t>(ctx().rules->now()) : 0;
        if (!list) return;
        for (ChatRow& r : buildMessageRows(*list, me(), now)) {
            Row row{.kind = r.kind, .msg = r.msg};
            if (r.kind == ChatRowKind::TIME) {
                row.text = r.timeText;
                row.height = kChatTimeRowHeight;
            } else {
                const bool share = r.kind == ChatRowKind::OWN_SHARE || r.kind == ChatRowKind::OTHER_SHARE;
                row.text = share ? shareLine(r.msg) : trimTrailing(plainUtf8(r.msg.getString("message")));
                const eng::Size size = measure(row.text);
                row.width = size.width;
                row.height = size.height + kChatMessageExtra;
            }
            rows_.push_back(std::move(row));
        }
    }

    void buildPrivateRows() {
        if (!mgr()) return;
        for (const auto& [id, group] : mgr()->getGroupList()) {
            Row row{.kind = ChatRowKind::GROUP, .height = kMoreChatHeight + 10, .group = group};
            if (auto last = mgr()->getLastGroupMsg(id)) row.msg = *last;
            rows_.push_back(std::move(row));
        }
        if (const auto* talks = mgr()->GetMsgByTarget(kChatChannelPrivate)) {
            for (const auto& [partner, list] : *talks) {
                if (list.empty()) continue;
                rows_.push_back(
                    Row{.kind = ChatRowKind::PRIVATE, .msg = list.back(), .height = kMoreChatHeight + 10});
            }
        }
    }

    void rebuild(Scroll mode) {
        if (!table_ || !config_) return;
        rows_.clear();
        if (mgr()) {
            if (tab_ == 1) buildMessageRowsFor(mgr()->GetMsg(kChatChannelWorld));
            if (tab_ == 2 && isInUnion()) buildMessageRowsFor(mgr()->GetMsg(kChatChannelUnion));
            if (tab_ == 4) buildMessageRowsFor(mgr()->GetMsg(kChatChannelLan));
            if (tab_ == 3) buildPrivateRows();
        }
        float total = 0;
        for (const Row& r : rows_) total += r.height;
        AnimatedTableView* view = table_->tableView();
        if (!view) return;
        const float viewH = view->getViewSize().height;
        const float before = view->getContentOffset().y;
        const float grew = total - lastTotal_;
        if (mode == Scroll::OLDER && grew <= 0) return;
        config_->CELL_NUM = static_cast<int>(rows_.size());
        reloading_ = true;
        view->reloadData();
        float offset = 0;
        switch (mode) {
            case Scroll::NEWEST:
                offset = std::max(viewH - total, 0.f);
                break;
            case Scroll::START:
                offset = viewH - total;
                break;
            case Scroll::OLDER:
                offset = viewH - lastTotal_;
                break;
            case Scroll::NONE: {
                const float low = std::min(viewH - total, 0.f);
                offset = std::clamp(before - grew, low, 0.f);
                break;
            }
        }
        // Rows shorter than the view rest with their start at the top.
        offset =
            std::clamp(offset, view->minContainerOffset().y, std::max(view->minContainerOffset().y, 0.f));
        view->setContentOffset({0, offset});
        if (mode == Scroll::OLDER) view->setContentOffsetInDuration({0, std::min(offset + 80, 0.f)}, 0.5f);
        reloading_ = false;
        lastTotal_ = total;
    }

    static int cellKindOf(ChatRowKind kind) { return static_cast<int>(kind); }

    eng::TableViewCellPtr cellAt(AnimatedTableView& view, int idx) {
        const size_t i = static_cast<size_t>(idx);
        if (i >= rows_.size()) return eng::TableViewCell::create();
        const Row& row = rows_[i];
        const int kind = cellKindOf(row.kind);
        eng::TableViewCellPtr cell = view.dequeueCell(kind);
        if (!cell) {
            cell = eng::TableViewCell::create(kind);
            const char* layout =
                row.kind == ChatRowKind::TIME                                        ? "nodeTime"
                : row.kind == ChatRowKind::PRIVATE || row.kind == ChatRowKind::GROUP ? "morechat"
                : row.kind == ChatRowKind::OWN || row.kind == ChatRowKind::OWN_SHARE ? "rightChat"
                                                                                     : "leftChat";
            eng::LayoutLoad load = createWidget(ctx().layouts, layout);
            if (!load) return cell;
            load.root->setName("row");
            cell->addChild(load.root);
            wireRow(*load.root);
        }
        auto* rowNode = dynamic_cast<eng::Widget*>(cell->getChildByName("row"));
        if (rowNode) fillRow(*rowNode, row, i);
        return cell;
    }

    static eng::Widget* widgetIn(eng::Node& row, std::string_view name) {
        return dynamic_cast<eng::Widget*>(row.findChildByName(name));
    }
    static eng::Text* textIn(eng::Node& row, std::string_view name) {
        return dynamic_cast<eng::Text*>(row.findChildByName(name));
    }

    // Taps of a row's parts find the row's entry through the row node's tag.
    void wireRow(eng::Node& row) {
        eng::Widget* rowWidget = dynamic_cast<eng::Widget*>(&row);
        auto entry = [this, rowWidget]() -> const Row* {
            const size_t i = static_cast<size_t>(rowWidget ? rowWidget->getTag() : -1);
            return i < rows_.size() ? &rows_[i] : nullptr;
        };
        if (auto* head = widgetIn(row, "imgHead"))
            onTap(head, [this, entry] {
                if (const Row* r = entry()) openCard(*r);
            });
        if (auto* label = textIn(row, "btnTransLbl")) label->setString(ctx().lan("翻译"));
        if (auto* trans = widgetIn(row, "btnTrans"))
            onTap(trans, [this, rowWidget] { translate(static_cast<size_t>(rowWidget->getTag())); });
        if (auto* bubble = widgetIn(row, "pnlBubble")) {
            bubble->setSwallowTouches(false);
            touch(
                bubble,
                [this, rowWidget, bubble](eng::Widget&, eng::TouchEventType type, bool doaction) {
                    const size_t i = static_cast<size_t>(rowWidget->getTag());
                    if (i >= rows_.size()) return;
                    const ChatRowKind kind = rows_[i].kind;
                    if (kind == ChatRowKind::OWN_SHARE || kind == ChatRowKind::OTHER_SHARE) {
                        if (type == eng::TouchEventType::Ended && doaction) openShare(rows_[i]);
                        return;
                    }
                    if (kind != ChatRowKind::OTHER) return;
                    if (type == eng::TouchEventType::Began) {
                        if (menu_ && menu_->isVisible()) {
                            hideMenu();
                            return;
                        }
                        pressed_ = i;
                        pressedBubble_ = bubble;
                        after(kLongPress, [this, i] {
                            if (pressed_ == i) showMenu(i);
                        });
                    } else if (type == eng::TouchEventType::Ended || type == eng::TouchEventType::Canceled) {
                        pressed_.reset();
                    }
                },
                TouchParams{.effect = "0", .all = true}, ctx().touchEnv());
        }
        if (auto* tapRow = widgetIn(row, "pnlRowTap"))
            onTap(tapRow, [this, entry] {
                if (const Row* r = entry()) openConversation(*r);
            });
    }

    void setHead(eng::Node& row, const Value& user) {
        if (auto* head = widgetIn(row, "imgHead"))
            setPlayerIconPic(*ctx().cfg, head, picValue(user.get("avatar")));
    }

    void fillRow(eng::Widget& node, const Row& row, size_t index) {
        node.setTag(static_cast<int>(index));
        const std::string newPlayer = ctx().lan("新玩家");
        if (row.kind == ChatRowKind::TIME) {
            node.setPositionY(0);
            if (auto* t = textIn(node, "lblTime")) t->setString(row.text);
            return;
        }
        if (row.kind == ChatRowKind::GROUP || row.kind == ChatRowKind::PRIVATE) {
            fillMoreChat(node, row, newPlayer);
            return;
        }
        const Value sender = row.msg.get("sender");
        const float h = row.height;
        setHead(node, sender);
        if (auto* head = widgetIn(node, "imgHead")) head->setPositionY(h - 60);
        if (auto* t = textIn(node, "lblName")) {
            t->setString(senderName(sender, newPlayer));
            t->setPositionY(h - 25);
        }
        if (auto* t = textIn(node, "lblLv")) {
            t->setString("Lv." + std::to_string(sender.getInt("usr_lvl")));
            t->setPositionY(h - 25);
        }
        if (auto* bubble = widgetIn(node, "pnlBubble")) {
            bubble->setContentSize({row.width + 60, row.height - kChatMessageExtra + 40});
            bubble->setPositionY(h - 55);
            if (auto* t = textIn(*bubble, "lblMsg")) {
                t->setTextAreaSize({row.width, 0});
                t->setString(row.text);
                const bool share = row.kind == ChatRowKind::OWN_SHARE || row.kind == ChatRowKind::OTHER_SHARE;
                t->setTextColor(share ? eng::Color4B{110, 190, 255, 255} : eng::Color4B{240, 240, 240, 255});
                t->setPosition(30, row.height - kChatMessageExtra + 20);
            }
        }
        if (auto* trans = widgetIn(node, "btnTrans")) {
            trans->setVisible(row.kind == ChatRowKind::OTHER && tab_ != 4);
            trans->setPosition(row.width + 235, h - 55 - (row.height - kChatMessageExtra + 40) / 2);
        }
    }

    void fillMoreChat(eng::Widget& node, const Row& row, const std::string& newPlayer) {
        const bool group = row.kind == ChatRowKind::GROUP;
        const bool hasMsg = row.msg.isTable();
        const std::string date = hasMsg ? chatDateText(row.msg.getInt("time")) : std::string();
        std::string name, preview, level;
        int64_t unread = 0;
        const std::string shared = ctx().lan("我分享了");
        if (group) {
            name = plainUtf8(row.group.get("base").getString("name"));
            const GroupPreviewTexts texts{.created = ctx().lan("系统：{1}创建了群聊<{2}>"),
                                          .renamed = ctx().lan("系统：{1}把群聊名字改为<{2}>"),
                                          .added = ctx().lan("系统：{1}把{2}加进了群聊"),
                                          .removed = ctx().lan("系统：{1}把{2}踢出了群聊"),
                                          .left = ctx().lan("系统：{1}退出了群聊"),
                                          .shared = shared,
                                          .newPlayer = newPlayer};
            preview = groupPreview(row.msg, texts, hooks_->heroNames());
            unread = mgr() ? mgr()->unread(kChatChannelGroup, row.group.getInt("group_id")) : 0;
        } else {
            preview = privatePreview(row.msg, shared, hooks_->heroNames());
            if (auto partner = privatePartner(row.msg, me())) {
                name = senderName(*partner, newPlayer);
                level = "Lv." + std::to_string(partner->getInt("usr_lvl"));
                setHead(node, *partner);
                unread = mgr() ? mgr()->unread(kChatChannelPrivate, partner->getInt("user_id")) : 0;
            }
        }
        if (auto* head = widgetIn(node, "imgHead")) head->setVisible(!group);
        for (const char* grid : {"pnlHeads4", "pnlHeads9"})
            if (auto* g = widgetIn(node, grid)) g->setVisible(false);
        if (group) {
            const Value members = row.group.get("member");
            const size_t count = members.size();
            if (auto* g = widgetIn(node, count > 4 ? "pnlHeads9" : "pnlHeads4")) {
                g->setVisible(true);
                const int places = count > 4 ? 9 : 4;
                for (int p = 1; p <= places; ++p) {
                    auto* img = widgetIn(*g, fmt::format("img{}", p));
                    if (!img) continue;
                    const Value m = members.get(static_cast<int64_t>(p));
                    img->setVisible(m.isTable());
                    if (m.isTable()) setPlayerIconPic(*ctx().cfg, img, picValue(m.get("avatar")));
                }
            }
        }
        if (auto* t = textIn(node, "lblName")) t->setString(name);
        if (auto* t = textIn(node, "lblLv")) t->setString(level);
        if (auto* t = textIn(node, "lblDate")) t->setString(date);
        if (auto* t = textIn(node, "lblMsg")) setAutoText(*t, preview, static_cast<float>(kChatPreviewWidth));
        if (auto* red = widgetIn(node, "imgRed")) red->setVisible(unread > 0);
    }

    void drawUnionNoticeRow() {
        if (!sysRow_) return;
        const bool any = mgr() && !mgr()->getAllyMailList().empty();
        sysRow_->setVisible(any);
        if (!any) return;
        if (auto* t = dynamic_cast<eng::Text*>(child("lblSysName")))
            t->setString(plainUtf8(getUnionFullName(ctx().data)) + ctx().lan("全员信息"));
        if (auto* red = child("imgSysRed")) red->setVisible(mgr()->unread(kChatChannelUnionMail) > 0);
        const auto last = mgr()->getLastAllyMialMsg();
        if (auto* t = dynamic_cast<eng::Text*>(child("lblSysMsg")))
            setAutoText(*t, last ? trimTrailing(plainUtf8(last->getString("message"))) : std::string(),
                        static_cast<float>(kChatPreviewWidth));
        if (auto* t = dynamic_cast<eng::Text*>(child("lblSysTime")))
            t->setString(last ? chatDateText(last->getInt("time")) : std::string());
    }

    // ---- Opening other screens
    // ------------------------------------------------------------------------------

    void openFriendChat(int channel, int64_t target, const Value& data) {
        PanelParams p(
            Value::record({{"channel", Value(channel)}, {"target", Value(target)}, {"data", data}}));
        p.callbacks["callback"] = whileShown([this](const Value& args) {
            clearUnread(static_cast<int>(args.get(int64_t{1}).asInt()), args.get(int64_t{2}).asInt());
        });
        ctx().panels->open("friendChat", std::move(p));
    }

    void openUnionNotices() {
        if (!mgr()) return;
        const auto last = mgr()->getLastAllyMialMsg();
        openFriendChat(kChatChannelUnionMail, getUnionID(ctx().data), last ? *last : Value());
    }

    void openConversation(const Row& row) {
        if (row.kind == ChatRowKind::GROUP) {
            openFriendChat(kChatChannelGroup, row.group.getInt("group_id"), row.group);
        } else if (auto partner = privatePartner(row.msg, me())) {
            openFriendChat(static_cast<int>(row.msg.getInt("channel")), partner->getInt("user_id"), *partner);
        }
    }

    void openCard(const Row& row) {
        Value user;
        if (row.kind == ChatRowKind::PRIVATE) {
            if (auto partner = privatePartner(row.msg, me())) user = *partner;
        } else if (row.kind == ChatRowKind::OTHER || row.kind == ChatRowKind::OTHER_SHARE ||
                   row.kind == ChatRowKind::OWN_SHARE) {
            user = row.msg.get("sender");
        }
        if (!user.isTable()) return;
        ctx().panels->open("friendInfo2",
                           PanelParams(Value::record(
                               {{"user", user}, {"time", row.msg.get("time")}, {"layer", Value("chat")}})));
    }

    void openShare(const Row& row) { openHeroShare(ctx(), row.msg.getString("message")); }

    // ---- Unread dots
    // ----------------------------------------------------------------------------------------

    void refreshDots() {
        if (!mgr()) return;
        const bool unionDot = mgr()->hasUnreadRecord(kChatChannelUnion);
        if (tab_ == 2 && unionDot) mgr()->clearUnread(kChatChannelUnion);
        int64_t sum = mgr()->unread(kChatChannelUnionMail);
        for (const auto& [t, c] : mgr()->unreadByTarget(kChatChannelGroup)) sum += c;
        for (const auto& [t, c] : mgr()->unreadByTarget(kChatChannelPrivate)) sum += c;
        for (const char* prefix : {"imgRedEx", "imgRed"}) {
            if (auto* d = child(std::string(prefix) + "2")) d->setVisible(unionDot && tab_ != 2);
            if (auto* d = child(std::string(prefix) + "3")) d->setVisible(sum > 0);
        }
    }

    void clearUnread(int channel, int64_t target) {
        if (!mgr()) return;
        if (channel == kChatChannelUnionMail) {
            mgr()->clearUnread(kChatChannelUnionMail);
            if (auto* red = child("imgSysRed")) red->setVisible(false);
        } else if (mgr()->unread(channel, target) > 0 || mgr()->unreadByTarget(channel).contains(target)) {
            mgr()->clearUnread(channel, target);
            rebuild(Scroll::NONE);
        }
        refreshDots();
    }

    // ---- Pushes
    // ---------------------------------------------------------------------------------------------

    void onPush(const Value& msg) {
        const bool list = msg.isTable() && !msg.find("seqno");
        const bool mine = !list && msg.get("sender").getInt("user_id") == me() && me() != 0;
        AnimatedTableView* view = table_ ? table_->tableView() : nullptr;
        if (mine || (view && view->getContentOffset().y >= 0)) {
            rebuild(Scroll::NEWEST);
            if (bar_) bar_->setVisible(false);
            return;
        }
        rebuild(Scroll::NONE);
        if (bar_) bar_->setVisible((tab_ == 1 || tab_ == 2) && !list && msg.getInt("channel") == tab_);
    }

    // ---- Sending
    // --------------------------------------------------------------------------------------------

    void setInputLine(const std::string& text) {
        if (!line_) return;
        line_->setString(text);
        const float width = line_->getAutoRenderSize().width;
        const bool wide = width > 430;
        line_->setAnchorPoint({wide ? 1.f : 0.f, 0.5f});
        line_->setPositionX(wide ? 430.f : 0.f);
    }

    void send() {
        const std::string typed = line_ ? line_->getString() : std::string();
        setInputLine("");
        if (edit_) edit_->setText("");
        const std::string text = trim(typed);
        if (text.empty() || !ctx().apis) return;
        if (tab_ == 1 || tab_ == 2) {
            ctx().apis->ChatApi.Chat([](const RpcRet&, const Value&) {}, 0, tab_,
                                     tab_ == 2 ? getUnionID(ctx().data) : 0, text);
        } else if (tab_ == 4) {
            const auto code = chatLanChannel(chatLan());
            ChannelMessageSender sender{.user_id = me(),
                                        .srvr_id = hooks_->bornServer(),
                                        .name = getUserName(ctx().data),
                                        .avatar = getUserAvatar(ctx().data),
                                        .usr_lvl = getUserLevel(ctx().data)};
            ctx().apis->ChatApi.ChannelMessage([](const RpcRet&, const Value&) {}, code, sender,
                                               hooks_->device() ? hooks_->device()->uiLan() : 0, text);
        }
    }

    static std::string trim(const std::string& s) {
        const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
        size_t a = 0, b = s.size();
        while (a < b && blank(s[a])) ++a;
        while (b > a && blank(s[b - 1])) --b;
        return s.substr(a, b - a);
    }

    // ---- Menu, copy, report, translate, options
    // --------------------------------------------------------------

    void showMenu(size_t index) {
        if (!menu_ || index >= rows_.size()) return;
        menuText_ = rows_[index].msg.getString("message");
        menuSeqno_ = rows_[index].msg.getInt("seqno");
        if (pressedBubble_) {
            const eng::Vec2 at = pressedBubble_->convertToWorldSpace({0, 0});
            menu_->setPosition(360, at.y);
        }
        menu_->setVisible(true);
    }

    void hideMenu() {
        if (menu_) menu_->setVisible(false);
        pressed_.reset();
    }

    void copyMenuText() {
        const DeviceServices* device = hooks_->device();
        const std::string version = device ? device->apkVersion() : "0";
        if (copyToClipboard(version) && device)
            device->copyToClipboard(menuText_);
        else
            setInputLine(getStringByLen(menuText_, kChatInputMax, 1));
        hideMenu();
    }

    void reportMenuMessage() {
        if (!ctx().apis) return;
        ctx().apis->ChatApi.ChatReport(whileShown([this](const RpcRet& ret, const Value& msg) {
                                           if (ret.retcode != WCODE::OK || msg.getInt("seqno") <= 0) return;
                                           hideMenu();
                                           if (ctx().hooks.showToast)
                                               ctx().hooks.showToast(ctx().lan("举报成功"), 0);
                                       }),
                                       menuSeqno_);
    }

    void translate(size_t index) {
        if (index >= rows_.size() || !mgr()) return;
        Value msg = rows_[index].msg;
        if (swapTranslation(msg)) {
            redrawRow(index);
            return;
        }
        if (!ctx().apis) return;
        const int channel = static_cast<int>(msg.getInt("channel"));
        const float width = rows_[index].width, height = rows_[index].height - kChatMessageExtra;
        // The record is the cache's own: the translation stays on it even once the screen is gone, and only
        // the redraw needs the screen.
        auto redraw = whileShown([this] { redrawAll(); });
        ctx().apis->ChatApi.Translate(
            [msg, channel, width, height, ui = ctx().ui, cache = mgr(), redraw](const RpcRet& ret,
                                                                                const Value& reply) mutable {
                if (ret.retcode != WCODE::OK || !reply.find("dst_txt")) return;
                const std::string dst = reply.getString("dst_txt");
                const eng::Size size = measureText(trimTrailing(plainUtf8(dst)), ui);
                storeTranslation(msg, dst, size.width, size.height, width, height);
                if (cache) cache->SetMsg(channel == 0 ? kChatChannelLan : channel, msg);
                redraw();
            },
            msg.getString("message"), hooks_->device() ? hooks_->device()->deviceLang() : std::string("en"),
            std::vector<std::string>{"2"});
    }

    // The bubble is drawn again at its new size; the row keeps its height until the next rebuild.
    void redrawRow(size_t index) {
        Row& row = rows_[index];
        const bool shown = row.msg.get("tarns").truthy();
        row.text = trimTrailing(plainUtf8(row.msg.getString("message")));
        const double w = row.msg.get(shown ? "_width" : "yuan_width").asNumber(row.width);
        row.width = static_cast<float>(w);
        if (AnimatedTableView* view = table_ ? table_->tableView() : nullptr) view->updateCellAtIndex(index);
    }

    void redrawAll() {
        for (size_t i = 0; i < rows_.size(); ++i)
            if (rows_[i].msg.get("tarns").truthy()) redrawRow(i);
    }

    void setCheck(std::string_view name, bool on) {
        if (auto* box = dynamic_cast<eng::CheckBox*>(child(name))) box->setSelected(on);
    }

    void toggleOption(int64_t bit, std::string_view box) {
        auto* check = dynamic_cast<eng::CheckBox*>(child(box));
        const bool was = (optionFlag_ & bit) != 0;
        optionFlag_ = zq::toggleOption(optionFlag_, bit, was);
        if (check) check->setSelected(!was);
        if (ctx().apis)
            ctx().apis->ChatApi.SetUserOption([](const RpcRet&, const Value&) {},
                                              InfoUserOption{.bit_flag = optionFlag_});
    }

    // ---- Invitations
    // ----------------------------------------------------------------------------------------

    void queryInvites() {
        if (!ctx().apis) return;
        ctx().apis->UnionApi.userAllyInviteAction(
            whileShown([this](const RpcRet& ret, const Value& msg) {
                if (ret.retcode != WCODE::OK || tab_ != 2) return;
                const int64_t now = ctx().rules ? static_cast<int64_t>(ctx().rules->now()) : 0;
                invites_ = liveInvites(msg.get("invite"), now);
                if (invites_.empty()) {
                    if (inviteHolder_) inviteHolder_->setVisible(false);
                    if (tip_) tip_->setString(ctx().lan("进入联盟街区，查看联盟推荐列表加入联盟"));
                    showTip(true);
                    return;
                }
                fillInvites();
                if (inviteHolder_) inviteHolder_->setVisible(true);
                if (tipBox_) tipBox_->setVisible(false);
                if (bottom3_) bottom3_->setVisible(false);
            }),
            0, 0);
    }

    void fillInvites() {
        if (!inviteHolder_) return;
        inviteHolder_->removeAllChildren();
        float y = inviteHolder_->getContentSize().height;
        for (size_t i = 0; i < invites_.size(); ++i) {
            eng::LayoutLoad load = createWidget(ctx().layouts, "inviteCard");
            if (!load) return;
            const Value detail = invites_[i].get("detail");
            const Value ally = detail.get("ally").get("ally");
            eng::Node& card = *load.root;
            y -= 370;
            card.setPosition(90, y);
            if (auto* t = textIn(card, "lblLv"))
                t->setString("Lv." + std::to_string(ally.getInt("level", 1)));
            if (auto* t = textIn(card, "lblName"))
                t->setString(inviteName(ally.getString("flag"), ally.getString("name")));
            if (auto* t = textIn(card, "lblDecl"))
                t->setString(plainUtf8(detail.get("ally").getString("declaration")));
            if (auto* t = textIn(card, "lblActivity"))
                t->setString(std::to_string(detail.getInt("activity")));
            int64_t members = 0;
            if (const Table* m = detail.get("members").table())
                for (auto [k, v] : *m) members += v.asInt();
            if (auto* t = textIn(card, "lblMembers")) t->setString(std::to_string(members));
            if (auto* badge = widgetIn(card, "imgBadge"))
                setUnionFlagPic(badge, picValue(ally.find("avatar") ? ally.get("avatar") : Value(1)));
            const int64_t unionId = ally.getInt("ally_id");
            if (auto* more = widgetIn(card, "moreBtn")) onTap(more, [this, unionId] { openUnion(unionId); });
            inviteHolder_->addChild(load.root);
        }
    }

    void openUnion(int64_t unionId) {
        if (!ctx().apis) return;
        ctx().apis->UnionApi.getAllyMember(whileShown([this](const RpcRet& ret, const Value& msg) {
                                               if (ret.retcode != WCODE::OK) return;
                                               PanelParams p(Value::record({{"info", msg.get("list")},
                                                                            {"members", msg.get("member")},
                                                                            {"mars", msg.get("ally_mars")},
                                                                            {"isJoin", Value(true)}}));
                                               p.callbacks["callback"] = whileShown([this](const Value&) {
                                                   if (eng::Node* bar = chatLan() != 21 ? menuBgEx_ : menuBg_)
                                                       Tabs::extend(*bar).setTab(2);
                                               });
                                               ctx().panels->open("unionInfo", std::move(p));
                                           }),
                                           unionId, 0);
    }

    std::shared_ptr<const ChatScreenHooks> hooks_;
    eng::Node* menuBgEx_ = nullptr;
    eng::Node* menuBg_ = nullptr;
    eng::Widget* holder_ = nullptr;
    eng::Widget* inviteHolder_ = nullptr;
    eng::Node* bottom2_ = nullptr;
    eng::Node* bottom3_ = nullptr;
    eng::Node* tipBox_ = nullptr;
    eng::Text* tip_ = nullptr;
    eng::Widget* bar_ = nullptr;
    eng::Node* sysRow_ = nullptr;
    eng::Widget* go_ = nullptr;
    eng::Node* menu_ = nullptr;
    eng::Text* line_ = nullptr;
    std::shared_ptr<eng::EditBox> edit_;
    TableViewConfigPtr config_;
    std::shared_ptr<TableViewWithBar> table_;
    std::vector<Row> rows_;
    std::vector<Value> invites_;
    float viewHeight_ = 1000;
    float lastTotal_ = 0;
    bool reloading_ = false;
    int tab_ = 1;
    int64_t optionFlag_ = 0;
    std::optional<size_t> pressed_;
    eng::Widget* pressedBubble_ = nullptr;
    std::string menuText_;
    int64_t menuSeqno_ = 0;
};

}  // namespace

void registerChatPanels(PanelFactory& panels, std::shared_ptr<const ChatScreenHooks> hooks) {
    panels.add("chat", [hooks](PanelContext& ctx) -> std::shared_ptr<Panel> {
        return std::make_shared<chat>(ctx, hooks);
    });
    registerChatSharePanel(panels, hooks);
    registerFriendChatPanel(panels, hooks);
    registerFriendSelectPanel(panels);
}

namespace {

// Without the Game's services: the union shut without a stage, no way anywhere, no hero names, server 0.
class NoChatScreenHooks final : public ChatScreenHooks {
public:
    bool unionOpen() const override { return false; }
    std::string unionLockStage() const override { return ""; }
    void goUnion() const override {}
    void goCampaign() const override {}
    std::optional<std::string> heroName(int64_t) const override { return std::nullopt; }
    int64_t bornServer() const override { return 0; }
};

// Over the Game's services (which outlive it): the function gate, the tables, the bottom pages and the store.
class GameChatScreenHooks final : public ChatScreenHooks {
public:
    explicit GameChatScreenHooks(const FeatureServices& s) : s_(s), gate_(*s.offers.find<FunctionGate>()) {
        chat = &s.offers.find<SocialManagers>()->chat();
        offers = &s.offers;
    }
    bool unionOpen() const override { return gate_.isUnlocked(num(FuncType::FuncType_Union)); }
    std::string unionLockStage() const override {
        const auto* row = s_.rules.cfg.get_t_kd_cfg_button_unlock_by(num(FuncType::FuncType_Union));
        if (!row || row->Unlock == 0) return "";
        return getBlockNodeSeqno(s_.rules, row->Unlock);
    }
    void goUnion() const override { gate_.openStreet(num(FuncType::FuncType_Union)); }
    void goCampaign() const override { s_.panelMgr.showLayerByBottomTag(num(BottomTag::BOTTOM_TAG_STREET)); }
    std::optional<std::string> heroName(int64_t heroId) const override {
        return heroShownName(s_.rules, heroId);
    }
    int64_t bornServer() const override { return s_.rules.store.get("user", "born_srvr").asInt(0); }

private:
    const FeatureServices& s_;
    const FunctionGate& gate_;
};

// The chat and mail managers take every chat, friend, group and mail push; a new day empties the day's
// friendship-point sets.
PushHookSetup chatPushSubscriptions(ChatMgr& chat, MailMgr& mail) {
    return [&chat, &mail](PushEvents& events, PushState&, std::vector<OwnerHandle>& keep) {
        keep.push_back(
            events.chatMessagesPushed.subscribe([&chat](const Value& list) { chat.AddMsg(list, "Ntf"); }));
        keep.push_back(
            events.channelMessagesPushed.subscribe([&chat](const Value& msg) { chat.AddLanMsg(msg); }));
        keep.push_back(events.friendPointsPending.subscribe(
            [&chat](const Value& pend) { chat.setFriendPointPendInfo(pend); }));
        keep.push_back(events.friendRemoved.subscribe([&chat](const Value& msg) { chat.FriendRemove(msg); }));
        keep.push_back(events.friendOnlineChanged.subscribe(
            [&chat](const Value& msg) { chat.NtfFriendOnlineStatus(msg); }));
        keep.push_back(
            events.groupChanged.subscribe([&chat](const Value& msg) { chat.GroupActionNtf(msg); }));
        keep.push_back(events.friendApplicationChanged.subscribe(
            [&chat](const Value& msg) { chat.FriendActionNtf(msg); }));
        keep.push_back(events.newDay.subscribe([&chat] { chat.clearFriendPointSets(); }));
        keep.push_back(events.mailArrived.subscribe([&mail](const Value& list) { mail.AddMail(list); }));
        keep.push_back(
            events.mailFoldersChanged.subscribe([&mail](const Value& folders) { mail.AddFolder(folders); }));
    };
}

}  // namespace

void registerChatScreens(FeatureRegistry& registry) {
    registerChatEntries(registry);
    if (!registry.services) {
        registerChatPanels(registry.panels, std::make_shared<NoChatScreenHooks>());
        return;
    }
    const FeatureServices& s = *registry.services;
    registerChatPanels(registry.panels, std::make_shared<GameChatScreenHooks>(s));
    // The mail panels read the mailbox, so they come only with the Game's services.
    auto mail = std::make_shared<MailScreenHooks>();
    const FeatureOffers& offers = s.offers;
    mail->mail = &offers.find<SocialManagers>()->mail();
    mail->offers = &offers;
    registerMailPanels(registry.panels, std::move(mail));
    const SocialManagers& social = *offers.find<SocialManagers>();
    registry.pushHooks.push_back(chatPushSubscriptions(social.chat(), social.mail()));
    // The day's friendship-point total a drop names, kept while a network layer is wired.
    registry.owned.push_back(s.rules.store.events().friendPointsCounted.subscribe(
        [&offers, &chat = social.chat()](int64_t point) {
            const NetState* net = offers.find<NetState>();
            if (net && net->push()) chat.setFriendPointValue(point);
        }));
}

}  // namespace zq
