#pragma once
// Hero head cells: the fillers that put a hero (or an empty slot, a player, an arena entry, a wish) into a
// cell built from one of the head templates. A filler binds the cell once (CellEnv.h) and only sets the
// pictures, texts, colours, visibility, opacity, grey state and touch flag of named children; it never
// creates, removes or moves nodes. A missing cell is ignored (a debug line).
//
//   Template            Cell root          Filler                      Nested head cell
//   "headBag01"         pnl01_headBag01    fillHeroHead        (is the head cell)
//   "headBag02"         pnlHeadBag02       fillListHeroHead        nodeHeadBag
//   "headBag04"         pnl01Hd04          fillNestedHeroHead           nodeHeadBag01
//   "headBag01Pillage"  pnlHead140         fillLabyrinthHeroHead    nodeHeadBag01
//   "headBag03"         pnl01_a1           fillPlayerHead        (player head)
//   "headBagWish"       pnlHeadWish        fillWishHead      (plain wish head)
//   "headBagWish2"      pnlHeadWish01      fillWishListHead     nodeHeadWishBag01
//   "headBagttWish"     pnl01_e3           fillWheelWishHead    nodeHeadWishBag_e3
//   "headBag065"        pnl065             (screens) head nodeHero_065 beside item nodeItem_065
//
// Every fill with a record sets every child it governs, so a reused cell shows nothing of its previous
// hero, except a picture whose file is missing, which keeps the earlier one. A fill without a record blanks
// the head picture, background, camp icon and frame and changes nothing else.
//
// Rows left open by the rules: a seqno without a record fills as an empty slot, and so does a hero id
// without a row ("BlackHead", the frame and background of the given star); a fill with neither gid nor
// seqno shows the level only when numLevel is given.

#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Node.h"
#include "game/ui/CellEnv.h"

namespace zq {

inline constexpr eng::Color4B kLevelWhite{255, 255, 255, 255};
inline constexpr eng::Color4B kLevelTrainee{8, 235, 255, 255};

struct HeadParams {
    std::optional<int64_t> seqno = std::nullopt;      // hero number: own, borrowed or labyrinth hero
    std::optional<int64_t> gid = std::nullopt;        // hero id; 0 an empty slot; default the record's
    std::optional<int64_t> star = std::nullopt;       // default the row's Star (0 for an empty slot)
    std::optional<int64_t> forceType = std::nullopt;  // default the row's Force; 0 none
    std::optional<int64_t> numLevel = std::nullopt;   // default the record's level, else the row's MaxLev
    bool isShowLevel = true;
    bool isConsiderLevelColor = true;
    bool isShowRedPoint = false;
    bool isShowPlus = false;
    bool isGray = false;
    bool isGray_heroAvatar = false;
    double numOpactioy = 255;
    bool isTouchEnabled = false;
    std::string userName = {};  // a player's name, shown as it is
    // The list head's overlays ("headBag02", "headBag01Pillage").
    bool isSelected = false;
    bool isLocked = false;
    bool isMaxStar = false;
    bool isShowMaxStarBg = false;
};

void fillHeroHead(const CellEnv& env, eng::Node* cell, const std::optional<HeadParams>& params);
void fillNestedHeroHead(const CellEnv& env, eng::Node* cell, const std::optional<HeadParams>& params);
void fillLabyrinthHeroHead(const CellEnv& env, eng::Node* cell, const std::optional<HeadParams>& params);
void fillListHeroHead(const CellEnv& env, eng::Node* cell, const std::optional<HeadParams>& params);
// The selection alone: nodeCheckOn, and pnlHeadBag02_A at 255 x 0.7 while selected.
void setListHeroHeadSelected(const CellEnv& env, eng::Node* cell, bool isSelected);
// The lock alone: lock and shade when locked; else the max-star tip, with the shade when isShowMaxStarBg.
void setListHeroHeadLocked(const CellEnv& env, eng::Node* cell, bool isLocked, bool isMaxStar = false,
                           bool isShowMaxStarBg = false);

// The player's picture alone, without the level strip (picType 4): the own avatar on the profile, and the
// rows that write the player's level in a label of their own beside the head.
inline constexpr int64_t kPlayerHeadPictureOnly = 4;
struct PlayerHeadParams {
    std::optional<int64_t> numLevel = std::nullopt;
    // -1 an empty place, 2 a computer opponent's leading hero, 3 an avatar choice, 4 the picture alone
    // (kPlayerHeadPictureOnly); anything else another player.
    std::optional<int64_t> picType = std::nullopt;
    std::optional<int64_t> numPicId = std::nullopt;
    bool isSelected = false;
};
void fillPlayerHead(const CellEnv& env, eng::Node* cell, const std::optional<PlayerHeadParams>& params);

struct ArenaHeadParams {
    int64_t numAvatarId = 0;  // 0 an empty bracket place
    int64_t numLevel = 1;
    int64_t numRank = 0;
    std::string strUserName = {};   // shown as it is
    std::string strUserUnion = {};  // shown as it is
    bool isShowVideo = false;
    bool isGray = false;
    int64_t numHeadFrameId = 0;  // 1 to 3 the place's frame; any other none
};
void fillArenaPlayerHead(const CellEnv& env, eng::Node* cell, const std::optional<ArenaHeadParams>& params);

struct WishHeadParams {
    int64_t gid = 0;
    std::optional<int64_t> forceType = std::nullopt;  // default the row's Force
    bool isSelected = false;
    bool isShowRedPoint = false;
    std::optional<int64_t> mType = std::nullopt;  // 1 the hero featured today
};
void fillWishHead(const CellEnv& env, eng::Node* cell, const WishHeadParams& params);
// nodeCheckOn, and pnl02_headBagWish01 at 255 x 0.7 while selected.
void setWishHeadSelected(const CellEnv& env, eng::Node* cell, bool isSelected);
void fillWishListHead(const CellEnv& env, eng::Node* cell, const WishHeadParams& params);
void fillWheelWishHead(const CellEnv& env, eng::Node* cell, const WishHeadParams& params);

// Shared by the cell fillers: the transparent picture into an image, a child shown or hidden, and the
// opacity the fillers give a marked panel.
void blankPic(eng::Node* image);
void showChild(const BoundChildren& fields, std::string_view name, bool on);
uint8_t cellOpacity(double value);

}  // namespace zq
