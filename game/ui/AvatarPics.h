#pragma once
// The setters of player avatars and of the feature pictures over the rules of PicRules.h: nothing without
// a widget, the picture loaded only when it exists. Union badges, tech icons and country flags load their
// fixed fallback picture (untested) when theirs is missing; every other missing picture leaves the widget
// as it was. The avatar, tech icon and country flag go on a button as its normal-state picture.

#include <cstdint>

#include "engine/ui/Widget.h"
#include "game/config/CfgMgr.h"
#include "game/ui/PicRules.h"

namespace zq {

// A hero code's head (picType 1, the default) or half-body picture (2); -1 the black head. Anything else
// (another picType, 2 without a code, a code without a 1-star row) leaves the widget as it was.
void setPlayerIconPic(const CfgMgr& cfg, eng::Widget* widget, PicNum heroCodeId, PicNum picType = 1);
// Both the badge and its fallback load with `loadType` (every caller passes 0).
void setUnionFlagPic(eng::Widget* widget, PicNum avatar, int loadType = kLoadFile);
void setTechIconByPic(eng::Widget* widget, PicNum pic);
void setCountryByPic(eng::Widget* widget, PicNum pic);
void setTaskIconPic(eng::Widget* widget, PicNum picId);
void setBossChestPic(eng::Widget* widget, PicNum picId);
void setArenaHeadFramePic(eng::Widget* widget, PicNum place);
void setMallGold_goldChargeIcon(eng::Widget* widget, PicNum iconId);
void setMallTopBgPic(eng::Widget* widget, PicNum picId);
void setMallBottomIconPic(eng::Widget* widget, PicNum labelId);
void setMallItemPic(eng::Widget* widget, PicNum item);
void setShopBottomIconPic(eng::Widget* widget, PicNum picId);

}  // namespace zq
