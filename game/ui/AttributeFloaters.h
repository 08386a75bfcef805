#pragma once
// Short-lived floating texts that announce a gain and then remove themselves:
//
//   showAttributeChangeTips            a hero's attribute changes, one row each beside its attribute's icon
//                                      (layout "upText1", frames 35 to 70 played once)
//   showAttributeChangeTipsForStreet   one resource gain with its icon (layout "upIconText", frames
//                                      26 - count to 82 - count, so each further floater started together
//                                      runs one frame behind the one before)
//
// A floater stands on its parent (the running scene by default) at z-order 1000. Its timeline is made and
// played each time it enters the scene and dropped when it leaves; at the last frame the floater runs the
// street callback, hides and leaves its parent on the next frame. Several may be on screen; they do not
// know of each other. Texts are shown as given, plain.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/LayoutReader.h"
#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "game/core/LogHook.h"
#include "game/ui/LayoutBinding.h"
#include "game/ui/PanelContext.h"
#include "game/ui/ResPaths.h"

namespace zq {

inline constexpr int kFloaterZOrder = 1000;
inline constexpr size_t kAttributeRowsMax = 12;

struct FloaterEnv {
    eng::Director& director;
    const eng::LayoutReader& layouts;
    BindEnv bind = {};
    LogHook log = {};
};
// A panel's floaters: its game's director, layouts, binding and log.
inline FloaterEnv floaterEnv(const PanelContext& ctx) {
    return FloaterEnv{
        .director = ctx.director, .layouts = ctx.layouts, .bind = ctx.bindEnv(), .log = ctx.log};
}

struct AttributeChangeRow {
    std::string key;   // "numHp", "numAtk" ...: the icon
    std::string str;   // the attribute's name with the change (not shown)
    std::string str1;  // the change alone, shown
};
struct AttributeChangeTipsOptions {
    std::vector<AttributeChangeRow> pnlInfo = {};  // the first 12 are shown (the layout's rows)
    eng::Node* parent = nullptr;                   // null: the running scene
    int mType = 1;                                 // 1: each row gets its attribute's icon; else the layout's
};
struct StreetGainTipsOptions {
    int64_t key = 0;   // 1..6, the gain's icon; any other keeps the layout's
    std::string str1;  // the text, filled in by the caller
    int count = 1;     // 1-based place among the floaters started together
    eng::Node* parent = nullptr;
    std::function<void()> callback = {};  // at the last frame, before the floater goes
};

// Null when there is nothing to attach to or the layout cannot be built (logged).
eng::NodePtr showAttributeChangeTips(const FloaterEnv& env, AttributeChangeTipsOptions options);
eng::NodePtr showAttributeChangeTipsForStreet(const FloaterEnv& env, StreetGainTipsOptions options);

// The picture of a resource type of the street's resource buildings (ResItemType_11, 12, 14): the named
// images "ResType_11", "ResType_12", "ResType_14"; nullopt for any other type.
std::optional<PicPath> resTypePic(int64_t resType);
// The icon of a street gain key: 1 to 3 resTypePic of 11, 12, 14; 4 "PlayerExpIcon", 5 "GloryPointIcon",
// 6 "HeroExpIcon"; nullopt outside 1 to 6.
std::optional<PicPath> streetGainIcon(int64_t key);

}  // namespace zq
