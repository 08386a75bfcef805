// mailMenu: the system and union mail folders with their unread and total counts. A row opens the
// mailbox; a row with unread mail slides open on a left swipe to its button that reads the whole folder.
// mailWrite: the union mail writer, one text of up to 512 characters to the whole union.

#include "engine/ui/Button.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/Text.h"
#include "game/chat/ChatMgr.h"
#include "game/chat/ChatRules.h"
#include "game/chat/MailFeature.h"
#include "game/chat/MailMgr.h"
#include "game/chat/MailText.h"
#include "game/core/keys/ChatKeys.h"
#include "game/net/api/GameApis.h"
#include "game/rules/UnionRules.h"
#include "game/ui/Panel.h"
#include "game/ui/PanelRows.h"
#include "game/ui/PnlMgr.h"
#include "game/ui/UiCommon.h"

namespace zq {
namespace {

// Space in layout units between the right edge of a folder's label and its unread icon.
constexpr float kIconGap = 5;
constexpr float kFolderRowHeight = 120;

// The number picks the folder's counters, names it in the read action and goes to mailList as
// "index". The name is the untranslated text: the row's label passes it through lan(), while
// mailList receives it as it stands.
struct Folder {
    int64_t folder;
    std::string_view name;
};
constexpr Folder kFolders[] = {{1, "系统邮件"}, {2, "联盟邮件"}};

// Holds no counts of its own. Each refresh throws the rows away and reads the counters again,
// because the kind of touch a row gets depends on its unread count at the time it is filled.
class mailMenu final : public Panel {
public:
    mailMenu(PanelContext& ctx, MailScreenHooksPtr hooks) : Panel(ctx), hooks_(std::move(hooks)) {}

    void init() override {
        holder_ = bind("pnlList");
        onTap("btnClose", [this] { close(); });
    }

    void onEnter() override {
        // mailWrite calls this key as it closes, so a menu standing beneath it redraws its counts.
        setHandler(keys::MailMenuRefreshUI, [this](const Value&) {
            refreshUI();
            return Value();
        });
        refreshUI();
    }

    // Both rows built anew.
    void refreshUI() {
        if (!holder_) return;
        holder_->removeAllChildren();
        const float top = holder_->getContentSize().height;
        float y = top;
        for (const Folder& f : kFolders) {
            // Lowered before the row is placed, since rows are anchored at their bottom left
            // corner. In a holder 300 high the rows land at y 180 and 60, the first one flush with
            // the top.
            y -= kFolderRowHeight;
            eng::LayoutLoad load = createWidget(ctx().layouts, "mailMenuItem");
            if (!load) return;
            eng::Node* row = load.root->findChildByName("FileNode_1");
            if (!row) return;
            // Shares ownership of the row while it has no parent. Without it, leaving the loaded
            // layout could destroy the row before the holder takes it.
            auto keep = row->shared_from_this();
            row->removeFromParent(false);
            row->setAnchorPoint({0, 0});
            row->setPosition(0, y);
            row->setName("folder" + std::to_string(f.folder));
            holder_->addChild(keep);
            rows::bindRow(ctx(), *row);
            fillRow(*row, f);
        }
    }

private:
    void fillRow(eng::Node& row, const Folder& f) {
        // Without a mail manager or a counter for the folder, the row is left before any touch is
        // bound.
        const std::optional<Value> counter = hooks_->mail ? hooks_->mail->GetFolder(f.folder) : std::nullopt;
        if (!counter) return;  // the template's look, no touch
        const int64_t unread = counter->getInt("unread");
        const int64_t total = counter->getInt("total");
        auto* label = dynamic_cast<eng::Text*>(row.findChildByName("nodeLblMenu"));
        if (label)
            label->setString(ctx().lan(f.name) + "(" + std::to_string(unread) + "/" + std::to_string(total) + ")");
        if (eng::Node* icon = row.findChildByName("nodeIcon")) {
            icon->setVisible(unread > 0);
            // Worked out after the new text is set, since it uses the label's width. The first two
            // terms give the label's right edge and the last one allows for the icon's anchor: a
            // label at x 100, 200 wide with anchor 0, and an icon 20 wide with anchor 0.5 give 100
            // + 200 + 5 + 10 = 315.
            if (label)
                icon->setPosition(label->getPosition().x + label->getContentSize().width * (1 - label->getAnchorPoint().x) +
                                      kIconGap + icon->getContentSize().width * icon->getAnchorPoint().x,
                                  icon->getPosition().y);
        }
        auto* front = rows::widgetIn(&row, "nodeMenuBtn");
        if (!front) return;
        const int64_t folder = f.folder;
        const std::string title(f.name);
        // Runs long after fillRow has returned, so the folder and title are captured as copies.
        auto open = [this, folder, title](eng::Widget&) {
            if (ctx().panels)
                ctx().panels->open("mailList", PanelParams(Value::record({{"index", Value(folder)},
                                                                          {"title", Value(title)}})));
        };
        if (unread > 0)
            (void)cellTouchAndMove(front, kMailRowSlide, open, ctx().touchEnv());
        else
            cellTouch(front, open, {.originalScale = 1, .clickScale = 1}, ctx().touchEnv());
        if (auto* read = dynamic_cast<eng::Button*>(row.findChildByName("nodeReadBtn"))) read->setTitleText(ctx().lan("全部已读"));
        if (auto* read = rows::widgetIn(&row, "nodeReadBtn"))
            onTap(read, [this, folder] {
                // The reply rebuilds both rows, so a folder whose unread count fell to zero loses
                // its slide as well as its icon.
                sendMailAction(ctx().apis, hooks_->mail, kMailActionRead, folder, std::nullopt,
                               whileShown([this] { refreshUI(); }));
            });
    }

    // Must not be null, as fillRow reads through it unchecked; the mail manager inside it may be.
    MailScreenHooksPtr hooks_;
    eng::Node* holder_ = nullptr;
};

// The label shows the text and the edit box holds it only during an edit. text_ changes when an
// edit ends, and that is what send() posts; placeholder_ tells an empty text from the prompt shown
// in its place.
class mailWrite final : public Panel {
public:
    using Panel::Panel;

    void init() override {
        input_ = bind<eng::Text>("input");
        counter_ = bind<eng::Text>("title");
        if (auto* t = dynamic_cast<eng::Text*>(child("nodeTitle"))) t->setString(ctx().lan("全体信息"));
        onTap("nodeBack", [this] { closeWriter(); });
        onTap("mailBtn", [this] { send(); });
        if (auto* b = dynamic_cast<eng::Button*>(child("mailBtn"))) b->setTitleText(ctx().lan("发送"));
        if (eng::Node* bg = child("editBg"); bg && input_) {
            edit_ = createEdit(*bg, input_, 2, eng::EditBoxInputMode::Any);
            if (edit_)
                edit_->registerEventHandler([this](eng::EditBox& box, eng::EditBoxEvent event) { onEdit(box, event); });
        }
    }

    // Drops whatever an earlier showing left and brings back the prompt and the full count.
    void onEnter() override { setText(""); }
    void onReturn() override { closeWriter(); }

    // The text as the player ended an edit with it (tests type through the box).
    void setText(std::string_view edited) {
        text_ = mailWriteCut(edited);
        // Taken from the cut text, so the flag and what send() would post cannot disagree.
        placeholder_ = text_.empty();
        if (input_) input_->setString(placeholder_ ? ctx().lan("请输入文本") : text_);
        showLeft(text_);
    }
    bool placeholder() const { return placeholder_; }

private:
    // Takes the text as an argument because during an edit the box is ahead of text_.
    void showLeft(std::string_view text) {
        if (counter_) counter_->setString(fillLiteral(ctx().lan("还可以再输入({1})个字"), {std::to_string(mailWriteLeft(text))}));
    }

    void onEdit(eng::EditBox& box, eng::EditBoxEvent event) {
        switch (event) {
            case eng::EditBoxEvent::Began:
                // The label may be showing the prompt, so the box is filled from the state and not
                // from the label.
                box.setText(placeholder_ ? std::string() : text_);
                break;
            case eng::EditBoxEvent::Changed:
                showLeft(box.getText());
                break;
            case eng::EditBoxEvent::Ended:  // Return follows every Ended
                setText(box.getText());
                // Emptied once the text is stored, leaving the label alone to show it.
                box.setText("");
                break;
            // Must not store the text again: the box is already empty here, so doing so would wipe
            // what Ended has just kept.
            case eng::EditBoxEvent::Return:
                break;
        }
    }

    void send() {
        auto toast = [this](std::string_view text) {
            if (ctx().hooks.showToast) ctx().hooks.showToast(ctx().lan(text), 0);
        };
        // The placeholder is a state of the writer, not a text compare: typed text that reads like it is sent.
        if (placeholder_) {
            toast("未输入任何文本");
            return;
        }
        if (!ctx().apis) return;
        // Only success closes the writer. After a failure it stays open with text_ untouched, so
        // the player can send again.
        ctx().apis->ChatApi.Chat(whileShown([this, toast](const RpcRet& ret, const Value&) {
                                     if (ret.retcode == WCODE::OK) {
                                         toast("成功发送");
                                         closeWriter();
                                     } else {
                                         toast("成功失败");
                                     }
                                 }),
                                 kChatCategoryChat, kChatChannelUnionMail, getUnionID(ctx().data), text_);
    }

    void closeWriter() {
        // The refresh handler is set by the menu as it enters, so it is called only while the menu
        // is showing.
        if (ctx().panels && ctx().panels->isShow("mailMenu"))
            (void)ctx().otherHandler.call(keys::MailMenuRefreshUI);
        close();
    }

    eng::Text* input_ = nullptr;
    eng::Text* counter_ = nullptr;
    std::shared_ptr<eng::EditBox> edit_;
    std::string text_;
    bool placeholder_ = true;
};

}  // namespace

void registerMailDetails(PanelFactory& panels, MailScreenHooksPtr hooks);
void registerMailList(PanelFactory& panels, MailScreenHooksPtr hooks);

void registerMailPanels(PanelFactory& panels, MailScreenHooksPtr hooks) {
    registerMailList(panels, hooks);
    registerMailDetails(panels, hooks);
    // The factory keeps this lambda, so it holds its own copy of the hooks pointer; mailWrite
    // needs none and registers by type.
    panels.add("mailMenu", [hooks](PanelContext& ctx) -> std::shared_ptr<Panel> {
        return std::make_shared<mailMenu>(ctx, hooks);
    });
    panels.add<mailWrite>("mailWrite");
}

}  // namespace zq
