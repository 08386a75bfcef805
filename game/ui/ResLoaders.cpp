/*
 * Turns short resource names into layouts, timelines, skeletons, sprites, shader states, textures
 * and decoded pictures. A layout name first becomes a rule path, which layoutNameOf turns into the
 * name the LayoutReader takes, so the path rules and layoutNameOf must agree on folders and
 * extensions. Failures come back as values, either a LayoutLoad carrying an error or a null
 * pointer. The caches are passed in by the caller, and refMgr additionally keeps textures and
 * decoded pictures between calls.
 */
#include "game/ui/ResLoaders.h"

#include <fmt/format.h>

#include <cmath>

#include "game/ui/ShaderModules.h"

namespace zq {

namespace {

// The part between a rule's folder and its extension, when `path` has both.
std::optional<std::string> between(std::string_view path, std::string_view folder, std::string_view ext) {
    // The length test demands at least one character between folder and extension: "ui/csb/.csb"
    // has 11 characters, exactly 7 + 4, and is refused. It also keeps the subtraction below from
    // wrapping.
    if (path.size() <= folder.size() + ext.size() || !path.starts_with(folder) || !path.ends_with(ext))
        return std::nullopt;
    // Subfolders survive: "ui/csb/bag/cell.csb" has 19 characters, so 19 - 7 - 4 = 8 are taken
    // from position 7, giving "bag/cell".
    return std::string(path.substr(folder.size(), path.size() - folder.size() - ext.size()));
}

// Shared by the plain and the Ex loaders. A path outside the rules never reaches the reader; a
// failure inside the reader gets the rule path and file name put before its own error, so the
// caller can log one complete text.
eng::LayoutLoad loadRulePath(const eng::LayoutReader& layouts, const std::string& rulePath) {
    std::optional<std::string> name = layoutNameOf(rulePath);
    if (!name) {
        eng::LayoutLoad none;
        none.error = "createWidget: " + rulePath + " names no layout";
        return none;
    }
    eng::LayoutLoad load = layouts.load(*name);
    if (!load)
        load.error = fmt::format("createWidget: {} (layouts/{}.json): {}", rulePath, *name, load.error);
    return load;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------
// Layouts
// ---------------------------------------------------------------------------------------------------------

std::optional<std::string> layoutNameOf(std::string_view rulePath) {
    if (auto n = between(rulePath, "ui/csb/", ".csb")) return n;
    // The prefix keeps the two .csb folders apart: "ui/csb/door.csb" gives "door",
    // "ui/animation/door.csb" gives "animation/door". The json rule below adds none, so
    // "ui/json/door.ExportJson" gives "door" as well.
    if (auto n = between(rulePath, "ui/animation/", ".csb")) return "animation/" + *n;
    if (auto n = between(rulePath, "ui/json/", ".ExportJson")) return n;
    return std::nullopt;
}

eng::LayoutLoad createWidget(const eng::LayoutReader& layouts, std::string_view name, int type) {
    if (type == 1) return loadRulePath(layouts, csbPath(name));
    if (type == 2) return loadRulePath(layouts, jsonPath(name));
    eng::LayoutLoad none;
    none.error = fmt::format("createWidget: {} asks for the load type {}, which has no layouts", name, type);
    return none;
}

// Each call adds another copy of the layout under the node. The load error is dropped here, so a
// caller that needs the reason has to use createWidget.
eng::Node* placeWidget(const eng::LayoutReader& layouts, eng::Node* at, std::string_view layout,
                       std::string_view cell) {
    if (!at) return nullptr;
    eng::LayoutLoad load = createWidget(layouts, layout);
    if (!load) return nullptr;
    at->addChild(load.root);
    return load.root->findChildByName(cell);
}

eng::Node* placeWidgetOnce(const eng::LayoutReader& layouts, eng::Node* holder, std::string_view layout,
                           std::string_view cell) {
    if (!holder) return nullptr;
    // Any child counts as the layout already being there, so the holder must be a node that
    // nothing else fills. Later calls only look up the cell.
    if (holder->getChildrenCount() == 0) {
        eng::LayoutLoad load = createWidget(layouts, layout);
        if (!load) return nullptr;
        const eng::Size size = holder->getContentSize();
        const eng::Size own = load.root->getContentSize();
        // Centres a root anchored at its bottom left: a root 120 wide in a holder 200 wide stands
        // at x = 40. A root larger than the holder gets a negative offset and sticks out evenly.
        load.root->setPosition((size.width - own.width) / 2, (size.height - own.height) / 2);
        holder->addChild(load.root);
    }
    return holder->findChildByName(cell);
}

eng::LayoutLoad createWidget(const eng::LayoutReader& layouts, std::string_view name, int type,
                             eng::Size visible) {
    eng::LayoutLoad load = createWidget(layouts, name, type);
    // Only type 1 is fitted to the screen; type 2 keeps the size and position it was loaded with.
    if (!load || type != 1) return load;
    load.root->setAnchorPoint({0, 0});
    load.root->setPosition(0, 0);
    load.root->setContentSize(visible);
    // Comes after the new size is set, so that the children are arranged for the screen and not
    // for the size in the file.
    load.root->doLayout();
    return load;
}

// Takes the same name as a type 1 createWidget and goes through the same rule, so layout and
// timeline come from one file. A name the rules do not cover gives null without a log line.
std::shared_ptr<eng::Timeline> createTimeline(const eng::LayoutReader& layouts, std::string_view name) {
    std::optional<std::string> file = layoutNameOf(csbPath(name));
    return file ? layouts.createTimeline(*file) : nullptr;
}

eng::LayoutLoad createWidgetEx(const eng::LayoutReader& layouts, std::string_view name) {
    return loadRulePath(layouts, csbPathEx(name));
}

std::shared_ptr<eng::Timeline> createTimelineEx(const eng::LayoutReader& layouts, std::string_view name) {
    std::optional<std::string> file = layoutNameOf(csbPathEx(name));
    return file ? layouts.createTimeline(*file) : nullptr;
}

// ---------------------------------------------------------------------------------------------------------
// Skeletons
// ---------------------------------------------------------------------------------------------------------

std::shared_ptr<eng::SkeletonNode> createSpine(eng::SkeletonCache& skeletons, std::string_view name,
                                               std::optional<std::string_view> animation, float scale,
                                               eng::Node* parent, const LogHook& log) {
    // One string is both the cache key and the stem of the two files: "hero" gives "spine/hero",
    // "spine/hero.skel" and "spine/hero.atlas".
    const std::string key = "spine/" + std::string(name);
    std::string error;
    auto data = skeletons.load(key, key + ".skel", key + ".atlas", &error);
    if (!data) {
        log.error("createSpine: " + error);
        return nullptr;
    }
    auto node = eng::SkeletonNode::create(std::move(data));
    node->setName(std::string(name));
    node->setScale(scale);
    // Without a parent the node keeps its default position, and the returned pointer is its only
    // owner.
    if (parent) {
        const eng::Size size = parent->getContentSize();
        node->setPosition(size.width / 2, size.height / 2);
        parent->addChild(node);
    }
    // Plays on track 0 in a loop; with no animation given, none is started.
    if (animation) node->setAnimation(0, *animation, true);
    return node;
}

std::shared_ptr<eng::SkeletonNode> createAnimation(eng::SkeletonCache& skeletons, std::string_view name,
                                                   const LogHook& log) {
    const std::string file = armaturePath(name);
    std::string error;
    auto data = skeletons.loadArmature(file, file, &error);
    if (!data) {
        log.error("createAnimation: " + error);
        return nullptr;
    }
    auto node = eng::SkeletonNode::create(std::move(data));
    node->setName(std::string(name));
    return node;
}

// ---------------------------------------------------------------------------------------------------------
// Sprites
// ---------------------------------------------------------------------------------------------------------

std::shared_ptr<eng::Sprite> getSpriteUI(std::string_view name, eng::UiContextPtr ui) {
    const PicPath pic = uiPath(name);
    // This one picture is opened as a file of its own, while other names are looked up as sprite
    // frames. The test is on the name as passed, not on the resolved path.
    if (name == "prog_queue.png") return eng::Sprite::createWithFile(pic.path, std::move(ui));
    return eng::Sprite::createWithSpriteFrameName(pic.path, std::move(ui));
}

// ---------------------------------------------------------------------------------------------------------
// Shaders
// ---------------------------------------------------------------------------------------------------------

eng::ProgramStatePtr getGLState(eng::ShaderCache& shaders, std::string_view name, eng::Node* node,
                                const LogHook& log) {
    // The program is registered at first use, so the module lookup and its error are reached only
    // while the cache lacks the name.
    if (!shaders.hasProgram(name)) {
        const ShaderModule* module = shaderModule(name);
        if (!module) {
            log.error(fmt::format("getGLState: there is no shader module {}", name));
            return nullptr;
        }
        shaders.addProgram(std::string(name), std::string(module->vertex), std::string(module->fragment));
    }
    eng::ProgramStatePtr state = shaders.getProgramState(name);
    // A null node just fetches the state, for callers that only want to set uniforms.
    if (node) shaders.setNodeProgram(*node, name);
    return state;
}

// ---------------------------------------------------------------------------------------------------------
// Textures
// ---------------------------------------------------------------------------------------------------------

eng::TexturePtr getTexture(eng::TextureCache& textures, refMgr& refs, std::string_view path) {
    // A cached texture is returned as it is: sampling and retaining happen only on the call that
    // adds it.
    if (eng::TexturePtr cached = textures.getTextureForKey(path)) return cached;
    eng::TexturePtr texture = textures.addImage(path);
    // A failed load is not remembered, so the next call tries the path again.
    if (!texture) return nullptr;
    using Wrap = eng::TextureSampling::Wrap;
    texture->setSampling({.filter = eng::TextureSampling::Filter::Linear,
                          .wrapS = Wrap::MirroredRepeat,
                          .wrapT = Wrap::MirroredRepeat});
    // The store holds objects it may hand out again as they are; the texture is only kept, never changed.
    refs.retain(std::const_pointer_cast<eng::Texture>(texture), "texture:" + std::string(path));
    return texture;
}

eng::TexturePtr addTexture(eng::TextureCache& textures, const eng::Image& image, std::string key) {
    // Clears the key so the new picture replaces an old one under it. It must run before the key
    // is moved away in the next statement.
    textures.removeTextureForKey(key);
    return textures.addTexture(std::move(key),
                               {static_cast<float>(image.width), static_cast<float>(image.height)});
}

void delTexture(eng::TextureCache& textures, std::string_view key) {
    textures.removeTextureForKey(key);
}

// Only the cache is emptied. What getTexture handed to refMgr is not released here, and the next
// getTexture for such a path misses the cache and adds the picture again.
void delAllTexture(eng::TextureCache& textures) {
    textures.removeAllTextures();
}

// ---------------------------------------------------------------------------------------------------------
// Pictures
// ---------------------------------------------------------------------------------------------------------

std::shared_ptr<const eng::Image> createImage(const eng::FileUtils& files, std::string_view path) {
    std::optional<std::string> bytes = files.readResource(path);
    return bytes ? eng::decodePng(*bytes) : nullptr;
}

// True means the point hits nothing visible, which includes an unreadable picture and a point
// outside it.
bool isNonePos(refMgr& refs, const eng::FileUtils& files, std::string_view path, eng::Vec2 pos,
               int defAlphaVal, const LogHook& log) {
    std::shared_ptr<KeptPicture> kept = refs.get<KeptPicture>(path);
    // A picture that failed to load is kept too, with a null image, so repeated touches do not
    // read the file again.
    if (!kept) {
        kept = std::make_shared<KeptPicture>(KeptPicture{.image = createImage(files, path)});
        refs.retain(kept, std::string(path));
    }
    // Both reasons share the one flag of the kept picture: after the first report, later ones for
    // the same path stay silent.
    auto reportOnce = [&](std::string_view why) {
        if (kept->reported) return;
        kept->reported = true;
        log.error(fmt::format("isNonePos: {} {}; the point counts as transparent", path, why));
    };
    if (!kept->image) {
        reportOnce("cannot be read as a picture");
        return true;
    }
    // The range test is a negated "inside", so a NaN coordinate also counts as outside and never
    // reaches the integer casts.
    const eng::Image& image = *kept->image;
    // Node space has its origin at the bottom left, the pixel rows run from the top.
    if (!(pos.x >= 0 && pos.y >= 0 && pos.x < static_cast<float>(image.width) &&
          pos.y < static_cast<float>(image.height))) {
        reportOnce(fmt::format("has no pixel at ({}, {})", pos.x, pos.y));
        return true;
    }
    const int x = static_cast<int>(std::floor(pos.x));
    // Flips the row: in a picture 100 high, y = 0 reads row 99 and y = 99.5 reads row 0.
    const int row = image.height - 1 - static_cast<int>(std::floor(pos.y));
    // The comparison is strict: with defAlphaVal 10, alpha 9 is transparent and alpha 10 is a hit.
    return image.alphaAt(x, row).value_or(0) < defAlphaVal;
}

}  // namespace zq
