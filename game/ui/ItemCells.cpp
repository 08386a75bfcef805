/*
 * Fills cells by binding a cell's named children and setting their pictures, texts and visibility
 * from the parameters and the tables and store behind CellEnv. fillItemCell is the centre: it
 * folds a gift into a copy of the parameters, lets fillItemFace choose a filler by category, then
 * uses the returned ItemFace for the count and the frame. Equipment may pass on to fillEquipCell
 * when the cell nests an equipment cell. The variants mostly run fillItemCell and set their own
 * overlays around it. Nothing is kept here between calls, so what a filler does not set stays on
 * the cell from before.
 */
#include "game/ui/ItemCells.h"

#include <algorithm>
#include <cstdio>

#include "engine/ui/Widget.h"
#include "game/core/Define.h"
#include "game/core/Formats.h"
#include "game/ui/FactionPics.h"
#include "game/ui/HeroCells.h"
#include "game/ui/HeroPics.h"
#include "game/ui/Icons.h"
#include "game/ui/PicLoad.h"
#include "game/ui/StarRows.h"

namespace zq {

namespace {

// The cast gives null for a missing node or one that is no widget, and loadPic then does nothing.
void loadFile(eng::Node* image, std::string path) {
    loadPic(dynamic_cast<eng::Widget*>(image), PicPath{std::move(path), kLoadFile});
}

// Hides the job, type and camp marks, which would otherwise stay on a cell that showed equipment
// before.
void hideEquipExtras(const BoundChildren& f) {
    for (std::string_view name : {"nodeJobIc", "nodeTypeIc", "nodeCampBox"}) showChild(f, name, false);
}

// The qualities whose mark nodeTypeIc fillEquipCell shows: 8 has one, 9 does not.
bool isPlusQuality(int64_t quality) {
    return quality == 5 || quality == 8 || quality == 12 || quality == 17;
}

// The stored piece behind an equipment number; null for 0 and for a number the store does not hold.
const Value* storedPiece(const CellEnv& env, int64_t uuid) {
    // 0 means that no number was given, so it returns before the log; only a number that fails the
    // lookup is reported.
    if (uuid == 0) return nullptr;
    const Value* piece = env.store.peek("my_equip", KeyRef(uuid));
    if (!piece || !piece->isTable()) {
        env.logOnce("cells: no equipment " + std::to_string(uuid) + " in my_equip");
        return nullptr;
    }
    return piece;
}

// Sets the frame itself, so a caller inside fillItemCell's path must return framed = true, or the
// quality frame would replace "Bag01Off".
void emptySlot(const BoundChildren& f, int64_t equipType) {
    for (std::string_view name : {"nodeEquipStar", "nodeStarBox", "nodeEqLv"}) showChild(f, name, false);
    loadPic(cellWidget(f, "nodePropImg"), equipEmptySlotPic(equipType));
    loadNamedPic(f.get("imgQualityFrame"), "Bag01Off");
}

// What a kind's filler leaves to the frame and the count.
struct ItemFace {
    // Stays 0 for kinds without a quality of their own, such as diamonds, whose frame is then the
    // one for quality 0.
    int64_t quality = 0;
    // The count shown when the caller gives none.
    std::optional<int64_t> owned = std::nullopt;
    // The frame is the filler's own (a nested equipment cell, an empty slot).
    bool framed = false;
};

// Without a row the empty PicNum leads setItemIconPic to its fallback picture. The held count is
// handed back as well, but showItemCount uses it only when showNum is unset.
ItemFace fillItem(const CellEnv& env, eng::Widget* icon, const ItemParams& p) {
    const auto* row = env.item(p.itemId);
    setItemIconPic(icon, row ? PicNum(row->Pic) : PicNum());
    return ItemFace{.quality = row ? row->Quality : 0, .owned = getItemNum(env.store, p.itemId)};
}

// The categories drawn as one named picture; null for the others.
const char* namedPicOf(int64_t cat) {
    switch (cat) {
        case 2:
            return "DiamondIcon";
        case 3:
            return "PlayerExpIcon";
        case 4:
            return "VipPointIcon";
        case 10:
            return "MedalPointIcon";
        default:
            return nullptr;
    }
}

// An unknown hero gets the "BlackHead" picture here, whereas fillRewardRow leaves its icon
// unchanged.
void fillHero(const CellEnv& env, eng::Widget* icon, const ItemParams& p) {
    if (const auto* row = env.hero(p.itemId))
        setHeroIconPic(icon, row->PicId);
    else
        loadNamedPic(icon, "BlackHead");
}

// A cell holding the base equipment cell passes the piece on to it; else the stars, the icon and the
// quality of the piece by its number or by its id, or the empty slot.
ItemFace fillEquip(const CellEnv& env, const BoundChildren& f, eng::Widget* icon, const ItemParams& p) {
    // Either name marks a nested equipment cell; nodeBagItem0 is preferred when both exist.
    eng::Node* nested = f.get("nodeBagItem0");
    if (!nested) nested = f.get("nodeBagItemBase");
    if (nested) {
        fillEquipCell(env, nested,
                      EquipCellParams{.equipId = p.equipGid.value_or(p.itemId),
                                      .equipUUID = p.equipUUID.value_or(0),
                                      .isShowNum = p.isShowNum,
                                      .showStarVal = p.showStarVal,
                                      .equipType = p.equipType});
        // fillEquipCell has set the nested cell's frame by now; framed stops fillItemCell from
        // setting one for quality 0.
        return ItemFace{.framed = true};
    }
    eng::Node* stars = f.get("nodeEquipStar");
    // A cell with neither a nested cell nor a star row cannot show equipment: its icon stays and
    // the frame is that of quality 0.
    if (!stars) return {};
    const Value* piece = nullptr;
    bool missingPiece = false;
    int64_t starLevel = 0;
    // A stored piece's level comes first; equipLevel counts only without a piece number and with a
    // non-zero equipGid. showStarVal overrides both: a piece at level 3 with showStarVal 5 is
    // drawn with 5.
    if (p.equipUUID && *p.equipUUID != 0) {
        piece = storedPiece(env, *p.equipUUID);
        missingPiece = piece == nullptr;
        starLevel = piece ? piece->getInt("level", 0) : 0;
    } else if (p.equipGid && *p.equipGid != 0 && p.equipLevel) {
        starLevel = *p.equipLevel;
    }
    if (p.showStarVal) starLevel = *p.showStarVal;
    // A set equipGid wins even when it is 0, which is how a caller asks for the empty slot. Only
    // when it is unset does the stored piece's gid apply, and itemId comes last.
    const int64_t id = p.equipGid ? *p.equipGid : piece ? piece->getInt("gid", 0) : p.itemId;
    // A number missing from the store gives the empty slot even if the id has a row, so a piece
    // the player does not hold is not drawn.
    const auto* row = id != 0 && !missingPiece ? env.equip(id) : nullptr;
    if (!row) {
        emptySlot(f, p.equipType);
        return ItemFace{.framed = true};
    }
    showEquipStars(env, stars, starLevel);
    stars->setVisible(true);
    showChild(f, "nodeStarBox", true);
    setEquipIconPic(icon, row->Pic);
    showChild(f, "nodeEqLv", false);
    return ItemFace{.quality = row->Quality};
}

// The categories whose icon the gift check gives.
void fillCheckedGift(const CellEnv& env, eng::Widget* icon, const ItemParams& p) {
    // The check gets a local copy, built from cat, itemId and showNum when there is no gift. No
    // result leaves the icon as it was.
    Gift gift =
        p.gift.value_or(Gift{.category = p.cat, .id = p.itemId, .count = p.showNum.value_or(0), .extra = {}});
    if (auto checked = env.checkGiftIcon(gift)) loadPic(icon, PicPath{checked->icon, checked->loadType});
}

// The categories with a picture file of their own, in the quality-7 frame.
ItemFace fillFixedPic(eng::Widget* icon, int64_t cat) {
    loadFile(icon, uiImagePath(cat == 21 ? "special/ui_property/341070.png" : "special/ui_game/310305.png"));
    return ItemFace{.quality = 7};
}

// A count of 0 is not shown.
void showItemCount(eng::Text& count, const ItemParams& p, const ItemFace& face) {
    // showNum comes first, then the held count, which only fillItem supplies. Diamonds without
    // showNum thus come to 0 and show no count, even with isShowNum set.
    bool shown = p.isShowNum;
    if (shown) {
        const int64_t n = p.showNum ? *p.showNum : face.owned.value_or(0);
        if (n == 0) {
            shown = false;
        } else {
            // This gift only tells the formatter the kind; the amount travels separately as n, so
            // its own count can be 0.
            count.setString(itemCountText(n, Gift{.category = p.cat, .id = p.itemId, .count = 0, .extra = {}},
                                          p.isShowUnloadBtn, p.selectNum));
        }
    }
    count.setVisible(shown);
}

// Named pictures are tried first, so categories 2, 3, 4 and 10 never reach the switch. A returned
// empty face means quality 0, no held count and a frame still to be set.
ItemFace fillItemFace(const CellEnv& env, const BoundChildren& f, eng::Widget* icon, const ItemParams& p) {
    if (const char* named = namedPicOf(p.cat)) {
        loadNamedPic(icon, named);
        return {};
    }
    switch (p.cat) {
        case 1:
            return fillItem(env, icon, p);
        case 5:
            fillHero(env, icon, p);
            return {};
        case 8:
            return fillEquip(env, f, icon, p);
        case 11:
        case 12:
        case 13:
            fillCheckedGift(env, icon, p);
            return {};
        case 21:
        case 100:
            return fillFixedPic(icon, p.cat);
        default:
            return {};
    }
}

}  // namespace

// The selected part is capped at the count: 12 selected of 5 gives a 5 before the slash. Only the
// total goes through the gift's format.
std::string itemCountText(int64_t count, const Gift& gift, bool isShowUnloadBtn, int64_t selectNum) {
    const std::string total = getFormatNumByParams(count, &gift);
    if (!isShowUnloadBtn) return total;
    return std::to_string(std::min(selectNum, count)) + "/" + total;
}

void fillItemCell(const CellEnv& env, eng::Node* cell, const std::optional<ItemParams>& params) {
    if (!cell) {
        env.debug("fillItemCell: no cell");
        return;
    }
    const BoundChildren& f = bindCell(*cell, env);
    // No parameters clears the frame, camp icon and item picture; the other children keep their
    // state.
    if (!params) {
        for (std::string_view name : {"imgQualityFrame", "imgForceIcon_head", "nodePropImg"})
            blankPic(f.get(name));
        return;
    }
    // Both are hidden first because the cell may have been filled before; the button and the stars
    // come back below only when this content needs them.
    showChild(f, "Button_2", false);
    showChild(f, "nodeEquipStar", false);

    // Works on a copy, so the gift can replace the loose fields without touching the caller's
    // parameters.
    ItemParams p = *params;
    if (p.gift) {
        p.cat = p.gift->category;
        p.itemId = p.gift->id;
        // Set for every category, though only fillEquip reads it. An equipment gift therefore
        // takes its id from the gift, not from the stored piece's gid, and a gift id of 0 gives
        // the empty slot.
        p.equipGid = p.gift->id;
        p.showNum = p.gift->count;
    }
    if (p.isShowUnloadBtn) showChild(f, "Button_2", true);

    eng::Text* count = p.lblNumber;
    // A label given by the caller replaces nodeNum, which is hidden so that the count does not
    // appear twice.
    if (eng::Node* num = f.get("nodeNum")) num->setVisible(count == nullptr);
    if (!count) count = cellWidget<eng::Text>(f, "nodeNum");

    // Must come before fillItemFace: emptySlot hides nodeStarBox, and showing it afterwards would
    // bring the box back on an empty slot.
    if (p.csdName == "bagItem") {
        showChild(f, "nodeStarBox", true);
        showChild(f, "nodeEqLv", false);
    }

    auto* icon = cellWidget(f, "nodePropImg");
    if (p.cat != static_cast<int64_t>(GiftType::GiftTypeEquip)) hideEquipExtras(f);
    const ItemFace face = fillItemFace(env, f, icon, p);

    // Runs after the face is filled, since the held count comes from there.
    if (count) showItemCount(*count, p, face);

    // Skipped when the filler set its own frame, as for a nested equipment cell or an empty slot.
    if (!face.framed) setItemQualityPic(cellWidget(f, "imgQualityFrame"), face.quality);
    showChild(f, "imgRedPoint_a1", p.isRedShowPoint);
    if (icon) icon->setTouchEnabled(p.isTouchEnabled);
}

void fillEquipCell(const CellEnv& env, eng::Node* cell, const EquipCellParams& params) {
    if (!cell) {
        env.debug("fillEquipCell: no cell");
        return;
    }
    const BoundChildren& f = bindCell(*cell, env);
    auto* icon = cellWidget(f, "nodePropImg");
    if (icon) icon->setTouchEnabled(params.isTouchEnabled);
    showChild(f, "nodeStarBox", params.isShowNum);
    showChild(f, "nodeBagBox", true);

    eng::Node* stars = f.get("nodeEquipStar");
    int64_t id = params.equipId;
    bool missingPiece = false;
    // The piece always gives the stars, but its gid is used only when equipId is 0, so a given id
    // decides the picture.
    if (params.equipUUID != 0) {
        const Value* piece = storedPiece(env, params.equipUUID);
        missingPiece = piece == nullptr;
        showEquipStars(env, stars, piece ? piece->getInt("level", 0) : 0);
        if (stars) stars->setVisible(true);
        if (id == 0 && piece) id = piece->getInt("gid", 0);
    }
    // Comes after the stored level so that the explicit value is the one left on the stars.
    if (params.showStarVal) {
        showEquipStars(env, stars, *params.showStarVal);
        if (stars) stars->setVisible(true);
    }

    const auto* row = id != 0 && !missingPiece ? env.equip(id) : nullptr;
    // emptySlot also hides the stars that may just have been shown above, so it has to run after
    // them.
    if (!row) {
        emptySlot(f, params.equipType);
        hideEquipExtras(f);
        return;
    }
    setEquipIconPic(icon, row->Pic);
    setJobTypeOnEquip(cellWidget(f, "nodeJobIc"), row->HeroTpye);
    showChild(f, "nodeJobIc", true);
    if (params.isShowUnloadBtn) showChild(f, "Button_2", true);
    // Force 0 hides only the icon; the box nodeCampBox is shown for every piece with a row.
    if (eng::Node* camp = f.get("imgForceIcon_head")) {
        camp->setVisible(row->Force != 0);
        if (row->Force != 0) setForceTypeBigPic(dynamic_cast<eng::Widget*>(camp), row->Force);
    }
    showChild(f, "nodeCampBox", true);
    setItemQualityPic(cellWidget(f, "imgQualityFrame"), row->Quality);
    const bool plus = isPlusQuality(row->Quality);
    if (plus) setQualityTypeIcOnEquip(cellWidget(f, "nodeTypeIc"), row->Quality);
    showChild(f, "nodeTypeIc", plus);
}

// The other template name makes fillItemCell leave nodeStarBox and nodeEqLv alone at its start.
// The parameters come by value because the name is changed here.
void fillBareItemCell(const CellEnv& env, eng::Node* cell, ItemParams params) {
    params.csdName = "bagItem2";
    fillItemCell(env, cell, params);
}

void fillDiscountItemCell(const CellEnv& env, eng::Node* cell, const ItemParams& params) {
    if (!cell) {
        env.debug("fillDiscountItemCell: no cell");
        return;
    }
    const BoundChildren& f = bindCell(*cell, env);
    fillItemCell(env, cell, params);
    showChild(f, "redPoint", params.showRed);
    auto* badge = f.get("pnlDiscount");
    auto* text = cellWidget<eng::Text>(f, "lblDiscountNum");
    if (!badge || !text) return;
    // Hidden first, so a reused cell loses an old badge; a number of 0 or less keeps it hidden
    // even when the flag is set.
    badge->setVisible(false);
    if (params.isShowDiscountNum && params.numDiscountNum > 0) {
        badge->setVisible(true);
        text->setString(std::to_string(params.numDiscountNum) + "%");
    }
}

void fillCheckableItemCell(const CellEnv& env, eng::Node* cell, const ItemParams& params) {
    if (!cell) {
        env.debug("fillCheckableItemCell: no cell");
        return;
    }
    const BoundChildren& f = bindCell(*cell, env);
    fillItemCell(env, cell, params);
    // The same child "effect" is driven by isSelected here and by isShowEffect in
    // fillGlowingItemCell.
    showChild(f, "effect", params.isSelected);
}

void fillEquipSlotCell(const CellEnv& env, eng::Node* cell, const ItemParams& params) {
    if (!cell) {
        env.debug("fillEquipSlotCell: no cell");
        return;
    }
    const BoundChildren& f = bindCell(*cell, env);
    fillItemCell(env, cell, params);
    showChild(f, "imgAdd_z", params.isShowAdd);
}

void fillSmallRewardCell(const CellEnv& env, eng::Node* cell, ItemParams params) {
    if (!cell) {
        env.debug("fillSmallRewardCell: no cell");
        return;
    }
    const BoundChildren& f = bindCell(*cell, env);
    // If the cell has no lblNumber_d this is null, and fillItemCell falls back to nodeNum.
    params.lblNumber = cellWidget<eng::Text>(f, "lblNumber_d");
    const int64_t cat = params.gift ? params.gift->category : params.cat;
    if (cat == static_cast<int64_t>(GiftType::GiftTypeHero)) {
        showChild(f, "nodeHeadBag01", true);
        showChild(f, "nodeBagItemBase", false);
        const int64_t gid = params.gift ? params.gift->id : params.itemId;
        // For a hero the count means the level: a gift with count 30 shows the head at level 30.
        const std::optional<int64_t> level =
            params.gift ? std::optional<int64_t>(params.gift->count) : params.showNum;
        fillHeroHead(env, f.get("nodeHeadBag01"),
                     HeadParams{.gid = gid, .numLevel = level, .isShowLevel = true});
        return;
    }
    showChild(f, "nodeHeadBag01", false);
    showChild(f, "nodeBagItemBase", true);
    // The whole cell is passed, not nodeBagItemBase, so that fillEquip can find that child and
    // hand equipment on to fillEquipCell.
    fillItemCell(env, cell, params);
}

void fillMedalRewardCell(const CellEnv& env, eng::Node* cell, const ItemParams& params) {
    if (!cell) {
        env.debug("fillMedalRewardCell: no cell");
        return;
    }
    const BoundChildren& f = bindCell(*cell, env);
    showChild(f, "pnlTaken_c", params.isTaken);
    showChild(f, "pnlLock_c", !params.isUnlock);
    // A missing child is only logged by fillItemCell, and the shades and the glow are still set.
    fillBareItemCell(env, f.get("nodeBagItem2_c"), params);
    showChild(f, "imgLight_c", params.isCanGet);
}

void fillWheelSlotCell(const CellEnv& env, eng::Node* cell, const WheelSlotParams& params) {
    if (!cell) {
        env.debug("fillWheelSlotCell: no cell");
        return;
    }
    const BoundChildren& f = bindCell(*cell, env);
    setItemIconPic(cellWidget(f, "nodePropImg"), params.picId);
    setItemQualityPic(cellWidget(f, "imgQualityFrame"), params.quality);
    // Category 2 uses getFormatNum, the others the unit form. Unlike in showItemCount, a count of
    // 0 is written too.
    if (auto* num = cellWidget<eng::Text>(f, "nodeNum"))
        num->setString(params.cat == 2 ? getFormatNum(params.showNum) : getFormatUnit(params.showNum));
}

void fillGlowingItemCell(const CellEnv& env, eng::Node* cell, const ItemParams& params) {
    if (!cell) {
        env.debug("fillGlowingItemCell: no cell");
        return;
    }
    const BoundChildren& f = bindCell(*cell, env);
    fillItemCell(env, cell, params);
    showChild(f, "effect", params.isShowEffect);
}

void fillSignInItemCell(const CellEnv& env, eng::Node* cell, const ItemParams& params) {
    if (!cell) {
        env.debug("fillSignInItemCell: no cell");
        return;
    }
    const BoundChildren& f = bindCell(*cell, env);
    fillItemCell(env, cell, params);
    showChild(f, "effect", params.isSelected);
    showChild(f, "pnlReceived", params.isReceived);
}

void fillShopGoodsCell(const CellEnv& env, eng::Node* cell, const ShopGoodsParams& params) {
    if (!cell) {
        env.debug("fillShopGoodsCell: no cell");
        return;
    }
    const BoundChildren& f = bindCell(*cell, env);
    if (auto* price = cellWidget<eng::Text>(f, "lblDiscount"))
        price->setString(std::to_string(params.price.count));
    // The discount is the percentage still to pay, the badge the part taken off: 80 gives 100 - 80
    // = "20%". A discount of 100 gives 0, which hides the badge, as does an unset one.
    fillDiscountItemCell(env, f.get("nodeBagItem"),
                         ItemParams{.gift = params.bonus,
                                    .isShowNum = false,
                                    .isShowDiscountNum = params.discount.has_value(),
                                    .numDiscountNum = params.discount ? 100 - *params.discount : 0});
    // The currency picture comes from the gift check on a copy of the price; without a result the
    // old picture stays.
    Gift price = params.price;
    if (auto checked = env.checkGiftIcon(price))
        loadPic(cellWidget(f, "imgCurrency"), PicPath{checked->icon, checked->loadType});
}

void fillRewardRow(const CellEnv& env, eng::Node* cell, const ItemParams& params) {
    if (!cell) {
        env.debug("fillRewardRow: no cell");
        return;
    }
    const BoundChildren& f = bindCell(*cell, env);
    // Without a gift or showNum the count is 0; the held amount is not looked up here.
    Gift gift = params.gift.value_or(
        Gift{.category = params.cat, .id = params.itemId, .count = params.showNum.value_or(0), .extra = {}});
    auto* icon = cellWidget(f, "imgIcon_i");
    if (gift.category == 1) {
        const auto* row = env.item(gift.id);
        setItemIconPic(icon, row ? PicNum(row->Pic) : PicNum());
    } else if (gift.category == 2) {
        loadNamedPic(icon, "DiamondIcon");
    } else if (gift.category == static_cast<int64_t>(GiftType::GiftTypeHero)) {
        // A hero without a row, like a category not listed here, leaves the icon as it was.
        if (const auto* row = env.hero(gift.id)) setHeroIconPic(icon, row->PicId);
    } else if (gift.category >= 11 && gift.category <= 13) {
        if (auto checked = env.checkGiftIcon(gift)) loadPic(icon, PicPath{checked->icon, checked->loadType});
    }
    if (auto* num = cellWidget<eng::Text>(f, "lblNum_i")) {
        // Visibility follows isShowNum alone, so a count of 0 is shown in a reward row.
        num->setVisible(params.isShowNum);
        if (params.isShowNum) num->setString(getFormatNumByParams(gift.count, &gift));
    }
}

}  // namespace zq
