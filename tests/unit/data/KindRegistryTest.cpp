/*
 * Checks that the kind names used by the descriptor tables, and those in a fixed list, are
 * registered with the data model. The first test reads both descriptor indexes at run time, so a
 * new row in them is covered without a change here, while the fixed list has to be extended by
 * hand. The second test pins what the result of apply means: the kind is known, whether or not
 * anything was stored.
 */
#include <gtest/gtest.h>

#include <string_view>

#include "tests/unit/data/KindsFixture.h"

namespace zq {
namespace {

using Registry = test::Kinds;

// A kind name misspelt in a descriptor or a nested apply would silently store nothing.
TEST_F(Registry, EveryDescribedKindAndEveryKindOfTheIndexIsRegistered) {
    // Both indexes are walked from message row to field. A field with an empty kind names nothing
    // to look up and is skipped.
    for (auto rows : {descriptorIndex(), descriptorFirstIndex()})
        for (const MessageDescriptors& row : rows)
            for (const FieldDescriptor& f : row.fields)
                if (!f.descriptor.kind.empty()) {
                    // The message and field are printed because the same kind may stand in several
                    // rows. The check does not stop the test, so one run reports all the missing
                    // names.
                    EXPECT_TRUE(data.hasKind(f.descriptor.kind)) << row.message << "." << f.field;
                }

    // This list does not depend on the descriptors, so it also guards kinds that are reached only
    // from inside another kind or by a direct apply. Lookup is by the full name, which makes the
    // plain and the Required form two separate entries. Some kinds are listed in one form only,
    // such as isInfoMall and isInfoFundRequired, so add just the forms that are registered.
    static constexpr std::string_view kIndex[] = {
        "isInfoMyHero",
        "isInfoMyHeroRequired",
        "isMaterial_hero",
        "isInfoHeroPower",
        "isInfoHeroPowerRequired",
        "isInfoHeroGain",
        "isInfoHeroGainBonused",
        "isInfoMyEquip",
        "isInfoMyEquipRequired",
        "isInfoTeam",
        "isInfoTeamRequired",
        "isInfoItem",
        "isInfoItemRequired",
        "isInfoDrop",
        "isInfoDropRequired",
        "isFriendPoint",
        "isRepeatedPower",
        "isCurPower",
        "isInfoGameUserRequired",
        "isInfoUserOption",
        "isInfoMedalRequired",
        "isCInfoConquerorRequired",
        "isInfoTech",
        "isInfoTechRequired",
        "isInfoUserKeyValue",
        "isInfoUserKeyValueRequired",
        "isInfoTaskDaily",
        "isInfoTaskDailyRequired",
        "isInfoTaskWeekly",
        "isInfoTaskWeeklyRequired",
        "isInfoTaskAchieve",
        "isInfoTaskAchieveRequired",
        "isInfoTaskNovice",
        "isInfoTaskNoviceRequired",
        "is_taskNovice_expired",
        "isInfoAttendance",
        "isInfoAttendanceRequired",
        "isInfoBlockRequired",
        "isInfoBlockDropsRequired",
        "isInfoHeroRecruitRequired",
        "isInfoHeroTrainRequired",
        "isInfoHeroTrainer",
        "isInfoHeroTrainerRequired",
        "isInfoHeroTrainee",
        "isInfoHeroTraineeRequired",
        "isInfoTaskGuide",
        "isInfoTaskGuideRequired",
        "isInfoHeroWish",
        "isInfoHeroWishRequired",
        "isInfoRouletteHero",
        "isInfoRouletteHeroRequired",
        "is_InfoEvtInvestUser",
        "isInfoTaskDispatchInfo",
        "isInfoTaskDispatchInfoRequired",
        "isInfoTaskDispatchTask",
        "isInfoTaskDispatchTaskRequired",
        "isInfoTaskDispatchHero",
        "isInfoTaskDispatchHeroRequired",
        "isTaskDispatchSlotMax",
        "isInfoMall",
        "isInfoTopupItem",
        "isInfoTopupItemRequired",
        "isInfoFundRequired",
        "isInfoInfoEvt1stTopupBonusRequired",
        "isBitFlagVipBonused",
        "isInfoUserPlus",
        "isInfoUserPlusRequired",
        "isInfoStoreItem",
        "isInfoStoreItemRequired",
        "isInfoStoreHeroRequired",
        "isInfoStoreLabyrinthRequired",
        "isInfoStoreEquipRequired",
        "isInfoStoreMarketRequired",
        "isInfoStoreContractRequired",
        "isInfoMyAlly",
        "isInfoMyAllyRequired",
        "isInfoAllyAlly",
        "isInfoGameAlly",
        "isInfoAllyAllyRemind",
        "isInfoUserAllyRemind",
        "isInfoAllyDetailRequired",
        "isInfoAllyQualification",
        "isInfoUserAllyApply",
        "isInfoAllyAllyApply",
        "isCInfoMercenary_my_apply",
        "isCInfoMercenary_my_applyRequired",
        "isCInfoMercenary_apply_me",
        "isCInfoMercenary_apply_meRequired",
        "isCInfoMercenary_my_lend",
        "isCInfoMercenary_my_lendRequired",
        "isCInfoMercenary_lend_me",
        "isCInfoMercenary_lend_meRequired",
        "isInfoDispatchHeroList",
        "isInfoDispatchHeroListRequired",
        "isInfoChampionshipUser_clientDefine",
        "isInfoChampionshipUser_clientDefineRequired",
        "isInfoArenaUserChampionshipGroup",
        "isInfoArenaUserChampionshipGroupRequired",
        "isInfoTipsEvent",
        "isInfoTipsEventRequired",
    };
    for (std::string_view kind : kIndex) EXPECT_TRUE(data.hasKind(kind)) << kind;
}

TEST_F(Registry, KindsThatStoreNothingStillCountAsApplied) {
    // Only the result is checked here. That the contract shop leaves the slots of the four other
    // shops empty is checked in the mall tests.
    for (std::string_view kind :
         {"isInfoUserAllyApply", "isInfoAllyAllyApply", "isInfoStoreContractRequired"})
        EXPECT_TRUE(data.apply(kind, test::V(R"({"expired":1})"))) << kind;
    // The counterpart to the loop above: if apply returned true for every name, the loop would
    // pass and a misspelt kind would go unnoticed.
    EXPECT_FALSE(data.apply("isInfoUnknownKind", test::V("{}")));
}

}  // namespace
}  // namespace zq
