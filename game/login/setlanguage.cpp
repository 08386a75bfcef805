// setlanguage: four language choices in a grid of two per row. For the player's own languages confirm asks
// for the soft restart and stores the chat language ("chatLanType") and, unless "other" was chosen, the UI
// language; for a caller that passes {lanType, callback} (a union's language) it only hands the choice back.

#include <array>

#include "engine/platform/KeyValueStore.h"
#include "engine/ui/Controls.h"
#include "engine/ui/ScrollView.h"
#include "game/core/Language.h"
#include "game/login/LoginFeature.h"
#include "game/login/ProfilePanels.h"

namespace zq {
namespace {

// Shows the language choices as tick boxes and acts on the ticked one only when it is confirmed.
// Entering the panel works out the starting choice and fills the grid; each tick then moves the
// selection, and confirm compares it with the start. From there the choice goes either to the
// caller's callback or, after a confirmation dialog, to the settings store and the host. Grid
// cells are named after their language number, which is how a tick finds the other boxes to clear.
constexpr std::string_view kChatLanKey = "chatLanType";
// The order here is the order on screen, filled row by row: English and Chinese come first,
// traditional and "other" below them.
constexpr std::array<int64_t, 4> kChoices = {kLanEnglish, kLanChinese, kLanTraditional, kChatLanOther};
constexpr int kPerRow = 2;

class setlanguage final : public Panel {
public:
    setlanguage(PanelContext& ctx, LoginServices& services) : Panel(ctx), s_(services) {}

    void init() override {
        const float h = static_cast<float>(ctx().define.adaptSize.height);
        if (auto* shadow = bind<eng::Widget>("shadow")) shadow->setContentSize({Define::uiDesignWidth, h});
        if (auto* body = bind("layerBg")) body->setPositionY(h / 2);
        profile::setText(bind("lblTitle"), ctx().lan("語言設置"));
        list_ = bind<eng::ScrollView>("list");
        list_->setScrollBarEnabled(false);
        rowTemplate_ = bind("item");
        cellTemplate_ = bind("lab");
        // The row and the cell serve only as patterns to clone, so the originals stay hidden and
        // fillGrid shows each clone explicitly.
        for (eng::Node* t : {rowTemplate_, cellTemplate_}) profile::show(t, false);
        profile::onEndedTap(ctx(), bind<eng::Widget>("btn01"), [this] { confirm(); });
        onTap("btnClose", [this] { close(); });
        onTap("shadow", [this] { close(); });
    }

    void onEnter() override {
        const Value given = params().get("lanType");
        // A number from the caller wins over the player's own settings. Otherwise the host's
        // language is taken, or English without a host, and a chat language of "other" overrides
        // it: a player with an English UI and "other" for chat starts on "other".
        if (given.isNumber()) {
            current_ = given.asInt();
        } else {
            current_ = s_.host ? s_.host->getLan() : kLanEnglish;
            if (s_.host && s_.host->getChatLan() == kChatLanOther) current_ = kChatLanOther;
        }
        selected_ = current_;
        fillGrid();
    }

    // For the tests: the number ticked now.
    int64_t selected() const { return selected_; }

private:
    std::string nameOf(int64_t number) const {
        // "Other" is not a language of its own, so its label is a translated text and not a name
        // from getLanName.
        return number == kChatLanOther ? ctx().lan("其他") : std::string(getLanName(number));
    }

    void fillGrid() {
        if (!list_ || !rowTemplate_ || !cellTemplate_) return;
        const float rowHeight = rowTemplate_->getContentSize().height;
        // Rounds up so that a part-filled row still counts: 4 choices give (4 + 2 - 1) / 2 = 2
        // rows, and 5 would give 3.
        const int rows = static_cast<int>((kChoices.size() + kPerRow - 1) / kPerRow);
        const eng::Size view = list_->getContentSize();
        // Never smaller than the view, so a short list still hangs from the top. With rows 60 high
        // in a view of 200, inner is 200 and the rows sit at y 140 and 80.
        const float inner = std::max(view.height, rowHeight * static_cast<float>(rows));
        list_->setInnerContainerSize({view.width, inner});
        list_->setBounceEnabled(rowHeight * static_cast<float>(rows) > view.height);
        eng::Node* holder = list_->getInnerContainer();
        for (size_t i = 0; i < kChoices.size(); ++i) {
            const int r = static_cast<int>(i) / kPerRow;
            const std::string rowName = "row" + std::to_string(r + 1);
            eng::Node* row = holder->getChildByName(rowName);
            // Rows and cells are looked up by name first, so entering the panel again reuses them
            // instead of stacking new clones on top.
            if (!row) {
                eng::NodePtr made = rowTemplate_->clone();
                made->setName(rowName);
                holder->addChild(made);
                row = made.get();
            }
            row->setVisible(true);
            row->setPosition({rowTemplate_->getPositionX(), inner - rowHeight * static_cast<float>(r + 1)});
            const std::string cellName = "choice" + std::to_string(kChoices[i]);
            eng::Node* cell = row->getChildByName(cellName);
            if (!cell) {
                eng::NodePtr made = cellTemplate_->clone();
                made->setName(cellName);
                made->setPosition(
                    {cellTemplate_->getContentSize().width * static_cast<float>(i % kPerRow), 0});
                row->addChild(made);
                cell = made.get();
                // Wired only on creation; doing it on each fill would add another listener to a
                // reused box.
                wire(*cell, kChoices[i]);
            }
            cell->setVisible(true);
            profile::setText(cell->findChildByName("lan"), nameOf(kChoices[i]));
            if (ctx().cells) ctx().cells->colors().turnGray(*cell, false);
            if (auto* box = dynamic_cast<eng::CheckBox*>(cell->findChildByName("ck"))) {
                box->setTouchEnabled(true);
                box->setSelected(kChoices[i] == current_);
            }
        }
        list_->jumpToTop();
    }

    void wire(eng::Node& cell, int64_t number) {
        auto* box = dynamic_cast<eng::CheckBox*>(cell.findChildByName("ck"));
        if (!box) return;
        box->addEventListener(
            [this, number](eng::CheckBox& sender, eng::CheckBoxEvent) { choose(number, sender); });
    }

    // A choice cannot be unticked directly: ticking one unticks the others.
    void choose(int64_t number, eng::CheckBox& sender) {
        // The event type is ignored: a tap on the box already ticked arrives as an untick, and
        // setting it selected again undoes that.
        selected_ = number;
        sender.setSelected(true);
        for (int64_t other : kChoices) {
            if (other == number) continue;
            eng::Node* cell = list_->getInnerContainer()->findChildByName("choice" + std::to_string(other));
            if (auto* ck = cell ? dynamic_cast<eng::CheckBox*>(cell->findChildByName("ck")) : nullptr)
                ck->setSelected(false);
        }
    }

    void confirm() {
        // Confirming the starting choice does nothing at all: no callback, no dialog, and the
        // panel stays open.
        if (selected_ == current_) return;
        // The presence of a callback, not of lanType, decides that the choice is handed back and
        // the player's settings are left alone.
        if (PanelCallback done = callback("callback")) {
            done(Value(selected_));
            return close();
        }
        if (!ctx().hooks.showConfirmTips) return;
        const int64_t chosen = selected_;
        ctx().hooks.showConfirmTips(ConfirmTipsParams{
            .strTitle = ctx().lan("提示"),
            .strContent =
                ctx().text.lan("切换语言到{1},需要重新启动游戏,是否要继续？", {Value(nameOf(chosen))}),
            .strConfirm = ctx().lan("确定"),
            .strCancel = ctx().lan("取消"),
            .confirmCallback =
                [&s = s_, chosen] {
                    if (s.settings) {
                        s.settings->setIntegerForKey(kChatLanKey, chosen);
                        // Flushed before the host is told, so the chat language is already written
                        // out when the language switch begins.
                        s.settings->flush();
                    }
                    if (s.host) s.host->setLan(chosen, true);
                },
            .cancelCallback = {}});
    }

    LoginServices& s_;
    eng::ScrollView* list_ = nullptr;
    eng::Node* rowTemplate_ = nullptr;
    eng::Node* cellTemplate_ = nullptr;
    // Set on entering and left alone by ticks, which change only selected_; the difference between
    // the two is what confirm acts on.
    int64_t current_ = kLanEnglish;
    int64_t selected_ = kLanEnglish;
};

}  // namespace

std::shared_ptr<Panel> makeSetLanguage(PanelContext& ctx, LoginServices& services) {
    return std::make_shared<setlanguage>(ctx, services);
}

}  // namespace zq
