#pragma once
// The widget kinds of our JSON layouts: registerUiWidgets puts a factory for each into the layout reader's
// registry, so a layout node of that kind is built as the matching class.
//
// Keys every widget kind reads (besides the reader's common keys):
//   "touchEnabled", "swallow", "enabled", "bright", "ignoreSize" (bool)
//   "resType"      0 (default): pictures are files; 1: pictures are sprite frames
// Kinds and their own keys:
//   Widget
//   Layout, Panel  "bgColorType" "none" | "solid" | "gradient", "bgColor" [r,g,b], "bgStartColor",
//                  "bgEndColor", "bgVector" [x,y], "bgOpacity", "bgImage", "bgScale9", "bgCapInsets" [x,y,w,h],
//                  "clipping"
//   Button         "normal", "pressed", "disabled", "title", "titleFont", "titleSize", "titleColor",
//                  "zoomOnPress", "zoomScale", "scale9", "capInsets"
//   Text           "text", "font", "fontSize", "textColor" [r,g,b(,a)], "areaSize" [w,h],
//                  "hAlign" "left" | "center" | "right", "vAlign" "top" | "center" | "bottom",
//                  "outline" {"color", "size"}, "shadow" {"color", "offset"}
//   TextBMFont     as Text, and "fnt"
//   ImageView      "image", "scale9", "capInsets"
//   CheckBox       "background", "backgroundSelected", "cross", "backgroundDisabled", "crossDisabled", "selected"
//   Slider         "bar", "progressBar", "ball", "ballPressed", "ballDisabled", "percent", "maxPercent"
//   LoadingBar     "image", "percent", "direction" "left" | "right", "scale9", "capInsets"
//   ScrollView     the Layout keys, "direction" "none" | "vertical" | "horizontal" | "both", "innerSize",
//                  "bounce", "inertia", "scrollBar"; children go into the inner container
//   ListView       the ScrollView keys, "itemsMargin", "gravity" "left" | "right" | "center" | "top" |
//                  "bottom" | "centerVertical"; children become the items, laid out once loaded
//   EditBox        "text", "placeholder", "font", "fontSize", "fontColor", "placeholderColor", "maxLength",
//                  "inputMode" "any" | "email" | "numeric" | "phone" | "url" | "decimal" | "singleLine",
//                  "inputFlag" "password" | "sensitive" | "capsWord" | "capsSentence" | "capsAll",
//                  "returnType" "default" | "done" | "send" | "search" | "go" | "next", "background"
//   RichText       "verticalSpace", "wrap" "word" | "char", "hAlign", "elements" [{"text", "color", "opacity",
//                  "font", "fontSize", "underline", "tag"} | {"newline": true}]; children become custom-node
//                  elements after them; formatted once loaded
//   Sprite         "image" (a file) or "frame", "flipX", "flipY"
//   ProgressTimer  "image" or "frame", "type" "radial" | "bar", "reverse", "midpoint", "changeRate", "percent"
//   ClippingNode   "inverted", "alphaThreshold"; a child named "stencil" becomes the stencil
//   Particle       "file", "duration", "autoRemove"
//   ScrollView2D   "direction", "bounce", "clipping", "minScale", "maxScale", "containerSize"; the size is the
//                  view size; children go into the container
//   TableView      the ScrollView2D keys and "fillOrder" "topDown" | "bottomUp"; cells come from code
// A key of the wrong type is ignored.

#include "engine/assets/LayoutReader.h"
#include "engine/ui/UiContext.h"

namespace eng {

void registerUiWidgets(NodeFactoryRegistry& registry, UiContextPtr ctx = nullptr);

}  // namespace eng
