/*
 * Checks the game's constant tables: the strict WCONST table, the layout figures, the error names,
 * the configuration lookups and the numbering rules of the enums. Many of these tests guard
 * relations between entries, such as codes matching their index or ranges that must not overlap,
 * so an edit to one entry can fail a test about another. Lookups are tried both inside and just
 * outside their valid keys.
 */
#include "game/core/Define.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace zq {
namespace {

TEST(Define, WconstIsStrictAndReadOnly) {
    const Value w = makeWCONST();
    // Each level is checked before its value is used, because index returns a Result and a missing
    // key is a failure, not nil.
    auto item = w.index("ITEM");
    ASSERT_TRUE(item);
    auto tid = item.value().index("TID");
    ASSERT_TRUE(tid);
    auto names = item.value().index("NAME");
    ASSERT_TRUE(names);

    struct Read {
        const char* name;
        Result<Value> got;
        // A string starting with "error:" stands for an expected failure and any other string for
        // an expected value, so one table covers both outcomes.
        std::variant<int64_t, std::string> want;  // a value, or the failure's message
    };
    const Read reads[] = {
        {"TID.FOOD", tid.value().index("FOOD"), int64_t{1}},
        {"NAME[6]", names.value().index(6), std::string("diamond")},
        {"PROP_INDEX.DIAMOND", w.index("PROP_INDEX").value().index("DIAMOND"), int64_t{5}},
        {"TID.IRON", tid.value().index("IRON"), std::string("error:index non-exist key <IRON>")},
        {"top IRON", w.index("IRON"), std::string("error:index non-exist key <IRON>")},
        {"NAME[7]", names.value().index(7), std::string("error:index non-exist key <7>")},
    };
    for (const Read& r : reads) {
        if (const auto* n = std::get_if<int64_t>(&r.want)) {
            ASSERT_TRUE(r.got) << r.name;
            EXPECT_EQ(r.got.value().asInt(), *n) << r.name;
        } else {
            const std::string& s = std::get<std::string>(r.want);
            if (s.rfind("error:", 0) == 0) {
                ASSERT_FALSE(r.got) << r.name;
                // substr(6) drops the "error:" prefix, which is six characters long, and leaves
                // the message alone: "error:index non-exist key <7>" is compared as "index
                // non-exist key <7>".
                EXPECT_EQ(r.got.error().message, s.substr(6)) << r.name;
            } else {
                ASSERT_TRUE(r.got) << r.name;
                EXPECT_EQ(r.got.value().asString(), s) << r.name;
            }
        }
    }

    // w is const, so the write is tried on a second Value. Replacing an existing key and adding a
    // new one must both be refused.
    Value top = w;
    Status write = top.assign("ITEM", Value(1));
    ASSERT_FALSE(write);
    EXPECT_EQ(write.error().message, "attempt to modify a read-only table");
    EXPECT_FALSE(top.assign("NEW", Value(1)));
    Value sub = tid.value();
    EXPECT_TRUE(sub.assign("IRON", Value(7))) << "the guard against writes covers the outer table only";
    EXPECT_EQ(sub.index("IRON").value().asInt(), 7);
}

TEST(Define, DesignHeightAndDisplayFields) {
    Define d;
    d.adaptSize = {720, 1280};
    EXPECT_EQ(d.extraHeight(), 0) << "a usable height of exactly 1280 keeps the design layout";
    d.adaptSize = {720, 1560};
    // The extra height is what exceeds the 1280 design height: 1560 - 1280 = 280.
    EXPECT_EQ(d.extraHeight(), 280);
    static_assert(Define::uiDesignWidth == 720 && Define::DAY == 86400);
}

TEST(Define, ErrorTableNamesEveryCode) {
    std::set<std::string_view> names;
    // Codes must run from 0 without gaps and in table order. A new code put in the middle without
    // its row in the same place fails here.
    for (size_t i = 0; i < std::size(KD_ERROR_TABLE); ++i) {
        EXPECT_EQ(num(KD_ERROR_TABLE[i].code), static_cast<int>(i)) << "the table is indexed by code";
        names.insert(KD_ERROR_TABLE[i].name);
    }
    // The set drops duplicates, so equal sizes prove that no two codes share a name.
    EXPECT_EQ(names.size(), std::size(KD_ERROR_TABLE));
    EXPECT_EQ(kdErrorName(KdError::KD_ERROR_NONE), "KD_ERROR_NONE");
    EXPECT_EQ(kdErrorName(num(KdError::KD_ERROR_NOT_NEED_SUPPLEMENT_SIGN)), "KD_ERROR_NOT_NEED_SUPPLEMENT_SIGN");
    // -1 and the table size are the nearest values outside the table on either side; both must
    // give no name and not read past the array.
    EXPECT_EQ(kdErrorName(-1), std::nullopt);
    EXPECT_EQ(kdErrorName(static_cast<int>(std::size(KD_ERROR_TABLE))), std::nullopt);
}

TEST(Define, LookupTables) {
    // Collected in table order, so the comparison below fixes the order of the rows as well as
    // which sub-tabs exist.
    std::vector<int> timeLimited;
    for (const auto& row : MallCfgTable)
        if (row.tab == MallType::MallType_GiftTime) timeLimited.push_back(row.subTab);
    EXPECT_EQ(timeLimited, (std::vector<int>{1, 2, 3, 11, 13})) << "the time-limited tab has no sub-tabs 4 and 5";
    ASSERT_NE(findMallCfg(2, 11), nullptr);
    EXPECT_EQ(findMallCfg(2, 11)->name2, "新手特惠礼包");
    EXPECT_EQ(findMallCfg(2, 4), nullptr);
    // A row may exist and still have an empty second name, so finding a row does not mean there is
    // a name2 to show.
    EXPECT_TRUE(findMallCfg(3, 1)->name2.empty());

    ASSERT_NE(findTopFuncTypeCfg(110), nullptr);
    EXPECT_EQ(findTopFuncTypeCfg(110)->picId, "2");
    EXPECT_EQ(findTopFuncTypeCfg(150), nullptr);

    EXPECT_EQ(findTaskDispatchQualityLevel(1)->color, (Rgb{64, 188, 28}));
    EXPECT_EQ(findTaskDispatchQualityLevel(6)->name, "神话");
    // Levels run from 1 to 6. The pointer is null on both sides of that range, so callers need a
    // null check before reading a field.
    EXPECT_EQ(findTaskDispatchQualityLevel(0), nullptr);
    EXPECT_EQ(findTaskDispatchQualityLevel(7), nullptr);

    EXPECT_TRUE(isProgressRank(RankType::RANK_WJ_SL));
    EXPECT_FALSE(isProgressRank(RankType::RANK_JT));
    EXPECT_EQ(RANKNAME(RankType::RANK_XJD), "辛迪加积分榜");
}

TEST(Define, FamilyRules) {
    // kDeviceTeamTypeMin splits team types in two: those in TeamTypeTable lie below it, and the
    // kinds listed next start at or above it. A new type has to be numbered on the right side.
    for (TeamType t : TeamTypeTable) EXPECT_LT(num(t), kDeviceTeamTypeMin) << "server-kept kinds stay below 1000000";
    for (TeamType t : {TeamType::TeamTypeBlock, TeamType::TeamTypeTower, TeamType::TeamTypeUnionBoss,
                       TeamType::TeamTypeForceBoss1, TeamType::TeamTypeForceBoss4, TeamType::TeamTypePillage,
                       TeamType::TeamTypePillageBoss, TeamType::TeamTypeSoldier})
        EXPECT_GE(num(t), kDeviceTeamTypeMin);
    // The distance between first and last must equal the number of steps, 3 for four bosses and 2
    // for three matches, so that the first value plus an offset stays within the family.
    EXPECT_EQ(num(TeamType::TeamTypeForceBoss4) - num(TeamType::TeamTypeForceBoss1), 3);
    EXPECT_EQ(num(TeamType::TeamTypeMatch3) - num(TeamType::TeamTypeMatch1), 2);
    for (GiftType g : {GiftType::GiftTypeItem, GiftType::GiftTypeDiamond, GiftType::GiftTypeUsr_Point,
                       GiftType::GiftTypeVip_Point, GiftType::GiftTypeHero, GiftType::GiftTypeHeroTips,
                       GiftType::GiftTypeEquip, GiftType::GiftTypeFriendPoint, GiftType::GiftTypePillagePoint,
                       GiftType::GiftTypePillageBox, GiftType::GiftType_98}) {
        // None of the listed gift types may take the numbers 10 or 15; keep both free when adding
        // one.
        EXPECT_NE(num(g), 10);
        EXPECT_NE(num(g), 15);
    }
    EXPECT_LT(MercenaryHeroMinSeqno, PillageHeroMinSeqno);
    EXPECT_GT(num(FuncType::FuncType_Active), FuncType_MinId);
}

}  // namespace
}  // namespace zq
