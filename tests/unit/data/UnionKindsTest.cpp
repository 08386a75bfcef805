/*
 * Applies union, hero loan, aid hero, championship and tip records, singly or as whole messages,
 * and reads back what the store keeps. A loan that names a hero is stored twice, as a receipt and
 * as a hero record of its own, and the tests follow both through the loan's end. Aid hero pushes
 * replace, merge, add or remove depending on their reason number. What goes to hooks instead of
 * the store, such as reminders, bosses and power requests, is read from the fixture's captures.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include "game/data/DataViews.h"
#include "tests/unit/data/KindsFixture.h"

namespace zq {
namespace {

using test::V;
using Union = test::Kinds;

// -- Own union --------------------------------------------------------------------------------------------

TEST_F(Union, MembershipStoresRankUnionValuesRemindersAndBosses) {
    store.setType("my_ally", "avatar", Value(3));
    // Seeded so that a reminder left alone (4) can be told from one overwritten with 0.
    reminds["APPLY"] = 4;
    // The nested union values are flattened: ally_id from the inner record and bbs from the outer
    // one both end up in my_ally. The four bosses have slots 1, 0, none and 2, which leaves two.
    apply("isInfoMyAllyRequired", R"({"ally_rank":2,"op_time":1000,
        "ally":{"ally":{"ally_id":77,"level":3,"flag":"f"},"bbs":"hi","qualification":{"auto_approve":true,"level":20}},
        "user_remind":{"cnt_invite":0},
        "ally_boss":[{"slot":1,"boss":10},{"slot":0,"boss":11},{"boss":12},{"slot":2,"boss":13}]})");
    EXPECT_EQ(store.get("user", "ally_rank").asInt(), 2);
    EXPECT_EQ(store.get("my_ally", "ally_id").asInt(), 77);
    EXPECT_EQ(store.get("my_ally", "avatar").asInt(), 3) << "a union record without avatar keeps the picture";
    EXPECT_EQ(store.get("my_ally", "bbs").str(), "hi");
    EXPECT_TRUE(store.get("my_ally", "qualification").getBool("auto_approve"));
    EXPECT_EQ(reminds, (std::map<std::string, int64_t>{{"APPLY", 4}, {"INVITE", 0}}))
        << "no ally_remind: APPLY stays";
    ASSERT_EQ(bosses.size(), 2u) << "slot 0 and no slot are skipped";
    EXPECT_EQ(bosses[1].getInt("boss"), 10);
    EXPECT_EQ(bosses[2].getInt("boss"), 13);

    // Unlike avatar above, name does not survive a union record that omits it.
    store.setType("my_ally", "name", Value("Old"));
    apply("isInfoAllyDetailRequired", R"({"ally":{"ally":{"ally_id":77,"level":4}},"power":5000})");
    EXPECT_EQ(store.peek("my_ally", "name"), nullptr) << "a union record without name clears it";
    EXPECT_EQ(store.get("my_ally", "power").asInt(), 5000);
    EXPECT_EQ(store.peek("my_ally", "funds"), nullptr);
    // A count of 0 is a real value and must be passed on; treating it as absent would leave the 4
    // standing.
    apply("isInfoMyAlly", R"({"ally_remind":{"cnt_apply":0}})");
    EXPECT_EQ(reminds["APPLY"], 0);
}

// -- Hero loans -------------------------------------------------------------------------------------------

TEST_F(Union, ABorrowedHeroGetsAHeroRecordWithItsClientComputedPower) {
    data.clearEvent();
    // Three receipts cover the cases: 51 names a hero, 52 has a hero_gid of 0 and 53 has no hero
    // at all. All three are stored as receipts, but only 51 yields a hero record.
    apply(
        "isCInfoMercenary_lend_me",
        R"([{"seqno":51,"op_time":9,"hero":{"uuid":3,"hero_gid":20105,"hero_lvl":165,"sum_equip_color":4,"sum_equip_level":0}},
                                          {"seqno":52,"hero":{"uuid":4,"hero_gid":0}},{"seqno":53}])");
    ASSERT_EQ(powersAsked.size(), 1u) << "only a receipt naming a hero computes a power";
    EXPECT_EQ(powersAsked[0].hero_gid, 20105);
    EXPECT_EQ(powersAsked[0].sum_equip_color, 4);
    const HeroView borrowed(store.get("my_mercenary", 51));
    EXPECT_EQ(borrowed.seqno(), 51);
    // The hero record takes the receipt's seqno as its uuid, not the 3 sent with the hero, so it
    // can be found and removed by the loan's number.
    EXPECT_EQ(borrowed.record().getInt("uuid"), 51);
    EXPECT_EQ(borrowed.gid(), 20105);
    EXPECT_EQ(borrowed.level(), 165);
    EXPECT_EQ(borrowed.equips(), (std::array<int64_t, 4>{0, 0, 0, 0}));
    // The fixture's power is level * 100 + colour * 10, here 16500 + 40 = 16540.
    EXPECT_EQ(borrowed.hero_power(), 165 * 100 + 4 * 10);
    EXPECT_EQ(store.get("mercenary_lend_me").size(), 3u) << "every receipt is stored";
    EXPECT_EQ(store.get("my_mercenary").size(), 1u);
    EXPECT_EQ(collected(), std::vector<int>{eventId_redPoint_mercenary_lend_me});

    // Three lists are applied but one event is expected: the player's own applications and own
    // loans raise no dot. The loan without a seqno is dropped.
    data.clearEvent();
    apply("isCInfoMercenary_apply_me", R"([{"seqno":60,"status":0}])");
    apply("isCInfoMercenary_my_apply", R"([{"seqno":61}])");
    apply("isCInfoMercenary_my_lend", R"([{"seqno":62},{"status":1}])");
    EXPECT_EQ(collected(), std::vector<int>{eventId_redPoint_mercenary_apply_me});
    EXPECT_EQ(store.get("mercenary_my_lend").size(), 1u);
}

TEST_F(Union, TheLoginPushOfLoansFillsAllFourLists) {
    data.setData("NtfMercenary",
                 V(R"({"reason":1,"my_apply":[{"seqno":1}],"apply_me":[{"seqno":2}],"my_lend":[{"seqno":3}],
                                      "lend_me":[{"seqno":4,"hero":{"hero_gid":9,"hero_lvl":2}}]})"));
    for (const char* field : {"mercenary_my_apply", "mercenary_apply_me", "mercenary_my_lend",
                              "mercenary_lend_me", "my_mercenary"})
        EXPECT_EQ(store.get(field).size(), 1u) << field;
    // Level 2 with no equipment gives 2 * 100 = 200, so the push computes powers just as the
    // single record did.
    EXPECT_EQ(HeroView(store.get("my_mercenary", 4)).hero_power(), 200);
}

TEST_F(Union, AnEndedLoanTakesItsBorrowedHeroAlong) {
    // Doubled braces are fmt's escape for literal ones; the one single pair takes the seqno. Three
    // loans are set up so that each way of ending one has its own hero.
    auto lend = [&](int seqno) {
        data.setData("NtfMercenary",
                     V(fmt::format(R"({{"reason":5,"lend_me":[{{"seqno":{},"status":1,"hero":{{"hero_gid":9}}}}]}})",
                                   seqno)));
    };
    lend(4);
    lend(5);
    lend(6);
    ASSERT_EQ(store.get("my_mercenary").size(), 3u);
    data.setData("NtfMercenary", V(R"({"reason":10,"lend_me":[{"seqno":4}]})"));
    EXPECT_EQ(store.peek("my_mercenary", 4), nullptr) << "a hero no longer valid";
    // The reply ends the loan yet still updates the receipt: the hero record goes, while status 9
    // is stored under mercenary_lend_me.
    data.setData("ReqMercenaryAction", V(R"({"action":9,"seqno":5,"lend_me":{"seqno":5,"status":9}})"));
    EXPECT_EQ(store.peek("my_mercenary", 5), nullptr) << "a returned hero";
    EXPECT_EQ(store.get("mercenary_lend_me", 5).getInt("status"), 9);
    // Carries no list at all, so the reason alone has to clear the remaining hero, number 6.
    data.setData("NtfMercenary", V(R"({"reason":2})"));
    EXPECT_EQ(store.get("my_mercenary").size(), 0u) << "the week's end";
}

// -- Friends' aid heroes ----------------------------------------------------------------------------------

TEST_F(Union, AidHeroPushesFollowTheirReason) {
    // Looks the list up anew on each call, because a push may replace the stored table and a kept
    // Value could then show the old one.
    auto held = [&] { return store.get("dispatchHeroList", 900); };
    auto push = [&](int reason, const char* heroes) {
        data.setData(
            "NtfDispatchHero",
            V(fmt::format(R"({{"reason":{},"dispatch_hero_list":[{{"user_id":900,"dispatch_hero":{}}}]}})",
                          reason, heroes)));
    };
    push(1, R"([{"uuid":1,"gid":10,"level":5,"status":1},{"uuid":2,"gid":20,"level":6}])");
    EXPECT_EQ(held().size(), 2u);
    EXPECT_FALSE(held().getTable(1).has("status")) << "busy or free is not stored";

    // Writes a marker into the stored entry itself. It tells a merge, which keeps it, from a
    // replacement, which loses it.
    held().getTable(2).set("note", Value("kept"));
    // Reason 3 merges by uuid: hero 2 gets level 7 and keeps gid 20, and hero 3 is new.
    push(3, R"([{"uuid":2,"level":7},{"uuid":3,"gid":30,"level":1}])");
    EXPECT_EQ(held().getTable(2).getInt("level"), 7);
    EXPECT_EQ(held().getTable(2).getInt("gid"), 20) << "a change keeps what it does not list";
    EXPECT_EQ(held().getTable(2).getString("note"), "kept");
    EXPECT_EQ(held().getTable(3).getInt("gid"), 30) << "a change for a hero not listed adds it";

    push(2, R"([{"uuid":2,"gid":21,"level":8}])");
    EXPECT_FALSE(held().getTable(2).has("note")) << "an added hero's entry is replaced";
    // Reason 4 removes by uuid. Of heroes 1, 2 and 3 the first goes; 44 is not held and is
    // ignored.
    push(4, R"([{"uuid":1},{"uuid":44}])");
    EXPECT_EQ(held().size(), 2u);
    EXPECT_FALSE(held().has(1));

    push(7, R"([{"uuid":5,"gid":50,"level":1}])");
    EXPECT_EQ(held().size(), 2u) << "an unknown reason changes nothing";
    push(1, "[]");
    EXPECT_EQ(held().size(), 0u) << "the login synchronisation replaces the list";

    // Same kind and same shape as the pushes above, but under another message type, which is what
    // decides here.
    data.apply("isInfoDispatchHeroList", V(R"([{"user_id":901,"dispatch_hero":[{"uuid":1}]}])"),
               DealArgs{.msgType = "NtfFriend", .msg = nullptr});
    EXPECT_EQ(store.peek("dispatchHeroList", 901), nullptr) << "only the aid-hero push stores aid heroes";
}

// -- Championship and tip events --------------------------------------------------------------------------

TEST_F(Union, TipEventsStoreTheirParamsAndRaiseTheirRedDots) {
    const struct {
        const char* name;
        int reason;
        std::vector<int> events;
    } cases[] = {
        {"arena league", 1, {}},
        {"championship", 2, {eventId_redPoint_mathTeam}},
        {"challenged in the arena", 3, {eventId_redPoint_arenaFightLog}},
    };
    // All three reasons store their params; they differ in the red dot raised, and reason 1 raises
    // none.
    for (const auto& c : cases) {
        data.clearEvent();
        apply("isInfoTipsEvent", fmt::format(R"([{{"reason":{},"params":[5,6]}}])", c.reason));
        EXPECT_EQ(store.get("tipsEvent", c.reason).len(), 2) << c.name;
        EXPECT_EQ(collected(), c.events) << c.name;
    }
    // The loop left params under reason 2, so the null checked next means they were removed.
    apply("isInfoTipsEventRequired", R"({"reason":2})");
    EXPECT_EQ(store.peek("tipsEvent", 2), nullptr) << "absent params clear the entry";

    // In both lists the second entry lacks its key, user_id or group, and is skipped.
    apply("isInfoChampionshipUser_clientDefine", R"([{"user_id":5,"score":9},{"score":1}])");
    apply("isInfoArenaUserChampionshipGroup", R"([{"group":2,"user_id":[5,6]},{"user_id":[7]}])");
    EXPECT_EQ(store.get("championshipUser").size(), 1u);
    EXPECT_EQ(store.get("championshipGroup", 2).len(), 2);
    EXPECT_EQ(store.get("championshipGroup").size(), 1u);
}

}  // namespace
}  // namespace zq
