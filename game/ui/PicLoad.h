#pragma once
// The three ways the picture setters of the cells and screens load a rule's picture: guarded (only when
// it exists), guarded and button-aware (a button takes it as its normal-state picture), and untested (the
// fixed fallback pictures, loaded when the wanted one is missing).

#include <optional>
#include <string_view>

#include "engine/ui/Widget.h"
#include "game/ui/ResPaths.h"

namespace zq {

// Whether the picture exists for this widget's context; false without a widget or a picture.
bool picExists(const eng::Widget* widget, const std::optional<PicPath>& pic);
// Loads it when it exists; a widget that shows no picture of its own is left alone.
void loadPic(eng::Widget* widget, const std::optional<PicPath>& pic);
// The same with the picture the registry names (getResPathInfo), for a node that may be a widget.
void loadNamedPic(eng::Node* image, std::string_view key);
// The same, a button taking it as its normal-state picture.
void loadPicButtonAware(eng::Widget* widget, const std::optional<PicPath>& pic);
// Loads it untested (button-aware).
void loadPicUntested(eng::Widget* widget, const PicPath& pic);
// The wanted picture when it exists, else the fallback untested.
void loadPicOrFallback(eng::Widget* widget, const PicPath& pic, const PicPath& fallback,
                       bool buttonAware = false);

}  // namespace zq
