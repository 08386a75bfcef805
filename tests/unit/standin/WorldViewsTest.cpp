// The typed reads of a player's world records: each field read as stored (numbers or decimal strings), and
// every record the world may hold malformed (absent, of another kind, a list with strays) reading its
// fallback instead of throwing.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tools/standin/FightSim.h"
#include "tools/standin/WorldViews.h"

namespace {

using nlohmann::json;
using namespace standin;

// Feeds small hand-written JSON records to the typed views and compares what they read; no server
// is involved. The tests pair a well-formed record, with some numbers deliberately written as
// strings, with malformed ones that must give the documented fallbacks. Some results are plain
// values, while others point into the parsed JSON and are checked by address, so the JSON is kept
// in a named variable wherever a view outlives the statement that made it. Where a getter takes an
// argument, that argument is the fallback, often chosen so that it cannot be mistaken for a stored
// value.
TEST(StandinWorldViews, UserReadsItsFieldsAndFallsBackWhenMalformed) {
    const json full = json::parse(R"({"user": {"user_id": 501, "name": "Ann", "avatar": "3", "usr_lvl": 17,
                                               "vip_lvl": 4, "born_srvr": 2}})");
    const UserView ann = userOf(full);
    EXPECT_EQ(ann.userId(), 501);
    EXPECT_EQ(ann.name(), "Ann");
    EXPECT_EQ(ann.avatar(1), 3);
    EXPECT_EQ(ann.level(1), 17);
    EXPECT_EQ(ann.vipLevel(), 4);
    EXPECT_EQ(ann.bornServer(), 2);

    // The texts cover no user at all, a user that is a number, a user whose fields have the wrong
    // kinds, and a player record that is itself a list or null.
    for (const char* text :
         {R"({})", R"({"user": 7})", R"({"user": {"name": 12, "usr_lvl": "x"}})", R"([1, 2])", R"(null)"}) {
        SCOPED_TRACE(text);
        const json player = json::parse(text);
        const UserView user = userOf(player);
        EXPECT_EQ(user.userId(), 0);
        EXPECT_EQ(user.name(), "");
        // The caller picks what an unknown level reads as: 0 by default, or the 1 passed on the
        // next line. A home server that is missing reads as 1 without being asked.
        EXPECT_EQ(user.level(), 0);
        EXPECT_EQ(user.level(1), 1);
        EXPECT_EQ(user.avatar(1), 1);
        EXPECT_EQ(user.vipLevel(), 0);
        EXPECT_EQ(user.bornServer(), 1);
        // Callers may treat the record as an object without checking, even when the player has no
        // user.
        EXPECT_TRUE(user.record().is_object());
    }
}

TEST(StandinWorldViews, MembershipAndUnionRecords) {
    const json member = json::parse(
        R"({"my_ally": {"ally_id": "7", "ally_rank": 3, "op_time": 1767600000, "activity": 40, "ally_point": 9}})");
    const MembershipView m = membershipOf(member);
    // The id is stored as the string "7" and must come out as a number equal to one stored
    // plainly.
    EXPECT_EQ(m.allyId, 7);
    EXPECT_EQ(m.rank, 3);
    EXPECT_EQ(m.opTime, 1767600000);
    EXPECT_EQ(m.activity, 40);
    EXPECT_EQ(m.allyPoint, 9);
    // Having no record, having one of the wrong kind and having one with zeros all read as
    // belonging to no union, so callers need just one test for it.
    for (const char* text :
         {R"({})", R"({"my_ally": []})", R"({"my_ally": {"ally_id": 0, "ally_rank": 0}})"}) {
        SCOPED_TRACE(text);
        // The parsed text is a temporary that is gone after this statement. That works because the
        // membership holds plain values and does not look back into the JSON.
        const MembershipView none = membershipOf(json::parse(text));
        EXPECT_EQ(none.allyId, 0);
        EXPECT_EQ(none.rank, 0);
        EXPECT_EQ(none.opTime, 0);
    }

    const json u = json::parse(R"({"ally": {"ally_id": 7, "level": 4, "name": "North"}, "activity": 3})");
    EXPECT_EQ(unionIdOf(u), 7);
    EXPECT_EQ(unionLevelOf(u), 4);
    EXPECT_EQ(unionNameOf(u), "North");
    // A union record without its base reads as no union of level 1.
    for (const char* text : {R"({})", R"({"ally": "North"})", R"({"ally": {"name": 5}})"}) {
        SCOPED_TRACE(text);
        const json bare = json::parse(text);
        EXPECT_EQ(unionIdOf(bare), 0);
        EXPECT_EQ(unionLevelOf(bare), 1);
        EXPECT_EQ(unionNameOf(bare), "");
    }
}

TEST(StandinWorldViews, MailsInOrderSkippingStrays) {
    // Five entries, of which the text and the number are strays. The last one has a folder but no
    // brief, and the one before it has a brief but no folder.
    const json player = json::parse(R"({"mails": [
        {"folder": 2, "brief": {"seqno": 11, "flag": 5, "expired": 1767600100}},
        "stray", 4,
        {"brief": {"seqno": "12"}},
        {"folder": 3}]})");
    const std::vector<MailView> mails = mailsOf(player);
    // What makes an entry a mail is being an object. An incomplete one is kept with fallbacks, so
    // the mails found here are the first, fourth and fifth entries, in that order.
    ASSERT_EQ(mails.size(), 3u);
    EXPECT_EQ(mails[0].folder(), 2);
    EXPECT_EQ(mails[0].seqno(), 11);
    EXPECT_EQ(mails[0].flag(), 5);
    EXPECT_EQ(mails[0].expired(), 1767600100);
    EXPECT_EQ(mails[1].folder(), 1);  // the folder a mail without one is counted in
    EXPECT_EQ(mails[1].seqno(), 12);
    EXPECT_EQ(mails[1].expired(), 0);
    EXPECT_EQ(mails[2].seqno(), 0);
    EXPECT_EQ(mails[2].flag(), 0);
    // An object in place of the list counts as no mails, the same as an absent one.
    EXPECT_TRUE(mailsOf(json::parse(R"({"mails": {}})")).empty());
    EXPECT_TRUE(mailsOf(json::object()).empty());
}

TEST(StandinWorldViews, UnionRecordItsApplicationsBossesAndLog) {
    const json u = json::parse(R"({"ally": {"ally_id": 7, "level": "3", "name": "North", "flag": "f2"},
        "activity": 40, "point": 12, "funds": 5, "manor": 2, "next_log_seqno": 9,
        "applies": [{"user_id": 501, "expired": 1767600100}, "stray", {"user_id": "502"}],
        "bosses": {"1": {"boss": 9001, "expired": 1767600200}, "2": "gone"},
        "boss_log": {"1": [{"idx": 3, "user_id": 501, "score": 800, "report": {"r": 1}}, 5, {"idx": 4}]},
        "boss_top": {"1": {"score": "900", "user": {"user_id": 501}}, "2": 5},
        "log": [{"seqno": 4, "action": 1}, "x", {"seqno": "2"}], "declaration": "Hi", "bbs": 3,
        "qualification": {"auto_approve": true, "level": "20", "power": 5000}})");
    // The view reads from u, and several of its results point into it, so u has to stay alive and
    // unchanged while they are used.
    const UnionView view(u);
    EXPECT_EQ(view.id(), 7);
    EXPECT_EQ(view.level(), 3);
    EXPECT_EQ(view.name(), "North");
    EXPECT_EQ(view.flag(), "f2");
    EXPECT_EQ(view.activity(), 40);
    EXPECT_EQ(view.point(), 12);
    EXPECT_EQ(view.funds(), 5);
    EXPECT_EQ(view.manor(), 2);
    EXPECT_EQ(view.nextLogSeqno(), 9);
    EXPECT_EQ(view.nextBossIdx(), 1);  // the first fight's index when none was kept

    const auto applies = view.applies();
    // The stray text between the two applications is skipped, which moves the third stored entry
    // to position 1. It keeps no expiry and reads 0 there.
    ASSERT_EQ(applies.size(), 2u);
    EXPECT_EQ(applies[0].userId, 501);
    EXPECT_EQ(applies[0].expired, 1767600100);
    EXPECT_EQ(applies[1].userId, 502);
    EXPECT_EQ(applies[1].expired, 0);

    // Slots are looked up by their number written as a string. Slot 2 holds text and slot 3 is
    // absent, and both give an empty optional, so a malformed boss passes for no boss.
    ASSERT_TRUE(view.boss(1).has_value());
    EXPECT_EQ(view.boss(1)->boss, 9001);
    EXPECT_EQ(view.boss(1)->expired, 1767600200);
    EXPECT_FALSE(view.boss(2).has_value());
    EXPECT_FALSE(view.boss(3).has_value());

    const auto log = view.bossLog(1);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].idx, 3);
    EXPECT_EQ(log[0].userId, 501);
    EXPECT_EQ(log[0].score, 800);
    // A pointer lets a fight without a report be told from one whose report is empty: the first
    // entry points at its report, the second gives null. Hence the check before it is
    // dereferenced.
    ASSERT_NE(log[0].report, nullptr);
    EXPECT_EQ(*log[0].report, json::parse(R"({"r": 1})"));
    EXPECT_EQ(log[1].report, nullptr);
    EXPECT_TRUE(view.bossLog(2).empty());

    const auto top = view.bossTop(1);
    ASSERT_TRUE(top.has_value());
    EXPECT_EQ(top->score, 900);
    // Compared by address: the result refers to the stored record itself and is no copy. It would
    // dangle if u were destroyed or its map rebuilt.
    EXPECT_EQ(top->record, &u["boss_top"]["1"]);
    EXPECT_FALSE(view.bossTop(2).has_value());
    EXPECT_FALSE(view.bossTop(3).has_value());
    const auto entries = view.log();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].seqno, 4);
    // The entry points at its source too. After the stray is skipped, entries[1] stands for the
    // third stored item, so a position in the result is not a position in the JSON.
    EXPECT_EQ(entries[0].record, &u["log"][0]);
    EXPECT_EQ(entries[1].seqno, 2);
    EXPECT_EQ(view.allyRecord(), u["ally"]);
    EXPECT_EQ(view.declaration(), "Hi");
    EXPECT_EQ(view.bbs(), "");  // kept as a number: no text
    EXPECT_TRUE(view.qualification().autoApprove);
    EXPECT_EQ(view.qualification().level, 20);
    EXPECT_EQ(view.qualification().power, 5000);
    // Only a kept true approves by itself.
    EXPECT_FALSE(
        UnionView(json::parse(R"({"qualification": {"auto_approve": "true"}})")).qualification().autoApprove);
    // The same reading is offered for a single application, and a stray then gives user 0 and no
    // exception. Callers have to treat 0 as nobody.
    EXPECT_EQ(unionApplyOf(u["applies"][0]).userId, 501);
    EXPECT_EQ(unionApplyOf(json("stray")).userId, 0);

    const WarGodSlotView slot = warGodSlotOf(json::parse(R"({"slot": 2, "user_id": "501", "expired": 9})"));
    EXPECT_EQ(slot.slot, 2);
    EXPECT_EQ(slot.userId, 501);
    EXPECT_EQ(slot.expired, 9);
    EXPECT_EQ(warGodSlotOf(json("stray")).userId, 0);

    // The last text is a bare number used as the whole union record, so the view itself must cope
    // with something that is not an object.
    for (const char* text : {R"({})", R"({"applies": {}, "bosses": [], "boss_log": {"1": {}}})", R"(7)"}) {
        SCOPED_TRACE(text);
        const json bare = json::parse(text);
        const UnionView none(bare);
        // Level is the one number here whose fallback is 1 and not 0, the same as in unionLevelOf
        // above.
        EXPECT_EQ(none.level(), 1);
        EXPECT_EQ(none.activity(), 0);
        EXPECT_EQ(none.flag(), "");
        EXPECT_TRUE(none.applies().empty());
        EXPECT_FALSE(none.boss(1).has_value());
        EXPECT_TRUE(none.bossLog(1).empty());
        EXPECT_FALSE(none.bossTop(1).has_value());
        EXPECT_TRUE(none.log().empty());
        // An empty object comes back, not null, so the base can be passed on or searched without a
        // test.
        EXPECT_EQ(none.allyRecord(), json::object());
        EXPECT_EQ(none.declaration(), "");
        EXPECT_FALSE(none.qualification().autoApprove);
        EXPECT_EQ(none.qualification().level, 0);
    }
}

TEST(StandinWorldViews, PlayerUnionInvitesBossDayAndRejoinWait) {
    // The keys "powers" and "power" differ: the first is a single number kept as a string, the
    // second a list. They are read by separate functions below.
    const json player =
        json::parse(R"({"ally_invites": [{"ally_id": 7, "expired": 100}, "stray", {"ally_id": "8"}],
        "ally_boss": {"day": 86400, "fights": 3, "slots": {"1": 2, "2": "1"}},
        "my_ally": {"ally_id": 0, "rejoin_after": 500}, "powers": "1200", "power": [300, "400", "x"], "online_time": 77})");
    const auto invites = invitesOf(player);
    ASSERT_EQ(invites.size(), 2u);
    EXPECT_EQ(invites[0].allyId, 7);
    EXPECT_EQ(invites[0].expired, 100);
    EXPECT_EQ(invites[1].allyId, 8);
    EXPECT_EQ(invites[1].expired, 0);
    const UnionBossDayView day = unionBossDayOf(player);
    EXPECT_EQ(day.day(), 86400);
    EXPECT_EQ(day.fights(), 3);
    // The fights are counted per slot under string keys, and the counts 2 and 1 make up the day's
    // 3. A slot that was not fought on reads 0.
    EXPECT_EQ(day.fightsOn(1), 2);
    EXPECT_EQ(day.fightsOn(2), 1);
    EXPECT_EQ(day.fightsOn(3), 0);
    // The wait is kept even though ally_id is 0, since a player who has left a union is the one it
    // applies to.
    EXPECT_EQ(membershipOf(player).rejoinAfter, 500);
    EXPECT_EQ(powersOf(player), 1200);
    // The sum is 300 plus 400, the second from a string. The entry "x" is no number and adds
    // nothing, without spoiling the rest.
    EXPECT_EQ(powerListSumOf(player), 700);
    EXPECT_EQ(onlineTimeOf(player), 77);

    for (const char* text : {R"({})", R"({"ally_invites": {}, "ally_boss": [], "my_ally": 3})"}) {
        SCOPED_TRACE(text);
        const json bare = json::parse(text);
        EXPECT_TRUE(invitesOf(bare).empty());
        EXPECT_EQ(unionBossDayOf(bare).day(), 0);
        EXPECT_EQ(unionBossDayOf(bare).fightsOn(1), 0);
        EXPECT_EQ(membershipOf(bare).rejoinAfter, 0);
        EXPECT_EQ(powersOf(bare), 0);
        EXPECT_EQ(powerListSumOf(bare), 0);
    }
}

TEST(StandinWorldViews, LabyrinthMapNodesRosterAndHireOffers) {
    // Level 1 has two nodes, level 2 has three with the last kept as a string, and level 3 holds
    // an object where its list should be. The second hire offer names two heroes but just one
    // power.
    const json run = json::parse(R"({"season": 100, "expired": 500, "seed": "42",
        "map": {"cur_map": 2, "cur_level": 2, "cur_node": 3, "status": 0, "hero_lvl": 20,
                "level": [{"nodes": [17, 11]}, {"nodes": [18, 12, "16"]}, {"nodes": {}}]},
        "lab_pending_hero": [{"level": 1, "hero_gid": [5]},
                             {"level": 2, "hero_gid": [7, 8], "hero_pwr": [900]}]})");
    const LabyrinthRunView view(run);
    EXPECT_TRUE(view.hasMap());
    EXPECT_EQ(view.season(), 100);
    EXPECT_EQ(view.expired(), 500);
    EXPECT_EQ(view.seed(), 42);
    const LabyrinthMapView map = view.map();
    EXPECT_EQ(map.mapNo(), 2);
    EXPECT_EQ(map.level(), 2);
    EXPECT_EQ(map.node(), 3);
    // The -1 is a fallback that is not a stored status here: reading 0 proves that the status came
    // from the record.
    EXPECT_EQ(map.status(-1), 0);
    EXPECT_EQ(map.heroLevel(), 20);
    struct Case {
        std::int64_t level, node, kind;
    };
    // Levels and nodes count from 1, so 2.3 is the third entry of the second list, the string
    // "16". The remaining rows step outside: a node past the end, level 0, the malformed level 3,
    // a level past the last one and node 0. Each reads 0.
    for (const Case c : {Case{1, 1, 17}, Case{1, 2, 11}, Case{2, 3, 16}, Case{1, 3, 0}, Case{0, 1, 0},
                         Case{3, 1, 0}, Case{4, 1, 0}, Case{2, 0, 0}}) {
        SCOPED_TRACE(std::to_string(c.level) + "." + std::to_string(c.node));
        EXPECT_EQ(map.nodeKind(c.level, c.node), c.kind);
    }
    EXPECT_EQ(map.nodeCount(2), 3u);
    // A malformed level and one that does not exist both count no nodes, so a loop over the count
    // does nothing for either.
    EXPECT_EQ(map.nodeCount(3), 0u);
    EXPECT_EQ(map.nodeCount(11), 0u);

    // An offer keeps its heroes as stored; a power it does not keep is left out, never read past the end.
    const auto offer = labyrinthHireOf(run, 2);
    ASSERT_TRUE(offer.has_value());
    EXPECT_EQ(offer->heroGids, (std::vector<json>{7, 8}));
    // The two lists of an offer may differ in length, here two heroes and one power. Code that
    // walks them side by side has to check the shorter one.
    EXPECT_EQ(offer->heroPowers, (std::vector<std::int64_t>{900}));
    EXPECT_FALSE(labyrinthHireOf(run, 3).has_value());

    const LabyrinthRosterHero hero =
        rosterHeroOf(json::parse(R"({"slot": 4, "cur_hp": 0, "max_hp": "1200", "cur_fury": 30})"));
    EXPECT_EQ(hero.slot, 4);
    // The flag separates a hero whose stored value is 0 from one with no value stored. Reading
    // curHp alone cannot tell them apart, as both give 0.
    EXPECT_TRUE(hero.hasHp);
    EXPECT_EQ(hero.curHp, 0);
    EXPECT_EQ(hero.maxHp, 1200);
    EXPECT_EQ(hero.fury, 30);
    EXPECT_FALSE(rosterHeroOf(json::parse(R"({"slot": 1})")).hasHp);

    // A run seeded without a map reads as one on no level; its map's status reads the fallback given.
    for (const char* text : {R"({})", R"({"map": 5})", R"([])"}) {
        SCOPED_TRACE(text);
        const json bare = json::parse(text);
        // The run view is a temporary here, yet its map is used in the lines below. What must live
        // on is the JSON in bare, and it does.
        const LabyrinthMapView none = LabyrinthRunView(bare).map();
        EXPECT_EQ(none.level(), 0);
        EXPECT_EQ(none.status(-1), -1);
        // Without an argument a missing map number reads as 1, while a caller that needs to see
        // the absence can pass 0, as on the next line.
        EXPECT_EQ(none.mapNo(), 1);
        EXPECT_EQ(none.mapNo(0), 0);
        EXPECT_EQ(none.nodeKind(1, 1), 0);
        // The texts have no offers, and asking for level 0, the level such a run reads as being
        // on, finds none either.
        EXPECT_FALSE(labyrinthHireOf(bare, 0).has_value());
    }
    EXPECT_FALSE(LabyrinthRunView(json::object()).hasMap());
}

TEST(StandinWorldViews, LabyrinthEnemiesShopsGoodsAndWhatARunHandsOn) {
    // The good parts and the malformed ones are mixed on purpose: the roster is an object and the
    // treasure offer a text where lists are expected, and the hire offers are absent.
    const json run = json::parse(R"({"season": 100, "loaded": "100", "map": {"cur_level": 1},
        "lab_npc": [{"node": 2, "level": 1, "hero_level": 30, "bonus": [{"cat": 1, "gid": 2, "num": 3}],
                     "team_hero": ["x", {"gid": 5, "cur_hp": 0, "cur_fury": 40, "hero_power": "900"},
                                  {"gid": 6}]}],
        "lab_shop": [{"level": 1, "node": "2", "store_item": []}], "lab_hero": {"slot": 1},
        "lab_buff": [7], "lab_pending_buff": "none"})");
    const LabyrinthRunView view(run);
    EXPECT_TRUE(view.hasSeason());
    // The stored value is the string "100". It must compare equal to the numeric season, as a run
    // counts as loaded when the two match.
    EXPECT_EQ(view.loaded(), std::optional<std::int64_t>(100));
    EXPECT_EQ(view.mapRecord(), json::parse(R"({"cur_level": 1})"));
    EXPECT_EQ(view.treasures(), json::array({7}));
    // A list the run keeps malformed is handed on as an empty one, never as what it holds.
    EXPECT_EQ(view.roster(), json::array());
    EXPECT_EQ(view.treasureOffer(), json::array());
    EXPECT_EQ(view.hireOffers(), json::array());

    ASSERT_EQ(view.enemies().size(), 1u);
    const LabyrinthEnemyView enemy(view.enemies()[0]);
    EXPECT_EQ(enemy.node(), 2);
    EXPECT_EQ(enemy.level(), 1);
    EXPECT_EQ(enemy.heroLevel(), 30);
    EXPECT_EQ(enemy.bonus().size(), 1u);
    // A stray team entry is left out and the others keep their place in the stored list.
    const std::vector<LabyrinthEnemyHero> team = enemy.team();
    // The stored team has three entries and its first is a stray, so two remain. Their places are
    // still 2 and 3, because place counts from 1 in the stored list and not among those kept.
    ASSERT_EQ(team.size(), 2u);
    EXPECT_EQ(team[0].place, 2);
    EXPECT_EQ(team[0].gid, 5);
    // The first hero's cur_hp is 0 and stored, so the flag is set. The second has no value, and
    // its flag is what tells a reader so.
    EXPECT_TRUE(team[0].hasHp);
    EXPECT_EQ(team[0].curHp, 0);
    EXPECT_EQ(team[0].fury, 40);
    EXPECT_EQ(team[0].power, 900);
    EXPECT_EQ(team[1].place, 3);
    EXPECT_FALSE(team[1].hasHp);

    const LabyrinthShopView shop(view.shops()[0]);
    EXPECT_EQ(shop.level(), 1);
    EXPECT_EQ(shop.node(), 2);
    // has_buy is a string in this record and can_buy a number. They become bought 1 and limit 2.
    const LabyrinthGood good = labyrinthGoodOf(json::parse(R"({"pos": 3, "has_buy": "1", "can_buy": 2})"));
    EXPECT_EQ(good.pos, 3);
    EXPECT_EQ(good.bought, 1);
    EXPECT_EQ(good.limit, 2);

    // A run never loaded (no loaded, or a null one) has no load to match its season.
    for (const char* text : {R"({"season": 100})", R"({"season": 100, "loaded": null})", R"([])"}) {
        SCOPED_TRACE(text);
        const json bare = json::parse(text);
        EXPECT_FALSE(LabyrinthRunView(bare).loaded().has_value());
    }
    // The view refers to the JSON it is given, so the stray value gets a name to outlive it.
    // Passing it straight to the constructor would leave the view with nothing to read in the
    // lines below.
    const json stray = json("stray");
    const LabyrinthEnemyView none(stray);
    EXPECT_EQ(none.heroLevel(), 1);
    EXPECT_TRUE(none.team().empty());
    EXPECT_EQ(none.bonus(), json::array());
    EXPECT_FALSE(LabyrinthRunView(json::object()).hasSeason());
}

TEST(StandinWorldViews, CampaignRecordAndLineUps) {
    // Two of the three teams are of type 4, with a team of type 1 between them, and the first
    // holds a stray and a place without a hero.
    const json player = json::parse(R"({"usr_point": "40",
        "block": {"cur_node": 12, "clr_node": 11, "instant_drops": 2, "instant_day": 20, "block_drops": {"bgn_time": 900}},
        "teams": [{"team": 4, "team_heros": [{"position": 1, "seqno": 7}, "x", {"position": 2, "seqno": 0}]},
                  {"team": 1, "team_heros": [{"position": 1, "seqno": 9}]},
                  {"team": 4, "team_heros": [{"position": 3, "seqno": 8, "owner": 1}]}]})");
    // This view takes the block record itself, whereas clearedNodeOf and userPointsOf below take
    // the whole player. Passing the wrong one would read fallbacks silently.
    const BlockView block(player["block"]);
    EXPECT_EQ(block.currentNode(), 12);
    EXPECT_EQ(block.clearedNode(), 11);
    EXPECT_EQ(block.quickUses(), 2);
    EXPECT_EQ(block.quickDay(-1), 20);
    // A start time under block_drops is what makes the player count as idling. The malformed texts
    // further down have none, so idling is false and idleSince gives back its fallback.
    EXPECT_TRUE(block.idling());
    EXPECT_EQ(block.idleSince(-1), 900);
    EXPECT_EQ(clearedNodeOf(player), 11);
    EXPECT_EQ(userPointsOf(player), 40);

    // Teams of a type read team after team; an empty place (seqno 0) is kept, a stray left out.
    const std::vector<LineUpEntry> line = teamLineUp(player, 4);
    // Two entries come from the first team and one from the third, with the type 1 team passed
    // over. The place with seqno 0 counts, so the size is not the number of heroes.
    ASSERT_EQ(line.size(), 3u);
    EXPECT_EQ(line[0].seqno, 7);
    EXPECT_EQ(line[1].position, 2);
    EXPECT_EQ(line[1].seqno, 0);
    EXPECT_EQ(line[2].seqno, 8);
    EXPECT_EQ(line[2].owner, 1);
    EXPECT_TRUE(teamLineUp(player, 6).empty());
    // lineUpOf reads one team's record, and a team without a hero list has an empty line-up.
    EXPECT_TRUE(lineUpOf(json::object()).empty());

    // An absent or malformed record reads as the campaign's start.
    for (const char* text : {R"({})", R"({"block_drops": 5, "cur_node": "x"})", R"(null)"}) {
        SCOPED_TRACE(text);
        const json bare = json::parse(text);
        const BlockView start(bare);
        EXPECT_EQ(start.currentNode(), 0);
        EXPECT_EQ(start.clearedNode(), 0);
        EXPECT_FALSE(start.idling());
        EXPECT_EQ(start.idleSince(-1), -1);
        EXPECT_EQ(start.quickDay(-1), -1);
    }
}

TEST(StandinWorldViews, ChampionshipBracketsMatchesAndChampions) {
    // The second bracket is a stray and the third has a null in it. Ids and match numbers appear
    // both as numbers and as strings.
    const json state = json::parse(R"({"season": 604800, "played": 2,
        "groups": [[11, 0, "13"], "stray", [21, null]],
        "fights": {"1009": {"a": 11, "b": 13, "battles": [{"num": 1, "win": 2, "inputs": {"seed": 5}}, {"num": 2}]},
                   "1010": 4},
        "champions": [{"season": 604800, "user": {"user_id": 11}}, "x", {"season": 1}]})");
    const ChampionshipView view(state);
    EXPECT_EQ(view.season(), 604800);
    EXPECT_EQ(view.played(), 2);
    struct Case {
        int bracket, slot;
        std::int64_t id;
    };
    // Brackets count from 0 but slots from 1, so bracket 0, slot 3 is the string "13". The stray
    // at index 1 is not removed, or the brackets after it would shift. Empty slots, null, slot 0
    // and brackets out of range, the negative one included, read 0.
    for (const Case c : {Case{0, 1, 11}, Case{0, 3, 13}, Case{0, 4, 0}, Case{0, 0, 0}, Case{1, 1, 0},
                         Case{2, 2, 0}, Case{7, 1, 0}, Case{-1, 1, 0}}) {
        SCOPED_TRACE(std::to_string(c.bracket) + "." + std::to_string(c.slot));
        EXPECT_EQ(view.idAt(c.bracket, c.slot), c.id);
    }
    // The empty slot stays in the list as 0, since its position says which slot it is. Dropping it
    // would move 13 from slot 3 to slot 2.
    EXPECT_EQ(view.bracket(0), (std::vector<std::int64_t>{11, 0, 13}));
    EXPECT_TRUE(view.bracket(1).empty());
    EXPECT_TRUE(view.entered(13));
    EXPECT_FALSE(view.entered(99));

    // Matches are found by their number as a string key. 1010 is stored as a plain 4 and 1 is
    // absent, and both give an empty optional below.
    const auto match = view.match(1009);
    ASSERT_TRUE(match.has_value());
    EXPECT_EQ(match->a, 11);
    EXPECT_EQ(match->b, 13);
    ASSERT_EQ(match->battles.size(), 2u);
    EXPECT_EQ(match->battles[0].win, 2);
    // Inputs may be missing, as in the second battle, and are then null. The assertion stops the
    // test before the pointer is followed.
    ASSERT_NE(match->battles[0].inputs, nullptr);
    EXPECT_EQ((*match->battles[0].inputs)["seed"], 5);
    EXPECT_EQ(match->battles[1].inputs, nullptr);
    EXPECT_FALSE(view.match(1010).has_value());
    EXPECT_FALSE(view.match(1).has_value());

    // Champions keep their order; one kept without a user reads an empty record, never a null one.
    const std::vector<ChampionView> champions = view.champions();
    ASSERT_EQ(champions.size(), 2u);
    // UserView is built directly on the user's record here, where userOf would look for a "user"
    // key inside a player.
    EXPECT_EQ(UserView(*champions[0].user).userId(), 11);
    EXPECT_EQ(champions[1].season, 1);
    EXPECT_EQ(*champions[1].user, json::object());

    EXPECT_EQ(championshipEntrantOf(json::parse(R"({"championship_entrant": "77"})")), 77);
    EXPECT_EQ(championshipEntrantOf(json::array()), 0);
    // Just a result of 1 in an object is a win for the attacker. The texts below show that 2, no
    // result at all and a bare number 1 are not.
    EXPECT_TRUE(attackerWon(json::parse(R"({"result": 1})")));
    for (const char* text : {R"({"result": 2})", R"({})", R"(1)"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(attackerWon(json::parse(text)));
    }
}

TEST(StandinWorldViews, ArenaRecordLogFightInputsAndLeagueEntry) {
    // The log has a full fight, one whose target is a text and that has no inputs, and a stray
    // number.
    const json player = json::parse(R"({"arena": {
        "arena_user": {"season_bgn": 1000, "point": "1040", "rank": 3, "ticket_cur": 2, "ticket_reset": 5000,
                       "arena_power": 700},
        "best_power": 900, "attacked": true,
        "log": [{"battle_time": 20, "target": {"user": {"user_id": 9}}, "inputs": {"seed": 4}},
                {"battle_time": 10, "target": "x"}, 3]}})");
    const ArenaView arena = arenaOf(player);
    const ArenaUserView user = arena.user();
    EXPECT_EQ(user.seasonBegin(), 1000);
    // The stored string "1040" wins over the fallback of 1000. With no record the same call gives
    // 1000, as the malformed texts below show.
    EXPECT_EQ(user.point(1000), 1040);
    EXPECT_EQ(user.rank(), 3);
    EXPECT_EQ(user.freeTickets(), 2);
    EXPECT_EQ(user.ticketReset(), 5000);
    EXPECT_EQ(user.power(), 700);
    EXPECT_EQ(arena.bestPower(0), 900);
    EXPECT_TRUE(arena.attacked());
    const auto log = arena.log();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].battleTime, 20);
    // The opponent's id sits two levels down, at target.user.user_id. A target that is a text
    // breaks off that path and reads 0, but its fight stays in the log.
    EXPECT_EQ(log[0].targetId, 9);
    ASSERT_NE(log[0].inputs, nullptr);
    EXPECT_EQ(ArenaFightInputsView(*log[0].inputs).seed(), 4);
    EXPECT_EQ(log[1].targetId, 0);
    EXPECT_EQ(log[1].inputs, nullptr);

    for (const char* text :
         {R"({})", R"({"arena": []})", R"({"arena": {"arena_user": 1, "attacked": "yes"}})"}) {
        SCOPED_TRACE(text);
        const json bare = json::parse(text);
        const ArenaView none = arenaOf(bare);
        EXPECT_EQ(none.user().seasonBegin(), 0);
        EXPECT_EQ(none.user().point(1000), 1000);
        // No rank reads as -1, not as 0, so an unranked player is not mistaken for one at position
        // 0.
        EXPECT_EQ(none.user().rank(), -1);
        EXPECT_EQ(none.bestPower(55), 55);
        // The text "yes" is not a true value: the flag needs a real boolean.
        EXPECT_FALSE(none.attacked());
        EXPECT_TRUE(none.log().empty());
    }

    const json inputs = json::parse(R"({"atk": {"user_id": 501, "name": "Ann", "usr_lvl": 30, "avatar": 2},
        "def": {"user_id": 3, "name": 5}, "seed": "77",
        "atk_heroes": [{"gid": 11, "position": 2, "level": 40}, "stray"], "def_heroes": [{"gid": 12}]})");
    const ArenaFightInputsView fight(inputs);
    EXPECT_EQ(fight.attacker().userId(), 501);
    EXPECT_EQ(fight.attacker().name(), "Ann");
    EXPECT_EQ(fight.defender().userId(), 3);
    // The defender's name is stored as the number 5. It reads as empty text and is not turned into
    // "5".
    EXPECT_EQ(fight.defender().name(), "");
    EXPECT_EQ(fight.seed(), 77);
    // The stray in the attacker's list is dropped, and the defender's hero without a level reads
    // as level 1.
    ASSERT_EQ(fight.attackerHeroes().size(), 1u);
    EXPECT_EQ(fight.attackerHeroes()[0].gid, 11);
    EXPECT_EQ(fight.attackerHeroes()[0].position, 2);
    EXPECT_EQ(fight.attackerHeroes()[0].level, 40);
    ASSERT_EQ(fight.defenderHeroes().size(), 1u);
    EXPECT_EQ(fight.defenderHeroes()[0].level, 1);

    const json entry = json::parse(R"({"user": {"user_id": 20000003}, "point": 830,
                                       "heroes": [{"gid": 4, "lvl": 12}, {"gid": 6}]})");
    const ArenaLeagueEntryView league(entry);
    EXPECT_EQ(league.user().userId(), 20000003);
    EXPECT_EQ(league.point(1000), 830);
    ASSERT_EQ(league.heroes().size(), 2u);
    // League entries keep a hero's level under "lvl", while the fight inputs above use "level".
    // Both end up in the same field, with 1 when it is missing.
    EXPECT_EQ(league.heroes()[0].level, 12);
    EXPECT_EQ(league.heroes()[1].level, 1);
    EXPECT_EQ(ArenaLeagueEntryView(json::object()).point(1000), 1000);
}

TEST(StandinWorldViews, TopUpCountsCardsOfferFirstTopUpAndPasses) {
    // The purchase counts show three shapes: one with a period, one without, and one that is a
    // bare number. The cards have a proper record and a list in its place.
    const json player = json::parse(R"({
        "topup_bought": {"1101": {"has_buy": 2, "period": "1767657600"}, "1201": {"has_buy": 1}, "1301": 5},
        "topup_cards": {"1001": {"bgn": 1767000000}, "1002": []},
        "topup_offer": {"bgn": 10, "chapter": 3},
        "evt_1st_topup_bonus": {"cur_point": 300, "stage": -1},
        "medal": {"medal": 40, "expired": 99, "bas_taken": [1, "3"], "ext_taken": {}},
        "fund": {"taken": [2]}, "born_time": 1766000000, "vip_point": 15, "bit_flag_vip_bonused": 6})");
    ASSERT_TRUE(topupCountOf(player, 1101).has_value());
    EXPECT_EQ(topupCountOf(player, 1101)->hasBuy, 2);
    EXPECT_EQ(topupCountOf(player, 1101)->period, 1767657600);
    EXPECT_EQ(topupCountOf(player, 1201)->period, std::nullopt);  // set by hand: kept whatever the period
    ASSERT_TRUE(topupCountOf(player, 1301).has_value());          // a count of another kind still counts
    EXPECT_EQ(topupCountOf(player, 1301)->hasBuy, 0);
    // An id with no entry gives an empty optional, unlike 1301 above, whose entry is malformed but
    // present. Presence is what decides.
    EXPECT_FALSE(topupCountOf(player, 1401).has_value());
    // Three answers are kept apart: the purchase time, 0 when the card has a record without a
    // readable time, and no value when there is no record at all.
    EXPECT_EQ(cardBoughtAt(player, 1001), 1767000000);
    EXPECT_EQ(cardBoughtAt(player, 1002), 0);
    EXPECT_EQ(cardBoughtAt(player, 1003), std::nullopt);
    ASSERT_TRUE(topupOfferOf(player).has_value());
    // The offer has a start and no end. The flag says so, and a caller does not have to guess from
    // an end time of 0.
    EXPECT_FALSE(topupOfferOf(player)->hasEnd);
    EXPECT_EQ(topupOfferOf(player)->chapter, 3);
    EXPECT_EQ(firstTopupOf(player).curPoint, 300);
    // A stored negative stage is passed through as it is and not raised to the fallback of 0.
    EXPECT_EQ(firstTopupOf(player).stage, -1);
    const PassView pass(player["medal"]);
    EXPECT_EQ(pass.points(), 40);
    EXPECT_EQ(pass.expired(), 99);
    // The list of taken rewards mixes a number and a string, and the "3" has to match the number
    // 3.
    EXPECT_TRUE(pass.baseTaken(3));
    EXPECT_FALSE(pass.baseTaken(2));
    // The extra track is an object and not a list, so nothing on it counts as taken.
    EXPECT_FALSE(pass.extraTaken(1));
    EXPECT_TRUE(fundTaken(player, 2));
    EXPECT_FALSE(fundTaken(player, 1));
    EXPECT_EQ(bornTimeOf(player), 1766000000);
    EXPECT_EQ(vipPointOf(player), 15);
    EXPECT_EQ(vipBonusFlagsOf(player), 6);

    for (const char* text : {R"({})", R"({"topup_bought": [], "topup_offer": 4, "fund": [], "medal": 1})"}) {
        SCOPED_TRACE(text);
        const json bare = json::parse(text);
        EXPECT_FALSE(topupCountOf(bare, 1101).has_value());
        EXPECT_FALSE(topupOfferOf(bare).has_value());
        EXPECT_EQ(firstTopupOf(bare).stage, 0);
        EXPECT_EQ(fundTakenOf(bare), json::array());
        // Both the medal and its null default are temporaries, which is fine because the view is
        // used within this one expression.
        EXPECT_FALSE(PassView(bare.value("medal", json())).baseTaken(1));
    }
}

TEST(StandinWorldViews, ChatLinesGroupsOptionsAndLoanReceipts) {
    const ChatLineView line = chatLineOf(json::parse(
        R"({"seqno": 12, "channel": "4", "target": 501, "sender": {"user_id": 502, "name": "B"}})"));
    EXPECT_EQ(line.seqno, 12);
    EXPECT_EQ(line.channel, 4);
    EXPECT_EQ(line.target, 501);
    EXPECT_EQ(line.senderId, 502);
    // A sender that is a text has no id, and the line then reads as coming from user 0.
    EXPECT_EQ(chatLineOf(json::parse(R"({"sender": "B"})")).senderId, 0);

    const json group =
        json::parse(R"({"group_id": 3, "member": [{"user_id": 501}, "x", {"user_id": "502"}]})");
    EXPECT_EQ(chatGroupIdOf(group), 3);
    // The stray member is left out and the string id converted, so the result holds just usable
    // ids in their stored order.
    EXPECT_EQ(chatGroupMemberIds(group), (std::vector<std::int64_t>{501, 502}));

    const json player = json::parse(R"({"user_option": {"bit_flag": 3}, "black_list": [7, "8"]})");
    EXPECT_EQ(optionFlagsOf(player), 3);
    EXPECT_EQ(blackListOf(player), (std::vector<std::int64_t>{7, 8}));
    // Blocking is checked against the converted list, so the "8" kept as a string blocks user 8.
    EXPECT_TRUE(hasBlocked(player, 8));
    EXPECT_FALSE(hasBlocked(player, 9));
    EXPECT_EQ(optionFlagsOf(json::parse(R"({"user_option": 1})")), 0);
    // An object holding the value 7 is not a black list, so it blocks nobody. Strays in the world
    // must not silence a player by chance.
    EXPECT_FALSE(hasBlocked(json::parse(R"({"black_list": {"7": 7}})"), 7));

    // The receipt names a hero, its owner and a leaser but no lender, whose id therefore reads 0
    // below. The ids come from nested records.
    const LoanReceiptView r = loanReceiptOf(json::parse(R"({"seqno": 9000001, "op_time": 5, "status": 0,
        "week_end": 99, "hero": {"uuid": 31, "owner": 501}, "leaser": {"user_id": 502}})"));
    EXPECT_EQ(r.seqno, 9000001);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.opTime, 5);
    EXPECT_EQ(r.weekEnd, 99);
    EXPECT_EQ(r.heroUuid, 31);
    EXPECT_EQ(r.heroOwner, 501);
    EXPECT_EQ(r.leaserId, 502);
    EXPECT_EQ(r.lenderId, 0);
    // A receipt without a status is no application (status 0) and no loan.
    EXPECT_EQ(loanReceiptOf(json::object()).status, -1);
    EXPECT_EQ(loanReceiptOf(json("stray")).heroUuid, 0);
}

TEST(StandinWorldViews, WorldPlayersChatLogChannelsAndGroupCreators) {
    // 502 is a text and 503 an empty object: the first is no player, the second is one with
    // nothing stored yet.
    const json root = json::parse(R"({"players": {"501": {"user": {"user_id": 501}, "channels": ["en"]},
                                                   "502": "stray", "503": {}},
        "chat": [{"seqno": 1}], "sns_group_creators": {"3": 501, "4": "x"}})");
    const auto players = worldPlayers(root);
    ASSERT_EQ(players.size(), 2u);
    // The ids come from the keys of the map and not from the user record, which is why 503 has one
    // although its record is empty.
    EXPECT_EQ(players[0].first, 501);
    EXPECT_EQ(players[1].first, 503);
    // The pair carries a pointer to the player inside root, not a copy, so root has to outlive the
    // list.
    EXPECT_EQ(players[0].second, &root["players"]["501"]);
    EXPECT_EQ(worldPlayerOf(root, 501), &root["players"]["501"]);
    // A malformed player is answered like an unknown one, with null, so callers have one case to
    // test before they follow the pointer.
    EXPECT_EQ(worldPlayerOf(root, 502), nullptr);
    EXPECT_EQ(worldPlayerOf(root, 504), nullptr);
    EXPECT_EQ(chatChannelsOf(*players[0].second), json::array({"en"}));
    // No channels reads as an empty list, so it can be walked without a check.
    EXPECT_EQ(chatChannelsOf(*players[1].second), json::array());
    EXPECT_EQ(chatLogOf(root).size(), 1u);
    EXPECT_EQ(chatGroupCreatorOf(root, 3), 501);
    // A creator that is no number reads 0, the same as for group 5, which has no entry.
    EXPECT_EQ(chatGroupCreatorOf(root, 4), 0);
    EXPECT_EQ(chatGroupCreatorOf(root, 5), 0);

    for (const char* text : {R"({})", R"({"players": [1], "chat": {}, "sns_group_creators": []})", R"(7)"}) {
        SCOPED_TRACE(text);
        const json bare = json::parse(text);
        EXPECT_TRUE(worldPlayers(bare).empty());
        EXPECT_EQ(worldPlayerOf(bare, 501), nullptr);
        EXPECT_EQ(chatLogOf(bare), json::array());
        EXPECT_EQ(chatGroupCreatorOf(bare, 3), 0);
    }
}

TEST(StandinWorldViews, SummonRecordWishesAndEvent) {
    // The camp record has a drawn camp and a list with one more, but no chosen one. The wishes
    // include a set without heroes and a stray.
    const json player = json::parse(R"({"recruit": {"hero_capacity": 120, "ext_slot": 2, "recruit_point": 35,
            "auto_decompose": true, "kingdom": {"kingdom": 2, "tdy_kingdom": [4], "expired": 500}},
        "hero_wish": [{"idx_kingdom": 1, "hero_gid": [5, 0, "6"]}, {"idx_kingdom": 2}, "x"],
        "friend_point": {"point": 40}, "recruit_draws": 7, "recruit_event_use": 3})");
    const RecruitView recruit(player["recruit"]);
    EXPECT_EQ(recruit.heroCapacity(100), 120);
    EXPECT_EQ(recruit.extSlot(), 2);
    EXPECT_EQ(recruit.points(), 35);
    EXPECT_TRUE(recruit.autoDecompose());
    EXPECT_TRUE(recruit.hasPool());
    EXPECT_EQ(recruit.poolEnd(), 500);
    EXPECT_EQ(recruit.currentCamp(), 2);  // the day's camp until another is chosen
    // Camps count as owned from two places: 2 is the current "kingdom" and 4 stands in the
    // "tdy_kingdom" list. 8 is in neither.
    EXPECT_TRUE(recruit.ownsCamp(2));
    EXPECT_TRUE(recruit.ownsCamp(4));
    EXPECT_FALSE(recruit.ownsCamp(8));
    const auto wishes = heroWishesOf(player);
    ASSERT_EQ(wishes.size(), 2u);
    EXPECT_EQ(wishes[0].idx, 1);
    // The 0 is kept as an empty place between two wishes, so the positions of the heroes stay as
    // stored.
    EXPECT_EQ(wishes[0].gids, (std::vector<std::int64_t>{5, 0, 6}));
    // A set stored without a hero list gives no value, which is different from a list that is
    // there and empty.
    EXPECT_EQ(wishes[1].gids, std::nullopt);
    EXPECT_EQ(friendPointsOf(player), 40);
    EXPECT_EQ(recruitDrawsOf(player), 7);
    EXPECT_EQ(summonCouponsUsedOf(player), 3);

    // Here a camp has been chosen: cur_kingdom 8 takes precedence over the drawn 2.
    const json chosen = json::parse(R"({"kingdom": {"kingdom": 2, "cur_kingdom": 8}})");
    EXPECT_EQ(RecruitView(chosen).currentCamp(), 8);
    // A named object is used because the view made from it is read over several statements.
    const json empty = json::object();
    const RecruitView none(empty);
    EXPECT_EQ(none.heroCapacity(100), 100);
    EXPECT_FALSE(none.autoDecompose());
    EXPECT_FALSE(none.hasPool());
    EXPECT_EQ(none.currentCamp(), 1);

    const json root = json::parse(R"({"recruit_event": {"bgn_time": 1, "end_time": 9, "cnt_max": 20}})");
    ASSERT_TRUE(summonEventOf(root, 1118).has_value());
    // The stored event has no item, so the item reported is the one handed in by the caller.
    EXPECT_EQ(summonEventOf(root, 1118)->item, 1118);
    EXPECT_EQ(summonEventOf(root, 1118)->cntMax, 20);
    EXPECT_FALSE(summonEventOf(json::parse(R"({"recruit_event": []})"), 1118).has_value());
}

TEST(StandinWorldViews, DispatchBoardMissionsLendsAndFriends) {
    // The next number is stored as 0 on purpose, to show that the view lifts it to 1.
    const json board = json::parse(R"({"info": {"op_time": 86400, "level": 3, "point_1": 2, "point_2": "1"},
                                       "next_seqno": 0, "refreshed": 4, "draws": 6})");
    const DispatchBoardView view(board);
    EXPECT_EQ(view.level(), 3);
    // The time of the next reset is what the record keeps under info.op_time, despite that key's
    // general name.
    EXPECT_EQ(view.nextReset(), 86400);
    // Points are found by building the key from the number, so 1 reads "point_1" and 2 reads
    // "point_2", the latter kept as a string.
    EXPECT_EQ(view.point(1), 2);
    EXPECT_EQ(view.point(2), 1);
    EXPECT_EQ(view.nextSeqno(), 1);  // never below the first
    EXPECT_EQ(view.refreshed(), 4);
    EXPECT_EQ(view.draws(), 6);
    EXPECT_EQ(DispatchBoardView(json::object()).level(), 1);

    const DispatchMissionView m = dispatchMissionOf(json::parse(
        R"({"seqno": 4, "task_id": 301, "status": 1, "expired": 70, "aid_user_id": 502, "hero": [11, "12"]})"));
    EXPECT_EQ(m.seqno, 4);
    EXPECT_EQ(m.taskId, 301);
    EXPECT_EQ(m.status, 1);
    EXPECT_EQ(m.expired, 70);
    EXPECT_EQ(m.aidUserId, 502);
    EXPECT_EQ(m.heroes, (std::vector<std::int64_t>{11, 12}));
    // A hero entry that is a number and not a list gives a mission without heroes.
    EXPECT_TRUE(dispatchMissionOf(json::parse(R"({"hero": 5})")).heroes.empty());

    const json lender = json::parse(R"({"dispatch_lend": {"31": {"op_time": 100, "task_id": 301}, "32": 1},
        "friends": [{"user_id": 502, "online_time": 0}, {"user_id": 503, "online_time": 90}, 7]})");
    EXPECT_EQ(dispatchLendOf(lender, 31).opTime, 100);
    EXPECT_EQ(dispatchLendOf(lender, 31).taskId, 301);
    // Hero 32 has a malformed entry and 33 has none. Both read as zeros, so callers cannot tell
    // them apart here and have to take 0 as not lent.
    EXPECT_EQ(dispatchLendOf(lender, 32).opTime, 0);
    EXPECT_EQ(dispatchLendOf(lender, 33).taskId, 0);
    // The friend with an online time of 0 stays in the list, as that is a stored value. Just the
    // stray 7 is left out.
    EXPECT_EQ(friendsOnlineTimes(lender),
              (std::vector<std::pair<std::int64_t, std::int64_t>>{{502, 0}, {503, 90}}));
}

}  // namespace
