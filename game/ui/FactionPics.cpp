/*
 * Each setter picks a picture through the rule for its kind and hands it with the widget to
 * loadPic, so the choice stays in the rules and the loading in one place.
 */
#include "game/ui/FactionPics.h"

#include "game/ui/PicLoad.h"

namespace zq {

// The widget is passed on unchecked; the setters keep no state, so a repeated call just loads
// again.
void setForceTypePic(eng::Widget* widget, PicNum force) {
    loadPic(widget, forceTypePic(force));
}
void setForceTypeBigPic(eng::Widget* widget, PicNum force) {
    loadPic(widget, forceTypeBigPic(force));
}
void setFroceBg_campTitCsd(eng::Widget* widget, PicNum force) {
    loadPic(widget, froceBg_campTitCsd(force));
}
void setForceBgMaxPic(eng::Widget* widget, PicNum force) {
    loadPic(widget, forceBgMaxPic(force));
}
void setSummonCardBackForceBgPic(eng::Widget* widget, PicNum force) {
    loadPic(widget, summonCardBackForceBgPic(force));
}
void setForceTypeBigPicForLabyrinth(eng::Widget* widget, PicNum force) {
    loadPic(widget, forceTypeBigPicForLabyrinth(force));
}
void setCardForceBgPic(eng::Widget* widget, PicNum force) {
    loadPic(widget, cardForceBgPic(force));
}
void setHeadForceBgPic(eng::Widget* widget, PicNum force) {
    loadPic(widget, headForceBgPic(force));
}

}  // namespace zq
