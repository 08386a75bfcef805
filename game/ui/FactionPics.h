#pragma once
// The setters of the faction pictures over the rules of PicRules.h: nothing without a widget, the picture
// loaded only when it exists. A value outside the six factions takes its rule's "any other" entry.

#include "engine/ui/Widget.h"
#include "game/ui/PicRules.h"

namespace zq {

void setForceTypePic(eng::Widget* widget, PicNum force);
void setForceTypeBigPic(eng::Widget* widget, PicNum force);
void setFroceBg_campTitCsd(eng::Widget* widget, PicNum force);
void setForceBgMaxPic(eng::Widget* widget, PicNum force);
void setSummonCardBackForceBgPic(eng::Widget* widget, PicNum force);
void setForceTypeBigPicForLabyrinth(eng::Widget* widget, PicNum force);
void setCardForceBgPic(eng::Widget* widget, PicNum force);
void setHeadForceBgPic(eng::Widget* widget, PicNum force);

}  // namespace zq
