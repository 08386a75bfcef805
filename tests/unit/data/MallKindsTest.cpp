/*
 * Checks how shop, mall, top-up, fund and VIP records are merged into the store: what a new record
 * replaces, which absent values keep the stored one and which clear it. Most cases apply a kind
 * directly, but the purchase test goes through setData, because there the message name and the
 * action decide how much of the shop is replaced. Each of the four shops fills two store fields,
 * one with slots by idx and one with values such as the expiry.
 */
#include <gtest/gtest.h>

#include "game/data/DataViews.h"
#include "tests/unit/data/KindsFixture.h"

namespace zq {
namespace {

using test::V;
using Mall = test::Kinds;

// -- Shops ------------------------------------------------------------------------------------------------

Value heroShopReply(int action) {
    // The body holds one bought slot, idx 2; only the action differs between the replies, so it
    // alone explains a different outcome.
    Value body = V(R"({"store_hero":{"expired":900,"store_item":[{"idx":2,"has_buy":1}]}})");
    body.set("action", Value(action));
    return body;
}

TEST_F(Mall, APurchaseReplacesItsSlotsWhileEveryOtherShopMessageBringsTheWholeShop) {
    const struct {
        const char* name;
        const char* message;
        Value body;
        // 3 means the reply was merged into the held slots, 1 that the held slots were dropped for
        // the one received.
        size_t slotsLeft;
    } cases[] = {
        {"purchase", "ReqStoreAction", heroShopReply(1), 3},
        {"query", "ReqStoreAction", heroShopReply(0), 1},
        {"refresh", "ReqStoreAction", heroShopReply(2), 1},
        {"push", "NtfStore", V(R"({"reason":1,"store_hero":{"store_item":[{"idx":2,"has_buy":1}]}})"), 1},
    };
    for (const auto& c : cases) {
        // Each row starts from three slots not yet bought. Without the refill, the rows after the
        // query would start with a single slot and could not show a replacement.
        store.del("shopHero");
        for (int idx = 1; idx <= 3; ++idx)
            store.setType("shopHero", idx, Value::record({{"idx", Value(idx)}, {"has_buy", Value(0)}}));
        data.setData(c.message, c.body);
        EXPECT_EQ(store.get("shopHero").size(), c.slotsLeft) << c.name;
        EXPECT_EQ(store.get("shopHero", 2).getInt("has_buy"), 1) << c.name;
    }
    // Only the slots are deleted between rows, so the 900 from the replies is still there when the
    // push, which has no expiry, runs last.
    EXPECT_EQ(store.get("shopHeroOther", "expired").asInt(), 900)
        << "the push without expiry leaves the stored one";
}

TEST_F(Mall, EachShopKindFillsItsOwnFields) {
    const struct {
        const char* kind;
        const char* slots;
        const char* values;
        // Tells whether this shop stores key_node. The record below sends it to all four, so a
        // missing value means it was ignored, not that it never came.
        bool keyed;
    } shops[] = {
        {"isInfoStoreHeroRequired", "shopHero", "shopHeroOther", false},
        {"isInfoStoreLabyrinthRequired", "shopMaze", "shopMazeOther", false},
        {"isInfoStoreEquipRequired", "shopUnion", "shopUnionOther", true},
        {"isInfoStoreMarketRequired", "shopBlack", "shopBlackOther", true},
    };
    for (const auto& s : shops) {
        apply(
            s.kind,
            R"({"expired":50,"key_node":7,"refreshed":2,"store_item":[{"idx":1},{"idx":4},{"price":{"cat":2}}]})");
        EXPECT_EQ(store.get(s.slots).size(), 2u) << s.kind << ": a slot without idx stores nothing";
        EXPECT_EQ(store.get(s.values, "expired").asInt(), 50) << s.kind;
        EXPECT_EQ(store.peek(s.values, "key_node") != nullptr, s.keyed) << s.kind;
        // A record without store_item empties the slots, from 2 to 0, although its missing expiry
        // leaves the 50 in place.
        apply(s.kind, R"({"refreshed":3})");
        EXPECT_EQ(store.get(s.slots).size(), 0u) << s.kind;
        EXPECT_EQ(store.get(s.values, "expired").asInt(), 50) << s.kind << ": no expiry keeps the stored one";
        if (s.keyed) {
            EXPECT_EQ(store.get(s.values, "key_node").asInt(), 7)
                << s.kind << ": no key node keeps the stored one";
        }
    }
    apply("isInfoStoreItem", R"([{"idx":1}])");
    // A named variable, because extData takes its address and the value has to live until apply
    // returns.
    const Value other = V(R"({"shopType":5})");
    data.apply("isInfoStoreItem", V(R"([{"idx":1}])"), DealArgs{.extData = &other});
    apply("isInfoStoreContractRequired", R"({"store_item":[{"idx":1}]})");
    // The slots were emptied by the second record in the loop above, so any slot found here must
    // come from the three applies just before.
    for (const char* field : {"shopHero", "shopMaze", "shopUnion", "shopBlack"})
        EXPECT_EQ(store.get(field).size(), 0u)
            << field << ": slots without a shop type of the four go nowhere";
}

// -- Mall, top-ups, VIP -----------------------------------------------------------------------------------

TEST_F(Mall, MallGoodsRebuildTheBuyListsOnceAfterTheWholeList) {
    size_t goodsWhenBuilt = 0;
    // The number of goods is read while the event runs. 3 shows that the whole list was stored
    // first, and that the fourth entry, which has no item_gid, was not.
    OwnerHandle stored =
        store.events().mallGoodsStored.subscribe([&] { goodsWhenBuilt = store.get("mall").size(); });
    data.apply("isInfoMall",
                 V(R"([{"item_gid":1,"ori_price":5},{"item_gid":2},{"item_gid":3},{"ori_price":9}])"));
    EXPECT_EQ(buyListBuilds, 1);
    EXPECT_EQ(goodsWhenBuilt, 3u);
}

TEST_F(Mall, TopupEntriesAreReplacedWhole) {
    // The second entry has no topup_gid and stores nothing, which leaves a size of 1.
    apply("isInfoTopupItem", R"([{"topup_gid":5,"maj_type":3,"is_promote_sales":true},{"cents":99}])");
    EXPECT_TRUE(store.get("topupItem", 5).getBool("is_promote_sales"));
    EXPECT_EQ(store.get("topupItem").size(), 1u);
    // The same id arrives without the mark; a merge of the two records would have kept it as true.
    apply("isInfoTopupItemRequired", R"({"topup_gid":5,"maj_type":3})");
    EXPECT_FALSE(store.get("topupItem", 5).has("is_promote_sales"))
        << "the promotion mark goes with the old entry";
}

TEST_F(Mall, FirstTopupEventFundVipAndUserPlus) {
    const struct {
        const char* name;
        const char* record;
        int64_t hasTopup, curPoint;
    } cases[] = {
        {"absent flags and points read 0", R"({"has_taken":false})", 0, 0},
        {"true is 1", R"({"has_topup":true,"cur_point":30,"max_point":60})", 1, 30},
    };
    for (const auto& c : cases) {
        apply("isInfoInfoEvt1stTopupBonusRequired", c.record);
        // The fallback of -1 keeps a missing value from passing as a stored 0. has_taken below is
        // false in the first row and absent in the second, and both must read 0.
        EXPECT_EQ(store.get("evt_1st_topup_bonus", "has_topup").asInt(-1), c.hasTopup) << c.name;
        EXPECT_EQ(store.get("evt_1st_topup_bonus", "cur_point").asInt(-1), c.curPoint) << c.name;
        EXPECT_EQ(store.get("evt_1st_topup_bonus", "has_taken").asInt(-1), 0) << c.name;
    }
    EXPECT_EQ(store.peek("evt_1st_topup_bonus", "bonus"), nullptr);

    // Drops the events of the records above, so the list compared below belongs to the fund and
    // VIP records only; two fund records give one mall event.
    data.clearEvent();
    apply("isInfoFundRequired", R"({"taken":[1,3]})");
    EXPECT_EQ(store.get("fund", "taken").len(), 2);
    // Unlike a shop's expiry, an absent taken list is not kept.
    apply("isInfoFundRequired", "{}");
    EXPECT_EQ(store.peek("fund", "taken"), nullptr) << "a record without taken clears it";
    apply("isBitFlagVipBonused", "6");
    EXPECT_EQ(store.get("user", "bit_flag_vip_bonused").asInt(), 6);
    EXPECT_EQ(collected(), (std::vector<int>{eventId_redPoint_mallActivity, eventId_redPoint_mallVip}));

    // The second record has no gid, so only the entry under 3 is stored.
    apply("isInfoUserPlus", R"([{"gid":3,"val":10},{"val":4}])");
    EXPECT_EQ(store.get("userPlus", 3).getInt("val"), 10);
    EXPECT_EQ(store.get("userPlus").size(), 1u);
}

}  // namespace
}  // namespace zq
