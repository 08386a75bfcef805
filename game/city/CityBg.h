#pragma once
// CityBg: the city's street map, a long vertical street of buildings seen through a tilted perspective
// camera. It owns the camera, the vertical scroll view and its lock line (the player may not scroll far
// past the last open street), the map pictures and ambient animations with their one-second timer, the
// bubble pacing state shared with the buildings, and the reveal that turns streets opened since they were
// drawn from their locked look into their open look, one at a time.
//
// getCityBg: the city map layer of the running city scene, or nothing in any other scene. The city scene
// puts its map layer on itself under kCityBgName; the panel manager hides it under full-screen panels and
// draws it behind city blur panels.
//
// Map coordinates have their origin at the map's bottom-left corner, x across the street (0 to 720), y up
// the street (0 near, Long far). The scroll offset is (0, -d), d being the map y at the view's bottom edge.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Skeleton.h"
#include "engine/core/Camera.h"
#include "engine/core/Node.h"
#include "engine/core/Scheduler.h"
#include "engine/ui/Sprite.h"
#include "game/city/CityBuild.h"
#include "game/city/StreetMap.h"
#include "game/core/OwnerHandle.h"

namespace zq {

class MapScrollView;

inline constexpr std::string_view kCitySceneName = "city";
inline constexpr std::string_view kCityBgName = "cityBg";
inline constexpr eng::CameraFlag kCityCameraFlag = eng::CameraFlag::User1;

// `scene` is the running scene (null before the first switch).
eng::Node* getCityBg(const eng::Node* scene);

class CityBg final : public eng::Node {
public:
    // Builds the whole map: call once, then add it to the scene.
    static std::shared_ptr<CityBg> create(CityEnv env);
    explicit CityBg(CityEnv env);
    ~CityBg() override;
    std::string_view kind() const override { return "CityBg"; }

    void onEnterMap();
    void onRelease();

    MapScrollView* getScroll() const { return scroll_.get(); }
    CityBuild* getBuild() const { return build_.get(); }
    eng::Node* getMap() const { return map_.get(); }
    std::shared_ptr<eng::Camera> camera;

    void ViewDidScroll();
    // A tutorial street step, forwarded to the building layer.
    void showForGuide(const Value& params);
    // The one-second timer.
    void update();
    void refreshLock();
    void refreshLockForShow();
    void refreshMapPos();
    // Brings map y to the screen's centre (within the map) over `seconds`, input masked; then `done`.
    void scrollMapTo(double y, float seconds, std::function<void()> done);

    double lastPos() const { return lastPos_; }
    bool forShow() const { return forShow_; }
    double viewHeight() const { return viewH_; }
    double mapLong() const { return mapLong_; }
    double segmentsLength() const { return segments_; }
    // The view's bottom edge in map y.
    double viewBottom() const;
    BubblePacer& bubbles() { return bubbles_; }
    const std::vector<int>& lastCarWave() const { return carWave_; }
    int carsDriving() const { return carCnt_; }
    int birdTime() const { return birdTime_; }
    std::pair<int, int> bridgeCountdowns() const { return {bridge2Time_, bridge3Time_}; }
    bool carsMade() const { return carsMade_; }
    const std::vector<std::shared_ptr<eng::SkeletonNode>>& cars() const { return carList_; }
    eng::Node* sea() const { return sea_.get(); }
    eng::Node* sea2() const { return sea2_.get(); }

    // The overlay's services: the touch lock of a forced step and the lock message.
    void setOverlayGuide(bool enabled);

private:
    std::shared_ptr<eng::SkeletonNode> spine(const std::string& name, std::string_view loop = {});
    void buildPieces();
    bool visibleTick() const;
    void refreshCars();
    // The replays of the overlay copies of the model at kCopiesPos, one countdown each.
    void refreshCopies(Random& random);
    void applyOpenLook(BuildCity& building);
    void revealNext();

    CityEnv env_;
    // The host's scheduler, which outlives the game: the map's timers are taken off it even when the map
    // goes after its game.
    eng::Scheduler& scheduler_;
    double viewW_ = 720;
    double viewH_ = 1280;
    double mapLong_ = 0;
    double segments_ = 0;
    std::shared_ptr<eng::Node> root_;
    std::shared_ptr<eng::Node> map_;
    std::shared_ptr<MapScrollView> scroll_;
    std::shared_ptr<CityBuild> build_;
    std::shared_ptr<eng::Sprite> sea_, sea2_, yunTop_, yunBot_;
    std::shared_ptr<eng::SkeletonNode> bird_, bridge2_, bridge3_;
    std::vector<std::shared_ptr<eng::Node>> pieces_;
    std::shared_ptr<eng::Node> carBack_;
    std::vector<std::shared_ptr<eng::SkeletonNode>> carList_;
    bool carsMade_ = false;
    std::vector<int> carWave_;
    int carCnt_ = 0;
    int birdTime_ = 5;
    std::map<int, int> copyTime_;
    int bridge2Time_ = 0;
    int bridge3Time_ = 0;
    double lastPos_ = 0;
    bool forShow_ = false;
    bool released_ = false;
    BubblePacer bubbles_;
    eng::ScheduleId timer_ = 0;
    OwnerHandle refreshBtnKey_, refreshAllKey_;
    std::set<std::string> missingSpines_;
};

}  // namespace zq
