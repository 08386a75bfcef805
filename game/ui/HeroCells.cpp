/*
 * Fills head cells for heroes, players, arena entries and wishes. Wrapper cells bind themselves,
 * set their own overlays and pass the nested head to fillHeroHead or fillWishHead, which bind it
 * in turn. Selection and lock have setters of their own, so a screen can change them without a
 * full refill. Cells are reused, so much of the code writes both the on and the off state of a
 * child; a new field needs the same care.
 */
#include "game/ui/HeroCells.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "game/core/Define.h"
#include "game/ui/AvatarPics.h"
#include "game/ui/FactionPics.h"
#include "game/ui/HeroPics.h"
#include "game/ui/PicLoad.h"
#include "game/ui/StarRows.h"

namespace zq {

namespace {

// Children that turnGray is told to leave out when a whole cell changes: the plus sign of a hero
// head, and below it the video button of an arena head.
const std::set<std::string, std::less<>> kPlusIgnored = {"imgPlus_headBag00"};
const std::set<std::string, std::less<>> kVideoIgnored = {"btnVideo_a3"};
// This is 178.5; cellOpacity cuts it to 178.
constexpr double kSelectedOpacity = 255 * 0.7;

void setText(const BoundChildren& f, std::string_view name, std::string text) {
    if (auto* label = cellWidget<eng::Text>(f, name)) label->setString(std::move(text));
}

void setTouch(const BoundChildren& f, std::string_view name, bool on) {
    if (auto* w = cellWidget(f, name)) w->setTouchEnabled(on);
}

std::optional<HeroView> heroOf(const CellEnv& env, const std::optional<int64_t>& seqno) {
    if (!seqno) return std::nullopt;
    return env.heroBySeqno(*seqno);
}

// Judged by the number alone, without a record lookup; no seqno counts as not borrowed.
bool borrowed(const std::optional<int64_t>& seqno) {
    return seqno && *seqno > MercenaryHeroMinSeqno;
}

// The selection of a list head or a wish head: the mark, and the marked panel's opacity.
void applySelected(const CellEnv& env, eng::Node& cell, std::string_view panel, bool isSelected) {
    // Uses the fields already bound to the cell and binds only when there are none or one of the
    // two names is missing from them.
    const BoundChildren* f = boundFields(cell);
    if (!f || !f->has("nodeCheckOn") || !f->has(panel)) f = &bindCell(cell, env);
    eng::Node* mark = f->get("nodeCheckOn");
    if (mark) mark->setVisible(isSelected);
    // The opacity follows the mark and not the argument: a cell without nodeCheckOn keeps its
    // panel at 255 even when isSelected is true.
    if (eng::Node* marked = f->get(panel))
        marked->setOpacity(mark && mark->isVisible() ? cellOpacity(kSelectedOpacity) : 255);
}

}  // namespace

// Loads a transparent picture instead of hiding the node, so visibility is untouched and a later
// fill only has to load a new picture.
void blankPic(eng::Node* image) {
    loadPic(dynamic_cast<eng::Widget*>(image), PicPath{getAlpha(), kLoadFile});
}

void showChild(const BoundChildren& fields, std::string_view name, bool on) {
    if (eng::Node* n = fields.get(name)) n->setVisible(on);
}

// The finite check must come first, because converting NaN to an integer is undefined. Values are
// then clamped and the fraction dropped: 300 gives 255, -5 gives 0 and 178.5 gives 178.
uint8_t cellOpacity(double value) {
    if (!std::isfinite(value)) return 255;
    return static_cast<uint8_t>(std::clamp(value, 0.0, 255.0));
}

// Three outcomes follow from gid and row: a row gives a full head, a gid without a row gives an
// empty slot, and no gid at all gives a black head that can still show a level and a red point.
void fillHeroHead(const CellEnv& env, eng::Node* cell, const std::optional<HeadParams>& params) {
    if (!cell) {
        env.debug("fillHeroHead: no cell");
        return;
    }
    const BoundChildren& f = bindCell(*cell, env);
    if (!params) {
        for (std::string_view name :
             {"nodeCardImg", "imgQualityBg_head", "imgForceIcon_head", "imgCardFrame_head"})
            blankPic(f.get(name));
        return;
    }
    const HeadParams& p = *params;
    const std::optional<HeroView> hero = heroOf(env, p.seqno);
    // The caller's gid wins over the record's, including 0, which forces an empty slot even when
    // seqno names a hero.
    std::optional<int64_t> gid = p.gid;
    if (!gid && hero) gid = hero->gid();

    cell->setOpacity(cellOpacity(p.numOpactioy));
    // isGray takes precedence over isGray_heroAvatar. The last branch clears the gray from the
    // whole cell, which a reused cell needs.
    if (p.isGray) {
        env.colors().turnGray(*cell, true, &kPlusIgnored);
    } else if (p.isGray_heroAvatar) {
        if (eng::Node* head = f.get("nodeCardImg")) env.colors().turnGray(*head, true);
    } else {
        env.colors().turnGray(*cell, false, &kPlusIgnored);
    }

    const auto* row = gid && *gid != 0 ? env.hero(*gid) : nullptr;
    int64_t star = 0;
    std::optional<int64_t> camp;
    setTouch(f, "nodeCardImg", p.isTouchEnabled);
    // Reached for gid 0 and for an id with no row. A seqno whose record is not found leaves gid
    // unset and takes the other branch.
    if (gid && !row) {
        // An empty slot: also a number without a record and an id without a row.
        showChild(f, "lblLevel_headBag00", false);
        showChild(f, "imgRedPoint_headBag00", false);
        loadNamedPic(f.get("nodeCardImg"), "BlackHead");
        star = p.star.value_or(0);
        if (p.forceType && *p.forceType != 0) camp = p.forceType;
    } else {
        if (row) {
            setHeroIconPic(cellWidget(f, "nodeCardImg"), row->PicId);
            // The caller's values override the row's: star 5 on a row with Star 3 draws the frame,
            // background and tier stars of 5. A forceType of 0 hides the camp icon even if the row
            // has a Force.
            star = p.star.value_or(row->Star);
            camp = p.forceType.value_or(row->Force);
        } else {
            // Here neither a gid nor a record was found, so numLevel is the only possible source
            // of a level.
            loadNamedPic(f.get("nodeCardImg"), "BlackHead");
            star = p.star.value_or(0);
            camp = p.forceType;
        }
        showChild(f, "imgRedPoint_headBag00", p.isShowRedPoint);
        std::optional<int64_t> level = p.numLevel;
        if (!level && hero) level = hero->level();
        if (!level && row) level = row->MaxLev;
        auto* label = cellWidget<eng::Text>(f, "lblLevel_headBag00");
        if (label) {
            // Without a level the label is hidden and its old text and colour stay in place,
            // unseen until a later fill rewrites them.
            label->setVisible(p.isShowLevel && level.has_value());
            if (p.isShowLevel && level) {
                label->setString("Lv." + std::to_string(*level));
                const bool trainee = p.isConsiderLevelColor && p.seqno && env.isHeroTrainStudent(*p.seqno);
                label->setTextColor(trainee ? kLevelTrainee : kLevelWhite);
            }
        }
    }

    if (eng::Node* icon = f.get("imgForceIcon_head")) {
        const bool hasCamp = camp && *camp != 0;
        icon->setVisible(hasCamp);
        if (hasCamp) setForceTypeBigPic(dynamic_cast<eng::Widget*>(icon), *camp);
    }
    setCardFrameByStar_headCsd(cellWidget(f, "imgCardFrame_head"), star);
    setCardQualityBgByStar_headCsd(cellWidget(f, "imgQualityBg_head"), star);
    showHeroTierStars(env, f.get("nodeHeroStar"), star);
    if (eng::Node* plus = f.get("imgPlus_headBag00")) {
        // The scale is absolute, so repeated fills do not enlarge the plus further.
        plus->setScale(2);
        plus->setVisible(p.isShowPlus);
    }
    // Written even when empty, which clears the name of the cell's previous player.
    setText(f, "lbluserName", p.userName);
}

void fillNestedHeroHead(const CellEnv& env, eng::Node* cell, const std::optional<HeadParams>& params) {
    if (!cell) {
        env.debug("fillNestedHeroHead: no cell");
        return;
    }
    // If the nested head is absent, fillHeroHead receives null and reports it under its own name.
    fillHeroHead(env, bindCell(*cell, env).get("nodeHeadBag01"), params);
}

void fillLabyrinthHeroHead(const CellEnv& env, eng::Node* cell, const std::optional<HeadParams>& params) {
    if (!cell) {
        env.debug("fillLabyrinthHeroHead: no cell");
        return;
    }
    const BoundChildren& f = bindCell(*cell, env);
    fillHeroHead(env, f.get("nodeHeadBag01"), params);
    // Missing params become defaults, so all the overlays are hidden while fillHeroHead blanks the
    // nested pictures.
    const HeadParams p = params.value_or(HeadParams{});
    showChild(f, "nodeCheckOn", p.isSelected);
    showChild(f, "imgLock02_A", p.isLocked);
    showChild(f, "nodeShadow02_A", p.isLocked);
    showChild(f, "imgBattle_A", borrowed(p.seqno));
}

void fillListHeroHead(const CellEnv& env, eng::Node* cell, const std::optional<HeadParams>& params) {
    if (!cell) {
        env.debug("fillListHeroHead: no cell");
        return;
    }
    const BoundChildren& f = bindCell(*cell, env);
    // Without params the lock and selection keep their last state; only the nested head is blanked
    // and the battle mark hidden.
    if (params) {
        setListHeroHeadLocked(env, cell, params->isLocked, params->isMaxStar, params->isShowMaxStarBg);
        setListHeroHeadSelected(env, cell, params->isSelected);
    }
    fillHeroHead(env, f.get("nodeHeadBag"), params);
    showChild(f, "imgBattle_A", params && borrowed(params->seqno));
}

void setListHeroHeadSelected(const CellEnv& env, eng::Node* cell, bool isSelected) {
    if (!cell) {
        env.debug("setListHeroHeadSelected: no cell");
        return;
    }
    applySelected(env, *cell, "pnlHeadBag02_A", isSelected);
}

void setListHeroHeadLocked(const CellEnv& env, eng::Node* cell, bool isLocked, bool isMaxStar,
                           bool isShowMaxStarBg) {
    if (!cell) {
        env.debug("setListHeroHeadLocked: no cell");
        return;
    }
    const BoundChildren& f = bindCell(*cell, env);
    // All three overlays are hidden first, so the branches only show what they need and no earlier
    // state shines through.
    showChild(f, "imgLock02_A", false);
    showChild(f, "lblTips02_A", false);
    showChild(f, "nodeShadow02_A", false);
    if (isLocked) {
        showChild(f, "nodeShadow02_A", true);
        showChild(f, "imgLock02_A", true);
    } else if (isMaxStar) {
        // Reached only when not locked, so the lock wins for a locked hero at max star.
        showChild(f, "lblTips02_A", true);
        showChild(f, "nodeShadow02_A", isShowMaxStarBg);
    }
}

void fillPlayerHead(const CellEnv& env, eng::Node* cell, const std::optional<PlayerHeadParams>& params) {
    if (!cell || !params) {
        env.debug("fillPlayerHead: no cell or no record");
        return;
    }
    const BoundChildren& f = bindCell(*cell, env);
    const PlayerHeadParams& p = *params;
    // No level writes an empty text, which clears the previous player's.
    setText(f, "lblLevel_a1", p.numLevel ? "Lv." + std::to_string(*p.numLevel) : std::string());
    auto* head = cellWidget(f, "imgHead_a1");
    // A missing picType counts as 0, an ordinary player with the level bar.
    const int64_t type = p.picType.value_or(0);
    bool bar = true;
    if (type == -1) {
        bar = false;
        loadNamedPic(head, "BlackHead");
    } else if (type == 2 || type == 3) {
        // Both types take a hero icon, but only 2 keeps the bar. In the last branch 4 loses it,
        // while 0 or 7 keeps it.
        bar = type == 2;
        setHeroIconPic(head, p.numPicId);
    } else {
        bar = type != 4;
        // A missing picture number falls back to 1 for players; the hero branch passes the
        // optional on as it is.
        setPlayerIconPic(env.cfg, head, p.numPicId.value_or(1));
    }
    showChild(f, "lvBarBg", bar);
    showChild(f, "nodeCheckOn", p.isSelected);
}

void fillArenaPlayerHead(const CellEnv& env, eng::Node* cell, const std::optional<ArenaHeadParams>& params) {
    if (!cell || !params) {
        env.debug("fillArenaPlayerHead: no cell or no record");
        return;
    }
    const BoundChildren& f = bindCell(*cell, env);
    const ArenaHeadParams& p = *params;
    // Everything optional is hidden up front, so an empty place following a player shows at most a
    // rank.
    for (std::string_view name : {"lblArenaRank_a3", "imgPlayerHead_a3", "lblPlayerName_a3",
                                  "lblUnionName_a3", "imgHeadFrame_a3", "btnVideo_a3", "pnlPlayerLevel_a3"})
        showChild(f, name, false);
    if (p.numAvatarId == 0) {
        // Rank 0 leaves an empty place with no text at all.
        if (p.numRank != 0) {
            showChild(f, "lblArenaRank_a3", true);
            setText(f, "lblArenaRank_a3", std::to_string(p.numRank));
        }
    } else {
        showChild(f, "imgPlayerHead_a3", true);
        setPlayerIconPic(env.cfg, cellWidget(f, "imgPlayerHead_a3"), p.numAvatarId);
        showChild(f, "lblPlayerName_a3", true);
        setText(f, "lblPlayerName_a3", p.strUserName);
        showChild(f, "lblUnionName_a3", true);
        setText(f, "lblUnionName_a3", p.strUserUnion);
        showChild(f, "pnlPlayerLevel_a3", true);
        setText(f, "lblPlayerLevel_a3", "Lv." + std::to_string(p.numLevel));
        showChild(f, "btnVideo_a3", p.isShowVideo);
        // Any other id leaves the frame hidden by the loop above.
        if (p.numHeadFrameId >= 1 && p.numHeadFrameId <= 3) {
            showChild(f, "imgHeadFrame_a3", true);
            setArenaHeadFramePic(cellWidget(f, "imgHeadFrame_a3"), p.numHeadFrameId);
        }
    }
    // Runs for empty places too and passes the flag both ways, so gray is also cleared.
    env.colors().turnGray(*cell, p.isGray, &kVideoIgnored);
}

void fillWishHead(const CellEnv& env, eng::Node* cell, const WishHeadParams& params) {
    if (!cell) {
        env.debug("fillWishHead: no cell");
        return;
    }
    const BoundChildren& f = bindCell(*cell, env);
    const auto* row = env.hero(params.gid);
    if (row) setHeroIconPic(cellWidget(f, "nodeCardImg"), row->PicId);
    // A given forceType wins even when it is 0; with neither it nor a row, an empty value goes to
    // the setter.
    const std::optional<int64_t> camp = params.forceType ? params.forceType
                                        : row            ? std::optional<int64_t>(row->Force)
                                                         : std::nullopt;
    setForceTypeBigPic(cellWidget(f, "imgForceIcon_head"), camp);
}

void setWishHeadSelected(const CellEnv& env, eng::Node* cell, bool isSelected) {
    if (!cell) {
        env.debug("setWishHeadSelected: no cell");
        return;
    }
    applySelected(env, *cell, "pnl02_headBagWish01", isSelected);
}

void fillWishListHead(const CellEnv& env, eng::Node* cell, const WishHeadParams& params) {
    if (!cell) {
        env.debug("fillWishListHead: no cell");
        return;
    }
    const BoundChildren& f = bindCell(*cell, env);
    // The mark and the dimmed panel belong to this outer cell; fillWishHead sets only the nested
    // head's picture and camp icon.
    setWishHeadSelected(env, cell, params.isSelected);
    fillWishHead(env, f.get("nodeHeadWishBag01"), params);
    showChild(f, "imgRedPoint_headWishBag2", params.isShowRedPoint);
}

void fillWheelWishHead(const CellEnv& env, eng::Node* cell, const WishHeadParams& params) {
    if (!cell) {
        env.debug("fillWheelWishHead: no cell");
        return;
    }
    const BoundChildren& f = bindCell(*cell, env);
    setWishHeadSelected(env, cell, params.isSelected);
    fillWishHead(env, f.get("nodeHeadWishBag_e3"), params);
    // An absent mType compares unequal to 1, so the tip is hidden.
    showChild(f, "lblTips_e3", params.mType == 1);
}

}  // namespace zq
