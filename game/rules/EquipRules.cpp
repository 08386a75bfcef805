/*
 * Joins the player's pieces, heroes and items from the store with their catalogue rows by gid, and
 * derives lists, equip proposals and red dots from them. Whether a piece is worn is read from the
 * heroes' slots, so the spare list depends on both tables. That list feeds SpareEquipView, which
 * sorts it by class and slot and proposes the best spare for each slot of a hero; both are kept in
 * ctx.views and named with the store tables they depend on. The item lists share one walk,
 * heldItems, and differ in the filter they pass. The wheel dots compare a saved setting with the
 * day end of the last new-day notice.
 */
#include "game/rules/EquipRules.h"

#include <fmt/format.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <tuple>
#include <unordered_map>

#include "game/config/EquipCfg.h"
#include "game/data/DataViews.h"
#include "game/data/DayDot.h"
#include "game/data/NewHeroMarks.h"
#include "game/rules/FuncUnlock.h"
#include "game/rules/HeroBySeqno.h"
#include "game/rules/HeroSort.h"

namespace zq {

namespace {

const conf::t_kd_cfg_equip_row* equipRowOrNull(const RuleContext& ctx, int64_t gid) {
    return ctx.cfg.get_t_kd_cfg_equip_by(gid);
}

// The hero slot 1 to 4 of an equipment type, 0 for a number that is no type.
int slotOfType(int64_t equipType) {
    // The slot is the type's place in EquipTypeTable counted from 1, so the third entry is worn in
    // slot 3. Code that indexes arrays by slot has to subtract 1.
    for (int slot = 1; slot <= 4; ++slot)
        if (num(EquipTypeTable[static_cast<size_t>(slot - 1)]) == equipType) return slot;
    return 0;
}

// Built from the slots of every hero, since the piece records are not asked who wears them. A slot
// value of 0 means empty and is left out.
std::set<int64_t> wornSeqnos(const RuleContext& ctx) {
    std::set<int64_t> worn;
    forEachHero(ctx.store, [&worn](const HeroView& h) {
        for (int64_t e : h.equips())
            if (e != 0) worn.insert(e);
    });
    return worn;
}

// Calls fn(seqno, record) for every owned piece, in the store's order.
template <typename Fn>
void forEachPiece(const RuleContext& ctx, Fn&& fn) {
    // The table pointer is taken from this local value, which therefore stays in scope for the
    // whole walk.
    const Value equips = ctx.store.get("my_equip");
    const Table* pieces = equips.table();
    if (!pieces) return;
    for (auto [key, piece] : *pieces) {
        if (!piece.isTable()) continue;
        const int64_t seqno = piece.getInt("seqno");
        // A seqno of 0 would look like an empty slot, so such a record is not passed on.
        if (seqno != 0) fn(seqno, piece);
    }
}

template <typename Entry>
void sortByStarQualityPoint(std::vector<Entry>& list) {
    // Comparing the tuples with > sorts all three fields descending: star 3 quality 5, then star 3
    // quality 4, then star 2 quality 9. The sort is stable, so full ties keep the order in which
    // they were met.
    std::stable_sort(list.begin(), list.end(), [](const Entry& a, const Entry& b) {
        return std::tie(a.equipStar, a.equipQuality, a.equipPoint) >
               std::tie(b.equipStar, b.equipQuality, b.equipPoint);
    });
}

// The heroes the equipment red dots walk: the hero list's set, read whoever holds them.
std::vector<HeroView> redDotHeroes(const RuleContext& ctx) {
    std::vector<HeroView> heroes;
    for (int64_t seqno : heroListDotHeroes(ctx)) heroes.push_back(getOneHeroDataBySeqno(ctx.store, seqno));
    return heroes;
}

std::vector<ItemEntry> heldItems(const RuleContext& ctx,
                                 const std::function<bool(const conf::t_kd_cfg_props_row&)>& keep) {
    std::vector<ItemEntry> out;
    std::set<int64_t> seen;
    const Value items = ctx.store.get("items");
    if (const Table* t = items.table()) {
        for (auto entry : *t) {
            const int64_t gid = entry.value.getInt("gid");
            const auto* row = ctx.cfg.get_t_kd_cfg_props_by(gid);
            // The order of these tests matters: a gid is marked as seen only after its row passed
            // the filter. When several entries share a gid, the first one is listed with its own
            // `cur`; the counts are not added up.
            if (!row || !keep(*row) || !seen.insert(gid).second) continue;
            out.push_back({gid, entry.value.getInt("cur"), row->Order});
        }
    }
    // Items with the same Order stay in the store's order.
    std::stable_sort(out.begin(), out.end(),
                     [](const ItemEntry& a, const ItemEntry& b) { return a.order < b.order; });
    return out;
}

bool wheelDot(const RuleContext& ctx, FuncType func, UserSettings& settings, std::string_view key,
              std::optional<bool>& flag) {
    // This return and the one for a missing day end leave `flag` as it was, so it may still hold
    // the answer of an earlier call.
    if (!isUnlock_FuncType(ctx, func)) return false;
    const PushState* push = ctx.push();
    const Value* ends = push && push->NtfNewDay.isTable() ? push->NtfNewDay.find("today_ends") : nullptr;
    // Before the day's end is known there is nothing to compare with: no dot, and nothing remembered.
    if (!ends || !ends->isNumber()) return false;
    // A setting that yields no number differs from every day end, so the dot shows. With 1000
    // saved and a day end of 1000 there is no dot; a new notice with 87400 brings it back. The
    // setting is only read here: the dot goes out when other code saves the current day end under
    // `key`.
    const std::optional<int64_t> seen = settingNumber(settings.getStringForKey(key, ""));
    flag = seen != ends->asInt();
    return *flag;
}

}  // namespace

// -- Levels and qualities ----------------------------------------------------------------------------------

int64_t getEquipLevelId(int64_t star, int64_t quality) {
    // The arguments change places here: this function takes star first, equipLevelRowId quality
    // first. All are plain integers, so a mix-up would compile and pick another row.
    return equipLevelRowId(quality, star);
}

const conf::t_kd_cfg_equip_level_row* getEquipUpInfo(const RuleContext& ctx, int64_t star, int64_t quality) {
    return ctx.cfg.get_t_kd_cfg_equip_level_by(getEquipLevelId(star, quality));
}

int64_t getEquipStarByEquipUUID(const RuleContext& ctx, int64_t seqno) {
    const Value* piece = ctx.store.peek("my_equip", KeyRef(seqno));
    if (!piece || !piece->isTable()) return 0;
    const auto* row = equipRowOrNull(ctx, piece->getInt("gid"));
    if (!row) return 0;
    // The piece's stored "level" and the quality of its equipment row select the level row. The
    // answer is that row's Star, which need not equal the stored level.
    const auto* level = getEquipUpInfo(ctx, piece->getInt("level"), row->Quality);
    return level ? level->Star : 0;
}

Rgb getFontColorByQuality(int64_t quality) {
    // The first matching test wins, so the limits must stay in descending order. Each limit is
    // exclusive: quality 11 is orange, quality 10 still purple.
    if (quality > 15) return {231, 70, 70};
    if (quality > 10) return {212, 110, 6};
    if (quality > 6) return {150, 103, 188};
    if (quality > 3) return {108, 127, 207};
    if (quality > 1) return {64, 188, 28};
    return {231, 220, 240};
}

std::string_view qualityWordKey(int64_t quality) {
    // The limits descend as well: 8 to 10 give "精英+", 6 and 7 "精英", 5 "稀有+", 3 and 4 "稀有".
    // Everything below 2, negative numbers included, ends at "粗糙". The views point to string
    // literals, so they stay valid after the call.
    if (quality > 16) return "传说+";
    if (quality > 15) return "传说";
    if (quality > 11) return "史诗+";
    if (quality > 10) return "史诗";
    if (quality > 7) return "精英+";
    if (quality > 5) return "精英";
    if (quality > 4) return "稀有+";
    if (quality > 2) return "稀有";
    if (quality == 2) return "普通";
    return "粗糙";
}

std::string getQualityNameOnEquip(const RuleContext& ctx, int64_t quality) {
    return ctx.text.lan(qualityWordKey(quality));
}

// -- Piece lists -------------------------------------------------------------------------------------------

static std::vector<SpareEquipGroup> walkSpareGroups(const RuleContext& ctx, std::optional<int64_t> equipType);

std::vector<SpareEquipGroup> getNotUsedEquipList(const RuleContext& ctx, std::optional<int64_t> equipType) {
    // Copies the kept list, so the caller may change its result freely. Code that only reads can
    // take spareEquipGroups and avoid the copy.
    return *spareEquipGroups(ctx, equipType);
}

std::shared_ptr<const std::vector<SpareEquipGroup>> spareEquipGroups(const RuleContext& ctx,
                                                                     std::optional<int64_t> equipType) {
    // The type is part of the name because each filter has its own kept list; under one shared
    // name the list of one type would answer for another.
    const std::string name =
        equipType ? fmt::format("equip.spareGroups.{}", *equipType) : "equip.spareGroups";
    // Both tables are dependencies: "my_hero" decides which pieces are worn, "my_equip" holds
    // their levels and points. If walkSpareGroups comes to read another store table, that table
    // belongs in this list too.
    return ctx.views.get<std::vector<SpareEquipGroup>>(name, {"my_hero", "my_equip"},
                                                       [&] { return walkSpareGroups(ctx, equipType); });
}

static std::vector<SpareEquipGroup> walkSpareGroups(const RuleContext& ctx,
                                                    std::optional<int64_t> equipType) {
    // Collected once before the walk, so that each piece costs one set lookup instead of a pass
    // over all heroes.
    const std::set<int64_t> worn = wornSeqnos(ctx);
    std::vector<SpareEquipGroup> groups;
    // Groupable pieces (no points) by (gid, level), so a large bag groups in one pass.
    std::map<std::pair<int64_t, int64_t>, size_t> open;
    forEachPiece(ctx, [&](int64_t seqno, const Value& piece) {
        if (worn.contains(seqno)) return;
        const auto* row = equipRowOrNull(ctx, piece.getInt("gid"));
        if (!row || (equipType && row->Type != *equipType)) return;
        const int64_t level = piece.getInt("level");
        const int64_t point = piece.getInt("point");
        const std::pair<int64_t, int64_t> key{row->Id, level};
        // Pieces 7, 9 and 12 of one gid and level without points form one group with equipUUID 7
        // and cnt 3. If piece 9 has 40 points, it never enters `open` and stands alone, leaving a
        // group of 7 and 12; after sorting, piece 9 comes first because of its points.
        if (point == 0) {
            if (auto it = open.find(key); it != open.end()) {
                // `open` stores positions rather than pointers, because `groups` may move its
                // elements as it grows.
                SpareEquipGroup& g = groups[it->second];
                ++g.cnt;
                g.equipUUIDs.push_back(seqno);
                return;
            }
            open.emplace(key, groups.size());
        }
        groups.push_back({row->Id, seqno, {seqno}, level, row->Quality, point, 1});
    });
    // Sorting has to wait until the walk is done, since it makes the positions in `open`
    // meaningless.
    sortByStarQualityPoint(groups);
    return groups;
}

std::vector<EquipOfType> getAllEquipByType(const RuleContext& ctx, int64_t equipType) {
    std::vector<EquipOfType> out;
    const int slot = slotOfType(equipType);
    if (slot == 0) return out;
    std::unordered_map<int64_t, std::pair<int64_t, int64_t>> wearer;  // piece -> {hero gid, hero seqno}
    forEachHero(ctx.store, [&](const HeroView& h) {
        // Only the slot of this type is looked at. If two heroes named the same piece, the first
        // one met would stay its wearer.
        if (const int64_t e = h.equip(slot); e != 0) wearer.try_emplace(e, h.gid(), h.seqno());
    });
    std::map<std::tuple<int64_t, int64_t>, size_t> open;
    forEachPiece(ctx, [&](int64_t seqno, const Value& piece) {
        const auto* row = equipRowOrNull(ctx, piece.getInt("gid"));
        if (!row || row->Type != equipType) return;
        // Groups here go by display star, whereas the spare list goes by stored level. Pieces of
        // different levels whose level rows share a Star therefore fall into one group.
        const int64_t star = getEquipStarByEquipUUID(ctx, seqno);
        const int64_t point = piece.getInt("point");
        if (point == 0) {
            if (auto it = open.find({row->Id, star}); it != open.end()) {
                ++out[it->second].cnt;
                return;
            }
            open.emplace(std::tuple{row->Id, star}, out.size());
        }
        const auto w = wearer.find(seqno);
        // A piece without a wearer gets 0 for both the hero gid and the hero seqno.
        out.push_back({row->Id, seqno, star, row->Quality, point, 1, w != wearer.end() ? w->second.first : 0,
                       w != wearer.end() ? w->second.second : 0});
    });
    sortByStarQualityPoint(out);
    return out;
}

// -- Heroes ------------------------------------------------------------------------------------------------

double getEquipScoreByHeroForce(const RuleContext& ctx, int64_t equipGid, int64_t heroForce) {
    const auto* row = equipRowOrNull(ctx, equipGid);
    return row ? equipScore(*row, heroForce) : 0.0;
}

namespace {

// The best spare of a slot for one hero: its score for the hero's camp, quality and seqno.
struct SlotCandidate {
    double score;
    int64_t quality;
    int64_t seqno;
};

// Keeps `c` when it beats `best` on score, then quality; an equal one keeps the earlier.
void keepBetter(std::optional<SlotCandidate>& best, const SlotCandidate& c) {
    // The tuple compares score first and looks at quality only when the scores are equal. The
    // strict > is what makes an equal later candidate lose.
    if (!best || std::tie(c.score, c.quality) > std::tie(best->score, best->quality)) best = c;
}

// The proposal from the best spare of each slot: an empty slot takes it, a worn piece gives way to one that
// scores higher (ties: higher quality, then higher display star).
void proposeAgainstWorn(const RuleContext& ctx, const conf::t_kd_cfg_hero_row& heroRow,
                        const std::array<std::optional<SlotCandidate>, 4>& bestBySlot, AutoEquip& out) {
    for (size_t i = 0; i < 4; ++i) {
        // A slot with no suitable spare keeps what it has, even when that is nothing.
        if (!bestBySlot[i]) continue;
        const SlotCandidate& best = *bestBySlot[i];
        const int64_t worn = out.slots[i];
        bool take = worn == 0;
        if (!take) {
            const Value* piece = ctx.store.peek("my_equip", KeyRef(worn));
            const auto* wornRow =
                piece && piece->isTable() ? equipRowOrNull(ctx, piece->getInt("gid")) : nullptr;
            // A worn piece whose record or row cannot be found has no score to compare with, so it
            // stays in place.
            if (wornRow) {
                const double wornScore = equipScore(*wornRow, heroRow.Force);
                // Both scores come from equipScore with the same Force, so equal rows give exactly
                // equal numbers and the tie rules apply. With 120 against 120, quality 8 replaces
                // quality 7; at equal quality, display star 3 does not replace 3, so a full tie
                // changes nothing.
                if (best.score != wornScore)
                    take = best.score > wornScore;
                else if (best.quality != wornRow->Quality)
                    take = best.quality > wornRow->Quality;
                else
                    take = getEquipStarByEquipUUID(ctx, best.seqno) > getEquipStarByEquipUUID(ctx, worn);
            }
        }
        if (take) {
            // `slots` counts from 0 and `proposal` from 1: a change in slots[0] is recorded as
            // slot 1. Slots that are not changed keep the worn seqno.
            out.slots[i] = best.seqno;
            out.proposal.emplace_back(static_cast<int>(i + 1), best.seqno);
        }
    }
    out.can = !out.proposal.empty();
}

}  // namespace

// One hero is answered as the hero list answers all of them, so the two can never differ.
AutoEquip getIsCanAutoEquip(const RuleContext& ctx, int64_t seqno) {
    // Takes the kept view, so asking for many heroes in a row does not walk the bag each time.
    return spareEquipView(ctx)->autoEquip(seqno);
}

std::shared_ptr<const SpareEquipView> spareEquipView(const RuleContext& ctx) {
    return ctx.views.get<SpareEquipView>("equip.spareView", {"my_hero", "my_equip"},
                                         [&] { return SpareEquipView(ctx); });
}

// The view keeps a reference to the context, not a copy, so the context must outlive every holder
// of the view. Each group is entered by its first piece alone, because its members share gid and
// level and would score the same.
SpareEquipView::SpareEquipView(const RuleContext& ctx) : ctx_(ctx) {
    for (const SpareEquipGroup& g : *spareEquipGroups(ctx)) {
        const auto* row = equipRowOrNull(ctx, g.gid);
        if (!row) continue;
        // A type that belongs to no slot is dropped. The key holds slot - 1 to match the loop
        // index in autoEquip.
        if (const int slot = slotOfType(row->Type); slot != 0)
            byClassSlot_[{row->HeroTpye, slot - 1}].push_back({row, g.equipUUID});
    }
}

// Each hero is answered independently and nothing is reserved, so the same spare can be proposed
// to several heroes. Code that equips a whole team has to ask again after each change.
AutoEquip SpareEquipView::autoEquip(int64_t seqno) const {
    AutoEquip out;
    if (seqno == 0) ctx_.log.error("getIsCanAutoEquip: no hero seqno");
    const std::optional<HeroView> hero = findHero(ctx_.store, seqno);
    if (!hero) return out;
    // The worn pieces are filled in before the hero's row is looked up. A hero without a row thus
    // still reports what it wears, with `can` false.
    out.slots = hero->equips();
    const auto* heroRow = ctx_.cfg.get_t_kd_cfg_hero_by(hero->gid());
    if (!heroRow) return out;
    std::array<std::optional<SlotCandidate>, 4> bestBySlot;
    for (int i = 0; i < 4; ++i) {
        // Uses find because this const method must not add entries; a missing key means there is
        // no spare for that class and slot.
        const auto it = byClassSlot_.find({heroRow->Type, i});
        if (it == byClassSlot_.end()) continue;
        // The spares come in the spare list's order, highest level first. As the earlier of two
        // equals is kept, the higher strengthen level wins when score and quality are the same.
        for (const Spare& s : it->second)
            keepBetter(bestBySlot[static_cast<size_t>(i)],
                       {equipScore(*s.row, heroRow->Force), s.row->Quality, s.seqno});
    }
    proposeAgainstWorn(ctx_, *heroRow, bestBySlot, out);
    return out;
}

bool isExistEquip_hero(const RuleContext& ctx, int64_t seqno) {
    if (seqno == 0) ctx.log.error("isExistEquip_hero: no hero seqno");
    const auto hero = findHero(ctx.store, seqno);
    if (!hero) return false;
    for (int64_t piece : hero->equips())
        if (piece != 0) return true;
    return false;
}

bool isCanStrengthen_equip(const RuleContext& ctx, int64_t seqno) {
    const Value* piece = ctx.store.peek("my_equip", KeyRef(seqno));
    const auto* row = piece && piece->isTable() ? equipRowOrNull(ctx, piece->getInt("gid")) : nullptr;
    // With MaxLev 5, a piece at display star 5 is finished, while one at star 4 goes on to the
    // material tests. A MaxLev of 0 or less means the piece cannot be strengthened at all.
    if (!row || row->MaxLev <= 0 || getEquipStarByEquipUUID(ctx, seqno) >= row->MaxLev) return false;
    if (!getNotUsedEquipList(ctx).empty()) return true;
    // Strengthen-point items are looked up only when there is no spare piece, as either one is
    // enough.
    return !getItemListByItemType(ctx, {num(ItemType::ItemTypeEuipPoint)}).empty();
}

std::vector<int64_t> getIsForHero(const RuleContext& ctx, int64_t equipGid) {
    std::vector<int64_t> out;
    const auto* row = equipRowOrNull(ctx, equipGid);
    if (!row) return out;
    const int slot = slotOfType(row->Type);
    if (slot == 0) return out;
    for (const HeroView& hero : redDotHeroes(ctx)) {
        const auto* heroRow = ctx.cfg.get_t_kd_cfg_hero_by(hero.gid());
        // HeroTpye of the equipment row is the class that can wear it and must equal the hero
        // row's Type.
        if (!heroRow || heroRow->Type != row->HeroTpye) continue;
        const int64_t worn = hero.equip(slot);
        bool serves = worn == 0;
        if (!serves) {
            const Value* piece = ctx.store.peek("my_equip", KeyRef(worn));
            const auto* wornRow =
                piece && piece->isTable() ? equipRowOrNull(ctx, piece->getInt("gid")) : nullptr;
            // Only quality counts here, not score or star as in the one-key proposal: quality 8
            // serves a hero wearing 7, but not one wearing 8. A worn piece without a row does not
            // count as worse, so that hero is left out.
            serves = wornRow && wornRow->Quality < row->Quality;
        }
        if (serves) out.push_back(hero.seqno());
    }
    return out;
}

std::vector<int64_t> isShowItemRedForEquip(const RuleContext& ctx, int64_t itemId) {
    std::vector<int64_t> seqnos;
    for (const HeroView& hero : redDotHeroes(ctx)) {
        for (int64_t worn : hero.equips()) {
            if (worn == 0) continue;
            const Value* piece = ctx.store.peek("my_equip", KeyRef(worn));
            const auto* row = piece && piece->isTable() ? equipRowOrNull(ctx, piece->getInt("gid")) : nullptr;
            if (!row) continue;
            const std::optional<Gift> cost = EquipCfg::advanceCost(*row);
            // A piece without an advance cost never matches. Only the item id is compared, so the
            // answer does not say whether enough of the item is held.
            if (cost && cost->id == itemId) {
                seqnos.push_back(hero.seqno());
                // One matching piece is enough; without this break a hero wearing two such pieces
                // would be listed twice.
                break;
            }
        }
    }
    return seqnos;
}

// -- Items -------------------------------------------------------------------------------------------------

std::vector<ItemEntry> getItemListByItemType(const RuleContext& ctx, const std::vector<int64_t>& kinds) {
    return heldItems(ctx, [&](const conf::t_kd_cfg_props_row& row) {
        return kinds.empty() || std::find(kinds.begin(), kinds.end(), row.Type) != kinds.end();
    });
}

bool isHaveEquip(const RuleContext& ctx, std::optional<int64_t> equipType) {
    // No type is not read as "any type": the call is logged and answered with false.
    if (!equipType) {
        ctx.log.error("isHaveEquip: no equipment type");
        return false;
    }
    return !heldItems(ctx, [&](const conf::t_kd_cfg_props_row& row) {
                // Param1 is compared only after Type has shown that the item is an equipment item.
                return row.Type == num(ItemType::ItemTypeEquip) && row.Param1 == *equipType;
            }).empty();
}

std::vector<ItemEntry> getItemListByShopBuyType(const RuleContext& ctx, const std::vector<int64_t>& kinds) {
    return heldItems(ctx, [&](const conf::t_kd_cfg_props_row& row) {
        // One shared value is enough: Param4 {2, 5} matches `kinds` {5, 9} through 5. An empty
        // `kinds` matches nothing here, whereas getItemListByItemType takes it as no filter.
        return std::any_of(row.Param4.begin(), row.Param4.end(), [&](int64_t k) {
            return std::find(kinds.begin(), kinds.end(), k) != kinds.end();
        });
    });
}

std::vector<ItemEntry> getItemListByQuality(const RuleContext& ctx, const std::vector<ItemEntry>& items,
                                            int64_t quality) {
    std::vector<ItemEntry> out;
    // Keeps the order of the list passed in. An item without a props row has quality 0, so asking
    // for quality 0 returns it too.
    for (const ItemEntry& e : items)
        if (getItemQuality(ctx, e.gid) == quality) out.push_back(e);
    return out;
}

std::vector<ItemEntry> getItemListByBagType(const RuleContext& ctx, int64_t bagType) {
    return heldItems(ctx, [&](const conf::t_kd_cfg_props_row& row) { return row.BagType == bagType; });
}

int64_t getItemQuality(const RuleContext& ctx, int64_t itemId) {
    const auto* row = ctx.cfg.get_t_kd_cfg_props_by(itemId);
    return row ? row->Quality : 0;
}

int64_t getItemPic(const RuleContext& ctx, int64_t itemId) {
    const auto* row = ctx.cfg.get_t_kd_cfg_props_by(itemId);
    return row ? row->Pic : 0;
}

// -- Wheels ------------------------------------------------------------------------------------------------

bool getTurnTableNormalShowRed(const RuleContext& ctx, UserSettings& settings, WheelDotFlags& flags) {
    // Each wheel has its own setting key and its own flag, so seeing one wheel does not put out
    // the dot of the other.
    return wheelDot(ctx, FuncType::FuncType_Turntable1, settings, "TurnTableNormal",
                    flags.isShowTurnTableNormal);
}

bool getTurnTableHeighShowRed(const RuleContext& ctx, UserSettings& settings, WheelDotFlags& flags) {
    return wheelDot(ctx, FuncType::FuncType_Turntable2, settings, "TurnTableHeigh",
                    flags.isShowTurnTableHeigh);
}

}  // namespace zq
