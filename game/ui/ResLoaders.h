#pragma once
// Resource loaders: what turns a name given by the path rules (ResPaths.h) into an engine object.
//
// Sections
//   Layouts     createWidget, createTimeline and their effect-animation twins
//   Skeletons   createSpine (no file test: the tested factories with a fallback are the layout binding's),
//               createAnimation (bone armatures, served by the same skeletal runtime)
//   Sprites     getSpriteUI
//   Shaders     getGLState: one program per name, built once, one uniform state shared by its nodes
//   Textures    getTexture, addTexture, delTexture, delAllTexture
//   Pictures    createImage, isNonePos (the transparency hit test of irregular pieces)
//
// Layout names. The rules name layouts as the screens were written against them ("ui/csb/" + name +
// ".csb", "ui/animation/" + name + ".csb", "ui/json/" + name + ".ExportJson"); ours are JSON files, and
// layoutNameOf maps those names onto res/layouts/<name>.json and res/layouts/animation/<name>.json. A tree
// comes back unbound and unsized: binding, sizing and placing it are the caller's.
//
// Nothing here keeps state of its own: what it loads is cached by the engine (textures, frames, shader
// programs, skeletons) or kept in the keyed reference store (decoded pictures, kept textures).

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/assets/FileUtils.h"
#include "engine/assets/LayoutReader.h"
#include "engine/assets/ShaderCache.h"
#include "engine/assets/Skeleton.h"
#include "engine/assets/TextureCache.h"
#include "engine/assets/Timeline.h"
#include "engine/platform/ImageCache.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiContext.h"
#include "game/core/LogHook.h"
#include "game/ui/NodeExt.h"
#include "game/ui/ResPaths.h"

namespace zq {

// ---------------------------------------------------------------------------------------------------------
// Layouts
// ---------------------------------------------------------------------------------------------------------

// The name of our layout file (res/layouts/<result>.json) behind a layout path rule's result; nullopt for
// a path no rule makes.
std::optional<std::string> layoutNameOf(std::string_view rulePath);

// Load type 1 (the default) the layout csbPath(name), 2 the layout jsonPath(name); any other type gives no
// tree. Without a tree, `error` names the file (or the type).
eng::LayoutLoad createWidget(const eng::LayoutReader& layouts, std::string_view name, int type = 1);
// The same, placed for a screen of `visible` size as the panel manager builds its panels and the toasts
// theirs: a type-1 tree anchored and placed at the origin, sized to the screen and laid out once, so that
// its percentage positions and sizes follow the screen; a type-2 tree as loaded.
eng::LayoutLoad createWidget(const eng::LayoutReader& layouts, std::string_view name, int type,
                             eng::Size visible);
// A cell layout loaded under `at`, for a holder node a screen fills later: the layout's child `cell`; null
// without a holder, a tree or that child.
eng::Node* placeWidget(const eng::LayoutReader& layouts, eng::Node* at, std::string_view layout,
                       std::string_view cell);
// The same cell made once and centred in `holder` (a later call finds the one made before): for head and
// item templates dropped into a row's placeholder node; null without a holder, a tree or that child.
eng::Node* placeWidgetOnce(const eng::LayoutReader& layouts, eng::Node* holder, std::string_view layout,
                           std::string_view cell);
// The named frame animations of csbPath(name), to add to a tree built from the same file; null when the
// file has none.
std::shared_ptr<eng::Timeline> createTimeline(const eng::LayoutReader& layouts, std::string_view name);
// The same two on csbPathEx(name).
eng::LayoutLoad createWidgetEx(const eng::LayoutReader& layouts, std::string_view name);
std::shared_ptr<eng::Timeline> createTimelineEx(const eng::LayoutReader& layouts, std::string_view name);

// ---------------------------------------------------------------------------------------------------------
// Skeletons
// ---------------------------------------------------------------------------------------------------------

// The skeleton "spine/" + name + ".skel" (with its ".atlas"), named `name`, at `scale`; with a parent it
// stands at the centre of the parent's content size, with an animation that one loops on track 0. Null,
// logged, when the files are not there.
std::shared_ptr<eng::SkeletonNode> createSpine(eng::SkeletonCache& skeletons, std::string_view name,
                                               std::optional<std::string_view> animation = {},
                                               float scale = 1, eng::Node* parent = nullptr,
                                               const LogHook& log = {});
// The bone armature "ui/effects/" + name + "/" + name + ".ExportJson" (our skeleton format; its pictures in
// the ".atlas" beside it), kept in the skeleton cache under its path, as a new node named `name` with no
// animation started. Null, logged, when the file is not there or is no skeleton.
std::shared_ptr<eng::SkeletonNode> createAnimation(eng::SkeletonCache& skeletons, std::string_view name,
                                                   const LogHook& log = {});

// ---------------------------------------------------------------------------------------------------------
// Sprites
// ---------------------------------------------------------------------------------------------------------

// A sprite of the shared sheets' frame uiPath(name); "prog_queue.png" is a picture file of that path.
std::shared_ptr<eng::Sprite> getSpriteUI(std::string_view name, eng::UiContextPtr ui);

// ---------------------------------------------------------------------------------------------------------
// Shaders
// ---------------------------------------------------------------------------------------------------------

// The one program state of the program `name`, built from its shader module the first time the name is
// asked for; with a node, the node draws with it from now on. Null, logged, without a module of that name.
eng::ProgramStatePtr getGLState(eng::ShaderCache& shaders, std::string_view name, eng::Node* node = nullptr,
                                const LogHook& log = {});

// ---------------------------------------------------------------------------------------------------------
// Textures
// ---------------------------------------------------------------------------------------------------------

// The texture of a picture file: the cached one unchanged, else loaded now and kept for the life of the
// store (`refs`, under "texture:" + path) so that no purge of unused textures drops it. Null when the file
// is not there.
eng::TexturePtr getTexture(eng::TextureCache& textures, refMgr& refs, std::string_view path);
// Replaces whatever is cached under `key` by a texture of the decoded image.
eng::TexturePtr addTexture(eng::TextureCache& textures, const eng::Image& image, std::string key);
void delTexture(eng::TextureCache& textures, std::string_view key);
void delAllTexture(eng::TextureCache& textures);

// ---------------------------------------------------------------------------------------------------------
// Pictures
// ---------------------------------------------------------------------------------------------------------

// The picture file decoded into pixels (not a texture); null when it cannot be read or decoded.
std::shared_ptr<const eng::Image> createImage(const eng::FileUtils& files, std::string_view path);

inline constexpr int kNonePosAlpha = 40;  // the smallest alpha that counts as visible

// What the hit test keeps in the reference store under a picture's path: the decoded pixels (null when the
// file does not decode) and whether that, or a point off the picture, was logged already.
struct KeptPicture {
    std::shared_ptr<const eng::Image> image;
    bool reported = false;
};

// Whether the pixel under `pos` (in the node space of the sprite showing the picture, origin bottom-left) is
// transparent: alpha below defAlphaVal. The picture is decoded once and kept in `refs` under its path until
// its owner releases the path. A point off the picture, or a picture that does not decode, answers
// transparent and is logged once.
bool isNonePos(refMgr& refs, const eng::FileUtils& files, std::string_view path, eng::Vec2 pos,
               int defAlphaVal = kNonePosAlpha, const LogHook& log = {});

}  // namespace zq
