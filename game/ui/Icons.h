#pragma once
// The setters of the item, equipment, skill and attribute icons over the rules of PicRules.h: nothing
// without a widget, the picture loaded only when it exists. A missing item icon loads the item fallback
// picture 320000 instead; every other missing picture leaves the widget as it was.

#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/ui/Widget.h"
#include "game/ui/PicRules.h"

namespace zq {

void setItemIconPic(eng::Widget* widget, PicNum picId);
void setEquipIconPic(eng::Widget* widget, PicNum picId);
void setItemQualityPic(eng::Widget* widget, PicNum quality);
void setQualityTypeIcOnEquip(eng::Widget* widget, PicNum quality);
void setJobTypeOnEquip(eng::Widget* widget, PicNum heroType);
// `showBood` is the device-wide blood setting (0 when never set).
void setSkillIconPic(eng::Widget* widget, PicNum picId, int64_t showBood);
void setAttriIconByKey(eng::Widget* widget, std::optional<std::string_view> key);

}  // namespace zq
