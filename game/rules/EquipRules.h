#pragma once
// What the equipment screens, the hero pages, the shops and the city ask about owned equipment and items:
// level rows and display stars, quality words and colours, the lists of owned pieces, the one-key
// proposal, the heroes a piece or an advance material serves, and the lucky wheels' daily dots.
//
// Sections
//   Levels and qualities   getEquipLevelId, getEquipUpInfo, getEquipStarByEquipUUID, colour and word
//   Piece lists            getNotUsedEquipList, getAllEquipByType
//   Heroes                 score, one-key proposal, wearing, strengthening, the heroes a piece serves
//   Items                  the held-item lists by kind, shop kind, quality and bag tab
//   Wheels                 the daily dots of the two lucky wheels
//
// Every answer is worked out from the catalogue and the store at the moment of the call; nothing here
// sends a request or changes the store.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/core/Define.h"
#include "game/data/RuleContext.h"

namespace zq {

class UserSettings;

// ---------------------------------------------------------------------------------------------------------
// Levels and qualities
// ---------------------------------------------------------------------------------------------------------

// The strengthen-level row id of a piece of `quality` at strengthen level `star`.
int64_t getEquipLevelId(int64_t star, int64_t quality);
// That row, or nullptr.
const conf::t_kd_cfg_equip_level_row* getEquipUpInfo(const RuleContext& ctx, int64_t star, int64_t quality);
// The level row's Star of an owned piece; 0 for a piece not owned, without an equipment row or level row.
int64_t getEquipStarByEquipUUID(const RuleContext& ctx, int64_t seqno);
// Any number is coloured: above 15 red, 10 orange, 6 purple, 3 blue, 1 green, else white.
Rgb getFontColorByQuality(int64_t quality);
// The quality word's text key ("粗糙" to "传说+"), before lan.
std::string_view qualityWordKey(int64_t quality);
// The localised quality word.
std::string getQualityNameOnEquip(const RuleContext& ctx, int64_t quality);

// ---------------------------------------------------------------------------------------------------------
// Piece lists
// ---------------------------------------------------------------------------------------------------------

// Unworn pieces of one gid and level with no stored points, as one group; a piece with points stands alone.
struct SpareEquipGroup {
    int64_t gid = 0;
    int64_t equipUUID = 0;            // the first piece met
    std::vector<int64_t> equipUUIDs;  // every piece, in the order met
    int64_t equipStar = 0;            // the strengthen level itself
    int64_t equipQuality = 0;
    int64_t equipPoint = 0;
    int64_t cnt = 0;
};
// The spare pieces (of `equipType` when given), grouped, by star, quality and points, all descending.
// Pieces without an equipment row are left out.
std::vector<SpareEquipGroup> getNotUsedEquipList(const RuleContext& ctx,
                                                 std::optional<int64_t> equipType = std::nullopt);
// The same list, kept until the heroes or the pieces are written to.
std::shared_ptr<const std::vector<SpareEquipGroup>> spareEquipGroups(
    const RuleContext& ctx, std::optional<int64_t> equipType = std::nullopt);

// Every owned piece of one type, worn or not, grouped as the spare list; a group keeps the seqno and the
// wearer of its first piece.
struct EquipOfType {
    int64_t gid = 0;
    int64_t equipUUID = 0;
    int64_t equipStar = 0;  // the level row's Star of the first piece
    int64_t equipQuality = 0;
    int64_t equipPoint = 0;
    int64_t cnt = 0;
    int64_t belogHeroGid = 0;
    int64_t belogHeroSeqno = 0;
};
// `equipType` is 1, 2, 4 or 8; any other number gives an empty list.
std::vector<EquipOfType> getAllEquipByType(const RuleContext& ctx, int64_t equipType);

// ---------------------------------------------------------------------------------------------------------
// Heroes
// ---------------------------------------------------------------------------------------------------------

// Score x (1 + ScoreAdd / 1000) for a hero of the row's Force, else Score; 0 without a row.
double getEquipScoreByHeroForce(const RuleContext& ctx, int64_t equipGid, int64_t heroForce);

// The one-key proposal: `slots` holds the proposed or worn seqno of slots 1 to 4 (all 0 for a hero not
// owned), `proposal` the changed slots as {slot, seqno}.
struct AutoEquip {
    bool can = false;
    std::array<int64_t, 4> slots{};
    std::vector<std::pair<int, int64_t>> proposal;
};
// For each slot the best spare group of the slot's type and the hero's class (score for the hero's camp,
// then quality) replaces an empty slot, or a worn piece that scores lower (ties: lower quality, then lower
// display star).
AutoEquip getIsCanAutoEquip(const RuleContext& ctx, int64_t seqno);
// The spare groups of one store state sorted by the class and slot that wear them: getIsCanAutoEquip's
// answer for many heroes from one walk of the bag and the heroes. Build it again once the store changes,
// or take spareEquipView's, which is kept until the heroes or the pieces are written to.
class SpareEquipView {
public:
    explicit SpareEquipView(const RuleContext& ctx);
    AutoEquip autoEquip(int64_t seqno) const;

private:
    struct Spare {
        const conf::t_kd_cfg_equip_row* row;
        int64_t seqno;
    };
    const RuleContext& ctx_;
    // By {HeroTpye, slot - 1}, each in the spare list's order.
    std::map<std::pair<int64_t, int>, std::vector<Spare>> byClassSlot_;
};
std::shared_ptr<const SpareEquipView> spareEquipView(const RuleContext& ctx);
// Whether the own hero wears any piece; false for a seqno without an own hero.
bool isExistEquip_hero(const RuleContext& ctx, int64_t seqno);
// The piece has a MaxLev above its display star, and some spare piece or strengthen-point item is held.
bool isCanStrengthen_equip(const RuleContext& ctx, int64_t seqno);
// The heroes of the hero-list set whose class wears the piece and whose slot for it is empty or holds a
// piece of lower quality.
std::vector<int64_t> getIsForHero(const RuleContext& ctx, int64_t equipGid);
// The heroes of the hero-list set wearing a piece with a next tier whose first advance cost is item
// `itemId`, each once.
std::vector<int64_t> isShowItemRedForEquip(const RuleContext& ctx, int64_t itemId);

// ---------------------------------------------------------------------------------------------------------
// Items
// ---------------------------------------------------------------------------------------------------------

struct ItemEntry {
    int64_t gid = 0;
    int64_t cur = 0;
    int64_t order = 0;
    bool operator==(const ItemEntry&) const = default;
};
// Held items whose props Type is in `kinds` (all when empty), by Order ascending.
std::vector<ItemEntry> getItemListByItemType(const RuleContext& ctx, const std::vector<int64_t>& kinds = {});
// Whether a held equipment item has Param1 `equipType`; none logs and answers false.
bool isHaveEquip(const RuleContext& ctx, std::optional<int64_t> equipType);
// Held items whose props Param4 shares a value with `kinds`, each once, by Order ascending.
std::vector<ItemEntry> getItemListByShopBuyType(const RuleContext& ctx, const std::vector<int64_t>& kinds);
std::vector<ItemEntry> getItemListByQuality(const RuleContext& ctx, const std::vector<ItemEntry>& items,
                                            int64_t quality);
// Held items of one bag tab, by Order ascending.
std::vector<ItemEntry> getItemListByBagType(const RuleContext& ctx, int64_t bagType);
// The props row's Quality and Pic, 0 without a row.
int64_t getItemQuality(const RuleContext& ctx, int64_t itemId);
int64_t getItemPic(const RuleContext& ctx, int64_t itemId);

// ---------------------------------------------------------------------------------------------------------
// Wheels
// ---------------------------------------------------------------------------------------------------------

// The last answers of the wheel dots; kept for those who read them, never consulted by the tests.
struct WheelDotFlags {
    std::optional<bool> isShowTurnTableNormal;
    std::optional<bool> isShowTurnTableHeigh;
};
// False while the wheel's function is shut or before the first new-day push; else whether the setting
// "TurnTableNormal" (resp. "TurnTableHeigh") differs from that push's today_ends. Worked out at every
// call, so the dot returns on a new server day.
bool getTurnTableNormalShowRed(const RuleContext& ctx, UserSettings& settings, WheelDotFlags& flags);
bool getTurnTableHeighShowRed(const RuleContext& ctx, UserSettings& settings, WheelDotFlags& flags);

}  // namespace zq
