/*
 * Connects widgets to pictures: a setter passes its number to the path function of matching name
 * and hands the result to loadPic together with the widget. There are no checks and no state here,
 * so a null widget or an odd number goes straight through, and calls may come in any order.
 */
#include "game/ui/HeroPics.h"

#include "game/ui/PicLoad.h"

namespace zq {

void setHeroHalfPic(eng::Widget* widget, PicNum picId) {
    loadPic(widget, heroHalfPic(picId));
}
void setHeroHandbookPic(eng::Widget* widget, PicNum picId) {
    loadPic(widget, heroHandbookPic(picId));
}
// Shared by hero heads, wish heads and the player heads that show a hero; fillPlayerHead may pass
// an optional with no number.
void setHeroIconPic(eng::Widget* widget, PicNum picId) {
    loadPic(widget, heroIconPic(picId));
}
void setDialogHeroHalfPic(eng::Widget* widget, PicNum picId) {
    loadPic(widget, dialogheroHalfPic(picId));
}
void setHeroBodyPic(eng::Widget*, PicNum) {}

// The card2 setters use pictures separate from the other cards; fillGalleryCard calls this one,
// the frame and the lock background.
void setCardQualityByStar_card2Csd(eng::Widget* widget, PicNum star) {
    loadPic(widget, cardQualityByStar_card2Csd(star));
}
void setCardQualityFrameStar_card2Csd(eng::Widget* widget, PicNum star) {
    loadPic(widget, cardQualityFrameStar_card2Csd(star));
}
void setCardLockBgStar_card2Csd(eng::Widget* widget, PicNum star) {
    loadPic(widget, cardLockBgStar_card2Csd(star));
}
void setCardQualityByStar2_card2Csd(eng::Widget* widget, PicNum star) {
    loadPic(widget, cardQualityByStar2_card2Csd(star));
}
void setCardFrameByStar_headCsd(eng::Widget* widget, PicNum star) {
    loadPic(widget, cardFrameByStar_headCsd(star));
}
void setCardQualityBgByStar_headCsd(eng::Widget* widget, PicNum star) {
    loadPic(widget, cardQualityBgByStar_headCsd(star));
}
// Star 0 is a normal argument: the card fillers pass it when a hero has no row.
void setCardFrameByStar_cardCsd(eng::Widget* widget, PicNum star) {
    loadPic(widget, cardFrameByStar_cardCsd(star));
}
void setCardQualityBgByStar_cardCsd(eng::Widget* widget, PicNum star) {
    loadPic(widget, cardQualityBgByStar_cardCsd(star));
}
void setHeroQualityBgByStar(eng::Widget* widget, PicNum star) {
    loadPic(widget, heroQualityBgByStar(star));
}
// fillTeamCard pairs this frame with the background from setCardQualityBgByStar_cardCsd.
void setCardFrameByStar_card3Csd(eng::Widget* widget, PicNum star) {
    loadPic(widget, cardFrameByStar_card3Csd(star));
}

void setHeroTypePic(eng::Widget* widget, PicNum heroType) {
    loadPic(widget, heroTypePic(heroType));
}
void setHeroTypePicForLabyrinth(eng::Widget* widget, PicNum heroType) {
    loadPic(widget, heroTypePicForLabyrinth(heroType));
}

}  // namespace zq
