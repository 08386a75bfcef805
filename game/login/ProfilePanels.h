#pragma once
// The settings menu, its pages and the player's profile popups: one maker per panel, and the small steps
// they share (toasts, labels, a tap that counts only when the finger lifts on the control, grey buttons).

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "engine/ui/Text.h"
#include "game/ui/CellEnv.h"
#include "game/ui/Panel.h"

namespace zq {

struct LoginServices;

std::shared_ptr<Panel> makeSetMain(PanelContext& ctx, LoginServices& services);
std::shared_ptr<Panel> makeSetSound(PanelContext& ctx, LoginServices& services);
std::shared_ptr<Panel> makeSetSenior(PanelContext& ctx, LoginServices& services);
std::shared_ptr<Panel> makeSetClause(PanelContext& ctx, LoginServices& services);
std::shared_ptr<Panel> makeSetNotice(PanelContext& ctx, LoginServices& services);
std::shared_ptr<Panel> makeSetCountry(PanelContext& ctx, LoginServices& services);
std::shared_ptr<Panel> makeSetLanguage(PanelContext& ctx, LoginServices& services);
std::shared_ptr<Panel> makePlayerMain(PanelContext& ctx, LoginServices& services);
std::shared_ptr<Panel> makePlayerNameChange(PanelContext& ctx, LoginServices& services);
std::shared_ptr<Panel> makePlayerUp(PanelContext& ctx, LoginServices& services);
std::shared_ptr<Panel> makeCode(PanelContext& ctx, LoginServices& services);
std::shared_ptr<Panel> makePlayerChange(PanelContext& ctx, LoginServices& services);
std::shared_ptr<Panel> makePlayerCommunity(PanelContext& ctx, LoginServices& services);
// The head cells the player card's avatar grid has made so far (0 for any other panel): a reopened picker,
// or a scroll once its pool is full, makes none.
size_t playerMainGridCellsMade(const Panel& panel);

namespace profile {

inline void toast(const PanelContext& ctx, std::string_view source) {
    if (ctx.hooks.showToast) ctx.hooks.showToast(ctx.lan(source), 1);
}

inline void setText(eng::Node* label, const std::string& text) {
    if (auto* t = dynamic_cast<eng::Text*>(label)) t->setString(text);
}

inline void show(eng::Node* node, bool on) {
    if (node) node->setVisible(on);
}

// Greyed and untouchable, or full colour and touchable.
// A button that cannot be pressed now: its picture in grey, darkened so a light family colour does not
// read as a white button.
inline void dimButton(const PanelContext& ctx, eng::Widget& button, bool dim) {
    // The name check's marks on the rename button keep their colours: they say why it cannot be pressed.
    static const std::set<std::string, std::less<>> kMarks = {"error", "right"};
    if (ctx.cells) ctx.cells->colors().turnGray(button, dim, &kMarks);
    // Only the picture darkens, and the title stays a light grey that reads on it.
    button.setCascadeColorEnabled(false);
    button.setColor(dim ? eng::Color3B{115, 115, 115} : eng::Color3B::white());
    if (dim)
        for (const auto& child : button.getChildren())
            if (auto* title = dynamic_cast<eng::Text*>(child.get()); title && !kMarks.count(title->getName()))
                title->setTextColor({205, 208, 214, 255});
}

inline void setEnabled(const PanelContext& ctx, eng::Widget* button, bool on) {
    if (!button) return;
    dimButton(ctx, *button, !on);
    button->setTouchEnabled(on);
}

// The toolkit's button whose action runs only when the touch ends on it: a cancelled touch does nothing,
// even one that ends within the click tolerance.
inline void onEndedTap(const PanelContext& ctx, eng::Widget* widget, std::function<void()> fn) {
    if (!widget) return;
    touch(
        widget,
        [fn = std::move(fn)](eng::Widget&, eng::TouchEventType type, bool) {
            if (type == eng::TouchEventType::Ended) fn();
        },
        TouchParams{.all = true}, ctx.touchEnv());
}

// How many characters the entry popups count in a typed text: one per character, whatever its script.
int64_t entryLength(std::string_view text);

}  // namespace profile

}  // namespace zq
