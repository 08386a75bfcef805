/*
 * Turns a picture number, quality, type or key into a path by a rule of PicRules.h and passes it,
 * with the widget, to the loaders of PicLoad.h. The setters check nothing themselves: a null
 * widget or an absent picture is the loader's concern.
 */
#include "game/ui/Icons.h"

#include "game/ui/PicLoad.h"

namespace zq {

void setItemIconPic(eng::Widget* widget, PicNum picId) {
    loadPicOrFallback(widget, itemIconPic(picId), itemIconFallbackPic());
}
void setEquipIconPic(eng::Widget* widget, PicNum picId) {
    loadPic(widget, equipIconPic(picId));
}
void setItemQualityPic(eng::Widget* widget, PicNum quality) {
    loadPic(widget, itemQualityPic(quality));
}
void setQualityTypeIcOnEquip(eng::Widget* widget, PicNum quality) {
    loadPic(widget, QualityTypeIcOnEquip(quality));
}
void setJobTypeOnEquip(eng::Widget* widget, PicNum heroType) {
    loadPic(widget, JobTypeOnEquip(heroType));
}
void setSkillIconPic(eng::Widget* widget, PicNum picId, int64_t showBood) {
    loadPic(widget, skillIconPic(picId, showBood));
}
void setAttriIconByKey(eng::Widget* widget, std::optional<std::string_view> key) {
    loadPic(widget, attriIconByKey(key));
}

}  // namespace zq
