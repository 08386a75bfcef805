/*
 * Each setter turns a number into a picture path by a rule function and hands it to one of the
 * loaders, which differ in what happens when the picture is missing. Only the union badge does its
 * own test, since its load kind comes from the caller.
 */
#include "game/ui/AvatarPics.h"

#include "game/ui/PicLoad.h"

namespace zq {

void setPlayerIconPic(const CfgMgr& cfg, eng::Widget* widget, PicNum heroCodeId, PicNum picType) {
    if (!widget) return;
    loadPicButtonAware(widget, playerIconPic(cfg, heroCodeId, picType));
}

// The test uses a copy of the path with kLoadFile, so `loadType` affects how the picture is loaded
// but not which of the two is chosen.
void setUnionFlagPic(eng::Widget* widget, PicNum avatar, int loadType) {
    PicPath badge = unionFlagPic(avatar);
    PicPath fallback = unionFlagFallbackPic();
    badge.loadType = fallback.loadType = loadType;
    // The badge is tested as a file whatever kind its caller loads it with.
    if (picExists(widget, PicPath{badge.path, kLoadFile}))
        loadPicUntested(widget, badge);
    else if (widget)
        loadPicUntested(widget, fallback);
}

void setTechIconByPic(eng::Widget* widget, PicNum pic) {
    loadPicOrFallback(widget, setTechIcon(pic), techIconFallbackPic(), true);
}
void setCountryByPic(eng::Widget* widget, PicNum pic) {
    loadPicOrFallback(widget, setCountryIcon(pic), countryFallbackPic(), true);
}
// No fallback here or in the setters below: a widget that is used again for another number keeps
// its earlier picture when the new one is missing.
void setTaskIconPic(eng::Widget* widget, PicNum picId) {
    loadPic(widget, taskIconPic(picId));
}
void setBossChestPic(eng::Widget* widget, PicNum picId) {
    loadPic(widget, bossChestPic(picId));
}
void setArenaHeadFramePic(eng::Widget* widget, PicNum place) {
    loadPic(widget, arenaHeadFramePic(place));
}
void setMallGold_goldChargeIcon(eng::Widget* widget, PicNum iconId) {
    loadPic(widget, mallGold_goldChargeIcon(iconId));
}
void setMallTopBgPic(eng::Widget* widget, PicNum picId) {
    loadPic(widget, mallTopBgPic(picId));
}
void setMallBottomIconPic(eng::Widget* widget, PicNum labelId) {
    loadPic(widget, mallBottomIconPic(labelId));
}
void setMallItemPic(eng::Widget* widget, PicNum item) {
    loadPic(widget, mallItemIconPic(item));
}
void setShopBottomIconPic(eng::Widget* widget, PicNum picId) {
    loadPic(widget, shopBottomIconPic(picId));
}

}  // namespace zq
