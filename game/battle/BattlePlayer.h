#pragma once
// BattlePlayer: the fighter card on the battle stage. Made from the layout "battleCard" with its timeline
// (entry, lift and hit animations), it shows the hero's half-body picture, camp, star frame, level, HP and
// fury bars and buff icons, and plays the floating numbers ("battleNumber"), effects, death and revival.
// It computes nothing of the fight: every value comes from the report through the battle manager.
//
// Timing: scripted moves last their base time x timeScale; one-shot effects, the boss flash, death and
// revival play at 1 / timeScale; the fury glow, lasting loops, landing dust and ground burst at speed 1; the
// card's timelines at 0.5 at x1 and 1 at x2 and x4; the numbers' timeline always at 1.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/LayoutReader.h"
#include "engine/assets/Timeline.h"
#include "engine/ui/UiContext.h"
#include "game/battle/BattleManager.h"
#include "game/battle/FightSpines.h"
#include "game/config/CfgMgr.h"

namespace eng {
class LoadingBar;
class Text;
class Widget;
}  // namespace eng

namespace zq {

class CellEnv;

struct BattleCardEnv {
    const eng::LayoutReader* layouts = nullptr;  // required
    const CfgMgr* cfg = nullptr;                 // none: every row is missing
    FightSpines* spines = nullptr;               // none: no animations
    const CellEnv* cells = nullptr;              // the star display; none: not filled
    eng::UiContextPtr ui;
    LogHook log;
    // The stage scale (design height / 1280 below 1, else 1) and half the usable screen height.
    float stageScale = 1;
    float halfHeight = 640;
};

inline constexpr int64_t kBossFlash = 431090;
inline constexpr int64_t kFuryGlow = 440002;
inline constexpr int64_t kLandingDust = 440004;
inline constexpr int64_t kGroundBurst = 440010;
inline constexpr int64_t kDeathRevive = 440309;
inline constexpr int64_t kBloodOnlyEffect = 440304;

class BattlePlayer final : public FighterCard {
public:
    BattlePlayer(BattleCardEnv env, BattleManager& mgr, const ReportHero& hero, int64_t party, bool boss);
    ~BattlePlayer() override;

    void setUI() override;
    void Enter(std::function<void()> done) override;
    void Release() override;
    double setBuff(int64_t effectId, int64_t piles) override;
    double showBuff(int64_t effectId) override;
    void showHpNumber(int64_t change, int64_t current, int style) override;
    void changeFury(int64_t fury) override;
    void Revive() override;
    void setRed(std::function<void()> done) override;
    void showMiss() override;
    void showLeader() override;
    std::shared_ptr<eng::Node> cardNode() override { return card_; }
    eng::Node* effectLayer(std::string_view name) const override { return layer(name); }

    // Playing the lift before a dash; then done.
    void setAttack(std::function<void()> done) override;
    void stopAttack();
    void setBVisible(bool visible) override;
    void changeHP(int64_t change, int64_t current);

    // Read by tests and the staging.
    int64_t hp() const { return iniHp_; }
    int64_t fury() const { return iniFury_; }
    int64_t attackComic() const { return attackComic_; }
    int64_t skillComic() const { return skillComic_; }
    const std::map<int64_t, int64_t>& buffList() const { return buffList_; }
    const std::map<int64_t, int64_t>& specialBuff() const { return specialBuff_; }
    eng::Node* layer(std::string_view name) const;
    eng::Node* part(std::string_view name) const;
    eng::Timeline* timeline() const { return line_.get(); }

private:
    double ts() const { return mgr_.getTimeScale(); }
    float lineSpeed() const { return ts() >= 1 ? 0.5f : 1.0f; }
    void restoreScale();
    void initCfg();
    void initSpines();
    void setBars(double percent);
    eng::Node* numberWidget(std::string_view label, const std::string& text, std::string_view animation,
                            bool restore);
    // The animation of an id in a layer, made once and found again by name.
    eng::SkeletonNode* layerSpine(eng::Node* layer, int64_t id, int z, bool shared);
    eng::SkeletonNode* stageSpine(int64_t id, int z);
    void loadEffectSpine(int64_t spine);
    void layoutBuffs();
    void playOnce(eng::SkeletonNode* s, std::string_view animation, float speed, bool hideAtEnd);

    BattleCardEnv env_;
    BattleManager& mgr_;
    eng::NodePtr card_;
    std::shared_ptr<eng::Timeline> line_;
    std::map<std::string, eng::Node*, std::less<>> parts_;

    int64_t position_ = 0;
    int64_t level_ = 0;
    int64_t iniHp_ = 0;
    int64_t maxHp_ = 0;
    int64_t iniFury_ = 0;
    const conf::t_kd_cfg_hero_row* cfg_ = nullptr;
    int64_t attackComic_ = 0, skillComic_ = 0;
    const conf::t_kd_cfg_skill_comic_row* attackComicRow_ = nullptr;
    const conf::t_kd_cfg_skill_comic_row* skillComicRow_ = nullptr;
    int64_t attackType_ = 0, attackMoveType_ = 0;

    std::map<int64_t, int64_t> buffList_, specialBuff_;
    std::map<int64_t, eng::SkeletonNode*> spineList_;
    std::vector<eng::Node*> buffBtn_;
    eng::LoadingBar* uibar_ = nullptr;
    eng::SkeletonNode* fury_ = nullptr;
    bool released_ = false;
};

}  // namespace zq
