/*
 * Turns server replies and stored friend state into sorted, ready-to-draw rows for the friend and
 * loan screens. Records come in as loosely typed Value tables, are joined with hero rows from the
 * design tables where needed, and leave as plain structs or copies. The loan functions match the
 * player's own applications from the store against what the server offers, and log and drop heroes
 * without a row. The application rows and the button numbers share one cell type scheme, so those
 * functions must change together.
 */
#include "game/friends/FriendRules.h"

#include <algorithm>
#include <fmt/format.h>
#include <set>

#include "game/chat/ChatMgr.h"
#include "game/rules/HeroSort.h"

namespace zq {
namespace {

// Copies nested tables level by level, while other values are returned as they are. A table that
// contains itself would recurse without end.
Value deepCopy(const Value& v) {
    if (!v.isTable()) return v;
    Value out = Value::newTable();
    for (auto [key, item] : *v.table()) out.set(key.toValue(), deepCopy(item));
    return out;
}

}  // namespace

std::vector<Value> sortFriends(const std::vector<Value>& friends, double serverTime) {
    struct Keyed {
        Value record;
        double age;
        int64_t level;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(friends.size());
    for (const Value& f : friends) {
        const int64_t online = f.getInt("online_time");
        // An online_time of 0 or less gives age 0, which sorts first. With server time 1000, a
        // friend last seen at 900 gets age 100 and follows one seen at 950 with age 50.
        keyed.push_back({deepCopy(f), online > 0 ? serverTime - static_cast<double>(online) : 0.0,
                         f.getTable("user").getInt("usr_lvl")});
    }
    std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        // Level decides only between equal ages, which mainly means the friends at age 0.
        if (a.age != b.age) return a.age < b.age;
        if (a.level != b.level) return a.level > b.level;
        // std::sort doesn't keep equal elements in order, so the user id settles the remaining
        // ties and the list doesn't shuffle between refreshes.
        return a.record.getTable("user").getInt("user_id") < b.record.getTable("user").getInt("user_id");
    });
    std::vector<Value> out;
    out.reserve(keyed.size());
    for (Keyed& k : keyed) out.push_back(std::move(k.record));
    return out;
}

bool isFriendPointWaiting(const FriendPointState& state, int64_t userId) {
    return state.pend.contains(userId) && !state.recv.contains(userId);
}

FriendPointBatch friendPointBatch(const std::vector<Value>& sortedFriends, const FriendPointState& state) {
    FriendPointBatch batch;
    for (const Value& f : sortedFriends) {
        const int64_t id = f.getTable("user").getInt("user_id");
        // Records without a user id read as 0 and can't be asked for. One friend may land in both
        // lists, as the two tests are independent.
        if (id == 0) continue;
        if (!state.sent.contains(id)) batch.sent.push_back(id);
        if (isFriendPointWaiting(state, id)) batch.recv.push_back(id);
    }
    return batch;
}

bool canFriendPointBatch(const FriendPointState& state) {
    // One full limit isn't enough to block the button, because the other half of the batch can
    // still do something.
    return state.sent.size() < kFriendPointSendMax || state.recv.size() < kFriendPointRecvMax;
}

std::vector<MercenaryGridEntry> mercenaryGrid(const RuleContext& ctx, const Value& reply, int64_t force) {
    std::vector<MercenaryGridEntry> out;
    const Value ids = reply.getTable("hero_gid");
    const Value tops = reply.getTable("top_hero_gid");
    // The hero codes of my open applications, whatever their tier.
    std::set<int64_t> appliedCodes;
    const Value applies = ctx.store.get("mercenary_my_apply");
    if (applies.isTable())
        for (auto [key, r] : *applies.table())
            if (const int64_t gid = r.getTable("hero").getInt("hero_gid"); gid != 0)
                if (const auto code = getCodeByGid(ctx, gid)) appliedCodes.insert(*code);
    // Value lists count from 1. The id list sets the length, and the tiers are read at the same
    // positions.
    const int64_t n = ids.len();
    for (int64_t i = 1; i <= n; ++i) {
        const int64_t heroGid = ids.getInt(i);
        if (heroGid == 0) continue;
        const int64_t top = tops.getInt(i);  // a shorter list leaves the rest grey
        // Camp and hero code come from the offered hero, while star and order come from the tier
        // shown. Without a tier both are the same row, and the entry gets star 0 whatever the row
        // says.
        const auto* own = ctx.cfg.get_t_kd_cfg_hero_by(heroGid);
        const auto* shown = top != 0 ? ctx.cfg.get_t_kd_cfg_hero_by(top) : own;
        if (!own || !shown) {
            ctx.log.warn(fmt::format("mercenary grid: no hero row for {} (tier {}); left out", heroGid, top));
            continue;
        }
        if (force != num(ForceType::ForceTypeAll) && own->Force != force) continue;
        out.push_back({.heroGid = heroGid,
                       .gid = top != 0 ? top : heroGid,
                       .star = top != 0 ? shown->Star : 0,
                       .order = shown->Order,
                       .is_my_apply = appliedCodes.contains(own->Code)});
    }
    // The stable sort keeps the server's order for entries equal in star and order.
    std::stable_sort(out.begin(), out.end(), [](const MercenaryGridEntry& a, const MercenaryGridEntry& b) {
        if (a.star != b.star) return a.star > b.star;
        return a.order < b.order;
    });
    return out;
}

std::pair<int64_t, int64_t> mercenaryReturnLeft(int64_t expired, double serverTime) {
    const int64_t left = std::max<int64_t>(0, expired - static_cast<int64_t>(serverTime));
    // With 100000 seconds left this gives 1 day and 13600 / 3600 = 3 hours. Under an hour it gives
    // 0 and 0.
    return {left / 86400, left % 86400 / 3600};
}

std::vector<MercenaryHireRow> mercenaryHireRows(const RuleContext& ctx, const Value& reply,
                                                const MercenaryPowerFn& power) {
    std::vector<MercenaryHireRow> rows;
    std::vector<Value> mine;
    const Value applies = ctx.store.get("mercenary_my_apply");
    if (applies.isTable())
        for (auto [key, r] : *applies.table())
            if (r.isTable() && r.getTable("hero").getInt("hero_gid") != 0) mine.push_back(r);
    const Value offers = reply.getTable("mercenary");
    const int64_t n = offers.len();
    for (int64_t i = 1; i <= n; ++i) {
        const Value offer = offers.getTable(i);
        const int64_t gid = offer.getInt("hero_gid");
        const auto* hero = ctx.cfg.get_t_kd_cfg_hero_by(gid);
        if (!hero) {
            ctx.log.warn(fmt::format("mercenary hire list: no hero row for {}; offer left out", gid));
            continue;
        }
        MercenaryHireRow row;
        row.owner = offer.getInt("owner");
        row.uuid = offer.getInt("uuid");
        row.gid = gid;
        row.star = hero->Star;
        row.leaser = offer.getTable("leaser");
        // A leaser with a user id marks the hero as lent, and a lent hero reports no applications,
        // whatever number the server sent.
        row.numLend = row.leaser.getInt("user_id") != 0 ? 1 : 0;
        row.numApplyNum = row.numLend ? 0 : offer.getInt("applies");
        for (const Value& r : mine) {
            const Value h = r.getTable("hero");
            // Owner and uuid must both match. The first hit supplies the seqno of the player's
            // application.
            if (h.getInt("owner") == row.owner && h.getInt("uuid") == row.uuid) {
                row.num_my_apply = 1;
                row.seqno = r.getInt("seqno");
                break;
            }
        }
        row.level = reply.getInt("hero_lvl");
        // The hero's MaxStarLev caps the level sent by the server; 0 means no cap.
        if (hero->MaxStarLev > 0) row.level = std::min(row.level, hero->MaxStarLev);
        row.equipTable =
            getMercenaryEquipTable(ctx, gid, reply.getInt("sum_equip_color"), reply.getInt("sum_equip_level"));
        // Level and equipment must be settled first, since the rating takes both. The test matters
        // because calling an empty std::function throws.
        row.power = power ? power(gid, row.level, row.equipTable) : 0;
        rows.push_back(std::move(row));
    }
    std::sort(rows.begin(), rows.end(), [](const MercenaryHireRow& a, const MercenaryHireRow& b) {
        if (a.num_my_apply != b.num_my_apply) return a.num_my_apply > b.num_my_apply;
        if (a.numLend != b.numLend) return a.numLend < b.numLend;
        if (a.star != b.star) return a.star > b.star;
        if (a.power != b.power) return a.power > b.power;
        // Owner and uuid come last to give rows of equal rank a fixed order.
        if (a.owner != b.owner) return a.owner < b.owner;
        return a.uuid < b.uuid;
    });
    return rows;
}

std::vector<MercenaryApplyRow> mercenaryApplyRows(const std::vector<MercenaryApplyGroup>& groups,
                                                  const std::vector<bool>& folded) {
    std::vector<MercenaryApplyRow> rows;
    rows.reserve(groups.size());
    for (size_t i = 0; i < groups.size(); ++i) {
        const size_t n = groups[i].entries.size();
        // A list shorter than the groups is allowed. The index test comes first, so folded is
        // never read past its end.
        const bool fold = i >= folded.size() || folded[i];
        MercenaryApplyRow row{.cellType = 1, .index = i, .height = kApplyFrameHeight + kApplyRowHeight};
        if (n >= 2 && fold) row.cellType = 2;
        if (n >= 2 && !fold) {
            // Three applications unfolded give type 10003 and height 60 + 3 * 125 = 435; folded,
            // the same group is type 2 and 185 high. Groups of fewer than two entries keep type 1
            // whatever the flag says.
            row.cellType = kApplyUnfoldedBase + static_cast<int>(n);
            row.height = kApplyFrameHeight + kApplyRowHeight * static_cast<float>(n);
        }
        rows.push_back(row);
    }
    return rows;
}

int64_t applyButtonId(int cellType, size_t row, size_t k) {
    if (cellType <= kApplyUnfoldedBase) return static_cast<int64_t>(row);
    // Row 2, applicant 3 becomes 2 * 20000 + 3 = 40003. Reading it back needs k below 20000 and
    // rows counted from 1, as row 0 would look like a bare row number.
    return static_cast<int64_t>(row) * kApplyButtonStride + static_cast<int64_t>(k);
}

std::pair<size_t, size_t> applyButtonRowAndIndex(int64_t id) {
    if (id < kApplyButtonStride) return {static_cast<size_t>(id), 1};
    // 40003 splits into 40003 / 20000 = 2 and remainder 3, undoing applyButtonId.
    return {static_cast<size_t>(id / kApplyButtonStride), static_cast<size_t>(id % kApplyButtonStride)};
}

FriendListFit friendListFit(float usableHeight, float gridShrinkMax, float upperHeight) {
    FriendListFit fit;
    fit.delta = usableHeight - 1280;
    fit.gridDelta = std::max(fit.delta, -gridShrinkMax);
    const float missing = fit.gridDelta - fit.delta;
    // With a usable height of 1100, a shrink limit of 100 and an upper height of 400, delta is
    // -180 and gridDelta -100. The missing 80 scales the upper area to 320 / 400 = 0.8. Taller
    // screens miss nothing and keep scale 1, and an upper height of 0 skips the division.
    if (missing > 0 && upperHeight > 0) fit.upperScale = std::max(0.0F, (upperHeight - missing) / upperHeight);
    return fit;
}

}  // namespace zq
