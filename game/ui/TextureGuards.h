#pragma once
// Texture guards: a picture is set only when its file or sprite frame exists, so that a missing or misnamed
// picture leaves the widget as it was instead of showing a broken image. Every picture setter of the screens
// goes through them.
//
// Load type 0 (the default) is a file, found through the search paths; 1 a sprite frame of the sprite-frame
// cache; any other type is never there. A frame name passed as a file is looked up as a file, and so is
// missing.

#include <optional>
#include <string_view>

#include "engine/ui/UiContext.h"
#include "engine/ui/Widget.h"
#include "game/ui/ResPaths.h"

namespace zq {

bool isExistTexture(const eng::UiContext& ui, std::string_view name, int loadType = kLoadFile);

// Sets the picture of an image widget (an image view, a loading bar) when it exists, through the widget's own
// context; a null widget, or one that shows no picture of its own, is left alone.
void loadTexture(eng::Widget* widget, std::string_view name, int loadType = kLoadFile);
// The same for the normal-state picture of a button; anything but a button is left alone.
void loadTextureNormal(eng::Widget* widget, std::string_view name, int loadType = kLoadFile);
// A registry row's result as it comes (getResPathInfo): no path leaves the widget unchanged.
void loadTexture(eng::Widget* widget, const std::optional<PicPath>& pic);
void loadTextureNormal(eng::Widget* widget, const std::optional<PicPath>& pic);

}  // namespace zq
