// friendChat: one conversation over the whole screen, {channel 3 group / 4 private / 5 union mail, target,
// data, callback}. The messages are the chat manager's records; the window keeps only its rows. It sends
// what the player types (3 and 4), copies, reports and translates other players' texts, opens player cards
// and shared heroes, pages older messages in when pulled past its top, and rebuilds on every chat push.
//
// Texts other players wrote (names, messages, group names) are plain text, never looked up as text ids.

#include <fmt/format.h>

#include <algorithm>

#include "engine/ui/Controls.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "game/chat/ChatBubbles.h"
#include "game/chat/ChatFeature.h"
#include "game/chat/ChatMgr.h"
#include "game/chat/ChatRules.h"
#include "game/chat/HeroShareLook.h"
#include "game/core/Formats.h"
#include "game/core/keys/ChatKeys.h"
#include "game/data/DataViews.h"
#include "game/data/RuleContext.h"
#include "game/net/api/GameApis.h"
#include "game/ui/AvatarPics.h"
#include "game/ui/Panel.h"
#include "game/ui/PanelRows.h"
#include "game/ui/PnlMgr.h"
#include "game/ui/UiCommon.h"
#include "game/ui/UserLabels.h"
#include "game/ui/widget/TableViewWithBar.h"

namespace zq {
namespace {

using namespace rows;

constexpr float kWrap = 430;
// Union mail wraps earlier to leave room for kMailWider. The widest bubble of another player comes
// out the same either way: 390 + 60 + 40 and 430 + 60 are both 490.
constexpr float kWrapMail = 390;
constexpr float kMailWider = 40;
// Seconds per tick; the bubble menu needs two ticks, so a hold of about two seconds.
constexpr float kPressTick = 1.0f;

// One drawn row. The width is that of the text alone, while the height is the whole row's and, for
// messages, includes kChatMessageExtra. Time rows carry no message and leave the width at 0.
struct ConversationRow {
    ChatRowKind kind = ChatRowKind::TIME;
    Value msg = Value();
    std::string text = {};
    float width = 0;
    float height = 0;
};

bool isShare(ChatRowKind k) {
    return k == ChatRowKind::OWN_SHARE || k == ChatRowKind::OTHER_SHARE;
}

// enter() sets the conversation, and rebuild() turns the manager's messages into measured rows_,
// which cellAt() and fill() draw. Touch handlers find their row through the node's tag, since
// cells are reused. Pushes lead back to rebuild(), and a tap on the private button runs enter()
// again in the same window, so whatever belongs to one conversation has to be set there and not in
// onEnter().
class friendChat final : public Panel {
public:
    friendChat(PanelContext& ctx, std::shared_ptr<const ChatScreenHooks> hooks)
        : Panel(ctx), hooks_(std::move(hooks)) {}

    void init() override {
        holder_ = bind<eng::Widget>("pnlList");
        bottom_ = bind("bottom");
        menu_ = bind("nodeChatMenu");
        line_ = bind<eng::Text>("lblIn");
        title_ = bind<eng::Text>("nodeTitle");
        setText(root(), "m1Text", ctx().lan("复制"));
        setText(root(), "m2Text", ctx().lan("举报"));
        setText(root(), "sendBtnText", ctx().lan("发送"));
        onTap("nodeBack", [this] { close(); });
        onTap("sendBtn", [this] { send(); });
        onTap("m1", [this] { copyMenuText(); });
        onTap("m2", [this] { reportMenuMessage(); });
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
            // The edit box only collects the typing. When it begins the label is hidden; on return
            // the text, cut to kChatInputMax, moves to the label and the box is emptied. send()
            // therefore reads the label and not the box.
            if (edit_)
                edit_->registerEventHandler([this](eng::EditBox& box, eng::EditBoxEvent event) {
                    if (event == eng::EditBoxEvent::Began && line_) line_->setVisible(false);
                    if (event == eng::EditBoxEvent::Return) {
                        setInputLine(getStringByLen(box.getText(), kChatInputMax, 1));
                        box.setText("");
                        if (line_) line_->setVisible(true);
                    }
                });
        }
    }

    // switched_ is cleared first, so a window opened again reports its end to the callback once
    // more.
    void onEnter() override {
        switched_ = false;
        enter(params());
        setHandler(keys::friendchatAdd, [this](const Value&) {
            rebuild();
            return Value();
        });
        setHandler(keys::checkFriendMsg, [this](const Value&) {
            rebuild();
            return Value();
        });
        // A push whose value is no table ends the conversation and closes the window; a table
        // changes nothing here.
        setHandler(keys::chatGroupChatNtf, [this](const Value& group) {
            if (!group.isTable()) close();
            return Value();
        });
    }

    // Raising press_ makes ticks still waiting for a long press stale, so none of them opens the
    // menu after the end.
    void onEnd() override {
        ++press_;
        // After a switch channel_ and target_ name the private chat and no longer the conversation
        // the caller opened, so the callback is not called with them.
        if (switched_) return;
        if (auto cb = callback("callback")) cb(Value::list({Value(channel_), Value(target_)}));
    }

    void onReturn() override { close(); }

private:
    int64_t me() const { return getUserId(ctx().data); }
    ChatMgr* mgr() const { return hooks_->chat; }
    float wrap() const { return channel_ == kChatChannelUnionMail ? kWrapMail : kWrap; }

    // Serves both the first show and the switch to a private chat. The channel and target must be
    // set before rebuild(), because messages() reads them, and the list height too, because the
    // scroll offset is worked out from it.
    void enter(const Value& p) {
        hideMenu();
        channel_ = static_cast<int>(p.getInt("channel"));
        target_ = p.getInt("target");
        data_ = p.get("data");
        if (title_) {
            // The title's source depends on the channel: a group's name lies under "base" in the
            // data, union mail has a fixed title, and a private chat takes the name straight from
            // the data, which after a switch is the sender's record.
            if (channel_ == kChatChannelGroup)
                title_->setString(plainUtf8(data_.get("base").getString("name")));
            else if (channel_ == kChatChannelUnionMail)
                title_->setString(ctx().lan("聊天"));
            else
                title_->setString(getOtherUserName(ctx().text, plainUtf8(data_.getString("name"))));
        }
        const bool input = channel_ != kChatChannelUnionMail;
        if (bottom_) bottom_->setVisible(input);
        setInputLine("");
        ensureList();
        if (holder_) {
            const float screenH = holder_->getParent() ? holder_->getParent()->getContentSize().height : 1280;
            // On a screen 1280 high the list is 1070 high and starts at 110 when there is an input
            // bar. Without one it is 1180 high and starts at 0, so its top edge stays at 1180 in
            // both cases.
            const float height = screenH - 210 + (input ? 0.f : 110.f);
            holder_->setPositionY(input ? 110.f : 0.f);
            holder_->setContentSize({kChatListWidth, height});
            // The height goes to the config as well as the view: rebuild() computes the offset
            // from the config, and the two have to agree.
            if (config_) config_->TABLE_VIEW_HEIGHT = height;
            if (AnimatedTableView* view = list_ ? list_->tableView() : nullptr)
                view->setViewSize({kChatListWidth, height});
        }
        rebuild();
    }

    // ---- The list ---------------------------------------------------------------------------------------

    void ensureList() {
        // The list is made once and kept; a switch of conversation only changes its size and rows.
        // Without a holder there is no list, and the other methods check for that.
        if (list_ || !holder_) return;
        config_ = std::make_shared<TableViewConfig>(
            TableViewConfig{.TABLE_VIEW_WIDTH = kChatListWidth,
                            .TABLE_VIEW_HEIGHT = holder_->getContentSize().height,
                            .CELL_WIDTH = kChatListWidth,
                            .CELL_HEIGHT = 100});
        // The callbacks read rows_, channel_ and target_ when they are called, so the same list
        // serves whichever conversation is current. Any scrolling hides the menu, which would
        // otherwise stand apart from its bubble.
        list_ = TableViewWithBar::create(
            WidgetEnv::of(ctx()),
            {.TableViewConfig = config_,
             .parent = holder_,
             .direction = eng::ScrollDirection::Vertical,
             .isBounce = true,
             .scrollCallback = [this](AnimatedTableView&) { hideMenu(); },
             .bounceToTopCallback =
                 [this] {
                     // Asks for more messages of the current conversation; nothing is added to
                     // rows_ here, as that is left to rebuild().
                     if (mgr()) mgr()->getChatMsg(channel_, target_);
                 },
             .tableCellAtIndex = [this](AnimatedTableView& view, int idx) { return cellAt(view, idx); },
             .tableCellSizeForIndex =
                 [this](AnimatedTableView&, int idx) {
                     // An index past the rows gets height 0 and takes no space.
                     const size_t i = static_cast<size_t>(idx);
                     return eng::Size{kChatListWidth, i < rows_.size() ? rows_[i].height : 0.f};
                 }});
    }

    // Returns null when there is no manager or no entry for the target; rebuild() then shows the
    // empty notice.
    const ChatList* messages() {
        if (!mgr()) return nullptr;
        // While a cache is empty these ask its first page, whose arrival rebuilds through checkFriendMsg.
        if (channel_ == kChatChannelUnionMail) return mgr()->GetMsg(kChatChannelUnionMail);
        const auto* byTarget = mgr()->GetMsgByTarget(channel_, target_);
        if (!byTarget) return nullptr;
        const auto it = byTarget->find(target_);
        return it == byTarget->end() ? nullptr : &it->second;
    }

    GroupPreviewTexts noticeTexts() const {
        // The numbered places in these texts are left as they are here; the texts are handed on as
        // patterns for conversationText().
        return GroupPreviewTexts{.created = ctx().lan("系统：{1}创建了群聊<{2}>"),
                                 .renamed = ctx().lan("系统：{1}把群聊名字改为<{2}>"),
                                 .added = ctx().lan("系统：{1}把{2}加进了群聊"),
                                 .removed = ctx().lan("系统：{1}把{2}踢出了群聊"),
                                 .left = ctx().lan("系统：{1}退出了群聊"),
                                 .shared = ctx().lan("我分享了"),
                                 .newPlayer = ctx().lan("新玩家")};
    }

    HeroShareLook shareLook() const {
        return {.lead = ctx().lan("我分享了"), .details = ctx().lan("点击查看详情")};
    }

    // rebuild() measures the share's text with this name and fill() draws with it, so both must
    // get it the same way for the bubble to fit.
    std::string heroNameOf(const Value& msg) const {
        return ChatMgr::GetDealMessage(kChatCategoryHeroShare, msg.getString("message"), hooks_->heroNames());
    }

    // The rows are made anew from the manager's list each time, and the list is scrolled back to
    // the newest message.
    void rebuild() {
        rows_.clear();
        const int64_t now = ctx().rules ? static_cast<int64_t>(ctx().rules->now()) : 0;
        const GroupPreviewTexts texts = noticeTexts();
        float total = 0;
        if (const ChatList* list = messages()) {
            for (ChatRow& r : buildConversationRows(*list, channel_, me(), now)) {
                ConversationRow row{.kind = r.kind, .msg = r.msg};
                if (r.kind == ChatRowKind::TIME) {
                    row.text = r.timeText;
                    row.height = kChatTimeRowHeight;
                } else {
                    // The text is settled before it is measured, and fill() later draws plain
                    // messages from this same string, so the stored size fits what is shown.
                    // Shares wrap at kWrap in every channel, also in union mail.
                    row.text = isShare(r.kind) ? heroShareBubbleText(shareLook(), heroNameOf(r.msg))
                                               : conversationText(r.msg, texts);
                    const eng::Size size =
                        measureChatText(row.text, ctx().ui, isShare(r.kind) ? kWrap : wrap());
                    row.width = size.width;
                    // The extra is the row's space beyond the text; fill() subtracts it again to
                    // get the text height back.
                    row.height = size.height + kChatMessageExtra;
                }
                total += row.height;
                rows_.push_back(std::move(row));
            }
        }
        // A conversation with nothing in it yet says so, where a blank page looked unfinished.
        show(root(), "pnlEmpty", rows_.empty());
        setText(root(), "lblEmpty", ctx().lan("还没有消息，打个招呼吧"));
        // The empty notice above is updated even when there is no list to reload.
        if (!list_ || !config_) return;
        AnimatedTableView* view = list_->tableView();
        // The count and total height are set before reloadData(), so the view does not reload with
        // the previous conversation's numbers.
        config_->CELL_NUM = static_cast<int>(rows_.size());
        config_->ALL_CELL_HEIGHT = total;
        view->reloadData();
        // The newest message at the bottom; rows that all fit start at the top.
        const float viewH = config_->TABLE_VIEW_HEIGHT.value_or(0);
        // With a view of 1070 and rows of 300 in total the offset is 770, which lifts the few rows
        // to the top. With 1500 in total it is 0, which shows the bottom end.
        view->setContentOffset({0, total > viewH ? 0.f : viewH - total});
    }

    eng::TableViewCellPtr cellAt(AnimatedTableView& view, int idx) {
        const size_t i = static_cast<size_t>(idx);
        if (i >= rows_.size()) return eng::TableViewCell::create();
        const ConversationRow& row = rows_[i];
        // The row kind is the reuse id, so a reused cell already has the right layout and wiring,
        // and only fill() has to run.
        const int kind = static_cast<int>(row.kind);
        eng::TableViewCellPtr cell = view.dequeueCell(kind);
        if (!cell) {
            cell = eng::TableViewCell::create(kind);
            const bool right = row.kind == ChatRowKind::OWN || row.kind == ChatRowKind::OWN_SHARE;
            const char* layout = row.kind == ChatRowKind::TIME ? "nodeTime"
                                 : right                       ? "rightChat"
                                                               : "leftChat";
            eng::LayoutLoad load = createWidget(ctx().layouts, layout);
            // If the layout cannot be loaded the cell is returned empty, and the lookup of "row"
            // below never comes into play for it.
            if (!load) return cell;
            // Reused cells find their content by this name, so it must match the one looked up
            // below.
            load.root->setName("row");
            cell->addChild(load.root);
            bindRow(ctx(), *load.root);
            wireRow(*load.root);
        }
        if (auto* node = dynamic_cast<eng::Widget*>(cell->getChildByName("row"))) fill(*node, i);
        return cell;
    }

    // The row is read from the tag at the time of the touch. A node that is no widget gives -1,
    // which becomes the largest size_t and fails the range checks of the handlers.
    size_t indexOf(eng::Node* rowNode) const {
        auto* w = dynamic_cast<eng::Widget*>(rowNode);
        return static_cast<size_t>(w ? w->getTag() : -1);
    }

    // Runs once per created cell. The handlers keep the node and not an index, because the node
    // will show other rows later. Layouts without one of these children just go without its
    // handler.
    void wireRow(eng::Node& rowNode) {
        eng::Node* node = &rowNode;
        if (auto* trans = widgetIn(node, "btnTrans"))
            onTap(trans, [this, node] { translate(indexOf(node)); });
        if (auto* head = widgetIn(node, "imgHead")) onTap(head, [this, node] { openCard(indexOf(node)); });
        if (auto* priv = widgetIn(node, "btnPrivate"))
            onTap(priv, [this, node] { switchToPrivate(indexOf(node)); });
        if (auto* bubble = widgetIn(node, "pnlBubble")) {
            // The bubble does not swallow touches, so a drag that starts on it can still scroll
            // the list.
            bubble->setSwallowTouches(false);
            touch(
                bubble,
                [this, node, bubble](eng::Widget&, eng::TouchEventType type, bool doaction) {
                    onBubbleTouch(indexOf(node), *bubble, type, doaction);
                },
                TouchParams{.effect = "0", .all = true}, ctx().touchEnv());
        }
    }

    // Sets the tag first, as the touch handlers depend on it, and then everything that varies with
    // the row. Vertical places are counted down from the row height h, so the head and name stay
    // at the top however tall the text is.
    void fill(eng::Widget& node, size_t index) {
        node.setTag(static_cast<int>(index));
        const ConversationRow& row = rows_[index];
        if (row.kind == ChatRowKind::TIME) {
            setText(&node, "lblTime", row.text);
            return;
        }
        const Value sender = row.msg.get("sender");
        const float h = row.height;
        const bool notice = row.kind == ChatRowKind::NOTICE;
        // Only other players' messages in union mail get the wider bubble and the button for a
        // private chat.
        const bool mail = channel_ == kChatChannelUnionMail && row.kind == ChatRowKind::OTHER;
        if (auto* head = widgetIn(&node, "imgHead")) {
            // A notice comes from the system, so the system picture replaces the player's head,
            // and the name and level are blanked.
            head->setVisible(!notice);
            head->setPositionY(h - 60);
            if (!notice) setPlayerIconPic(*ctx().cfg, head, picValue(sender.get("avatar")));
        }
        show(&node, "imgSys", notice);
        if (auto* sys = widgetIn(&node, "imgSys")) sys->setPositionY(h - 60);
        if (auto* t = dynamic_cast<eng::Text*>(node.findChildByName("lblName"))) {
            t->setString(notice ? std::string()
                                : getOtherUserName(ctx().text, plainUtf8(sender.getString("name"))));
            t->setPositionY(h - 25);
        }
        if (auto* t = dynamic_cast<eng::Text*>(node.findChildByName("lblLv"))) {
            t->setString(notice ? std::string() : "Lv." + std::to_string(sender.getInt("usr_lvl")));
            t->setPositionY(h - 25);
        }
        const float textH = h - kChatMessageExtra;
        // Text 200 wide gives a bubble of 260, or 300 for another player's union mail, where the
        // private button needs the added width. The text starts 30 in from the left, half of the
        // 60.
        const float bubbleW = row.width + 60 + (mail ? kMailWider : 0.f);
        if (auto* bubble = widgetIn(&node, "pnlBubble")) {
            bubble->setContentSize({bubbleW, textH + 40});
            bubble->setPositionY(h - 55);
            if (auto* t = dynamic_cast<eng::Text*>(bubble->findChildByName("lblMsg"))) {
                t->setTextAreaSize({row.width, 0});
                // A share leaves the plain string empty and is drawn as runs instead, or its text
                // would appear twice; other rows pass no runs.
                t->setString(isShare(row.kind) ? std::string() : row.text);
                t->setPosition(30, textH + 20);
                showShareRuns(*t,
                              isShare(row.kind)
                                  ? heroShareRuns(shareLook(), heroNameOf(row.msg), kChatFontSize)
                                  : std::vector<RichRun>{},
                              row.width, ctx().ui);
            }
        }
        if (auto* trans = widgetIn(&node, "btnTrans")) {
            trans->setVisible(row.kind == ChatRowKind::OTHER);
            // Follows the bubble's size: just right of it, and half the bubble's height below the
            // bubble's own y.
            trans->setPosition(bubbleW + 175, h - 55 - (textH + 40) / 2);
        }
        show(&node, "btnPrivate", mail);
        if (auto* priv = widgetIn(&node, "btnPrivate")) priv->setPosition(bubbleW + 150, h - 25);
    }

    // ---- Touches on a bubble ------------------------------------------------------------------------------

    void onBubbleTouch(size_t i, eng::Widget& bubble, eng::TouchEventType type, bool doaction) {
        // The index comes from a tag and may be out of range, so it is checked before rows_ is
        // read.
        if (i >= rows_.size()) return;
        const ChatRowKind kind = rows_[i].kind;
        // A share opens its hero when the touch ends as a tap and never gets the menu.
        if (isShare(kind)) {
            if (type == eng::TouchEventType::Ended && doaction)
                openHeroShare(ctx(), rows_[i].msg.getString("message"));
            return;
        }
        // Own messages, notices and time rows have no menu to copy or report from.
        if (kind != ChatRowKind::OTHER) return;
        if (type == eng::TouchEventType::Began) {
            // A touch while the menu is open only closes it and starts no new press.
            if (menu_ && menu_->isVisible()) {
                hideMenu();
                return;
            }
            // A tick a second; the second one opens the menu. Any end or cancel of the touch stops it.
            const int press = ++press_;
            // The number taken here marks this press. If it is 5 and the finger lifts after 1.4
            // seconds, press_ becomes 6, so the second tick finds 5 against 6 and does nothing.
            after(kPressTick, [this, press, i, &bubble] {
                if (press != press_) return;
                after(kPressTick, [this, press, i, &bubble] {
                    if (press == press_) showMenu(i, bubble);
                });
            });
        } else if (type == eng::TouchEventType::Ended || type == eng::TouchEventType::Canceled) {
            ++press_;
        }
    }

    void showMenu(size_t i, eng::Widget& bubble) {
        // Ends the press that led here, so no other tick with its number can act.
        ++press_;
        if (!menu_ || i >= rows_.size()) return;
        // The record itself is kept and not its index, so copying and reporting still mean this
        // message after a rebuild has renumbered the rows.
        menuMsg_ = rows_[i].msg;
        const eng::Vec2 at = bubble.convertToWorldSpace({0, 0});
        // The menu has a fixed x and takes only its height from the bubble, 40 below the bubble's
        // origin.
        menu_->setPosition(360, at.y - 40);
        menu_->setVisible(true);
    }

    void hideMenu() {
        if (menu_) menu_->setVisible(false);
    }

    // Where the device's clipboard is not used, the text goes to the input line, cut to
    // kChatInputMax. The menu closes either way.
    void copyMenuText() {
        const std::string text = plainUtf8(menuMsg_.getString("message"));
        const DeviceServices* device = hooks_->device();
        const std::string version = device ? device->apkVersion() : "";
        // A version name that does not read as a number takes the input-label path.
        if (copyToClipboard(version) && device)
            device->copyToClipboard(text);
        else
            setInputLine(getStringByLen(text, kChatInputMax, 1));
        hideMenu();
    }

    void reportMenuMessage() {
        if (!ctx().apis) return;
        ctx().apis->ChatApi.ChatReport(whileShown([this](const RpcRet& ret, const Value& reply) {
                                           // Success needs both an OK code and a positive seqno.
                                           // On anything else the menu stays open and no toast
                                           // appears.
                                           if (ret.retcode != WCODE::OK || reply.getInt("seqno") <= 0) return;
                                           hideMenu();
                                           if (ctx().hooks.showToast)
                                               ctx().hooks.showToast(ctx().lan("举报成功"), 0);
                                       }),
                                       menuMsg_.getInt("seqno"));
    }

    // ---- Translation ------------------------------------------------------------------------------------

    void translate(size_t index) {
        // Only other players' messages can be translated.
        if (index >= rows_.size() || rows_[index].kind != ChatRowKind::OTHER) return;
        Value msg = rows_[index].msg;
        // When the swap succeeds, the bubble is redrawn from the record and no request is made;
        // only a message without a stored translation goes on to the server.
        if (swapTranslation(msg)) {
            redrawMessage(msg.getInt("seqno"));
            return;
        }
        // One request per message at a time: further taps are ignored until the reply removes its
        // seqno from pending_.
        if (!ctx().apis || pending_.contains(msg.getInt("seqno"))) return;
        pending_.insert(msg.getInt("seqno"));
        // The row is copied because rows_ may be rebuilt before the reply. Its width and height
        // are the size of the original text, which is stored next to the translation.
        const ConversationRow row = rows_[index];
        const float w = wrap();
        // The record is the cache's own: the translation lands on it even after the window closed; only the
        // bubble of that message, if it still shows, is drawn again.
        auto redraw = whileShown([this](const Value& seqno) { redrawMessage(seqno.asInt()); });
        auto done = whileShown([this](const Value& seqno) { pending_.erase(seqno.asInt()); });
        // The reply captures what it needs by value and reaches the window only through redraw and
        // done.
        ctx().apis->ChatApi.Translate(
            [msg, row, w, ui = ctx().ui, redraw, done](const RpcRet& ret, const Value& reply) mutable {
                const Value seqno = msg.get("seqno");
                // Comes before the result is checked, so a failed translation can be asked for
                // again.
                done(seqno);
                if (ret.retcode != WCODE::OK || !reply.find("dst_txt")) return;
                const std::string dst = reply.getString("dst_txt");
                // Measured after the same trimming that redrawMessage() applies, so the saved
                // width fits the text drawn later.
                const eng::Size size = measureChatText(trimTrailing(plainUtf8(dst)), ui, w);
                // Both sizes are stored, the original's without the row extra, so that each text
                // has its own width when the two are swapped.
                storeTranslation(msg, dst, size.width, size.height, row.width,
                                 row.height - kChatMessageExtra);
                redraw(seqno);
            },
            msg.getString("message"), hooks_->device() ? hooks_->device()->deviceLang() : std::string("en"),
            std::vector<std::string>{"2"});
    }

    // The row of that message takes the text now shown at its saved size; its height stays until the next
    // rebuild. Only a bubble in view is drawn again.
    void redrawMessage(int64_t seqno) {
        // Searches by seqno, not by index, because rows may have been added or moved while the
        // request was out.
        for (size_t i = 0; i < rows_.size(); ++i) {
            ConversationRow& row = rows_[i];
            // Time rows hold no message and are passed over.
            if (row.kind == ChatRowKind::TIME || row.msg.getInt("seqno") != seqno) continue;
            const bool shown = row.msg.get("tarns").truthy();
            row.text = trimTrailing(plainUtf8(row.msg.getString("message")));
            // The flag tells which of the two texts is showing and so which saved width applies.
            // If that width is missing, the row keeps its present one.
            row.width = static_cast<float>(row.msg.get(shown ? "_width" : "yuan_width").asNumber(row.width));
            // A row out of view has no cell to update; it picks up the new text and width when it
            // is scrolled in and filled.
            if (AnimatedTableView* view = list_ ? list_->tableView() : nullptr)
                if (view->cellAtIndex(static_cast<int>(i))) view->updateCellAtIndex(static_cast<int>(i));
            return;
        }
    }

    // ---- Sending ----------------------------------------------------------------------------------------

    void setInputLine(const std::string& text) {
        if (!line_) return;
        line_->setString(text);
        // Text wider than 430 is anchored by its right end at 430, so the last typed part stays
        // visible: text 500 wide runs from -70 to 430. Shorter text starts at 0.
        const bool wide = line_->getAutoRenderSize().width > 430;
        line_->setAnchorPoint({wide ? 1.f : 0.f, 0.5f});
        line_->setPositionX(wide ? 430.f : 0.f);
    }

    void send() {
        // Must be read before the next line clears the label, which is the only place the typed
        // text is kept.
        const std::string typed = line_ ? line_->getString() : std::string();
        setInputLine("");
        if (typed.empty() || !ctx().apis || channel_ == kChatChannelUnionMail) return;
        // The reply is ignored and no row is added here; rows_ changes through rebuild() when a
        // chat push comes.
        ctx().apis->ChatApi.Chat([](const RpcRet&, const Value&) {}, kChatCategoryChat, channel_, target_,
                                 typed);
    }

    // ---- Other screens ----------------------------------------------------------------------------------

    void openCard(size_t i) {
        // Own messages and notices open no card, as only an OTHER row stands for another player.
        if (i >= rows_.size() || rows_[i].kind != ChatRowKind::OTHER) return;
        ctx().panels->open("friendInfo2", PanelParams(Value::record({{"user", rows_[i].msg.get("sender")},
                                                                     {"time", rows_[i].msg.get("time")},
                                                                     {"layer", Value("chat")}})));
    }

    void switchToPrivate(size_t i) {
        if (i >= rows_.size()) return;
        // Held in a Value of its own, because enter() ends in rebuild(), which clears the row it
        // came from.
        const Value sender = rows_[i].msg.get("sender");
        // Set before enter() replaces channel_ and target_; from here on onEnd() skips the
        // callback until the window is entered anew.
        switched_ = true;
        enter(Value::record({{"channel", Value(kChatChannelPrivate)},
                             {"target", Value(sender.getInt("user_id"))},
                             {"data", sender}}));
    }

    std::shared_ptr<const ChatScreenHooks> hooks_;
    eng::Widget* holder_ = nullptr;
    eng::Node* bottom_ = nullptr;
    eng::Node* menu_ = nullptr;
    eng::Text* line_ = nullptr;
    eng::Text* title_ = nullptr;
    std::shared_ptr<eng::EditBox> edit_;
    // Shared with list_: rebuild() and enter() change it, and the list works with the same object.
    TableViewConfigPtr config_;
    std::shared_ptr<TableViewWithBar> list_;
    std::vector<ConversationRow> rows_;
    // Seqnos of messages whose translation has been asked for and not yet answered.
    std::set<int64_t> pending_;
    int channel_ = kChatChannelPrivate;
    int64_t target_ = 0;
    Value data_;
    // The message the menu was last opened on. Hiding the menu does not clear it, so it means
    // something only while the menu shows.
    Value menuMsg_;
    // Goes up at the start and end of a press, when the menu opens and when the window ends; a
    // tick is valid only while its number is still the current one.
    int press_ = 0;
    bool switched_ = false;
};

}  // namespace

// Each opened window is a new object, but all of them share the same hooks.
void registerFriendChatPanel(PanelFactory& panels, std::shared_ptr<const ChatScreenHooks> hooks) {
    panels.add("friendChat", [hooks](PanelContext& ctx) -> std::shared_ptr<Panel> {
        return std::make_shared<friendChat>(ctx, hooks);
    });
}

}  // namespace zq
