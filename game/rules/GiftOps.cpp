/*
 * Interprets the gift tuple: how much of it the player holds, what it is called, what a tap on it
 * opens and where it stands in a reward list. The category is looked at before the id, because the
 * id points into a different table for items, equipment and heroes. The holding check and the tips
 * take their wording from getTsNameAndContentByGift, so a category that gains a holding test in
 * heldOf needs its texts there too. Server drop records are flattened into the same tuples before
 * the reward popup shows them. Nothing is kept between calls; player data is read from the context
 * each time.
 */
#include "game/rules/GiftOps.h"

#include <algorithm>
#include <map>

#include "engine/core/Node.h"
#include "game/data/DataViews.h"
#include "game/rules/HeroAttribute.h"
#include "game/rules/UnionRules.h"
#include "game/ui/PicRules.h"
#include "game/ui/ResPaths.h"

namespace zq {

namespace {

// Has to be constexpr to serve as a case label, and yields int64_t so that enum categories and the
// plain kGift numbers can stand in one switch over Gift::category.
constexpr int64_t cat(GiftType t) {
    return static_cast<int64_t>(num(t));
}

// Reports the id when the row is missing and still returns null, so every caller has to handle
// null. The equipment and hero lookups below work the same way.
const conf::t_kd_cfg_props_row* itemRow(const RuleContext& ctx, int64_t id) {
    const auto* row = ctx.cfg.get_t_kd_cfg_props_by(id);
    if (!row) ctx.missingRows.report("t_kd_cfg_props", id);
    return row;
}
const conf::t_kd_cfg_equip_row* equipRow(const RuleContext& ctx, int64_t id) {
    const auto* row = ctx.cfg.get_t_kd_cfg_equip_by(id);
    if (!row) ctx.missingRows.report("t_kd_cfg_equip", id);
    return row;
}
const conf::t_kd_cfg_hero_row* heroRow(const RuleContext& ctx, int64_t id) {
    const auto* row = ctx.cfg.get_t_kd_cfg_hero_by(id);
    if (!row) ctx.missingRows.report("t_kd_cfg_hero", id);
    return row;
}

// An unknown key gives an empty path instead of a failure, so the record is still built, only
// without an icon.
PicPath named(std::string_view key) {
    return getResPathInfo(key).value_or(PicPath{});
}

struct Held {
    int64_t amount = 0;
    PicPath icon;
};

// The held amount and icon of a category whose holding is tested; nullopt for the others.
std::optional<Held> heldOf(const RuleContext& ctx, const Gift& gift) {
    switch (gift.category) {
        case cat(GiftType::GiftTypeItem): {
            const auto* row = itemRow(ctx, gift.id);
            // The held count comes from the store and not from the design row, so an item without
            // a row is still tested; only its icon loses the picture number.
            return Held{getItemNum(ctx.store, gift.id), itemIconPic(row ? PicNum(row->Pic) : std::nullopt)};
        }
        case cat(GiftType::GiftTypeDiamond):
            return Held{getUserDiamond(ctx.store), named("DiamondIcon")};
        case cat(GiftType::GiftTypeUsr_Point):
            // A held amount of 0 makes the check fail for any positive need, while a need of 0
            // still passes because 0 >= 0.
            return Held{0, named("PlayerExpIcon")};
        case cat(GiftType::GiftTypeVip_Point):
            return Held{getUserVipPoint(ctx.store), named("VipPointIcon")};
        case kGiftMedalPoint:
            return Held{0, named("MedalPointIcon")};
        case kGiftUnionPoint:
            return Held{getUserUnionPoint(ctx.store), named("UnionPointIcon")};
        case cat(GiftType::GiftTypeFriendPoint):
            // friendPoint may be unset, in which case the points count as 0.
            return Held{ctx.friendPoint ? ctx.friendPoint() : 0, named("FriendPointIcon")};
        case cat(GiftType::GiftType_98):
            return Held{0, named("Gift_99_Icon")};
        default:
            return std::nullopt;
    }
}

GiftTexts byIds(const RuleContext& ctx, int64_t title, int64_t content) {
    return {ctx.text.lan(title), ctx.text.lan(content)};
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------
// Holding
// ---------------------------------------------------------------------------------------------------------

GiftCheck checkGift(const RuleContext& ctx, Gift& gift, int64_t num) {
    const std::optional<Held> held = heldOf(ctx, gift);
    // A default GiftCheck has isFull true and no record, which is how a category without a holding
    // test comes out as held.
    if (!held) return {};
    // A count of 5 with num 3 needs 15; holding 12 gives isFull false and a record of have 12,
    // need 15.
    const int64_t need = gift.count * num;
    return GiftCheck{.isFull = held->amount >= need,
                     .record = GiftRecord{.have = held->amount,
                                          .need = need,
                                          .name = getTsNameAndContentByGift(ctx, gift).title,
                                          .icon = held->icon.path,
                                          .loadType = held->icon.loadType}};
}

// ---------------------------------------------------------------------------------------------------------
// Texts
// ---------------------------------------------------------------------------------------------------------

std::string giftPlaceholderText(int64_t category) {
    return "策划未配置礼包格式" + std::to_string(category);
}

GiftTexts getTsNameAndContentByGift(const RuleContext& ctx, const Gift& gift) {
    // Built before the switch because a missing row and an unlisted category both end in it.
    const GiftTexts placeholder{giftPlaceholderText(gift.category), giftPlaceholderText(gift.category)};
    switch (gift.category) {
        case cat(GiftType::GiftTypeItem): {
            const auto* row = itemRow(ctx, gift.id);
            return row ? byIds(ctx, row->Name, row->Explain) : placeholder;
        }
        case cat(GiftType::GiftTypeDiamond):
            return byIds(ctx, 401013, 480188);
        case cat(GiftType::GiftTypeUsr_Point):
            return byIds(ctx, 480177, 480166);
        case cat(GiftType::GiftTypeVip_Point):
            return byIds(ctx, 480186, 480175);
        case cat(GiftType::GiftTypeEquip): {
            const auto* row = equipRow(ctx, gift.id);
            return row ? byIds(ctx, row->Name, row->Info) : placeholder;
        }
        case cat(GiftType::GiftTypePillagePoint):
            return byIds(ctx, 481916, 481917);
        case kGiftMedalPoint:
            return byIds(ctx, 480185, 480174);
        case kGiftUnionPoint:
            return byIds(ctx, 481139, 480173);
        case cat(GiftType::GiftTypeFriendPoint):
            return byIds(ctx, 480182, 480171);
        case cat(GiftType::GiftTypePillageBox):
            return byIds(ctx, 484874, 481875);
        case cat(GiftType::GiftTypeHeroTips): {
            const auto* row = heroRow(ctx, gift.id);
            if (!row) return placeholder;
            // For this category the count is a level and not an amount: a count of 30 ends the
            // title in "(Lv.30)".
            return {ctx.text.lan(row->Name) + "(Lv." + std::to_string(gift.count) + ")",
                    ctx.text.lan(row->Tips)};
        }
        default:
            return placeholder;
    }
}

// ---------------------------------------------------------------------------------------------------------
// Tips
// ---------------------------------------------------------------------------------------------------------

Value infoTipsNode(const eng::Node& node, std::optional<eng::Size> nodeSize) {
    const eng::Size content = node.getContentSize();
    // A size passed in is taken as it is, while the node's own content size is multiplied by its
    // scale: 100 x 40 at scale 0.5 becomes 50 x 20.
    const float pw = nodeSize ? nodeSize->width : content.width * node.getScaleX();
    const float ph = nodeSize ? nodeSize->height : content.height * node.getScaleY();
    const eng::Vec2 r = node.convertToWorldSpace({pw / 2, ph / 2});
    return Value::record({{"x", Value(static_cast<double>(r.x))},
                          {"y", Value(static_cast<double>(r.y))},
                          {"width", Value(static_cast<double>(pw))},
                          {"height", Value(static_cast<double>(ph))}});
}

void showCommonInfoTipsByGift(const RuleContext& ctx, const OpenPanelFn& open, const GiftTipParams& params) {
    if (!params.gift || params.gift->category == 0 || !open) return;
    const Gift& gift = *params.gift;
    if (gift.category == cat(GiftType::GiftTypeHero)) {
        // The lookup serves only as an existence test that also reports the missing id; the panel
        // is given the id and looks nothing up through this row.
        if (!heroRow(ctx, gift.id)) return;
        open("heroInfo", heroInfoTierParams(ctx, gift.id, gift.count,
                                            static_cast<int64_t>(num(HeroMode::HeroModeMercenary))));
        return;
    }
    if (gift.category == cat(GiftType::GiftTypeEquip)) {
        if (!equipRow(ctx, gift.id)) return;
        // The gift's count travels as the star of the equipment, not as a number of pieces.
        open("equipmentPop",
             Value::record(
                 {{"data", Value::record({{"gid", Value(gift.id)}, {"equipStar", Value(gift.count)}})},
                  {"type", Value(int64_t{1})}}));
        return;
    }
    const GiftTexts texts = getTsNameAndContentByGift(ctx, gift);
    Value tip = Value::record({{"strTsTitle", Value(texts.title)}, {"strTsContent", Value(texts.content)}});
    // Node and position are independent: when both are given, both are written, and the choice
    // between them is left to the panel.
    if (params.node) tip.set("node", infoTipsNode(*params.node, params.nodeSize));
    if (params.pos)
        tip.set("pos", Value::record({{"x", Value(static_cast<double>(params.pos->x))},
                                      {"y", Value(static_cast<double>(params.pos->y))}}));
    open("commonInfoTips", tip);
}

// ---------------------------------------------------------------------------------------------------------
// Drops
// ---------------------------------------------------------------------------------------------------------

namespace {

void appendDetails(GiftList& out, const Value& details) {
    const int64_t n = details.len();
    // Value lists count from 1, so the loop runs from 1 up to and including the length.
    for (int64_t i = 1; i <= n; ++i) {
        const Value d = details.getTable(i);
        out.push_back(
            Gift{.category = d.getInt("cat"), .id = d.getInt("gid"), .count = d.getInt("num"), .extra = {}});
    }
}

}  // namespace

GiftList getCommenGetFormatDataByDropData(const Value& drops) {
    GiftList out;
    if (!drops.isTable()) return out;
    const Value own = drops.getTable("details");
    // A details table on the record itself marks a single drop, and list entries are then not
    // looked at. {details: [a, b]} gives a, b, and the list [{details: [a]}, {details: [b, c]}]
    // gives a, b, c.
    if (own.isTable()) {
        appendDetails(out, own);
        return out;
    }
    const Value first = drops.getTable(1);
    // Only the first entry decides whether this is a list of drops. If it has no details the
    // result is empty, even when later entries have some.
    if (!first.isTable() || !first.getTable("details").isTable()) return out;
    const int64_t n = drops.len();
    for (int64_t i = 1; i <= n; ++i) appendDetails(out, drops.getTable(i).getTable("details"));
    return out;
}

GiftList getCommenGetFormatDataByBonusData(const Value& bonuses) {
    GiftList out;
    // Unlike a drop, the bonus value is itself the list of entries, with no details level to
    // unwrap.
    appendDetails(out, bonuses);
    return out;
}

void showCommenGetByInfoDrop(const OpenPanelFn& open, const Value& drops, int /*mode*/,
                             const GiftList& extGifts, std::function<void()> callback) {
    GiftList list = getCommenGetFormatDataByDropData(drops);
    list.insert(list.end(), extGifts.begin(), extGifts.end());
    if (list.empty() || !open) return;
    PanelParams params(Value::record({{"mode", Value(int64_t{5})}, {"showList", giftsToValue(list)}}));
    // An empty callback must not be wrapped: the lambda would count as set, and calling the empty
    // std::function inside it would throw. The wrapper drops the value that the panel passes on
    // closing.
    if (callback)
        params.callbacks["closeCallback"] = [callback = std::move(callback)](const Value&) { callback(); };
    open("commonGet", std::move(params));
}

// ---------------------------------------------------------------------------------------------------------
// Display order
// ---------------------------------------------------------------------------------------------------------

GiftList sortShowList(const RuleContext& ctx, const GiftList& list) {
    // The keys mean something different in each group: level, Star, power and Order for heroes,
    // Quality and Score for equipment, Order alone for items. Their direction is set by the
    // comparators below, so a key and its comparator have to change together.
    struct Keyed {
        Gift gift;
        int64_t k1 = 0, k2 = 0, k3 = 0, k4 = 0;
    };
    std::vector<Gift> medals, others;
    std::vector<Keyed> heroes, items, equips;
    std::map<int64_t, int64_t> powers;  // by hero id: the same tier is computed once
    for (const Gift& g : list) {
        // Copied without extra, so whatever the incoming gift carried there does not reach the
        // sorted list.
        const Gift plain{.category = g.category, .id = g.id, .count = g.count, .extra = {}};
        if (g.category == cat(GiftType::GiftTypeHero)) {
            const auto* row = heroRow(ctx, g.id);
            auto [it, fresh] = powers.try_emplace(g.id, 0);
            // The request holds only the hero id, not the gift's count, so entries of one hero at
            // levels 10 and 20 share one power. A hero without a row keeps the 0 put in by
            // try_emplace.
            if (fresh && row) {
                PnlInfoParams request;
                request.gid = g.id;
                it->second = getHeroPower(ctx, request).value_or(0);
            }
            heroes.push_back({plain, g.count, row ? row->Star : 0, it->second, row ? row->Order : 0});
        } else if (g.category == cat(GiftType::GiftTypeEquip)) {
            const auto* row = equipRow(ctx, g.id);
            equips.push_back({plain, row ? row->Quality : 0, row ? row->Score : 0, 0, 0});
        } else if (g.category == cat(GiftType::GiftTypeItem)) {
            if (const auto* row = itemRow(ctx, g.id)) items.push_back({plain, row->Order, 0, 0, 0});
        } else if (g.category == kGiftMedalPoint) {
            medals.push_back(plain);
        } else {
            others.push_back(plain);
        }
    }
    // Each key counts only when the ones before it tie: level 20 Star 3 comes first, then level 10
    // Star 6, then level 10 Star 5. The sort is stable, so gifts equal in every key keep their
    // order from the list.
    std::stable_sort(heroes.begin(), heroes.end(), [](const Keyed& a, const Keyed& b) {
        if (a.k1 != b.k1) return a.k1 > b.k1;
        if (a.k2 != b.k2) return a.k2 > b.k2;
        if (a.k3 != b.k3) return a.k3 > b.k3;
        return a.k4 < b.k4;
    });
    std::stable_sort(items.begin(), items.end(), [](const Keyed& a, const Keyed& b) { return a.k1 < b.k1; });
    std::stable_sort(equips.begin(), equips.end(), [](const Keyed& a, const Keyed& b) {
        if (a.k1 != b.k1) return a.k1 > b.k1;
        return a.k2 > b.k2;
    });
    GiftList out;
    // The input size is an upper limit, since items without a row were dropped above.
    out.reserve(list.size());
    out.insert(out.end(), medals.begin(), medals.end());
    out.insert(out.end(), others.begin(), others.end());
    // The order of this list is the display order of the three sorted groups.
    for (const auto* group : {&heroes, &items, &equips})
        for (const Keyed& k : *group) out.push_back(k.gift);
    return out;
}

// ---------------------------------------------------------------------------------------------------------
// Small rules
// ---------------------------------------------------------------------------------------------------------

bool checkHeroForceCounter(const RuleContext& ctx, int64_t gid1, int64_t gid2) {
    // Each pair is {countering Force, countered Force} and holds in that direction only. 4, 1, 2
    // and 8 form a ring, each beating the next and 8 beating 4 again, while 16 and 32 beat each
    // other. Force 4 against 1 is true, 1 against 4 is false, and 4 against 2 is false both ways.
    static constexpr std::pair<int64_t, int64_t> kCounters[] = {{4, 1}, {8, 4},   {1, 2},
                                                                {2, 8}, {16, 32}, {32, 16}};
    const auto* a = heroRow(ctx, gid1);
    const auto* b = heroRow(ctx, gid2);
    // Both lookups run before this test, so two missing heroes are both reported.
    if (!a || !b) return false;
    return std::any_of(std::begin(kCounters), std::end(kCounters),
                       [&](const auto& c) { return c.first == a->Force && c.second == b->Force; });
}

void adaptLabelByParent(eng::Node* label) {
    if (!label || !label->getParent()) return;
    // The parent's size is read once, at the time of the call, so a parent whose text changes
    // later needs another call. A parent of 120 x 30 puts the label at (119, 15).
    const eng::Size parent = label->getParent()->getContentSize();
    label->setAnchorPoint({0, 0.5f});
    label->setPosition(parent.width - 1, parent.height / 2);
}

int64_t getCostByNeedTable(const RuleContext& ctx, const GiftList& needs) {
    return ctx.prices.missingGoodsDiamonds(needs, [&ctx](int64_t itemId) -> std::optional<int64_t> {
        const Value* goods = ctx.store.peek("mall", itemId);
        // An entry without ori_price gives nullopt, which keeps "no mall price" apart from a price
        // of 0.
        if (!goods || !goods->isTable() || !goods->has("ori_price")) return std::nullopt;
        return goods->getInt("ori_price");
    });
}

double getValidNum(const Value& num, double defaultNum) {
    if (!num.isNumber()) return defaultNum;
    const double v = num.asNumber(0);
    // 3 stays 3, while 0.5, a negative number and NaN give the default, since NaN fails every
    // comparison. The default itself is not checked, so a default of 0 can come back.
    return v >= 1 ? v : defaultNum;
}

}  // namespace zq
