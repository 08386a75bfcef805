// The attribute record and power: the worked example, the order in which equipment, bonds, tech and the
// tier's own effects apply, the rates, the missing rows, and the texts built from effects.

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "game/rules/HeroAttribute.h"
#include "unit/hero/RuleWorld.h"

namespace zq {
namespace {

using test::RuleWorld;

// Tiers: 1010200 the worked example; 1000100 a flat hero of faction 1 and job 1 (HP 900, ATK 100, DEF 80
// at every level), 1000200 the same of faction 2 and job 2, 1000300 the flat hero with after-power effects.
struct Heroes : ::testing::Test {
    RuleWorld w;

    // The tables are filled so that each expected number can be worked out by hand; the tests then
    // add their own heroes, bonds and tech on top.
    Heroes() {
        // There are no growth fields such as HPUp, so the level does not change the stats. Power
        // is a ninth of HP rounded down, plus ATK and DEF: 100 + 100 + 80 = 280.
        auto flat = [](int64_t id, int64_t code, int64_t force, int64_t job) {
            return nlohmann::json{{"Id", id},      {"Code", code},   {"Star", 3},   {"Level", 1},
                                  {"MaxLev", 100}, {"Force", force}, {"Type", job}, {"HP", 900},
                                  {"ATK", 100},    {"DEF", 80},      {"SPD", 300},  {"COM", 20},
                                  {"DEX", 100},    {"CRI", 290}};
        };
        nlohmann::json afterPower = flat(1000300, 3, 1, 1);
        // The values are per mille, so 100 means x 1.1. Effects 9302 and 9303 have no row in the
        // effect table below and still apply to ATK and DEF.
        afterPower["ShowSkill"] = {{9301, 100}, {9302, 100}, {9303, 100}};
        w.rows("t_kd_cfg_hero", {{{"Id", 1010200},
                                  {"Code", 102},
                                  {"Star", 1},
                                  {"Level", 1},
                                  {"MaxLev", 100},
                                  {"Force", 1},
                                  {"Type", 1},
                                  {"HP", 687},
                                  {"HPUp", 687},
                                  {"ATK", 68},
                                  {"ATKUp", 68},
                                  {"DEF", 80},
                                  {"DEFUp", 80},
                                  {"SPD", 386},
                                  {"SPDUp", 20},
                                  {"COM", 15},
                                  {"COMUp", 15},
                                  {"ShowSkill", {{9303, 160}, {9301, 100}}}},
                                 flat(1000100, 1, 1, 1),
                                 flat(1000200, 2, 2, 2),
                                 afterPower});
        // HPUp and ATKUp are percentages on top of the grown stat: 1% at level 11, 2% at level 12.
        // Twelve rows are the whole table, so level 50 in the worked example has to fall back on
        // the last one.
        w.rows("t_kd_cfg_hero_level", {{{"level", 1}},
                                       {{"level", 2}},
                                       {{"level", 3}},
                                       {{"level", 4}},
                                       {{"level", 5}},
                                       {{"level", 6}},
                                       {{"level", 7}},
                                       {{"level", 8}},
                                       {{"level", 9}},
                                       {{"level", 10}},
                                       {{"level", 11}, {"HPUp", 10}, {"ATKUp", 10}},
                                       {{"level", 12}, {"HPUp", 20}, {"ATKUp", 20}}});
        w.rows("t_kd_cfg_equip",
               {// 9555 and a flat extra for faction 1, a large extra for faction 2.
                {{"Id", 2000001},
                 {"MaxLev", 5},
                 {"Prop1", {{9501, 105}}},
                 {"Prop1up", 100},
                 {"PropAdd", {{1, 9555, 100}, {1, 9502, 7}, {2, 9502, 1000}}}},
                // Two boosts for faction 1: the later one stands.
                {{"Id", 2000002},
                 {"MaxLev", 5},
                 {"Prop1", {{9502, 100}}},
                 {"Prop1up", 100},
                 {"PropAdd", {{1, 9555, 100}, {1, 9555, 300}}}},
                // A rate piece.
                {{"Id", 2000003}, {"Prop1", {{9508, 55}}}}});
        // Param sets how a value is shown and Impact how several values merge. Force and Type2
        // limit a tech effect to a faction and a job. 9999 has a Param and an Impact that neither
        // use knows, for the fallback cases.
        w.rows("t_kd_cfg_effect",
               {{{"Id", 8105}, {"Name", 410901}, {"Param", 10}, {"Force", 1}, {"Type2", 1}},
                {{"Id", 8205}, {"Name", 410901}, {"Param", 10}, {"Force", 2}, {"Type2", 2}},
                {{"Id", 8109}, {"Name", 410903}, {"Param", 10}, {"Force", 1}, {"Type2", 1}},
                {{"Id", 9501}, {"Name", 410901}, {"Param", 0}, {"Impact", 1}},
                {{"Id", 9551}, {"Name", 410902}, {"Param", 1}, {"Impact", 0}},
                {{"Id", 9301}, {"Name", 410903}, {"Param", 10}, {"Impact", 0}},
                {{"Id", 9999}, {"Name", 410904}, {"Param", 5}, {"Impact", 7}}});
        // One bond with an effect for each of its three levels: HP + 100, ATK + 10 and DEF + 5, so
        // the stats tell which levels were counted.
        w.rows("t_kd_cfg_relation", {{{"Id", 3101},
                                      {"Force", 1},
                                      {"MaxLev", 1},
                                      {"Hero1", 1},
                                      {"Effect3", {{9601, 100}}},
                                      {"Effect6", {{9603, 10}}},
                                      {"Effect8", {{9605, 5}}}}});
        w.index();
        // Fields of my_equip are keyed by seqno, and heroes refer to pieces by that number, not by
        // gid. Piece 13 points at a gid without a row on purpose.
        w.set("my_equip", 11, R"({"seqno": 11, "gid": 2000001, "level": 1})");
        w.set("my_equip", 12, R"({"seqno": 12, "gid": 2000002, "level": 0})");
        w.set("my_equip", 13, R"({"seqno": 13, "gid": 2999999, "level": 0})");
        w.set("my_equip", 14, R"({"seqno": 14, "gid": 2000003, "level": 0})");
    }

    // The equips are seqnos of my_equip, written to equip_1, equip_2 and so on, counting from 1.
    void ownHero(int64_t seqno, int64_t gid, std::vector<int64_t> equips = {}) {
        Value hero =
            test::V(fmt::format(R"({{"uuid": {0}, "seqno": {0}, "gid": {1}, "level": 1}})", seqno, gid));
        for (size_t i = 0; i < equips.size(); ++i)
            hero.set("equip_" + std::to_string(i + 1), Value(equips[i]));
        w.store.set("my_hero", seqno, hero);
    }
    // Replaces the whole push, so level 0 also takes back the bond set by an earlier case.
    void bondLevel(int64_t level) {
        w.push.NtfKingdomPlus =
            test::V(fmt::format(R"({{"kingdom_plus": [{{"plus_id": 3101, "level": {}}}]}})", level));
    }
    // A missing record fails the test here but does not end it; the empty record returned lets the
    // caller's comparisons run without reading an empty optional.
    HeroAttribute record(const PnlInfoParams& p) {
        auto info = getPnlInfo_hero(w.ctx, p);
        EXPECT_TRUE(info.has_value());
        return info ? info->attr : HeroAttribute{};
    }
    // Asks by seqno alone; tier and level come from the stored hero. isMore requests the rates as
    // well.
    static PnlInfoParams own(int64_t seqno, bool isMore = false) {
        return {.seqno = seqno, .gid = {}, .numLevel = {}, .isMore = isMore, .equipTable = {}};
    }
    // Seqno 0 with a gid describes a hero that is not owned, so its pieces have to be named as gid
    // and level instead of being looked up.
    static PnlInfoParams tier(int64_t gid, std::optional<int64_t> level = std::nullopt,
                              std::vector<HeroEquipEntry> equips = {}) {
        return {.seqno = 0, .gid = gid, .numLevel = level, .isMore = false, .equipTable = std::move(equips)};
    }
};

TEST_F(Heroes, TheWorkedExampleOfAHeroNotOwned) {
    // Ten levels above the tier's first add the whole of HPUp, a tenth of it per level: (687 +
    // 687) x 1.01 = 1387.74. Stats are rounded down only at the end, so 1387.74 x 1.1 = 1526.51
    // gives 1526.
    const HeroAttribute a = record(tier(1010200, 11));
    EXPECT_EQ(a.numHp, 1526) << "HP share 1387.74, then 9301";
    EXPECT_EQ(a.numAtk, 137);
    // 160 x 1.16 = 185.6, rounded down.
    EXPECT_EQ(a.numDef, 185) << "DEF share 160, then 9303";
    EXPECT_EQ(a.numSpd, 406);
    EXPECT_EQ(a.numCom, 30);
    EXPECT_EQ(a.Level, 11);
    // Power is taken before the ShowSkill effects: 1387.74 / 9 rounds down to 154, ATK goes in
    // unrounded and DEF as 160, not 185.
    EXPECT_EQ(a.numPower, 451) << "floor(154 + 137.36 + 160)";
    EXPECT_EQ(a.strHp, "1,526");
    EXPECT_EQ(a.strPower, "451");
    EXPECT_FALSE(a.rates) << "rates only on request";

    EXPECT_EQ(record(tier(1010200, 1)).numHp, 755) << "the first level of the tier has no growth: 687 x 1.1";
    // 49 levels of growth give 68 + 6.8 x 49 = 401.2, and row 12 adds its 2%.
    EXPECT_EQ(record(tier(1010200, 50)).numAtk, 409)
        << "a level above the table reads the last row: 401.2 x 1.02";
}

TEST_F(Heroes, ATierShownOnTheHeroPageCarriesItsWholeRecord) {
    // The arguments after the tier are the level and the hero mode, which come back as otherData's
    // level and heroMode.
    const Value params = heroInfoTierParams(w.ctx, 1010200, 11, 7);
    EXPECT_EQ(params.getInt("heroMode"), 7);
    EXPECT_EQ(params.getInt("showIndex"), 1);
    // Lists in a Value count from 1, which matches showIndex.
    const Value entry = params.get("showList").get(1);
    EXPECT_EQ(entry.getInt("gid"), 1010200);
    EXPECT_EQ(entry.get("otherData").getInt("level"), 11);
    // The page shows the texts, so they travel with the numbers and read back as the record.
    const HeroAttribute back = heroAttributeOfValue(entry.get("otherData").get("heroAttribute"));
    EXPECT_EQ(back.strHp, "1,526");
    EXPECT_EQ(back.numPower, 451);
    EXPECT_EQ(back.strPower, "451");
    EXPECT_EQ(heroInfoTierParams(w.ctx, 9999999, 1, 7)
                  .get("showList")
                  .get(1)
                  .get("otherData")
                  .get("heroAttribute")
                  .size(),
              0u)
        << "a tier without its row: an empty record";
}

// Every way an effect reaches the record, on the flat hero: HP 900, ATK 100, DEF 80, power 280.
TEST_F(Heroes, EffectsApplyInTheirOrder) {
    // bond is the level pushed for bond 3101, and tech maps an effect id to its val. The four
    // numbers at the end are the whole expectation for the case.
    struct Case {
        const char* name;
        int64_t gid;
        std::vector<int64_t> equips;
        int64_t bond;
        std::map<int64_t, int64_t> tech;
        int64_t hp, atk, def, power;
    };
    // Piece 11 is at level 1, so its HP is 105 x 1.1 = 115.5. On faction 1 the 9555 boost makes
    // that 127.05, rounded to 127, and 1027 HP follow. On faction 2 the 115.5 is added as it is,
    // and 1015.5 is rounded down only in the record. Piece 12 gives 100 x 1.3 = 130 ATK; adding
    // both boosts would give 140.
    const std::vector<Case> cases = {
        {"nothing", 1000100, {}, 0, {}, 900, 100, 80, 280},
        {"9555 on the faction floors the boosted base; the faction's extra adds",
         1000100,
         {11},
         0,
         {},
         1027,
         107,
         80,
         301},
        {"off the faction the base stays unfloored and only that faction's extra adds",
         1000200,
         {11},
         0,
         {},
         1015,
         1100,
         80,
         1292},
        {"a later 9555 replaces an earlier one", 1000100, {12}, 0, {}, 900, 230, 80, 410},
        {"a piece without a row is left out", 1000100, {13, 11}, 0, {}, 1027, 107, 80, 301},
        {"bond level 1: Effect3", 1000100, {}, 1, {}, 1000, 100, 80, 291},
        {"bond level 2: Effect3 and Effect6, not Effect8", 1000100, {}, 2, {}, 1000, 110, 80, 301},
        {"bond level 3: all three", 1000100, {}, 3, {}, 1000, 110, 85, 306},
        {"the bond of another faction's hero is not this one's", 1000200, {}, 3, {}, 900, 100, 80, 280},
        {"HP tech 50 of the hero's faction and job: x 1.05 before the power",
         1000100,
         {},
         0,
         {{8105, 50}},
         945,
         100,
         80,
         285},
        {"tech of another faction and job never reaches the hero",
         1000100,
         {},
         0,
         {{8205, 500}},
         900,
         100,
         80,
         280},
        {"a tech value of 0 changes nothing", 1000100, {}, 0, {{8105, 0}}, 900, 100, 80, 280},
        {"after-power multipliers raise the stats, not the power", 1000300, {}, 0, {}, 990, 110, 88, 280},
    };
    int64_t seqno = 100;
    // Each case gets its own seqno and so a fresh hero, but bond and tech live in the shared world
    // and have to be set again each time.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ++seqno;
        ownHero(seqno, c.gid, c.equips);
        bondLevel(c.bond);
        // Without emptying the table first, the HP tech of one case would still count in the next.
        w.store.setDataByField("userPlus", Value::newTable());
        for (auto [id, v] : c.tech) w.set("userPlus", id, fmt::format(R"({{"gid": {}, "val": {}}})", id, v));
        // With HP tech 50 the record gives 900 x 1.05 = 945 and a power of 105 + 100 + 80 = 285,
        // while the after-power hero shows 990 HP and keeps 280.
        const HeroAttribute a = record(own(seqno));
        EXPECT_EQ(a.numHp, c.hp);
        EXPECT_EQ(a.numAtk, c.atk);
        EXPECT_EQ(a.numDef, c.def);
        EXPECT_EQ(a.numPower, c.power);
    }
    EXPECT_TRUE(w.logged("t_kd_cfg_equip: no row for piece 2999999")) << "the skipped piece is logged";
}

TEST_F(Heroes, AHeroNotOwnedCountsItsNamedPiecesAndNothingElse) {
    bondLevel(3);
    // For an owned hero of this tier both the bond and this tech would raise the stats, so the
    // unchanged numbers below show that neither is read.
    w.set("userPlus", 8105, R"({"gid": 8105, "val": 50})");
    // Gid 0 and an entry without a level are skipped.
    const HeroAttribute a = record(tier(1000100, 1, {{2000001, 1}, {0, 0}, {2000002, std::nullopt}}));
    EXPECT_EQ(a.numHp, 1027);
    EXPECT_EQ(a.numAtk, 107);
    EXPECT_EQ(a.numPower, 301) << "no bond and no tech for a hero that is not owned";
    EXPECT_EQ(record(tier(1000100)).Level, 100) << "without a level: the tier's MaxLev";
}

TEST_F(Heroes, RatesAreFractionsAndWholePercents) {
    // Piece 14 adds 55 to the same rate as tech 8109, so the two sources have to meet in one sum
    // with the hero's own 100.
    ownHero(1, 1000100, {14});
    w.set("userPlus", 8109, R"({"gid": 8109, "val": 10})");
    const HeroAttribute a = record(own(1, true));
    ASSERT_TRUE(a.rates);
    // The sum is per mille: 165 is written as 0.165, and as a percentage 16.5 is cut to 16, not
    // rounded up.
    EXPECT_EQ(a.rate(HeroRate::Dex)->num, "0.165") << "100 + piece 55 + tech 10";
    EXPECT_EQ(a.rate(HeroRate::Dex)->str, "16%") << "the fraction of a percent is dropped";
    EXPECT_EQ(a.rate(HeroRate::Cri)->num, "0.290");
    EXPECT_EQ(a.rate(HeroRate::Cri)->str, "29%");
    EXPECT_EQ(a.rate(HeroRate::SoulDmg)->num, "0.000");
}

TEST_F(Heroes, MissingRowsGiveNoRecordWithOneLine) {
    ASSERT_TRUE(getPnlInfo_hero(w.ctx, tier(1000100, 1)));
    // Clearing the log after a call that succeeds leaves only the lines of the failing one, so
    // comparing the whole list also proves there is no second line.
    w.logs.clear();
    EXPECT_FALSE(getPnlInfo_hero(w.ctx, tier(9999999, 1)));
    EXPECT_EQ(w.logs, std::vector<std::string>{"There is not this gid in Hero : 9999999"});
    ownHero(9, 9999999);
    w.logs.clear();
    EXPECT_FALSE(getPnlInfo_hero(w.ctx, own(9))) << "an own hero of a tier without a row";
    EXPECT_EQ(w.logs.size(), 1u) << "still one line";
    EXPECT_FALSE(getPnlInfo_hero(w.ctx, own(404))) << "an unknown seqno";
    EXPECT_FALSE(getPnlInfo_hero(w.ctx, PnlInfoParams{})) << "neither seqno nor gid";

    // A separate world whose level table has a hole. The fallback looks up the row whose level
    // equals the number of rows, which works only for a table without gaps: here that is 3, and
    // the levels are 1, 2 and 5.
    RuleWorld gapped;
    gapped.rows("t_kd_cfg_hero", {{{"Id", 1000100}, {"Level", 1}, {"MaxLev", 100}, {"HP", 900}}});
    gapped.rows("t_kd_cfg_hero_level", {{{"level", 1}}, {{"level", 2}}, {{"level", 5}}});
    EXPECT_FALSE(getPnlInfo_hero(gapped.ctx, tier(1000100, 4)))
        << "no row 4, and no row 3 (the row count) to fall back on";
    EXPECT_TRUE(gapped.logged("t_kd_cfg_hero_level"));
}

TEST_F(Heroes, PowerComesFromTheServerForHeldNumbersAndFromTheRecordForTiers) {
    w.set("my_hero", 1, R"({"uuid": 1, "gid": 1000100, "level": 1, "hero_power": 777})");
    w.set("my_hero", 2, R"({"uuid": 2, "gid": 1000100, "level": 1})");
    // Mercenaries are stored under their full seqno, offset included, while pillage heroes are
    // stored under the number that is left after the offset: field 3 below is asked for as
    // PillageHeroMinSeqno + 3.
    w.set("my_mercenary", MercenaryHeroMinSeqno + 5, R"({"gid": 1000100, "hero_power": 555})");
    w.set("my_pillage_hero", 3, R"({"gid": 1000100, "hero_power": 333})");
    // The stored hero_power is returned as it is; computing it from the record would give 280 for
    // this hero.
    EXPECT_EQ(getHeroPower(w.ctx, own(1)), 777);
    EXPECT_EQ(getHeroPower(w.ctx, own(2)), 0) << "a record without hero_power";
    EXPECT_EQ(getHeroPower(w.ctx, own(MercenaryHeroMinSeqno + 5)), 555);
    EXPECT_EQ(getHeroPower(w.ctx, own(PillageHeroMinSeqno + 3)), 333);
    // A seqno that is not found gives 0, whereas a request with neither seqno nor gid gives no
    // value at all.
    EXPECT_EQ(getHeroPower(w.ctx, own(404)), 0);
    // With no server number for a tier the power comes from the computed record, here the 301 of
    // the flat hero wearing piece 2000001 at level 1.
    EXPECT_EQ(getHeroPower(w.ctx, tier(1000100, 1, {{2000001, 1}})), 301);
    EXPECT_EQ(getHeroPower(w.ctx, PnlInfoParams{}), std::nullopt);
}

TEST_F(Heroes, ChangesListEveryStatAndRateThatMoved) {
    HeroAttribute last = record(tier(1000100, 1));
    EXPECT_TRUE(compareTwoPnlInfo(w.text, last, last).empty());
    HeroAttribute now = last;
    now.numPower += 50;
    EXPECT_TRUE(compareTwoPnlInfo(w.text, last, now).empty()) << "the power alone is no row";
    now.numAtk += 12;
    now.numDef -= 3;
    // A row holds the display text, the record's field name and the signed difference. Stats that
    // did not move get no row, and neither does the changed power.
    EXPECT_EQ(compareTwoPnlInfo(w.text, last, now),
              (std::vector<AttrChangeRow>{{"攻击 + 12", "numAtk", "+ 12"}, {"防御 - 3", "numDef", "- 3"}}));

    ownHero(1, 1000100);
    last = record(own(1, true));
    // Both records start out equal with rates present, so only the entries overwritten below can
    // produce rows.
    now = last;
    (*now.rates)[static_cast<size_t>(HeroRate::Dex)] = {.perMille = 155.4, .num = "0.155", .str = "15%"};
    (*last.rates)[static_cast<size_t>(HeroRate::Dex)] = {.perMille = 155.0, .num = "0.155", .str = "15%"};
    (*now.rates)[static_cast<size_t>(HeroRate::Cri)] = {.perMille = 265, .num = "0.265", .str = "26%"};
    // Dex moves from 155.0 to 155.4, but both show 0.155, so there is no row. For Cri the
    // difference is taken first and cut afterwards: 25 per mille is 2.5%, shown as 2%, although
    // the two shown percentages, 29 and 26, lie 3 apart.
    EXPECT_EQ(compareTwoPnlInfo(w.text, last, now),
              (std::vector<AttrChangeRow>{{"暴击 - 2%", "numCri", "- 2%"}}))
        << "sums that show the same fraction are no change; 290 -> 265 is 2 whole percent";
    now.rates.reset();
    EXPECT_TRUE(compareTwoPnlInfo(w.text, last, now).empty()) << "rates only when both records carry them";
}

TEST_F(Heroes, EffectTextsInEveryMode) {
    // want holds name, value and text: modes 1 and 3 fill the first two, mode 2 only the joined
    // text.
    struct Case {
        int64_t id;
        double v;
        int mode;
        EffectStr want;
    };
    // Param 0 (9501), 1 (9551), 10 (9301), 5 (9999, no display form), and no row (4242).
    const std::vector<Case> cases = {
        {9501, 100, 1, {"410901", "+100", ""}},
        {9501, 100, 2, {"", "", "+100410901"}},
        {9501, 100, 3, {"410901", "100", ""}},
        {9551, 15, 1, {"410902", "+15%", ""}},
        {9551, 15, 2, {"", "", "+15% 410902"}},
        {9551, 15.9, 3, {"410902", "15%", ""}},
        {9301, 15, 1, {"410903", "+1%", ""}},
        {9301, 100, 2, {"", "", "+10% 410903"}},
        {9301, 155, 3, {"410903", "15%", ""}},
        {9999, 100, 1, {}},
        {9999, 100, 2, {}},
        {4242, 100, 3, {}},
    };
    // Param 0 shows the plain number, 1 takes the value as a percentage and 10 as per mille, so
    // 155 becomes 15%; fractions are cut. Mode 3 leaves out the plus sign. In mode 2 the plain
    // number is joined to the name without a space and a percentage with one. An unknown Param or
    // a missing row leaves all three texts empty.
    for (const Case& c : cases) {
        SCOPED_TRACE(fmt::format("effect {} value {} mode {}", c.id, c.v, c.mode));
        const EffectStr got = getOneEffectStr(w.ctx, c.id, c.v, c.mode);
        EXPECT_EQ(got.name, c.want.name);
        EXPECT_EQ(got.value, c.want.value);
        EXPECT_EQ(got.text, c.want.text);
    }
    EXPECT_TRUE(w.logged("effect id error , id: 4242"));
}

TEST_F(Heroes, OnePiecesRowsAtTheEdgesOfStrengthening) {
    // equipStar is the strengthening level; with no equipUUID the piece is described by gid and
    // level alone.
    auto info = [&](int64_t star) {
        return getOneEquipInfoByGid(w.ctx, {.equipUUID = 0, .equipGid = 2000001, .equipStar = star});
    };
    const auto atZero = info(0);
    ASSERT_TRUE(atZero);
    ASSERT_EQ(atZero->stats.size(), 1u);
    EXPECT_EQ(atZero->stats[0].val, "105");
    EXPECT_EQ(atZero->stats[0].add, std::nullopt) << "nothing added at level 0";
    EXPECT_EQ(atZero->values[0].curReal, atZero->stats[0].val);
    // One level adds Prop1up per mille of the base: 105 x 1.1 = 115.5, shown as 115.
    EXPECT_EQ(atZero->values[0].nextReal, "115");
    EXPECT_EQ(info(4)->values[0].curReal, "147") << "105 x 1.4 = 147";
    // add is the part gained by strengthening, 147 - 105.
    EXPECT_EQ(info(4)->stats[0].add, "42");
    EXPECT_EQ(info(5)->values[0].nextReal, info(5)->values[0].curReal) << "at MaxLev";
    // The effect table keeps 115.5 unrounded, since rounding here would change the stats built
    // from it; only the shown values are cut. The extra table lists all PropAdd entries, those of
    // faction 2 included.
    EXPECT_EQ(info(1)->effects.baseEffectTable, (std::vector<std::pair<int64_t, double>>{{9501, 115.5}}));
    EXPECT_EQ(info(1)->effects.extraEffectTable.size(), 3u);

    // Given only a seqno, the lookup reads gid and level from my_equip, here 2000001 at level 1.
    // Piece 13 is held too, but its gid has no row, so it gives nothing.
    const auto owned = getOneEquipInfoByGid(w.ctx, {.equipUUID = 11, .equipGid = {}, .equipStar = {}});
    ASSERT_TRUE(owned);
    EXPECT_EQ(owned->values[0].curReal, "115") << "the owned piece's own id and level";
    EXPECT_FALSE(getOneEquipInfoByGid(w.ctx, {.equipUUID = 13, .equipGid = {}, .equipStar = {}}));
}

TEST_F(Heroes, MergedValuesByImpact) {
    const EffectTable table = {{9501, {10, 20}}, {9551, {100, 100}}, {9999, {1}}, {4242, {1}}, {9301, {}}};
    // Impact 1 adds the values up: 10 + 20 = 30. The second number returned is the Impact itself.
    EXPECT_EQ(getMergeEffectValue(w.ctx, table, 9501), (std::pair<double, int64_t>{30, 1}));
    // Impact 0 multiplies per mille factors, 1.1 x 1.1 = 1.21, where adding would give 1.2. The
    // product is not exact in binary, hence the tolerant comparison.
    EXPECT_DOUBLE_EQ(getMergeEffectValue(w.ctx, table, 9551).first, 1.21);
    // An Impact with no merge rule yields 0 but still reports its own number, 7, so a caller can
    // tell it from the -1 of the cases below, where there was nothing to merge.
    EXPECT_EQ(getMergeEffectValue(w.ctx, table, 9999), (std::pair<double, int64_t>{0, 7}));
    EXPECT_EQ(getMergeEffectValue(w.ctx, table, 4242), (std::pair<double, int64_t>{0, -1}))
        << "no effect row";
    EXPECT_EQ(getMergeEffectValue(w.ctx, table, 9301), (std::pair<double, int64_t>{0, -1})) << "no values";
    EXPECT_EQ(getMergeEffectValue(w.ctx, table, 1), (std::pair<double, int64_t>{0, -1})) << "absent";
}

}  // namespace
}  // namespace zq
