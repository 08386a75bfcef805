#pragma once
// The operations on the reward and cost tuple `gift` that every feature shares.
//
// Sections
//   Holding        checkGift: whether the player holds a gift (times a multiplier), and the holding record
//   Texts          getTsNameAndContentByGift: a gift's display title and text
//   Tips           showCommonInfoTipsByGift: the hero view, the equipment view or the tip of a tapped gift
//   Drops          the server's drop and fight-bonus records as gift lists, and their reward popup
//   Display order  sortShowList
//   Small rules    checkHeroForceCounter, adaptLabelByParent
//
// A gift whose item, equipment or hero id has no design row gets the placeholder title and text (the row
// is reported once); its hero or equipment tip opens nothing, and in display order its keys read 0.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "game/core/Gift.h"
#include "game/data/RuleContext.h"
#include "game/ui/Panel.h"

namespace eng {
class Node;
}

namespace zq {

// ---------------------------------------------------------------------------------------------------------
// Holding
// ---------------------------------------------------------------------------------------------------------

struct GiftRecord {
    int64_t have = 0;
    int64_t need = 0;
    std::string name;
    std::string icon;
    int loadType = 0;
};
struct GiftCheck {
    bool isFull = true;
    std::optional<GiftRecord> record;  // no record: category without one
};
// need = count x num. Tested: items (held count), diamonds and VIP points (of "user"), player experience
// and medal points (held 0), union points, friend points and GiftType_98 (held 0); isFull is held >= need.
// Heroes, equipment, building levels and every other category are always held, without a record. The
// gift is not changed.
GiftCheck checkGift(const RuleContext& ctx, Gift& gift, int64_t num = 1);

// ---------------------------------------------------------------------------------------------------------
// Texts
// ---------------------------------------------------------------------------------------------------------

struct GiftTexts {
    std::string title;
    std::string content;
};
// By category: the item's Name and Explain, the equipment's Name and Info, fixed text ids for currencies
// and points, the hero-tip category's hero Name "(Lv.<count>)" and Tips; any other category (heroes and
// GiftType_98 among them) the placeholder "策划未配置礼包格式" followed by the category, not localised.
GiftTexts getTsNameAndContentByGift(const RuleContext& ctx, const Gift& gift);
// The display name of a gift: its title above (the bag and the lucky wheel's odds list show it).
inline std::string getTsNameByGift(const RuleContext& ctx, const Gift& gift) {
    return getTsNameAndContentByGift(ctx, gift).title;
}
std::string giftPlaceholderText(int64_t category);

// ---------------------------------------------------------------------------------------------------------
// Tips
// ---------------------------------------------------------------------------------------------------------

// pnlMgr open.
using OpenPanelFn = std::function<void(std::string_view panel, PanelParams params)>;

struct GiftTipParams {
    std::optional<Gift> gift;
    const eng::Node* node = nullptr;    // the tapped widget
    std::optional<eng::Size> nodeSize;  // the size to take for it instead of its scaled content size
    std::optional<eng::Vec2> pos;       // the tip's centre, winning over the node
};
// A hero opens "heroInfo" as a hero not owned (its attributes at the gift's level), equipment
// "equipmentPop" {data {gid, equipStar}, type 1}, any other category "commonInfoTips" with the gift's
// title and text and the placement. Nothing without a gift or category, and nothing for a hero or
// equipment without a row.
void showCommonInfoTipsByGift(const RuleContext& ctx, const OpenPanelFn& open, const GiftTipParams& params);

// The commonInfoTips parameter `node` for a widget: its reference point in screen coordinates and the
// size to place against, {x, y, width, height}.
Value infoTipsNode(const eng::Node& node, std::optional<eng::Size> nodeSize = std::nullopt);

// ---------------------------------------------------------------------------------------------------------
// Drops
// ---------------------------------------------------------------------------------------------------------

// One InfoDrop (its own details) or a list of them: one gift {cat, gid, num} per entry of each drop's
// details, in order; empty unless the drops (or the first of the list) carry details.
GiftList getCommenGetFormatDataByDropData(const Value& drops);
// One gift {cat, gid, num} per InfoFightBonus entry.
GiftList getCommenGetFormatDataByBonusData(const Value& bonuses);

// The drops' gifts followed by the extra gifts; opens "commonGet" {mode 5, showList, closeCallback} when
// there is something to show, and otherwise nothing (the callback never runs). `mode` is the caller's and
// shows like 5.
void showCommenGetByInfoDrop(const OpenPanelFn& open, const Value& drops, int mode = 5,
                             const GiftList& extGifts = {}, std::function<void()> callback = {});

// ---------------------------------------------------------------------------------------------------------
// Display order
// ---------------------------------------------------------------------------------------------------------

// Medal points, then the other categories (both in list order), heroes (level, Star and power
// descending, then Order), items (Order; an item without a row is left out), equipment (Quality and Score
// descending); every gift as {category, id, count}.
GiftList sortShowList(const RuleContext& ctx, const GiftList& list);

// ---------------------------------------------------------------------------------------------------------
// Small rules
// ---------------------------------------------------------------------------------------------------------

// The Force of hero gid1 counters gid2's: 4 over 1, 8 over 4, 1 over 2, 2 over 8, 16 over 32, 32 over 16.
bool checkHeroForceCounter(const RuleContext& ctx, int64_t gid1, int64_t gid2);

// Puts a label directly behind its parent label's text: anchor (0, 0.5) at (parent width - 1, half its
// height). Nothing without a label or a parent.
void adaptLabelByParent(eng::Node* label);

// Category numbers the gift rules name that Define.h leaves without a constant.
inline constexpr int64_t kGiftBuildLevel = 7;
inline constexpr int64_t kGiftMedalPoint = 10;
inline constexpr int64_t kGiftUnionPoint = 15;

// `getCostByNeedTable`: the diamonds that make up a list of missing goods {category, id, count}, or -1
// when one of them cannot be bought with diamonds (the price rows' tiers, else an item's mall price).
int64_t getCostByNeedTable(const RuleContext& ctx, const GiftList& needs);

// num when it is a number of at least 1, else the default.
double getValidNum(const Value& num, double defaultNum = 1);

}  // namespace zq
