/*
 * Places a city map's buildings from the config tables, finds the one a touch lands on and turns a
 * tap into that street's function. The layer makes a building node for each street-set row and
 * lets it lay itself out, then adds side pictures, animations and a dark cover for forced tutorial
 * steps. A touch runs through a building's began, moved and ended, and one that never became a
 * drag reaches the layer's onBtn. The periodic pass starts in the layer, which gives the map's
 * bubble pacer callbacks into the buildings; each building then compares the pacer's current
 * bubble with its own position. The static claim isSelect ties the buildings together: while it is
 * true no building accepts another touch.
 */
#include "game/city/CityBuild.h"

#include <algorithm>

#include <cmath>

#include <fmt/format.h>

#include "engine/core/Actions.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "game/city/CityBg.h"
#include "game/city/FuncDispatch.h"
#include "game/data/RuleContext.h"
#include "game/rules/CampaignRules.h"
#include "game/rules/FuncUnlock.h"
#include "game/tutorial/guideLayer.h"
#include "game/ui/NodeExt.h"
#include "game/ui/PanelContext.h"
#include "game/ui/PnlMgr.h"
#include "game/ui/ResLoaders.h"
#include "game/ui/ResPaths.h"
#include "game/ui/widget/MapScrollView.h"

namespace zq {

namespace {

// Draw order inside one building node: the hit area sits at 0, the picture or model at 2 and the
// plate far above both.
constexpr int kSpriteZ = 2;
constexpr int kPlateZ = 100000;
constexpr float kPlateGlobalZ = 99;
constexpr float kPlateTilt = 20;
// Map x of the screen's centre line, and how far either side of it a plate may reach (half the screen
// less a margin for the camera's perspective, which widens the near rows).
constexpr double kMapCentreX = 480;
constexpr double kPlateReach = 320;
// Used negated on the plate, to offset the slant the plate inherits from its skewed building.
constexpr float kBuildingSkew = 3;
// Out of 255, so the hit area is drawn at about 16 percent, under the model.
constexpr uint8_t kHitAreaOpacity = 41;
constexpr int kDecorationZ = 1;
// A raised building gets kRaisedZOrder (100000) added to its order, so it passes the cover only if
// its ordinary order is above 10001. A building that is not raised stays behind the cover as long
// as its order is below 110001.
constexpr int kCoverZ = 110001;
constexpr int kCoverTag = 100;
constexpr uint8_t kCoverOpacity = 180;
constexpr float kGuideScrollDelay = 0.01f;
constexpr float kGuideScrollSeconds = 0.1f;

// Consulted only for open streets. While one of these streets is locked its plate still shows,
// with the lock and the unlock condition.
bool hidesPlate(int64_t streetId) {
    return streetId == 14001 || streetId == 14009 || streetId == 14014 || streetId == 14016;
}

// Null when the parent is null, the name is not found or the child has another type, so callers
// test a single pointer for all three.
template <class T>
T* childOf(eng::Node* node, std::string_view name) {
    return node ? dynamic_cast<T*>(node->findChildByName(name)) : nullptr;
}

// A missing label measures 0, which leaves the plate at its bare margin of 100.
double renderedWidth(eng::Text* text) {
    return text ? static_cast<double>(text->getAutoRenderSize().width) : 0;
}

void logLine(const CityEnv& env, const std::string& line) {
    env.ui.log.warn(line);
}

}  // namespace

// Being static, it outlives any one layer. The layer's constructor and onRelease both clear it,
// since a claim left set by a touch that never ended would make every later began refuse.
bool BuildCity::isSelect = false;
// Limits the missing-animation message to one line, though each locked plate runs into the same
// failure.
bool BuildCity::lockSpineLogged_ = false;

// A text 400 wide gives ceil(400 / 180) = 3 lines, so the text area is 185 x 88, the icon sits at
// y 72 and the background is 260 x 110. The text area is 5 wider than the 180 used to count the
// lines.
BubbleSize cityBubbleSize(double textWidth) {
    // An empty or missing text has width 0 and still counts as one line, giving a background 70
    // high.
    const double lines = std::max(1.0, std::ceil(textWidth / 180.0));
    return BubbleSize{.text = {185.f, static_cast<float>(20 * lines + 28)},
                      .iconY = 20 * lines + 12,
                      .background = {260.f, static_cast<float>(20 * lines + 50)}};
}

// ---- BuildCity --------------------------------------------------------------------------------------------

BuildCity::BuildCity(int64_t pos, CityBuild& layer, CityEnv& env) : pos_(pos), layer_(layer), env_(env) {
    // Both rows may stay null. setBuild does nothing without posInfo_, and streetId() answers 0
    // then.
    if (env_.ui.cfg) {
        posInfo_ = env_.ui.cfg->get_t_kd_cfg_street_set_by(pos);
        if (posInfo_) info_ = env_.ui.cfg->get_t_kd_cfg_street_by(posInfo_->StreetId);
    }
    onBegan = [this](TouchBase&, const eng::Touch& t) { return began(t); };
    onMoved = [this](TouchBase&, const eng::Touch& t) { moved(t); };
    onEnded = [this](TouchBase&, const eng::Touch&) { ended(); };
    // Frees the claim without a tap. drag_ needs no reset here because began clears it.
    onCancelled = [](TouchBase&, const eng::Touch&) { isSelect = false; };

    eng::LayoutLoad load = createWidget(env_.ui.layouts, "buildClick");
    // Without the layout btn_ stays null and the building still works: the later code tests btn_
    // before touching the plate.
    if (!load) {
        logLine(env_, fmt::format("city building {}: no name plate ({})", pos, load.error));
        return;
    }
    btn_ = load.root;
    btn_->setName(std::string(kBuildNameNode));
    // The dot and the bubble start hidden; the refresh passes decide when they show.
    if (auto* red = btn_->findChildByName("nodeRedTag")) red->setVisible(false);
    if (auto* bubble = btn_->findChildByName("nodeBubble")) bubble->setVisible(false);
    btn_->setRotation3D({-kPlateTilt, 0, 0});
    btn_->setGlobalZOrder(kPlateGlobalZ);
    addChild(btn_, kPlateZ);
}

int64_t BuildCity::streetId() const {
    return posInfo_ ? posInfo_->StreetId : 0;
}

// Can run again on the same node: it rewrites the plate and the place, and setBuildFrame ignores
// an unchanged path. The plate part is skipped when the layout failed to load, while picture,
// position and draw order are still set.
void BuildCity::setBuild() {
    if (!posInfo_) return;
    const int64_t street = streetId();
    if (btn_) {
        auto* name = childOf<eng::Text>(btn_.get(), "nodeName");
        auto* bar = childOf<eng::ImageView>(btn_.get(), "nameBar");
        auto* lock = btn_->findChildByName("lock");
        auto* red = btn_->findChildByName("nodeRedTag");
        const bool open = isUnlockByStreetGid(env_.rules, street);
        if (open && hidesPlate(street)) {
            btn_->setVisible(false);
        } else {
            if (open) {
                if (name && info_) name->setString(env_.ui.text.lan(Value(info_->Name)));
                if (bar) bar->loadTexture("image/buildName.png", eng::TextureResType::Plist);
                if (lock) lock->setVisible(false);
            } else {
                // The condition is found through the street's first function: its unlock row names
                // a campaign node, whose sequence number fills {1}. Without a row the label keeps
                // the text it already had.
                const int64_t func = getStreetFirstFuncType(env_.rules, street);
                if (const auto* row =
                        env_.ui.cfg ? env_.ui.cfg->get_t_kd_cfg_button_unlock_by(func) : nullptr) {
                    if (name) {
                        name->setString(env_.ui.text.lan(
                            "通过关卡{1}", {Value(getBlockNodeSeqno(env_.rules, row->Unlock))}));
                    }
                }
                if (bar) bar->loadTexture("image/buildName2.png", eng::TextureResType::Plist);
                if (lock) lock->setVisible(true);
                // The marker is added once, so a repeated setBuild on a locked street does not
                // stack a second one.
                if (!btn_->getChildByName(kLockSpineNode)) {
                    eng::NodePtr mark;
                    if (env_.ui.skeletons)
                        mark =
                            createSpine(*env_.ui.skeletons, "ui/431092", std::string_view("2"), 1, nullptr);
                    // Without the animation a bare marker still tells the reveal that this plate is locked.
                    if (!mark) {
                        if (!lockSpineLogged_) logLine(env_, "city: no lock-break animation spine/ui/431092");
                        lockSpineLogged_ = true;
                        mark = eng::Node::create();
                    }
                    mark->setVisible(false);
                    btn_->addChild(mark, 10, std::string(kLockSpineNode));
                }
            }
            // Measured only after the new text is set, since the bar, name, dot and plate position
            // all follow from this width. With w = 120 the bar is 220 wide, the name sits at its
            // middle, 110, and the dot at 190, 30 short of the right end.
            const double w = renderedWidth(name);
            if (bar) {
                bar->setScale9Enabled(true);
                bar->setContentSize({static_cast<float>(w + 100), 55.f});
            }
            if (name) name->setPositionX(static_cast<float>(w / 2 + 50));
            if (red) red->setPositionX(static_cast<float>(w + 70));
            // The plate is centred on its building and kept within the screen's width of the map, so the
            // plates of the buildings along either edge stay on the screen.
            const double plateW = w + 100;
            // The building's distance from the screen's centre line; lo and hi turn the screen
            // limits into offsets from the building for the plate's left edge.
            const double mapX = posInfo_ ? static_cast<double>(posInfo_->X1axis) - kMapCentreX : 0;
            // For a plate 220 wide on a building at X1axis 100, mapX is -380, lo is 60 and hi is
            // 480. The centred offset -110 is raised to 60, which puts the left edge at -320, the
            // limit.
            const double lo = -kPlateReach - mapX, hi = kPlateReach - mapX - plateW;
            // std::clamp needs its lower bound not to exceed the upper one. A plate wider than 640
            // would make lo larger than hi; the min then collapses the range to hi, and the
            // plate's right edge stays at the limit.
            btn_->setPositionX(static_cast<float>(std::clamp(-plateW / 2, std::min(lo, hi), hi)));
        }
    }

    const SlotArt art = streetSlotArt(*posInfo_);
    setBuildFrame(art.path, art.animation);

    const auto* map = env_.ui.cfg ? env_.ui.cfg->get_t_kd_cfg_streetmap_by(0) : nullptr;
    const StreetMapSize size{.width = map ? map->Width : 0, .height = map ? map->Long : 0};
    const CityPlace place =
        cityPlace(size, static_cast<double>(posInfo_->X1axis), static_cast<double>(posInfo_->Y1axis));
    // Kept as doubles beside the node's own position; getBuildPosition serves the bubble band and
    // the tutorial scroll from them.
    x_ = place.x;
    y_ = place.y;
    setPosition(static_cast<float>(x_), static_cast<float>(y_));
    const float skew = static_cast<float>(cityBuildingSkew(place));
    setSkewX(skew);
    // An unskewed building leaves its plate unskewed. Any other skew gives the plate -3, whatever
    // the building's exact value.
    if (btn_) btn_->setSkewX(skew == 0 ? 0 : -kBuildingSkew);
    setLocalZOrder(static_cast<int>(cityBuildingZOrder(size, static_cast<double>(posInfo_->Y1axis))));
}

// Lets go of the old picture first, then shows the new one; "0" stops after the first half. A
// plain sprite is kept and only gets another texture, while a model is removed from the node and
// its hit area blanked.
void BuildCity::setBuildFrame(const std::string& path, bool animation) {
    if (path == path_) return;
    if (sprite_) {
        // animation_ and path_ still describe the old picture here and decide how it is let go, so
        // they may be overwritten only after this block.
        if (!animation_) {
            if (auto* s = dynamic_cast<eng::Sprite*>(sprite_.get())) s->setTexture(getAlpha());
            if (env_.ui.refs) env_.ui.refs->release(path_);
        } else {
            if (auto* m = dynamic_cast<eng::SkeletonNode*>(sprite_.get())) m->clearTracks();
            sprite_->removeFromParent();
            sprite_.reset();
            if (spriteEx_) spriteEx_->setTexture(getAlpha());
        }
    }
    if (path == "0") return;
    animation_ = animation;
    path_ = path;
    if (!animation) {
        // Reuses the sprite of an earlier plain picture. After a model sprite_ is empty, so a new
        // sprite is made.
        auto* s = dynamic_cast<eng::Sprite*>(sprite_.get());
        if (!s) {
            auto made = eng::Sprite::create(env_.ui.ui);
            made->setAnchorPoint({0.5f, 0.5f});
            addChild(made, kSpriteZ);
            sprite_ = made;
            s = made.get();
        }
        s->setTexture(path);
        return;
    }
    if (env_.ui.skeletons) {
        // The model's files live at path + ".skel" and path + ".atlas" under spine/.
        const std::string name = path.rfind("spine/", 0) == 0 ? path.substr(6) : path;
        // The name is passed without its "spine/" prefix, so "spine/city/a" becomes "city/a"; a
        // path without the prefix goes through unchanged.
        if (auto model = createSpine(*env_.ui.skeletons, name, std::string_view("1"), 1, nullptr)) {
            model->setAnchorPoint({0.5f, 0.5f});
            model->update(0);
            addChild(model, kSpriteZ);
            sprite_ = model;
            if (pos_ == kCopiesPos) addCopies(*model, name);
        }
    }
    // Created with the first model and kept for later ones, which only change its texture. It lies
    // at order 0, beneath the model.
    if (!spriteEx_) {
        spriteEx_ = eng::Sprite::create(env_.ui.ui);
        spriteEx_->setAnchorPoint({0.5f, 0.5f});
        spriteEx_->setOpacity(kHitAreaOpacity);
        addChild(spriteEx_, 0);
    }
    // This flat picture stands in for the model in picking: its size gives the bounds and its
    // pixels the opacity. testPath must name the same file, or the touched point would be looked
    // up in a different image.
    spriteEx_->setTexture(path + "_B.png");
    // Without its model the hit area is the building, so it stays tappable.
    if (!sprite_) sprite_ = spriteEx_;
}

// The copies are children of the model, so they move with it and leave the scene with it when
// setBuildFrame removes it.
void BuildCity::addCopies(eng::SkeletonNode& model, const std::string& name) {
    struct Copy {
        int n;
        const char* animation;
        bool loop;
    };
    // Copies 2, 3, 4 and 6 rest on their last pose until the street map replays them.
    static constexpr Copy kCopies[] = {{1, "5", true},  {2, "7", false}, {3, "7", false},
                                       {4, "7", false}, {6, "7", false}, {7, "7", true}};
    for (const Copy& c : kCopies) {
        auto copy = createSpine(*env_.ui.skeletons, name, std::nullopt, 1, nullptr);
        // The copies share one model file, so the first failure ends the loop; getCopy then
        // answers null for the rest.
        if (!copy) return;
        copy->setAnimation(0, c.animation, c.loop);
        copy->update(0);
        // The order equals the copy's number except for copy 1, which takes the free place 5. From
        // back to front the copies are therefore 2, 3, 4, 1, 6, 7.
        model.addChild(copy, c.n == 1 ? 5 : c.n, copyName(c.n));
    }
}

// A plain picture has no copies, so animation_ is checked before searching the children by name.
eng::SkeletonNode* BuildCity::getCopy(int n) const {
    return sprite_ && animation_ ? dynamic_cast<eng::SkeletonNode*>(sprite_->getChildByName(copyName(n)))
                                 : nullptr;
}

std::string BuildCity::copyName(int n) {
    return "copy" + std::to_string(n);
}

std::string BuildCity::testPath() const {
    return animation_ ? path_ + "_B.png" : path_;
}

// Refuses the touch when the building is hidden or when the camera, texture references or files
// are missing, since the pixel cannot be tested without them.
bool BuildCity::isTouchInFrame(eng::Vec2 viewPoint) const {
    // For a model the flat hit area is tested, though visibility is still read from sprite_, the
    // thing the player sees.
    eng::Node* test = animation_ ? static_cast<eng::Node*>(spriteEx_.get()) : sprite_.get();
    if (!sprite_ || !sprite_->isVisible() || !test) return false;
    const eng::Camera* camera = layer_.map().camera.get();
    if (!camera || !env_.ui.refs || !env_.ui.files) return false;
    const auto local = eng::castThroughCamera(*test, *camera, viewPoint);
    if (!local) return false;
    const eng::Size size = test->getContentSize();
    // The bounds test comes before the pixel lookup, so isNonePos is asked only about points
    // inside the picture.
    if (local->x < 0 || local->y < 0 || local->x > size.width || local->y > size.height) return false;
    return !isNonePos(*env_.ui.refs, *env_.ui.files, testPath(), *local, kPickAlpha, env_.ui.log);
}

// Runs the opposite way to isTouchInFrame: from the picture's centre through its world transform
// to the view.
std::optional<eng::Vec2> BuildCity::tapPoint() const {
    eng::Node* picture = animation_ ? static_cast<eng::Node*>(spriteEx_.get()) : sprite_.get();
    const eng::Camera* camera = layer_.map().camera.get();
    if (!sprite_ || !sprite_->isVisible() || !picture || !camera) return std::nullopt;
    const eng::Size size = picture->getContentSize();
    const eng::Vec3 world =
        picture->getNodeToWorldTransform().transformPoint(eng::Vec3{size.width / 2, size.height / 2, 0});
    const eng::Vec3 view = camera->project(world);
    // The projected y counts down from the top, so it is flipped: in a viewport 640 high, 100
    // becomes 540.
    return eng::Vec2{view.x, camera->getViewport().height - view.y};
}

bool BuildCity::began(const eng::Touch& touch) {
    // Reset even when the touch is refused, so a drag from an earlier touch cannot suppress the
    // next tap.
    drag_ = false;
    // Tested before the picture, which spares the camera cast and pixel lookup while another
    // building holds the claim.
    if (isSelect) return false;
    if (!isTouchInFrame(touch.getLocationInView())) return false;
    isSelect = true;
    return true;
}

// The drag mark is one-way: a finger that moves too far and comes back to its start still does not
// tap.
void BuildCity::moved(const eng::Touch& touch) {
    if (drag_) return;
    const eng::Vec2 d = touch.getLocation() - touch.getStartLocation();
    if (!cityTouchStillTaps(d.x, d.y)) drag_ = true;
}

void BuildCity::ended() {
    // Freed before the tap is judged, so a drag or a hidden map also leaves the buildings free to
    // be touched again.
    isSelect = false;
    if (!drag_ && layer_.map().isVisible()) layer_.onBtn(pos_);
}

bool BuildCity::redPointShown() const {
    auto* red = btn_ ? btn_->findChildByName("nodeRedTag") : nullptr;
    return red && red->isVisible();
}

bool BuildCity::bubbleShown() const {
    auto* bubble = btn_ ? btn_->findChildByName("nodeBubble") : nullptr;
    return bubble && bubble->isVisible();
}

void BuildCity::showBubble(const std::string& text) {
    if (!btn_) return;
    auto* bubble = btn_->findChildByName("nodeBubble");
    auto* label = childOf<eng::Text>(btn_.get(), "lblBubble");
    if (label) {
        // Measured on one line, then wrapped inside the bubble: a label sized by its text would run past
        // the bubble (and off the screen) on one line.
        label->ignoreContentAdaptWithSize(true);
        label->setString(text);
    }
    // The one-line width must be read before the text area is set, because it decides how many
    // lines that area needs. A missing label gives width 0 and a bubble of one line.
    const BubbleSize size = cityBubbleSize(renderedWidth(label));
    if (label) label->setTextAreaSize(size.text);
    if (auto* icon = btn_->findChildByName("nodeBubbleIc"))
        icon->setPositionY(static_cast<float>(size.iconY));
    if (auto* bg = dynamic_cast<eng::ImageView*>(bubble)) {
        bg->setScale9Enabled(true);
        bg->setContentSize(size.background);
    }
    if (bubble) bubble->setVisible(true);
}

void BuildCity::endBubble() {
    if (auto* bubble = btn_ ? btn_->findChildByName("nodeBubble") : nullptr) bubble->setVisible(false);
}

// A locked street answers false and leaves its dot and bubble untouched. For an open one the
// answer is about the red point alone; whether the bubble shows depends on the pacer as well.
bool BuildCity::refreshPoint() {
    if (!isUnlockByStreetGid(env_.rules, streetId())) return false;
    const auto text = env_.streetDot ? env_.streetDot(streetId(), false) : std::nullopt;
    BubblePacer& bubbles = layer_.map().bubbles();
    // The pacer holds one current bubble for the whole map, so a building with a text but without
    // the turn hides its own.
    const bool current = bubbles.current && bubbles.current->pos == pos_;
    if (text && current) {
        showBubble(*text);
    } else {
        endBubble();
    }
    if (auto* red = btn_ ? btn_->findChildByName("nodeRedTag") : nullptr) red->setVisible(text.has_value());
    return text.has_value();
}

void BuildCity::refreshPointForBuild() {
    if (!isUnlockByStreetGid(env_.rules, streetId())) return;
    const auto text = env_.streetDot ? env_.streetDot(streetId(), true) : std::nullopt;
    if (auto* red = btn_ ? btn_->findChildByName("nodeRedTag") : nullptr) red->setVisible(text.has_value());
    BubblePacer& bubbles = layer_.map().bubbles();
    if (bubbles.current && bubbles.current->pos == pos_) {
        // Hiding the bubble alone would not last: the next refreshPoint would find this position
        // still current and show it again. Clearing msgTime restarts the pacer's timing.
        bubbles.current.reset();
        bubbles.msgTime = 0;
        endBubble();
    }
}

// Gives up the picture, stops listening and drops the plate. With btn_ null, later calls to the
// dot and bubble methods do nothing to the plate.
void BuildCity::onRelease() {
    setBuildFrame("0");
    exitTouch();
    if (btn_) {
        btn_->stopAllActions();
        btn_->removeFromParent();
        btn_.reset();
    }
}

// ---- CityBuild --------------------------------------------------------------------------------------------

CityBuild::CityBuild(eng::Size size, CityBg& parent, CityEnv& env) : parent_(parent), env_(env) {
    // Size and map measure must both be set before setAll, which sizes the cover from the first
    // and places pictures with the second.
    setContentSize(size);
    const auto* map = env_.ui.cfg ? env_.ui.cfg->get_t_kd_cfg_streetmap_by(0) : nullptr;
    size_ = StreetMapSize{.width = map ? map->Width : 0, .height = map ? map->Long : 0};
    BuildCity::isSelect = false;
    setAll();
}

void CityBuild::setAll() {
    if (!env_.ui.cfg) return;
    const CfgMgr& cfg = *env_.ui.cfg;
    for (const auto& row : cfg.t_kd_cfg_street_set()) {
        // Indexing creates an empty slot for a new Id, filled just below. An Id that is already
        // there keeps its node and is only laid out again.
        auto& node = build_[row.Id];
        if (!node) {
            node = std::make_shared<BuildCity>(row.Id, *this, env_);
            addChild(node);
        }
        node->setBuild();
    }
    for (const auto& row : cfg.t_kd_cfg_street_set_build()) {
        auto sprite = eng::Sprite::create(env_.ui.ui);
        sprite->setTexture(fmt::format("city/{}.png", row.Pic));
        sprite->setAnchorPoint({0.5f, 0.5f});
        const CityPlace place = cityPlace(size_, static_cast<double>(row.X1), static_cast<double>(row.Y1));
        sprite->setPosition(static_cast<float>(place.x), static_cast<float>(place.y));
        sprite->setSkewX(static_cast<float>(cityDecorationSkew(place)));
        addChild(sprite, kDecorationZ);
        buildForShow_.push_back(sprite);
    }
    if (env_.ui.skeletons) {
        StreetCfg streets(cfg, env_.ui.log);
        for (const auto* row : streets.createdAnimations()) {
            auto spine = createSpine(*env_.ui.skeletons, fmt::format("city/{}", row->Spine),
                                     std::string_view("1"), 1, nullptr);
            // An animation that fails to load is left out, and the rest of the street still
            // appears.
            if (!spine) continue;
            const CityPlace place =
                cityPlace(size_, static_cast<double>(row->Xaxis), static_cast<double>(row->Yaxis));
            spine->setPosition(static_cast<float>(place.x), static_cast<float>(place.y));
            addChild(spine, static_cast<int>(cityAnimationZOrder(size_, static_cast<double>(row->Yaxis))));
            spineForShow_.push_back(spine);
        }
    }

    auto cover = eng::Layout::create(env_.ui.ui);
    cover->setBackGroundColorType(eng::BackGroundColorType::Solid);
    cover->setBackGroundColor({0, 0, 0});
    cover->setOpacity(kCoverOpacity);
    const eng::Size size = getContentSize();
    // Half as large again as the layer and anchored at its bottom centre: for a width of 960 it
    // spans x from -720 to 720, and upwards from 0 to 1.5 times the height.
    cover->setContentSize({size.width * 1.5f, size.height * 1.5f});
    cover->setAnchorPoint({0.5f, 0});
    cover->setPosition(0, 0);
    cover->setVisible(false);
    cover->setTag(kCoverTag);
    addChild(cover, kCoverZ);
    cover_ = cover;
    // Claims every touch; swallows only while a forced step is on, so only the raised building (drawn
    // and listened to in front of it) takes a touch then.
    coverTouch_ = TouchBase::create();
    // guideOn_ is read at each touch, so the listener can stay attached and simply refuse outside
    // a forced step.
    coverTouch_->onBegan = [this](TouchBase&, const eng::Touch&) { return guideOn_; };
    cover->addChild(coverTouch_);
}

// Uses find rather than indexing: an unknown position must not leave a null entry in build_,
// because the refresh and release loops use every node without testing it.
BuildCity* CityBuild::getBuild(int64_t pos) const {
    const auto it = build_.find(pos);
    return it == build_.end() ? nullptr : it->second.get();
}

void CityBuild::onBtn(int64_t pos) {
    BuildCity* building = getBuild(pos);
    if (!building || !building->posInfo()) return;
    const int64_t street = building->streetId();
    // A locked street, like one without a function below, returns before the guide state is
    // touched, so a forced step stays on.
    if (!isUnlockByStreetGid(env_.rules, street)) {
        if (env_.funcs) env_.funcs->showStreetUnLockTips(street);
        return;
    }
    const int64_t func = getStreetFirstFuncType(env_.rules, street);
    if (func == 0) return;
    // The cover is taken away and the overlay given back before the function runs, so whatever it
    // opens does not start under a forced step.
    if (guideOn_) {
        guideOn_ = false;
        cover_->setVisible(false);
        coverTouch_->setSwallowTouches(false);
        parent_.setOverlayGuide(true);
    }
    if (building->isGuide) endGuide(*building);
    if (env_.funcs) {
        if (const FuncDispatchWays* ways = env_.funcs->ways()) ways->closeGuideTips();
        env_.funcs->execStreetFuncEvent(func);
    }
}

void CityBuild::endGuide(BuildCity& building) {
    building.isGuide = false;
    parent_.ViewDidScroll();
    building.removeChildByName(kGuideHandNode, true);
    if (building.guideParams) {
        // Takes off the raise by remainder: 100000 + 12345 becomes 12345. This holds only while
        // ordinary orders lie between 0 and 99999.
        building.setLocalZOrder(building.getLocalZOrder() % kRaisedZOrder);
        building.guideParams.reset();
    }
}

void CityBuild::refreshPoint() {
    const auto* scroll = parent_.getScroll();
    // The scroll offset goes negative as the map moves up, so its negation is the map y at the
    // bottom of the view. With an offset of -300 and a view 640 high the band is 300 to 940.
    const double d = scroll ? -static_cast<double>(scroll->getContentOffset().y) : 0;
    const double h = parent_.viewHeight();
    BubblePacer::Buildings list;
    for (const auto& [pos, node] : build_) list.positions.push_back(pos);
    list.inBand = [this, d, h](int64_t pos) {
        const BuildCity* b = getBuild(pos);
        const double y = b ? b->getBuildPosition().y : -1;
        return y >= d && y <= d + h;
    };
    // More than a question: refreshPoint also updates the building's dot and bubble when the pacer
    // asks.
    list.redDot = [this](int64_t pos) {
        BuildCity* b = getBuild(pos);
        return b && b->refreshPoint();
    };
    if (env_.random) {
        parent_.bubbles().step(list, *env_.random);
    } else {
        // Without a shared generator each pass makes its own. The callbacks in list capture this
        // layer and are handed over for this one step.
        Random fallback;
        parent_.bubbles().step(list, fallback);
    }
}

void CityBuild::refreshPointforAll() {
    for (const auto& [pos, node] : build_) node->refreshPointForBuild();
}

void CityBuild::ShowButtonGuide(const Value& params) {
    // Steps that are not forced leave the map alone: no cover, no raise and no scroll.
    if (!params.getBool("isForce")) return;
    const int64_t streetGid = params.getInt("streetGid");
    const auto* street = env_.ui.cfg ? env_.ui.cfg->get_t_kd_cfg_street_by(streetGid) : nullptr;
    if (!street) return;
    BuildCity* building = getBuild(street->Pos);
    // Without the building there is nothing to point at: the map stays as it is.
    if (!building) return;
    // From here until onBtn ends the step, the cover swallows touches and the chosen building
    // stands raised. guideParams also marks that the raise must be undone later.
    parent_.setOverlayGuide(false);
    guideOn_ = true;
    cover_->setVisible(true);
    coverTouch_->setSwallowTouches(true);
    building->setLocalZOrder(building->getLocalZOrder() + kRaisedZOrder);
    building->guideParams = params;
    // The delay and the scroll finish later, when the building may already be released, so each
    // callback locks the weak pointer and gives up if the node is gone.
    std::weak_ptr<BuildCity> weak = build_[street->Pos];
    const Value guideRow = params.get("guideData").get("guideCfgData");
    runAction(eng::Sequence::create(
        {eng::Delay::create(kGuideScrollDelay), eng::CallFunc::create([this, weak, guideRow] {
             auto b = weak.lock();
             if (!b) return;
             parent_.scrollMapTo(b->getBuildPosition().y, kGuideScrollSeconds, [this, weak, guideRow] {
                 auto node = weak.lock();
                 if (!node) return;
                 eng::LayoutLoad hand = createWidget(env_.ui.layouts, kGuideHandNode);
                 if (hand) {
                     hand.root->setAnchorPoint({0, 0});
                     hand.root->setPosition(0, 0);
                     node->addChild(hand.root, 1, std::string(kGuideHandNode));
                 }
                 // Set even when the hand layout failed to load, so that a tap still passes
                 // through endGuide and lowers the building.
                 node->isGuide = true;
                 if (hand) refreshGuideLblContent(hand.root->findChildByName("pnlHand_g"), guideRow, env_.ui);
             });
         })}));
}

// Each building first releases its own picture, touch listener and plate, then leaves the layer.
// The containers are cleared only after their loops, since the loops still use the nodes they
// hold.
void CityBuild::onRelease() {
    for (auto& [pos, node] : build_) {
        node->onRelease();
        node->removeFromParent();
    }
    build_.clear();
    for (auto& sprite : buildForShow_) {
        sprite->setTexture(getAlpha());
        sprite->removeFromParent();
    }
    buildForShow_.clear();
    for (auto& spine : spineForShow_) {
        if (auto* s = dynamic_cast<eng::SkeletonNode*>(spine.get())) s->clearTracks();
        spine->removeFromParent();
    }
    spineForShow_.clear();
    if (coverTouch_) coverTouch_->exitTouch();
    BuildCity::isSelect = false;
}

}  // namespace zq
