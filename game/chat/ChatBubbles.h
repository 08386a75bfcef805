#pragma once
// What the chat screen and the conversation window share in drawing bubbles: a text's size in the message
// font wrapped at a width, and a hero share's rich text in place of the bubble's label.

#include <string>

#include "engine/ui/Text.h"
#include "game/chat/HeroShareLook.h"

namespace zq {

inline constexpr float kChatFontSize = 24;
// The rows of both message lists: the list's width, a time row's height, and what a message row adds to the
// height of its bubble's text.
inline constexpr float kChatListWidth = 720;
inline constexpr float kChatTimeRowHeight = 50;
inline constexpr float kChatMessageExtra = 120;

// The size of a text in the message font; wider than `wrap` it wraps there and is that wide.
eng::Size measureChatText(const std::string& text, const eng::UiContextPtr& ui, float wrap);

// Shows the share's three runs in the bubble beside `label` (hidden), or, with an empty runs list, takes the
// rich text away and shows the label again.
void showShareRuns(eng::Text& label, const std::vector<RichRun>& runs, float width,
                   const eng::UiContextPtr& ui);

}  // namespace zq
