/*
 * Measures bubble text with a throwaway label, and swaps a bubble's label for a rich text node
 * that sits beside it under one fixed name.
 */
#include "game/chat/ChatBubbles.h"

#include "game/ui/widget/RichTextEx.h"

namespace zq {

namespace {
constexpr std::string_view kShareRuns = "_shareRuns";
}

eng::Size measureChatText(const std::string& text, const eng::UiContextPtr& ui, float wrap) {
    auto label = eng::Text::create(text, "", kChatFontSize, ui);
    eng::Size size = label->getAutoRenderSize();
    if (size.width > wrap) {
        label->setTextAreaSize({wrap, 0});
        size = label->getAutoRenderSize();
        // The wrap width is returned even if the broken lines are narrower: 650 at wrap 400 gives
        // 400.
        size.width = wrap;
    }
    return size;
}

void showShareRuns(eng::Text& label, const std::vector<RichRun>& runs, float width,
                   const eng::UiContextPtr& ui) {
    eng::Node* parent = label.getParent();
    if (!parent) return;
    // Removing the earlier node first keeps repeated calls on one bubble from stacking rich texts.
    parent->removeChildByName(kShareRuns);
    label.setVisible(runs.empty());
    if (runs.empty()) return;
    auto rich = RichTextEx::create(ui, RichTextEx::Record{.size = {width, 0}, .ignore = false});
    rich->setName(std::string(kShareRuns));
    rich->setAnchorPoint(label.getAnchorPoint());
    rich->setPosition(label.getPosition());
    rich->addMany(std::vector<RichRun>(runs), true);
    parent->addChild(rich);
}

}  // namespace zq
