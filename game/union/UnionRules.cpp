/*
 * Answers questions about the player's union standing, fragments and red dots from the store, the
 * config tables, the push state and the chat. The rank is the base: isJoinUnion and isGetUserApply
 * both read it through getUnionRank. Most functions only read; clearUnionData and
 * updateInfoKingdomPlus change what they are given.
 */
#include "game/union/UnionRules.h"

#include <algorithm>
#include <set>

#include "game/chat/ChatMgr.h"
#include "game/city/FuncUnlock.h"
#include "game/core/Define.h"
#include "game/core/ValueLists.h"
#include "game/data/DataViews.h"
#include "game/net/push/PushState.h"

namespace zq {

// The player's union rank is stored among the user values; my_ally never carries it.
int64_t getUnionRank(dataMgr& store) {
    const Value* rank = store.peek("user", "ally_rank");
    return rank ? rank->asInt(0) : 0;
}

bool isJoinUnion(dataMgr& store) {
    return getUnionRank(store) > 0;
}

int64_t getUnionID(dataMgr& store) {
    const Value* id = store.peek("my_ally", "ally_id");
    return id ? id->asInt(0) : 0;
}

void clearUnionData(ChatMgr& chat, MyAlly& ally) {
    chat.removeAllyClearAllyData();
    ally.members = Value::newTable();
}

std::string getUnionFullName(dataMgr& store) {
    auto text = [&store](std::string_view f) {
        const Value* v = store.peek("my_ally", f);
        return v && v->isString() ? v->asString() : std::string();
    };
    // The brackets are added even when both fields are absent, so the result is then "[]" and not
    // an empty string.
    return "[" + text("flag") + "]" + text("name");
}

bool isComposeHeroInBag(const RuleContext& ctx) {
    const Value items = ctx.store.get("items");
    const Table* t = items.table();
    if (!t) return false;
    // The entry supplies only its gid; the amount held is looked up by that id in the overload
    // below.
    for (auto entry : *t)
        if (isComposeHeroInBag(ctx, entry.value.getInt("gid"))) return true;
    return false;
}

bool isComposeHeroInBag(const RuleContext& ctx, int64_t itemId) {
    const auto* row = ctx.cfg.get_t_kd_cfg_props_by(itemId);
    // Refusing a Param3 of 0 or less also protects the division below. With a Param3 of 10, 9 held
    // fragments fail and 10 pass.
    if (!row || row->BagType != num(ItemBagType::ItemBagTypeFragment) || row->Param3 <= 0) return false;
    return getItemNum(ctx.store, itemId) / row->Param3 >= 1;
}

int64_t getUserUnionPoint(dataMgr& store) {
    return store.get("user", "ally_point").asInt(0);
}

bool isHaveCanAttrackUnionBoss(const RuleContext& ctx) {
    if (!isUnlock_FuncType(ctx, FuncType::FuncType_Union)) return false;
    const PushState* push = ctx.push();
    // Without a push state the list is nil, which counts as empty and gives true on the next line.
    const Value bosses = push ? push->myAlly.boss : Value();
    if (!bosses.isTable() || bosses.size() == 0) return true;
    for (const auto& row : ctx.cfg.t_kd_cfg_boss_guild()) {
        // A boss counts only when a config row names it; a record that matches none is ignored.
        // With max_fight 3 and has_fight 2, one fight is left and the answer is true.
        for (auto [slot, boss] : *bosses.table()) {
            if (!boss.isTable() || boss.getInt("boss") != row.Npc) continue;
            if (boss.getInt("max_fight") - boss.getInt("has_fight") > 0) return true;
        }
    }
    return false;
}

bool isGetUserApply(const RuleContext& ctx, const UnionReminds& reminds) {
    if (!isUnlock_FuncType(ctx, FuncType::FuncType_Union)) return false;
    return getUnionRank(ctx.store) >= kUnionApproveRank && reminds.APPLY > 0;
}

bool isNewFriendApply(const ChatMgr& chat) {
    return chat.hasUnseenFriendApply();
}

bool isNewFriendPoint(const ChatMgr& chat) {
    const FriendPointState& point = chat.friendPoint();
    const bool sendLeft = point.sent.size() < kFriendPointSendMax;
    const bool recvLeft = point.recv.size() < kFriendPointRecvMax;
    if (!sendLeft && !recvLeft) return false;
    // A direction whose limit is used up is skipped for every friend. If sending is exhausted,
    // only a friend with a pending point that hasn't been received yet gives true.
    for (const Value& record : chat.getFrientList()) {
        const int64_t id = record.get("user").getInt("user_id");
        if (sendLeft && !point.sent.contains(id)) return true;
        if (recvLeft && point.pend.contains(id) && !point.recv.contains(id)) return true;
    }
    return false;
}

void updateInfoKingdomPlus(Value& ntfKingdomPlus, const Value& records, std::string_view kind,
                           bool repeated) {
    if (!ntfKingdomPlus.isTable()) ntfKingdomPlus = Value::newTable();
    // The list is worked on as a plain vector and written back at the end, so the merge can
    // search, replace and erase by plus_id.
    Value list = ntfKingdomPlus.get("kingdom_plus");
    std::vector<Value> entries = valuesOf(list);
    auto merge = [&](const Value& record) {
        if (!record.isTable() || record.getInt("plus_id") <= 0) return;
        const int64_t id = record.getInt("plus_id");
        auto it = std::find_if(entries.begin(), entries.end(),
                               [id](const Value& e) { return e.getInt("plus_id") == id; });
        if (kind == "del") {
            // Deleting an id that isn't in the list changes nothing.
            if (it != entries.end()) entries.erase(it);
        } else if (it != entries.end()) {
            *it = clone(record);
        } else {
            entries.push_back(clone(record));
        }
    };
    if (repeated) {
        // Records are merged in turn, so when two carry the same plus_id the later one wins.
        for (const Value& record : valuesOf(records)) merge(record);
    } else {
        merge(records);
    }
    // Pushing the survivors into a new table leaves no gap after a removal: ids 4, 7, 9 with 7
    // deleted become 4, 9 in the same order.
    Value out = Value::newTable(entries.size());
    for (Value& e : entries) out.push(std::move(e));
    ntfKingdomPlus.set("kingdom_plus", std::move(out));
}

}  // namespace zq
