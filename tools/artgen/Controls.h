#pragma once
// The shared controls of the game's look (STYLE.md) that the older kinds of Pictures.cpp do not draw:
//
// | kind      | picture |
// |-----------|---------|
// | `check`   | a check box's sunken square with a light rim |
// | `tick`    | the green tick drawn over a check box when it is on |
// | `pager`   | a bare chevron, `glyph` `back` pointing left or `play` pointing right: previous and next |
// | `becomes` | the value arrow between an old and a new value |
// | `field`   | an input field's sunken ground, nine-slice |
// | `bubble`  | a chat bubble, its tail at the top towards the speaker (`glyph` `back` left, `play` right) |
// | `emblem`  | the login's logo: a shield with a skyline and crossed weapons on a ribbon, no letters |
//
// Each fills its canvas and depends only on its entry, like every other picture.

#include <string_view>

#include "tools/artgen/Brush.h"
#include "tools/artgen/Look.h"

namespace artgen {

// Draws a control kind; false for a kind it does not know.
bool drawControl(Canvas& c, const Palette& pal, const NamedPicture& p);
bool knownControlKind(std::string_view kind);

}  // namespace artgen
