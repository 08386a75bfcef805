#pragma once
// The setters of the hero pictures and of the star frames and backgrounds of the hero cells and cards,
// over the picture rules of PicRules.h: nothing without a widget, the picture loaded only when it exists
// (a missing one leaves the widget as it was, no other picture is tried).

#include "engine/ui/Widget.h"
#include "game/ui/PicRules.h"

namespace zq {

// By picture id; a missing or 0 id takes the default (321509; 440100 for the story picture).
void setHeroHalfPic(eng::Widget* widget, PicNum picId);
void setHeroHandbookPic(eng::Widget* widget, PicNum picId);
void setHeroIconPic(eng::Widget* widget, PicNum picId);
void setDialogHeroHalfPic(eng::Widget* widget, PicNum picId);
// The full-body picture has no rule: nothing is loaded.
void setHeroBodyPic(eng::Widget* widget, PicNum picId);

// By star tier.
void setCardQualityByStar_card2Csd(eng::Widget* widget, PicNum star);
void setCardQualityFrameStar_card2Csd(eng::Widget* widget, PicNum star);
void setCardLockBgStar_card2Csd(eng::Widget* widget, PicNum star);
void setCardQualityByStar2_card2Csd(eng::Widget* widget, PicNum star);
void setCardFrameByStar_headCsd(eng::Widget* widget, PicNum star);
void setCardQualityBgByStar_headCsd(eng::Widget* widget, PicNum star);
void setCardFrameByStar_cardCsd(eng::Widget* widget, PicNum star);
void setCardQualityBgByStar_cardCsd(eng::Widget* widget, PicNum star);
void setHeroQualityBgByStar(eng::Widget* widget, PicNum star);
void setCardFrameByStar_card3Csd(eng::Widget* widget, PicNum star);

// By the hero row's Type.
void setHeroTypePic(eng::Widget* widget, PicNum heroType);
void setHeroTypePicForLabyrinth(eng::Widget* widget, PicNum heroType);

}  // namespace zq
