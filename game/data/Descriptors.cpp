#include "game/data/Descriptors.h"

#include <array>

namespace zq {

namespace {

using D = Descriptor;

constexpr FieldDescriptor kUserLogin[] = {
    {"server_time", D::byName("server_time")},
    {"user", D::ofKind("isInfoGameUserRequired")},
    {"cnt_mercenary_block", D::byName("cnt_mercenary_block")},
    {"cnt_mercenary_tower", D::byName("cnt_mercenary_tower")},
    {"is_score_off", D::byName("is_score_off")},
    {"born_time", D::byName("born_time")},
    {"usr_point", D::byName("usr_point")},
    {"vip_point", D::byName("vip_point")},
    {"diamond", D::byName("diamond")},
    {"powers", D::byName("powers")},
    {"bit_flag_evt_7days_login", D::byName("bit_flag_evt_7days_login")},
    {"online_pack", D::byName("online_pack")},
    {"attendance", D::byName("attendance")},
    {"hangup", D::byName("hangup")},
    {"recruit", D::byName("recruit")},
    {"items", D::ofKind("isInfoItem")},
    {"teams", D::ofKind("isInfoTeam")},
    {"user_option", D::ofKind("isInfoUserOption")},
    {"hero_gain", D::ofKind("isInfoHeroGain")},
    {"hero_gain_bonused", D::ofKind("isInfoHeroGainBonused")},
    {"tech", D::ofKind("isInfoTech")},
    {"mall", D::ofKind("isInfoMall")},
    {"block", D::ofKind("isInfoBlockRequired")},
    {"my_ally", D::ofKind("isInfoMyAllyRequired")},
    {"power", D::ofKind("isRepeatedPower")},
    {"hero_train", D::ofKind("isInfoHeroTrainRequired")},
    {"key_value", D::ofKind("isInfoUserKeyValue")},
    {"task_guide", D::ofKind("isInfoTaskGuide")},
    {"user_plus", D::ofKind("isInfoUserPlus")},
    {"bit_flag_vip_bonused", D::ofKind("isBitFlagVipBonused")},
    {"topup", D::ofKind("isInfoTopupItem")},
    {"fund", D::ofKind("isInfoFundRequired")},
    {"evt_1st_topup_bonus", D::ofKind("isInfoInfoEvt1stTopupBonusRequired")},
    {"evt_invest_user", D::ofKind("is_InfoEvtInvestUser")},
    {"task_daily", D::ofKind("isInfoTaskDailyRequired")},
    {"task_weekly", D::ofKind("isInfoTaskWeeklyRequired")},
    {"task_achieve", D::ofKind("isInfoTaskAchieveRequired")},
    {"task_novice", D::ofKind("isInfoTaskNoviceRequired")},
    {"task_novice_expired", D::ofKind("is_taskNovice_expired")},
    {"hero_wish", D::ofKind("isInfoHeroWish")},
    // The season tips pending at login, so the menus' countdowns and red dots show before any push.
    {"tips_event", D::ofKind("isInfoTipsEvent")},
};

// The task pushes and claims: the period or line records they carry, and a claim's drops.
constexpr FieldDescriptor kNtfTaskDaily[] = {
    {"task_daily", D::ofKind("isInfoTaskDailyRequired")},
};
constexpr FieldDescriptor kNtfTaskWeekly[] = {
    {"task_weekly", D::ofKind("isInfoTaskWeeklyRequired")},
};
constexpr FieldDescriptor kTaskDailyAction[] = {
    {"drops", D::ofKind("isInfoDropRequired")},
    {"task_daily", D::ofKind("isInfoTaskDailyRequired")},
};
constexpr FieldDescriptor kTaskWeeklyAction[] = {
    {"drops", D::ofKind("isInfoDropRequired")},
    {"task_weekly", D::ofKind("isInfoTaskWeeklyRequired")},
};
constexpr FieldDescriptor kTaskAchieveAction[] = {
    {"drops", D::ofKind("isInfoDropRequired")},
    {"task_achieve", D::ofKind("isInfoTaskAchieveRequired")},
};
constexpr FieldDescriptor kTaskNoviceAction[] = {
    {"drops", D::ofKind("isInfoDropRequired")},
    {"task_novice", D::ofKind("isInfoTaskNoviceRequired")},
};

constexpr FieldDescriptor kClientKeepAlive[] = {
    {"server_time", D::byName("server_time")},
};

constexpr FieldDescriptor kRouletteNewAction[] = {
    {"roulette_hero", D::ofKind("isInfoRouletteHero")},
    {"drops", D::ofKind("isInfoDropRequired")},
    {"diamond", D::byName("diamond")},
    {"items", D::ofKind("isInfoItem")},
};

// The idle-reward reply: its pre-step empties the reward list that the record then refills.
constexpr FieldDescriptor kHangup[] = {
    {"hangup", D::byName("hangup")},
};

// A summon or capacity purchase: the summon record, the drops (new heroes), what was spent (the cards and
// diamonds left) and the friend points left.
constexpr FieldDescriptor kHeroRecruit[] = {
    {"recruit", D::ofKind("isInfoHeroRecruitRequired")},
    {"drops", D::ofKind("isInfoDropRequired")},
    {"drops_evt", D::ofKind("isInfoDropRequired")},
    {"items", D::ofKind("isInfoItem")},
    {"diamond", D::byName("diamond")},
    {"friend_point", D::ofKind("isFriendPoint")},
};

// The wish lists, one record per camp.
constexpr FieldDescriptor kHeroWishAction[] = {
    {"hero_wish", D::ofKind("isInfoHeroWish")},
};

// The union settings reply stores through its pre-step only; the row makes it run.
constexpr std::array<FieldDescriptor, 0> kSetAllyInfo{};

// The shop reply: the shop kinds read its action, so a purchase keeps the slots it does not carry. What a
// purchase or a refresh paid comes as the records it changed.
constexpr FieldDescriptor kStoreAction[] = {
    {"drops", D::ofKind("isInfoDropRequired")},
    {"items", D::ofKind("isInfoItem")},
    {"diamond", D::byName("diamond")},
    {"store_hero", D::ofKind("isInfoStoreHeroRequired")},
    {"store_labyrinth", D::ofKind("isInfoStoreLabyrinthRequired")},
    {"store_equip", D::ofKind("isInfoStoreEquipRequired")},
    {"store_market", D::ofKind("isInfoStoreMarketRequired")},
    {"store_contract", D::ofKind("isInfoStoreContractRequired")},
};

// Pushed shops replace the slots of every shop they carry.
constexpr FieldDescriptor kNtfStore[] = {
    {"store_hero", D::ofKind("isInfoStoreHeroRequired")},
    {"store_labyrinth", D::ofKind("isInfoStoreLabyrinthRequired")},
    {"store_equip", D::ofKind("isInfoStoreEquipRequired")},
    {"store_market", D::ofKind("isInfoStoreMarketRequired")},
};

// Rewards pushed on their own (a battle's, a mail's, an operator's): the currencies and items they set.
constexpr FieldDescriptor kNtfDrop[] = {
    {"drops", D::ofKind("isInfoDropRequired")},
};

// A redeemed gift code: its drops counted, its heroes added (its equipment came first by NtfEquip).
constexpr FieldDescriptor kGiftCode[] = {
    {"drops", D::ofKind("isInfoDropRequired")},
    {"my_hero", D::ofKind("isInfoMyHero")},
};

// A rename or avatar change: the avatar in use and what a rename cost. The name is not in the reply; the
// popup stores the one it sent once the reply is OK.
constexpr FieldDescriptor kUserRename[] = {
    {"avatar", D::byName("avatar")},
    {"items", D::ofKind("isInfoItem")},
    {"diamond", D::byName("diamond")},
};

// Equipment the server gave, announced before the reply that names it.
constexpr FieldDescriptor kNtfEquip[] = {
    {"my_equip", D::ofKind("isInfoMyEquip")},
};

// Friends' aid heroes: the kind reads the push's reason.
constexpr FieldDescriptor kNtfDispatchHero[] = {
    {"dispatch_hero_list", D::ofKind("isInfoDispatchHeroList")},
};

// A season's tip event: the menus' countdowns read it by reason.
constexpr FieldDescriptor kNtfTipsEvent[] = {
    {"tips_event", D::ofKind("isInfoTipsEventRequired")},
};

// Items used, heroes reset, rolled back or dismissed: what they give back, and the heroes they change.
constexpr FieldDescriptor kItemUse[] = {
    {"drops", D::ofKind("isInfoDropRequired")},
    {"items", D::ofKind("isInfoItem")},
};
// A strengthening or an advance: the piece's new record, the items and gold it took, the pieces it
// consumed. A sale: the items sold and the gold gained.
constexpr FieldDescriptor kEquipUpgrade[] = {
    {"my_equip", D::ofKind("isInfoMyEquipRequired")},
    {"items", D::ofKind("isInfoItem")},
    {"del_equip", D::deletes("my_equip")},
};
constexpr FieldDescriptor kItemSell[] = {
    {"items", D::ofKind("isInfoItem")},
};
constexpr FieldDescriptor kHeroRecycle[] = {
    {"drops", D::ofKind("isInfoDropRequired")},
    {"material_hero", D::ofKind("isMaterial_hero")},
    {"my_hero", D::ofKind("isInfoMyHero")},
    {"diamond", D::byName("diamond")},
};
// Star-ups: the consumed heroes go before the raised ones take their new tiers.
constexpr FieldDescriptor kBatchHeroGradate[] = {
    {"material_hero", D::ofKind("isMaterial_hero")},
    {"my_hero", D::ofKind("isInfoMyHero")},
    {"drops", D::ofKind("isInfoDropRequired")},
};

// A stage fight, a district unlock or an idle collection: the campaign record, what it gave and what a
// quick idle paid.
constexpr FieldDescriptor kBlockAction[] = {
    {"block", D::ofKind("isInfoBlockRequired")},
    {"drops", D::ofKind("isInfoDropRequired")},
    {"items", D::ofKind("isInfoItem")},
    {"diamond", D::byName("diamond")},
};

// The other fight replies: what the fight gave, what it paid (an arena ticket, a labyrinth revival or
// shop good, a tower bullet), and the tower record after a tower action. The union boss fight keeps its
// special case.
constexpr FieldDescriptor kFightDrops[] = {
    {"drops", D::ofKind("isInfoDropRequired")},
};
constexpr FieldDescriptor kFightPaid[] = {
    {"drops", D::ofKind("isInfoDropRequired")},
    {"items", D::ofKind("isInfoItem")},
    {"diamond", D::byName("diamond")},
};
constexpr FieldDescriptor kTowerAction[] = {
    {"tower", D::byName("tower")},
    {"drops", D::ofKind("isInfoDropRequired")},
    {"items", D::ofKind("isInfoItem")},
    {"diamond", D::byName("diamond")},
};

// The mall's catalogue, and a track claim with the fund's taken rows.
constexpr FieldDescriptor kNtfTopupLists[] = {
    {"topup", D::ofKind("isInfoTopupItem")},
};
constexpr FieldDescriptor kTakeHeroGainBonus[] = {
    {"drops", D::ofKind("isInfoDropRequired")},
};

constexpr FieldDescriptor kTakeMedalBonus[] = {
    {"drops", D::ofKind("isInfoDropRequired")},
    {"fund", D::ofKind("isInfoFundRequired")},
    {"diamond", D::byName("diamond")},
};

// A VIP level's reward and the levels taken since.
constexpr FieldDescriptor kTakeVIPBonus[] = {
    {"drops", D::ofKind("isInfoDropRequired")},
    {"bit_flag_vip_bonused", D::ofKind("isBitFlagVipBonused")},
};

// The holiday exchange and the business investment: rewards got and coupons spent, the investment record.
constexpr FieldDescriptor kEvtExchange[] = {
    {"drops", D::ofKind("isInfoDropRequired")},
    {"items", D::ofKind("isInfoItem")},
};
constexpr FieldDescriptor kEvtInvest[] = {
    {"drops", D::ofKind("isInfoDropRequired")},
    {"evt_invest_user", D::ofKind("is_InfoEvtInvestUser")},
};
constexpr FieldDescriptor kNtfEvtInvest[] = {
    {"evt_invest_user", D::ofKind("is_InfoEvtInvestUser")},
};

// The own union's detail, and the player's own standing whenever the server changes it.
constexpr FieldDescriptor kGetAllyDetail[] = {
    {"detail", D::ofKind("isInfoAllyDetailRequired")},
};
constexpr FieldDescriptor kNtfMyAlly[] = {
    {"my_ally", D::ofKind("isMyAllyBrief")},
};
// Joining at once (an automatic union) and founding one: the union home opens on the stored union; the
// founding's diamonds are spent.
constexpr FieldDescriptor kUserAllyApplyAction[] = {
    {"my_ally", D::ofKind("isInfoMyAllyRequired")},
};
constexpr FieldDescriptor kAllyJoined[] = {
    {"detail", D::ofKind("isInfoAllyDetailRequired")},
};
constexpr FieldDescriptor kAllyCreate[] = {
    {"detail", D::ofKind("isInfoAllyDetailRequired")},
    {"diamond", D::byName("diamond")},
};

// Paid requests whose replies carry nothing else the store keeps: a mall item's diamonds (the item comes
// by NtfDrop), a faction tech's items, a hero level's experience, gold and dust.
constexpr FieldDescriptor kPaidOnly[] = {
    {"items", D::ofKind("isInfoItem")},
    {"diamond", D::byName("diamond")},
};

// Pushes that carry the player's own records besides what any reply carries: the rewards of work done
// away from the screen (finished dispatch missions), the training base, the guide tasks.
constexpr FieldDescriptor kNtfAsyncData[] = {
    {"drops", D::ofKind("isInfoDropRequired")},
};
constexpr FieldDescriptor kNtfHeroTrain[] = {
    {"hero_train", D::ofKind("isInfoHeroTrainRequired")},
};
constexpr FieldDescriptor kNtfTaskGuide[] = {
    {"task_guide", D::ofKind("isInfoTaskGuide")},
};

constexpr MessageDescriptors kIndex[] = {
    {"ReqGetAllyDetail", kGetAllyDetail},
    {"NtfMyAlly", kNtfMyAlly},
    {"ReqUserAllyApplyAction", kUserAllyApplyAction},
    {"ReqAllyCreate", kAllyCreate},
    {"ReqAllyAutoJoin", kAllyJoined},
    {"ReqEvtExchange", kEvtExchange},
    {"ReqEvtInvest", kEvtInvest},
    {"NtfEvtInvest", kNtfEvtInvest},
    {"ReqUserLogin", kUserLogin},
    {"ReqClientKeepAlive", kClientKeepAlive},
    {"ReqRouletteNewAction", kRouletteNewAction},
    {"ReqHangup", kHangup},
    {"ReqHeroRecruit", kHeroRecruit},
    {"ReqTakeHeroGainBonus", kTakeHeroGainBonus},
    {"ReqHeroWishAction", kHeroWishAction},
    {"ReqSetAllyInfo", kSetAllyInfo},
    {"ReqStoreAction", kStoreAction},
    {"NtfStore", kNtfStore},
    {"NtfDrop", kNtfDrop},
    {"NtfDispatchHero", kNtfDispatchHero},
    {"NtfTipsEvent", kNtfTipsEvent},
    {"ReqGiftCode", kGiftCode},
    {"ReqUserRename", kUserRename},
    {"NtfEquip", kNtfEquip},
    {"ReqItemUse", kItemUse},
    {"ReqEquipUpgrade", kEquipUpgrade},
    {"ReqItemSell", kItemSell},
    {"ReqHeroReset", kHeroRecycle},
    {"ReqHeroRollback", kHeroRecycle},
    {"ReqHeroDecompose", kHeroRecycle},
    {"ReqBatchHeroGradate", kBatchHeroGradate},
    {"ReqBlockAction", kBlockAction},
    {"ReqTowerAction", kTowerAction},
    {"ReqArenaUserAction", kFightPaid},
    {"ReqKingdomBossAction", kFightDrops},
    {"ReqLabyrinthAction", kFightPaid},
    {"ReqMallBuy", kPaidOnly},
    {"ReqKingdomTechAction", kPaidOnly},
    {"ReqHeroLevelUp", kPaidOnly},
    {"NtfTopupLists", kNtfTopupLists},
    {"ReqTakeMedalBonus", kTakeMedalBonus},
    {"ReqTakeVIPBonus", kTakeVIPBonus},
    {"NtfAsyncData", kNtfAsyncData},
    {"NtfHeroTrain", kNtfHeroTrain},
    {"NtfTaskGuide", kNtfTaskGuide},
    {"NtfTaskDaily", kNtfTaskDaily},
    {"NtfTaskWeekly", kNtfTaskWeekly},
    {"ReqTaskDailyAction", kTaskDailyAction},
    {"ReqTaskWeeklyAction", kTaskWeeklyAction},
    {"ReqTaskAchieveAction", kTaskAchieveAction},
    {"ReqTaskNoviceAction", kTaskNoviceAction},
};

// Equipment before heroes, both before the rest of the login reply.
constexpr FieldDescriptor kUserLoginFirst[] = {
    {"my_equip", D::ofKind("isInfoMyEquip")},
    {"my_hero", D::ofKind("isInfoMyHero")},
};

constexpr MessageDescriptors kFirstIndex[] = {
    {"ReqUserLogin", kUserLoginFirst},
};

struct IdField {
    std::string_view storeField;
    std::string_view idField;
};
constexpr IdField kSetDatasById[] = {
    {"my_hero", "uuid"},      {"my_equip", "seqno"}, {"items", "gid"},      {"teams", "team"},
    {"street", "gid"},        {"queue", "gid"},      {"mall", "item_gid"},  {"soldier", "uuid"},
    {"tech", "gid"},          {"blockNode", "gid"},  {"blockSweep", "gid"}, {"blockResource", "res_type"},
    {"ally_help", "help_id"},
};

}  // namespace

std::span<const MessageDescriptors> descriptorIndex() {
    return kIndex;
}
std::span<const MessageDescriptors> descriptorFirstIndex() {
    return kFirstIndex;
}

std::optional<std::string_view> idFieldOf(std::string_view storeField) {
    for (const IdField& row : kSetDatasById)
        if (row.storeField == storeField) return row.idField;
    return std::nullopt;
}

}  // namespace zq
