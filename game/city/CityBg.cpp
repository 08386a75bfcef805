/*
 * Builds the city's street map once, in the constructor, and then runs it from a one-second timer
 * that onEnterMap starts and onRelease stops. Each tick refreshes the buildings' points and, while
 * the city_main panel is visible, counts down to the next bird, bridge, car and model-copy
 * animation. Scrolling passes through ViewDidScroll, which holds the view to the lock line in
 * lastPos_ and moves the sea. When streets open, refreshLock recomputes that line and revealNext
 * plays the unlocks one by one, with forShow_ suspending the line meanwhile. The released_ flag
 * stops both the ticks and the reveal chain.
 */
#include "game/city/CityBg.h"

#include <fmt/format.h>

#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "game/city/city_main.h"
#include "game/core/Define.h"
#include "game/core/keys/CityKeys.h"
#include "game/data/RuleContext.h"
#include "game/rules/FuncUnlock.h"
#include "game/ui/Panel.h"
#include "game/ui/PanelContext.h"
#include "game/ui/PnlMgr.h"
#include "game/ui/ResLoaders.h"
#include "game/ui/widget/MapScrollView.h"

namespace zq {

namespace {

constexpr double kMapWidth = 720;
constexpr double kCentre = 360;
constexpr float kHomeSeconds = 0.5f;
constexpr float kRevealSeconds = 0.1f;
// Above the ground strips (1) and the clouds and upper loops (2), but below the bird, which has z
// 9999999 in the same parent.
constexpr int kBuildZ = 5;
// Compared with a strip row's PicId; the matching strip becomes carBack_, the parent of the cars.
constexpr int kCarSegment = 111003;
// refreshCars makes the cars only if a building stands at this position. The replays in
// refreshCopies go by kCopiesPos instead.
constexpr int64_t kCopiesSlot = 11;

// Streets that revealNext passes over even when they are unlocked and still carry the lock
// animation.
bool skipsReveal(int64_t streetId) {
    return streetId == 14014 || streetId == 14016;
}

}  // namespace

eng::Node* getCityBg(const eng::Node* scene) {
    if (!scene || scene->getName() != kCitySceneName) return nullptr;
    return scene->getChildByName(kCityBgName);
}

// The name set here is the one getCityBg looks up on the scene, so a map made without it would not
// be found.
std::shared_ptr<CityBg> CityBg::create(CityEnv env) {
    auto bg = std::make_shared<CityBg>(std::move(env));
    bg->setName(std::string(kCityBgName));
    return bg;
}

// The order matters: the strips and the scroll view come first, then the camera, then the building
// layer, which receives this half-built map. The camera mask goes on last so that it reaches
// everything attached by then.
CityBg::CityBg(CityEnv env) : env_(std::move(env)), scheduler_(env_.ui.director.getScheduler()) {
    const eng::Size win = env_.ui.director.getVisibleSize();
    viewW_ = win.width > 0 ? win.width : kMapWidth;
    // The adapted design height wins over the window height when it is set. It sizes the view and
    // the scroll limits, while the camera below takes the window's own height.
    viewH_ = env_.ui.define.adaptSize.height > 0 ? env_.ui.define.adaptSize.height : win.height;
    const auto* row0 = env_.ui.cfg ? env_.ui.cfg->get_t_kd_cfg_streetmap_by(0) : nullptr;
    if (!row0) env_.ui.log.warn("city map: t_kd_cfg_streetmap has no row 0; the map is left empty");
    mapLong_ = row0 ? static_cast<double>(row0->Long) : 0;
    setContentSize({static_cast<float>(viewW_), static_cast<float>(viewH_)});
    setPosition(0, 0);

    const eng::Size mapSize{static_cast<float>(kMapWidth), static_cast<float>(mapLong_)};
    root_ = eng::Node::create();
    root_->setContentSize(mapSize);
    map_ = eng::Node::create();
    map_->setContentSize(mapSize);
    // Anchored at the middle of its bottom edge and placed at x 360, the 720 wide map spans x 0 to
    // 720.
    map_->setAnchorPoint({0.5f, 0});
    map_->setPosition(static_cast<float>(kCentre), 0);
    root_->addChild(map_);

    scroll_ = MapScrollView::create(
        WidgetEnv::of(env_.ui), {static_cast<float>(viewW_), static_cast<float>(viewH_)}, mapSize, root_, 1);
    scroll_->setDirection(eng::ScrollDirection::Vertical);
    // The tilted camera shows the far end of the map wider than the screen: a view clipped to the screen's
    // rectangle in the map's plane would leave dark wedges beside the ground there. The strips are wider
    // than the view, so nothing needs cutting.
    scroll_->setClippingToBounds(false);
    scroll_->setViewDidScroll([this] { ViewDidScroll(); });
    addChild(scroll_);

    buildPieces();

    const float h = static_cast<float>(win.height > 0 ? win.height : viewH_);
    camera = eng::Camera::createPerspective(60, static_cast<float>(viewW_) / h, 1, 2000);
    camera->setCameraFlag(kCityCameraFlag);
    // The map is drawn beneath the interface: the overlay, the bars and the popups stay over it.
    camera->setDepth(-1);
    // For a 720 x 1280 view and window the camera stands at (360, 192, 1152) with an aspect of
    // 0.5625, tilted by 19 degrees about the x axis.
    camera->setPosition3D({static_cast<float>(viewW_) / 2, 0.15f * h, 0.9f * h});
    camera->setRotation3D({19, 0, 0});
    addChild(camera);

    build_ = std::make_shared<CityBuild>(mapSize, *this, env_);
    build_->setPosition(static_cast<float>(kCentre), 0);
    map_->addChild(build_, kBuildZ);
    // Covers the children present now. A node added to the map later has to set the mask itself,
    // as refreshCars does, or the city camera does not draw it.
    scroll_->setCameraMask(eng::cameraMask(kCityCameraFlag), true);
    lastPos_ = 0;
}

// Gives null when the skeleton is unavailable, so callers must test the result. An empty loop
// starts no animation. The warning comes once per name: city/431082 is asked for six times while
// the map is built but is logged at most once.
std::shared_ptr<eng::SkeletonNode> CityBg::spine(const std::string& name, std::string_view loop) {
    if (!env_.ui.skeletons) return nullptr;
    auto node = createSpine(*env_.ui.skeletons, name, loop.empty() ? std::nullopt : std::optional(loop), 1,
                            nullptr, LogHook{});
    // The map goes on without the piece; what waits on its end goes on at once.
    if (!node && missingSpines_.insert(name).second)
        env_.ui.log.warn(fmt::format("city map: no animation spine/{}; left out", name));
    return node;
}

// Strips come first, because their summed heights give segments_, from which the later pieces take
// their y. Nodes put in pieces_ are removed by onRelease in one loop; the sea, clouds, bird and
// bridges have their own members and are removed separately.
void CityBg::buildPieces() {
    if (!env_.ui.cfg) return;
    StreetCfg streets(*env_.ui.cfg, env_.ui.log);
    for (const CityStrip& strip : streets.strips()) {
        auto sprite = eng::Sprite::create(env_.ui.ui);
        sprite->setTexture(strip.picture);
        sprite->setAnchorPoint({0.5f, 0});
        sprite->setPosition(static_cast<float>(kCentre), static_cast<float>(strip.bottom));
        const auto* row = env_.ui.cfg->get_t_kd_cfg_streetmap_by(strip.id);
        if (row && row->PicId == kCarSegment) {
            sprite->setName("carBack");
            carBack_ = sprite;
        }
        map_->addChild(sprite, 1);
        pieces_.push_back(sprite);
        segments_ += static_cast<double>(strip.height);
    }
    const double S = segments_;
    // Turns a Y counted downwards from the far end into map y, which counts upwards: Y 1670 lands
    // 190 below Y 1480.
    auto at = [S](double Y) { return static_cast<float>(S - kStreetRowMargin - Y); };
    auto picture = [this](const std::string& path, eng::Vec2 anchor, eng::Vec2 pos, int z) {
        auto sprite = eng::Sprite::create(env_.ui.ui);
        sprite->setTexture(path);
        sprite->setAnchorPoint(anchor);
        sprite->setPosition(pos);
        map_->addChild(sprite, z);
        return sprite;
    };
    sea_ =
        picture("city/111000.jpg", {0.5f, 1}, {static_cast<float>(kCentre), static_cast<float>(S + 300)}, 0);
    if (auto wave = spine("city/431066", "1")) {
        wave->setPosition(481, 325);
        sea_->addChild(wave);
    }
    sea2_ =
        picture("city/111009.png", {0.5f, 1}, {static_cast<float>(kCentre), static_cast<float>(S + 300)}, 0);
    yunTop_ = picture("city/topCloud.png", {0, 0}, {0, static_cast<float>(cityTopCloudY(S))}, 2);
    // The cloud starts at x 0, drifts 1700 to the left in 800 seconds and is then put back at the
    // right edge. Later rounds therefore run from x 720 to -980.
    yunTop_->runAction(eng::RepeatForever::create(eng::Sequence::create(
        {eng::MoveBy::create(800, {-1700, 0}),
         eng::Place::create({static_cast<float>(kMapWidth), static_cast<float>(cityTopCloudY(S))})})));
    yunBot_ = picture("city/botCloud.png", {0, 0}, {0, static_cast<float>(cityBottomCloudY(S, true))}, 2);
    yunBot_->runAction(eng::RepeatForever::create(
        eng::Sequence::create({eng::MoveBy::create(300, {-1700, 0}),
                               eng::Place::create({static_cast<float>(kMapWidth),
                                                   static_cast<float>(cityBottomCloudY(S, false))})})));

    struct Piece {
        const char* name;
        float x;
        double Y;
        int z;
        const char* loop;
    };
    // Name, x, downward Y, z and looping animation. Pieces with z 0 lie beneath the ground strips
    // at z 1, those with z 2 above them.
    const Piece loops[] = {{"city/431063", 360, 1667.5, 2, "1"}, {"city/431065", 360, 1480, 0, "1"},
                           {"city/431066", 360, 1670, 0, "2"},   {"city/431065", 360, 3089, 0, "1"},
                           {"city/431082", 305, 1715, 1, "4"},   {"city/431082", 305, 1715, 2, "1"},
                           {"city/431082", -20, 3140, 2, "1"},   {"city/431082", -20, 3140, 1, "4"}};
    for (const Piece& p : loops) {
        if (auto node = spine(p.name, p.loop)) {
            node->setPosition(p.x, at(p.Y));
            map_->addChild(node, p.z);
            pieces_.push_back(node);
        }
    }
    bird_ = spine("city/431064");
    if (bird_) {
        bird_->setPosition(360, at(2849));
        map_->addChild(bird_, 9999999);
    }
    // Used only when the environment supplies no generator. The reference is good for this call
    // alone, so it must not be stored.
    Random fallback;
    Random& random = env_.random ? *env_.random : fallback;
    bridge2Time_ = static_cast<int>(random.range(30, 60));
    bridge3Time_ = static_cast<int>(random.range(30, 60));
    // Both bridges are the same skeleton at the same place. Each plays "1" once here; later update
    // plays "3" on bridge2_ and "2" on bridge3_, each on its own countdown.
    for (auto* bridge : {&bridge2_, &bridge3_}) {
        *bridge = spine("city/431082");
        if (*bridge) {
            (*bridge)->setAnimation(0, "1", false);
            (*bridge)->setPosition(305, at(1715));
            map_->addChild(*bridge, 1);
        }
    }
}

// The scroll offset is the negated map y of the view's bottom edge: an offset of -1500 gives 1500.
double CityBg::viewBottom() const {
    return scroll_ ? -static_cast<double>(scroll_->getContentOffset().y) : 0;
}

// Starts the map's running state afresh. The lock line is computed before the first scroll, since
// ViewDidScroll at the end already checks the offset against it.
void CityBg::onEnterMap() {
    released_ = false;
    bubbles_.msgTime = 2;
    lastPos_ = 0;
    refreshLock();
    refreshBtnKey_ = env_.ui.otherHandler.set(keys::refresh_btn, [this](const Value&) {
        if (env_.ui.panels && env_.ui.panels->getlastTag() == num(BottomTag::BOTTOM_TAG_CITY) &&
            isVisible()) {
            // Must precede the reveal, which ends by applying the lock line and scrolling home
            // from lastPos_.
            refreshLock();
            refreshLockForShow();
        }
        return Value();
    });
    refreshAllKey_ = env_.ui.otherHandler.set(keys::refreshPointforAll, [this](const Value&) {
        if (build_) build_->refreshPointforAll();
        return Value();
    });
    bubbles_.current.reset();
    // Entering again replaces the running timer; two timers would make every countdown run at
    // double speed.
    if (timer_) scheduler_.unschedule(timer_);
    timer_ = scheduler_.scheduleRepeat(
        [this](float) {
            // A missing gameAlive counts as alive; only a flag that is present and false stops the
            // tick.
            if (!released_ && !(env_.gameAlive && !*env_.gameAlive)) update();
        },
        1, this);
    // Shows the far end of the street: with a map 5000 long and a view 1280 high the offset is
    // -3720, so the view covers map y 3720 to 5000. ViewDidScroll then brings it back if the lock
    // line demands it.
    scroll_->setContentOffset({0, static_cast<float>(viewH_ - mapLong_)});
    ViewDidScroll();
}

// Gathers each building's street, map y and unlock state for cityLockLine, which also receives the
// previous line. onEnterMap zeroes lastPos_ first so that an earlier visit's line does not carry
// over.
void CityBg::refreshLock() {
    if (!build_) return;
    std::vector<StreetLine> lines;
    for (const auto& [pos, node] : build_->buildings()) {
        lines.push_back({.streetId = node->streetId(),
                         .y = node->getBuildPosition().y,
                         .unlocked = isUnlockByStreetGid(env_.rules, node->streetId())});
    }
    lastPos_ = cityLockLine(lines, lastPos_, mapLong_, viewH_);
}

void CityBg::ViewDidScroll() {
    bubbles_.onScroll();
    if (!scroll_) return;
    // During a reveal the line is ignored, otherwise the map could be pulled back from the street
    // it is travelling to and the lock message would appear.
    if (!forShow_) {
        if (const auto snap = cityScrollSnap(scroll_->getContentOffset().y, lastPos_)) {
            scroll_->setContentOffset({0, static_cast<float>(*snap)});
            if (!(env_.hooks && env_.hooks->isPlayingGuideAnim())) {
                if (auto* overlay =
                        env_.ui.panels ? dynamic_cast<city_main*>(env_.ui.panels->get("city_main")) : nullptr)
                    overlay->showLockMsg();
            }
            // The offset was just replaced, so the sea is not placed from the rejected one.
            return;
        }
    }
    if (const auto sea = citySeaParallax(mapLong_, viewBottom(), viewH_)) {
        if (sea_) sea_->setPositionY(static_cast<float>(sea->sea));
        if (sea2_) sea2_->setPositionY(static_cast<float>(sea->sea2));
    }
}

void CityBg::scrollMapTo(double y, float seconds, std::function<void()> done) {
    if (!scroll_) return;
    scroll_->MapScrollToPointWithScale({static_cast<float>(kCentre), static_cast<float>(y)}, 1.f, seconds,
                                       std::move(done));
}

// The closing ViewDidScroll checks the lock line and places the sea for the offset where the
// scroll came to rest.
void CityBg::refreshMapPos() {
    const double target = cityHomeY(mapLong_, viewH_, lastPos_);
    scrollMapTo(target, kHomeSeconds, [this] { ViewDidScroll(); });
}

void CityBg::showForGuide(const Value& params) {
    if (build_) build_->ShowButtonGuide(params);
}

void CityBg::setOverlayGuide(bool enabled) {
    if (auto* overlay = env_.ui.panels ? dynamic_cast<city_main*>(env_.ui.panels->get("city_main")) : nullptr)
        overlay->setGuide(enabled);
}

bool CityBg::visibleTick() const {
    Panel* shown = env_.ui.panels ? env_.ui.panels->get("city_main") : nullptr;
    return shown && shown->root() && shown->root()->isVisible();
}

// Points are refreshed even behind other panels. Everything after the visibility test stands still
// while city_main is hidden, so countdowns resume where they stopped.
void CityBg::update() {
    if (build_) build_->refreshPoint();
    if (!visibleTick()) return;
    refreshCars();
    bubbles_.msgTime += 1;
    Random fallback;
    Random& random = env_.random ? *env_.random : fallback;
    // Fires on the tick that brings the count to 0: from the initial 5, on the fifth visible tick.
    if (--birdTime_ <= 0) {
        birdTime_ = static_cast<int>(random.range(5, 30));
        if (bird_) {
            // Placed at the middle of the current view: with its bottom at 1000 and a height of
            // 1280, at map y 1640. The new countdown also picks the animation, so a draw of 12
            // plays "2" and 7 plays "1".
            bird_->setPosition(360, static_cast<float>(viewBottom() + viewH_ / 2));
            bird_->setAnimation(0, birdTime_ % 2 == 0 ? "2" : "1", false);
        }
    }
    if (--bridge3Time_ <= 0) {
        bridge3Time_ = static_cast<int>(random.range(40, 70));
        if (bridge3_) bridge3_->setAnimation(0, "2", false);
    }
    if (--bridge2Time_ <= 0) {
        bridge2Time_ = static_cast<int>(random.range(40, 70));
        if (bridge2_) bridge2_->setAnimation(0, "3", false);
    }
    refreshCopies(random);
}

// The first tick that finds a copy only draws its countdown. A draw of 20 then takes 20 ticks to
// reach 0, and the copy replays on the 21st. While a copy is absent its countdown is kept
// unchanged.
void CityBg::refreshCopies(Random& random) {
    BuildCity* b = build_ ? build_->getBuild(kCopiesPos) : nullptr;
    if (!b) return;
    struct Replay {
        int n;
        int low, high;
    };
    static constexpr Replay kReplays[] = {{2, 20, 40}, {3, 20, 40}, {4, 10, 20}, {6, 10, 20}};
    for (const Replay& r : kReplays) {
        eng::SkeletonNode* copy = b->getCopy(r.n);
        if (!copy) continue;
        auto it = copyTime_.find(r.n);
        if (it == copyTime_.end()) {
            copyTime_[r.n] = static_cast<int>(random.range(r.low, r.high));
        } else if (it->second < 1) {
            copy->setAnimation(0, std::to_string(r.n), false);
            it->second = static_cast<int>(random.range(r.low, r.high));
        } else {
            --it->second;
        }
    }
}

// carCnt_ is the number of cars still under way. It is set to five before any starts, and each
// finished or failed car takes one off; the next wave waits until none is left.
void CityBg::refreshCars() {
    if (carCnt_ >= 1) return;
    Random fallback;
    Random& random = env_.random ? *env_.random : fallback;
    carCnt_ = 5;
    carWave_ = drawCarWave(random);
    if (!carsMade_) {
        // Set before the outcome is known, so the cars are attempted once and the warning below is
        // not repeated with every wave.
        carsMade_ = true;
        const bool slot11 = build_ && build_->getBuild(kCopiesSlot);
        if (carBack_ && slot11) {
            for (int i = 1; i <= 5; ++i) {
                // The numbers run from 431110 to 431114, each used for both folder and file, as in
                // city/431110/431110.
                const std::string n = std::to_string(431109 + i);
                auto car = spine(fmt::format("city/{}/{}", n, n));
                if (car) {
                    car->setPosition(481, 640);
                    car->setCompleteListener(
                        [this](eng::SkeletonNode&, int, const std::string&) { --carCnt_; });
                    carBack_->addChild(car, 1);
                    // The constructor's mask was applied before these cars existed.
                    car->setCameraMask(eng::cameraMask(kCityCameraFlag), true);
                }
                // A missing car is stored as null so that index i still matches carWave_[i].
                carList_.push_back(car);
            }
        } else {
            env_.ui.log.warn("city map: no segment 111003 or no building at slot 11; the cars are left out");
        }
    }
    for (size_t i = 0; i < 5; ++i) {
        auto car = i < carList_.size() ? carList_[i] : nullptr;
        // A car that cannot drive counts as arrived.
        if (!car || !car->setAnimation(0, std::to_string(carWave_[i]), false)) --carCnt_;
    }
}

// Safe to call with parts of the plate missing, as each one is looked up and tested; a building
// without a design row keeps its present name text.
void CityBg::applyOpenLook(BuildCity& building) {
    eng::Node* plate = building.plate();
    if (!plate) return;
    if (auto* name = plate->findChildByName("nodeName")) {
        name->setVisible(true);
        if (auto* text = dynamic_cast<eng::Text*>(name); text && building.info())
            text->setString(env_.ui.text.lan(Value(building.info()->Name)));
    }
    if (auto* bar = plate->findChildByName("nameBar")) {
        bar->setVisible(true);
        if (auto* image = dynamic_cast<eng::ImageView*>(bar))
            image->loadTexture("image/buildName.png", eng::TextureResType::Plist);
    }
    if (auto* lock = plate->findChildByName("lock")) lock->setVisible(false);
    if (auto* spineNode = plate->getChildByName(kLockSpineNode)) {
        // revealNext chooses streets by this child name, so taking it off is what lets the chain
        // move on to the next street. The renaming comes first because the removal may destroy the
        // node.
        spineNode->setName("spineNodeEx");
        spineNode->removeFromParent();
    }
}

// Shows Panel_2 of the overlay for the length of the reveal; revealNext hides it again when no
// street is left.
void CityBg::refreshLockForShow() {
    forShow_ = true;
    if (auto* overlay = env_.ui.panels ? env_.ui.panels->get("city_main") : nullptr) {
        if (auto* cover = overlay->root()->findChildByName("Panel_2")) cover->setVisible(true);
    }
    revealNext();
}

// Each call handles one street and searches from the start again. With two newly opened streets,
// the first two calls reveal them and the third finds none and finishes.
void CityBg::revealNext() {
    if (released_) return;
    BuildCity* next = nullptr;
    if (build_) {
        for (const auto& [pos, node] : build_->buildings()) {
            if (skipsReveal(node->streetId()) || !isUnlockByStreetGid(env_.rules, node->streetId())) continue;
            if (node->plate() && node->plate()->getChildByName(kLockSpineNode)) {
                next = node.get();
                break;
            }
        }
    }
    if (!next) {
        if (auto* overlay = env_.ui.panels ? env_.ui.panels->get("city_main") : nullptr) {
            if (auto* cover = overlay->root()->findChildByName("Panel_2")) cover->setVisible(false);
        }
        env_.ui.otherHandler.call(keys::city_main_checkGuideLine);
        // Cleared before ViewDidScroll so that the lock line holds again, and only then does the
        // map scroll home.
        forShow_ = false;
        ViewDidScroll();
        refreshMapPos();
        return;
    }
    // The position is captured instead of the pointer, and the building is looked up again after
    // the scroll and after the animation, since it may have gone by then.
    const int64_t pos = next->pos();
    scrollMapTo(next->getBuildPosition().y, kRevealSeconds, [this, pos] {
        ViewDidScroll();
        BuildCity* b = build_ ? build_->getBuild(pos) : nullptr;
        if (!b || !b->plate()) return;
        eng::Node* plate = b->plate();
        auto* spineNode = dynamic_cast<eng::SkeletonNode*>(plate->getChildByName(kLockSpineNode));
        if (spineNode && spineNode->hasAnimation("1")) {
            spineNode->setVisible(true);
            // The open name and bar stay hidden while the unlock plays; applyOpenLook shows them
            // at its end.
            if (auto* name = plate->findChildByName("nodeName")) name->setVisible(false);
            if (auto* bar = plate->findChildByName("nameBar")) bar->setVisible(false);
            spineNode->setCompleteListener(
                [this, pos](eng::SkeletonNode& node, int, const std::string& anim) {
                    if (anim != "1") return;
                    node.setCompleteListener(nullptr);
                    // Run after the listener returns: the open look removes the animation.
                    scheduler_.scheduleOnce(
                        [this, pos](float) {
                            if (BuildCity* again = build_ ? build_->getBuild(pos) : nullptr)
                                applyOpenLook(*again);
                            revealNext();
                        },
                        0, this);
                });
            spineNode->setAnimation(0, "1", false);
            return;
        }
        // Without its animation the street opens at once.
        applyOpenLook(*b);
        revealNext();
    });
}

// The scheduled callbacks hold a bare pointer to this map, so they are taken off here too in case
// onRelease did not run.
CityBg::~CityBg() {
    scheduler_.unscheduleAllForTarget(this);
}

// A second call does nothing. Timers are removed before the gameAlive test, because they must go
// even when the game has already ended; the handlers and nodes are touched only while it lives.
void CityBg::onRelease() {
    if (released_) return;
    released_ = true;
    scheduler_.unscheduleAllForTarget(this);
    timer_ = 0;
    if (env_.gameAlive && !*env_.gameAlive) return;
    if (camera) camera->setVisible(false);
    refreshBtnKey_.reset();
    refreshAllKey_.reset();
    for (auto* cloud : {yunTop_.get(), yunBot_.get()})
        if (cloud) cloud->stopAllActions();
    for (auto* anim : {bird_.get(), bridge2_.get(), bridge3_.get()})
        if (anim) anim->clearTracks();
    for (auto& car : carList_)
        if (car) car->clearTracks();
    for (auto& piece : pieces_) {
        if (auto* s = dynamic_cast<eng::SkeletonNode*>(piece.get())) s->clearTracks();
        piece->removeFromParent();
    }
    pieces_.clear();
    carList_.clear();
    carBack_.reset();
    // These were not put in pieces_, so the loop above did not remove them.
    for (auto* node : {static_cast<eng::Node*>(sea_.get()), static_cast<eng::Node*>(sea2_.get()),
                       static_cast<eng::Node*>(yunTop_.get()), static_cast<eng::Node*>(yunBot_.get()),
                       static_cast<eng::Node*>(bird_.get()), static_cast<eng::Node*>(bridge2_.get()),
                       static_cast<eng::Node*>(bridge3_.get())})
        if (node) node->removeFromParent();
    if (build_) {
        build_->onRelease();
        build_->removeFromParent();
    }
    // A static flag that outlives this map; left set, it would carry over to the next one.
    BuildCity::isSelect = false;
    bubbles_.reset();
}

}  // namespace zq
