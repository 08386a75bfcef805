/*
 * Turns star counts and skill data into what a cell shows. The star functions each map their value
 * to a frame number and hand it to pauseOn, which puts a new timeline on the node and stops it
 * there. The looping upgrade arrow skips pauseOn and plays the timeline from runTimeline directly.
 * fillSkillCell uses no timeline: it looks up the cell's bound children and sets their visibility,
 * text and icon.
 */
#include "game/ui/StarRows.h"

#include <algorithm>
#include <vector>

#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "game/core/Define.h"
#include "game/ui/Icons.h"

namespace zq {

namespace {

constexpr int kEquipStarMax = Define::EquipUpLevelMax;
constexpr int kDiffiStarMax = 10;

// Takes the place of the timeline an earlier fill ran on the node, so a row refilled while a list scrolls
// carries one timeline, not one per fill.
std::shared_ptr<eng::Timeline> runTimeline(const CellEnv& env, eng::Node& node, std::string_view name) {
    auto timeline = env.timeline(name);
    if (!timeline) return nullptr;
    // Collected first and removed afterwards, because removing while walking would change the list
    // under the loop. Animators of other kinds stay.
    std::vector<const eng::Animator*> old;
    for (const auto& a : node.getAnimators())
        if (dynamic_cast<const eng::Timeline*>(a.get())) old.push_back(a.get());
    for (const eng::Animator* a : old) node.removeAnimator(a);
    node.addAnimator(timeline);
    return timeline;
}

void pauseOn(const CellEnv& env, eng::Node* node, std::string_view name, int64_t frame,
             std::string_view filler) {
    if (!node) {
        env.debug(std::string(filler) + ": no node");
        return;
    }
    auto timeline = runTimeline(env, *node, name);
    if (!timeline) return;
    const int last = timeline->getDuration();
    if (frame < 0 || frame > last)
        env.logOnce("cells: \"" + std::string(name) + "\" has no frame " + std::to_string(frame) +
                    ", stopping at the nearest end");
    timeline->gotoFrameAndPause(static_cast<int>(std::clamp<int64_t>(frame, 0, last)));
}

// Gives null for a child of another type too, so callers test the result before writing to it.
template <class T>
T* childOf(const BoundChildren& fields, std::string_view name) {
    return dynamic_cast<T*>(fields.get(name));
}

void show(eng::Node* n, bool on) {
    if (n) n->setVisible(on);
}

}  // namespace

// Skips the blocks of all larger maximums, each i + 1 frames long, then adds the lit stars. For 3
// of 4: 1 + 6 + 7 = 14 is the block's first frame, and 14 + 3 = 17 is the result.
int equipStarsOfMaxFrame(int64_t star, int64_t maxStar) {
    const int max = static_cast<int>(std::clamp<int64_t>(maxStar, 0, kEquipStarMax));
    const int lit = static_cast<int>(std::clamp<int64_t>(star, 0, max));
    int first = 1;
    for (int i = max + 1; i <= kEquipStarMax; ++i) first += i + 1;
    return first + lit;
}

void showHeroTierStars(const CellEnv& env, eng::Node* node, int64_t star) {
    if (!node) {
        env.debug("showHeroTierStars: no node");
        return;
    }
    // Tiers 12 to 16 land on frames 1 to 5.
    if (star < 12 || star > 16) {
        node->setVisible(false);
        return;
    }
    node->setVisible(true);
    pauseOn(env, node, "heroStar", star - 11, "showHeroTierStars");
}

// Only the upper end is capped here; a negative level goes on to pauseOn, which logs it and stops
// on frame 0.
void showEquipStars(const CellEnv& env, eng::Node* node, int64_t star) {
    pauseOn(env, node, "equipStar2", std::min<int64_t>(star, kEquipStarMax), "showEquipStars");
}

void showEquipStarsOfMax(const CellEnv& env, eng::Node* node, int64_t star, int64_t maxStar) {
    pauseOn(env, node, "equipStar", equipStarsOfMaxFrame(star, maxStar), "showEquipStarsOfMax");
}

void showStarRow(const CellEnv& env, eng::Node* node, std::string_view name, int64_t star,
                 std::string_view filler) {
    pauseOn(env, node, name, star, filler);
}

void showDifficultyStars(const CellEnv& env, eng::Node* node, int64_t star) {
    pauseOn(env, node, "diffiStar", std::min<int64_t>(star, kDiffiStarMax), "showDifficultyStars");
}

// Shows the node before looking at the mode, since an earlier call with mode 4 may have hidden it.
// A mode other than 2, 3 or 4 is drawn like 1.
void showUpgradeArrow(const CellEnv& env, eng::Node* node, int mode) {
    if (!node) {
        env.debug("showUpgradeArrow: no node");
        return;
    }
    node->stopAllActions();
    node->setVisible(true);
    if (mode == 4) {
        node->setVisible(false);
        return;
    }
    if (mode == 3) {
        if (auto timeline = runTimeline(env, *node, "upIcon")) timeline->gotoFrameAndPlay(3, 31, true);
        return;
    }
    pauseOn(env, node, "upIcon", mode == 2 ? 1 : 2, "showUpgradeArrow");
}

void fillSkillCell(const CellEnv& env, eng::Node* cell, const SkillCellParams& params) {
    if (!cell) {
        env.debug("fillSkillCell: no cell");
        return;
    }
    const BoundChildren& f = bindCell(*cell, env);
    // Returns before any child is changed, so a caller that reuses cells must hide or clear an
    // empty one itself.
    if (params.skillId == 0) {
        env.debug("fillSkillCell: no skill");
        return;
    }
    const auto* row = env.skill(params.skillId);
    setSkillIconPic(childOf<eng::Widget>(f, "imgSkillIcon_m"),
                    row ? PicNum(row->Pic) : PicNum(kSkillPicDefault), env.showBood());
    show(f.get("imgSkillLock_m"), params.isShowLock);
    auto* name = childOf<eng::Text>(f, "lblSkillName_m");
    show(name, params.isShowName);
    // A ready name wins over the row's. With neither, the empty string wipes the name left by the
    // skill shown before.
    if (name && params.isShowName)
        name->setString(params.strTsName ? *params.strTsName : row ? env.text.lan(row->Name) : std::string());
    show(f.get("imgSkillLevelBg_m"), params.isShowLevel);
    if (auto* level = childOf<eng::Text>(f, "lblSkillLevel_m"); level && params.isShowLevel)
        level->setString(row ? std::to_string(row->Level) : std::string());
    show(f.get("pnlUnlockLevel"), params.isShowLock);
    if (auto* unlock = childOf<eng::Text>(f, "lblUnlockLevel"); unlock && params.isShowLock)
        unlock->setString("Lv." + std::to_string(params.numShowUnlockLevel));
}

}  // namespace zq
