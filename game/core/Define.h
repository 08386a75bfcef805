#pragma once
// Shared constants: numbers, ids and small lookup tables every screen and rule compares against.
//
// Sections
//   define              design resolution, time units, press scales; plus the display fields set at start-up
//   scalars             no-time value, z order of shields, test stage ids ...
//   families            enum classes of kinds the code compares by name (num() gives the wire number)
//   tables              tech effect lists, corner-menu items, mall tabs, dispatch grades, leaderboards, ...
//   KD_ERROR            client-side check results and KD_ERROR_TABLE
//   WCONST              the older strict read-only table of resource indexes and item ids (read by key)
//
// Numbers that the design tables or the server also use (reward categories, factions, classes, equipment
// kinds, item ids, team kinds kept by the server, summon kinds) must stay equal to theirs.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <type_traits>

#include "game/core/Value.h"

namespace zq {

// The wire / table number of a family member, for comparing against decoded values.
template <class E>
    requires std::is_enum_v<E>
constexpr auto num(E e) {
    return static_cast<std::underlying_type_t<E>>(e);
}

// ---------------------------------------------------------------------------------------------------------
// define
// ---------------------------------------------------------------------------------------------------------

struct DefineSize {
    double width = 0;
    double height = 0;
};

// Held by the game as `define`; the constants never change, the display fields are set once at start-up
// before the first panel opens.
struct Define {
    static constexpr int uiDesignWidth = 720;
    static constexpr int uiDesignHeight = 1280;
    static constexpr int minHeight = 960;
    static constexpr int maxHeight = 1560;
    static constexpr int MINUTE = 60;
    static constexpr int HOUR = 3600;
    static constexpr int DAY = 86400;
    static constexpr std::string_view FONT = "Arial";
    static constexpr double ImageButton = 0.1;  // added to an image button's scale while pressed
    static constexpr double Button = 0.98;      // multiplies a list cell's scale while pressed
    static constexpr int EquipUpLevelMax = 6;
    static constexpr int MailDropDownMsgCnt = 20;

    DefineSize visibleSize;
    DefineSize winSize;
    double offsetX = 0;
    double offsetY = 0;
    DefineSize adaptSize;  // the visible size less the notch insets

    // How far the usable screen is taller than the design; 0 keeps the design layout.
    double extraHeight() const { return adaptSize.height - uiDesignHeight; }
};

// ---------------------------------------------------------------------------------------------------------
// scalars
// ---------------------------------------------------------------------------------------------------------

inline constexpr int64_t INT_32_MAX_POSITITIVE_NUM = 2147483647;  // the no-time value
inline constexpr int ATTENDANCE_MAX_ROUNDS = 6;
inline constexpr int ShieldLayerZOrder = 99999999;
inline constexpr int TaskNoviceShowMaxDay = 5;
inline constexpr double Refresh_Time_Delay = 0.5;  // client and server clocks may differ
inline constexpr int FIRST_BLOCK_ID = 101;
inline constexpr int TestBlockId = 101;
inline constexpr int TestBlockNodeId = 1010131;
inline constexpr int TestBigBlockNodeId = 1010311;
inline constexpr int BlockNodeMaxId = 1303084;
inline constexpr int PlayerNameLanCode = 999999;
inline constexpr int TipsTypeTop = 2;
inline constexpr int TeamPosMaxNum = 5;
inline constexpr int TeamPosCaptain = 6;  // key of a team's captain entry, after the five positions
inline constexpr int TeamPosPet = 7;
inline constexpr int64_t MercenaryHeroMinSeqno = 100000000;
inline constexpr int64_t PillageHeroMinSeqno = 200000000;
inline constexpr int UnionFlagLimit = 20;
inline constexpr int UnionBossOpenActivityNum = 1000;
// The fights of the first union boss before its record exists: the daily count every player starts with.
inline constexpr int UnionBossOpenMaxCnt = 2;

// ---------------------------------------------------------------------------------------------------------
// families
// ---------------------------------------------------------------------------------------------------------

enum class TableViewLoadMode : int {
    TableViewLoadModeScale = 1,
    TableViewLoadModeCommon = 2,
    TableViewLoadModeReset = 100,
};

enum class BottomTag : int {
    BOTTOM_TAG_CITY = 1,
    BOTTOM_TAG_TASK = 2,
    BOTTOM_TAG_STREET = 3,
    BOTTOM_TAG_PACKAGE = 4,
    BOTTOM_TAG_HERO = 5,
};

// Kinds of 1000000 and above are kept on the device, lower ones by the server.
enum class TeamType : int64_t {
    TeamTypeArenaDef = 1,
    TeamTypeArenaAtk = 2,
    TeamTypeMain = 3,
    TeamTypeMatch1 = 4,
    TeamTypeMatch2 = 5,
    TeamTypeMatch3 = 6,
    TeamTypeTeamHangup = 7,
    TeamTypeBlock = 1000001,
    TeamTypeTower = 1000002,
    TeamTypeUnionBoss = 1000003,
    TeamTypeForceBoss1 = 1000004,  // one per faction, in the faction order 1, 2, 4, 8
    TeamTypeForceBoss2 = 1000005,
    TeamTypeForceBoss3 = 1000006,
    TeamTypeForceBoss4 = 1000007,
    TeamTypePillage = 1000008,
    TeamTypePillageBoss = 1000009,
    TeamTypeSoldier = 1000010,
};
inline constexpr int64_t kDeviceTeamTypeMin = 1000000;
// The team kinds the server keeps, walked when a hero is taken out of every team.
inline constexpr std::array<TeamType, 6> TeamTypeTable = {
    TeamType::TeamTypeArenaDef, TeamType::TeamTypeMain,   TeamType::TeamTypeMatch1,
    TeamType::TeamTypeMatch2,   TeamType::TeamTypeMatch3, TeamType::TeamTypeTeamHangup,
};

enum class BattleType : int {
    BattleTypeArena = 1,
    BattleTypeBlock = 2,
    BattleTypeTower = 3,
    BattleTypeArenaVideo = 4,
    BattleTypeBlockVideo = 5,
    BattleTypeTowerVideo = 6,
    BattleTypeMatchVideo = 7,
    BattleTypeForceBoss = 8,
    BattleTypeForceBossVideo = 9,
    BattleTypeUnionBoss = 10,
    BattleTypeUnionBossVideo = 11,
    BattleTypePillage = 12,
    BattleTypePillageBoss = 13,
    BattleTypeSoldier = 14,
    BattleTypeForShow = 15,
    BattleTypeVideoForAll = 16,
    BattleTypeTest = 17,
};

// First element of a reward or cost tuple. 10 and 15 are compared as plain numbers by readers.
enum class GiftType : int {
    GiftTypeItem = 1,
    GiftTypeDiamond = 2,
    GiftTypeUsr_Point = 3,
    GiftTypeVip_Point = 4,
    GiftTypeHero = 5,
    GiftTypeHeroTips = 6,
    GiftTypeEquip = 8,
    GiftTypeFriendPoint = 17,
    GiftTypePillagePoint = 18,
    GiftTypePillageBox = 19,
    GiftType_98 = 98,
};

// A faction as a bit; 0 is no faction.
enum class ForceType : int {
    ForceTypeQLH = 1,
    ForceTypeHSD = 2,
    ForceTypeXDH = 4,
    ForceTypeJT = 8,
    ForceTypeSS = 16,
    ForceTypeYB = 32,
    ForceTypeAll = 63,
    ForceTypeUnKnow1 = 64,
    ForceTypeUnKnow2 = 128,
};
inline constexpr std::array<ForceType, 6> ForceTypeTable = {
    ForceType::ForceTypeQLH, ForceType::ForceTypeHSD, ForceType::ForceTypeXDH,
    ForceType::ForceTypeJT,  ForceType::ForceTypeSS,  ForceType::ForceTypeYB,
};
// Name of a faction in the source language (a text key for lan), "" for other values.
constexpr std::string_view ForceTypeNameTable(ForceType f) {
    switch (f) {
        case ForceType::ForceTypeQLH: return "辛迪加";
        case ForceType::ForceTypeHSD: return "黑手党";
        case ForceType::ForceTypeXDH: return "兄弟会";
        case ForceType::ForceTypeJT: return "街头";
        case ForceType::ForceTypeSS: return "暗影";
        case ForceType::ForceTypeYB: return "佣兵";
        default: return "";
    }
}
// Text id of a faction's description, 0 for other values.
constexpr int64_t ForceTypeDescLanCodeTable(ForceType f) {
    switch (f) {
        case ForceType::ForceTypeQLH: return 623001;
        case ForceType::ForceTypeHSD: return 623002;
        case ForceType::ForceTypeXDH: return 623003;
        case ForceType::ForceTypeJT: return 623004;
        case ForceType::ForceTypeSS: return 623005;
        case ForceType::ForceTypeYB: return 623006;
        default: return 0;
    }
}

// The hero tab's titles in the source language: the owned view's by faction filter (every faction for
// ForceTypeAll), and the gallery's with its section titles.
constexpr std::string_view HeroListForceTypetTitleTable1(ForceType f) {
    switch (f) {
        case ForceType::ForceTypeAll: return "全部头目";
        default: return ForceTypeNameTable(f);
    }
}
constexpr std::string_view HeroListForceTypetTitleTable2(ForceType f) {
    return f == ForceType::ForceTypeAll ? "头目图鉴" : HeroListForceTypetTitleTable1(f);
}

enum class HeroType : int { HeroTypeZXZ = 1, HeroTypeQS = 2, HeroTypeCK = 4, HeroTypeZYZ = 8 };
inline constexpr std::array<HeroType, 4> HeroTypeTable = {HeroType::HeroTypeZXZ, HeroType::HeroTypeQS,
                                                          HeroType::HeroTypeCK, HeroType::HeroTypeZYZ};
// Name of a job in the source language (a text key for lan), "" for other values.
constexpr std::string_view HeroTypeNameTable(HeroType t) {
    switch (t) {
        case HeroType::HeroTypeZXZ: return "坦克";
        case HeroType::HeroTypeQS: return "输出";
        case HeroType::HeroTypeCK: return "刺客";
        case HeroType::HeroTypeZYZ: return "辅助";
        default: return "";
    }
}
// Text id of a job's description, 0 for other values.
constexpr int64_t HeroTypeDescLanCodeTable(HeroType t) {
    switch (t) {
        case HeroType::HeroTypeZXZ: return 623011;
        case HeroType::HeroTypeQS: return 623012;
        case HeroType::HeroTypeCK: return 623013;
        case HeroType::HeroTypeZYZ: return 623014;
        default: return 0;
    }
}

// Equipment Type, in the order of the hero slots equip_1 to equip_4.
enum class EquipType : int { EquipTypeWQ = 1, EquipTypeYF = 2, EquipTypeKZ = 4, EquipTypeXZ = 8 };
inline constexpr std::array<EquipType, 4> EquipTypeTable = {EquipType::EquipTypeWQ, EquipType::EquipTypeYF,
                                                            EquipType::EquipTypeKZ, EquipType::EquipTypeXZ};

enum class ItemId : int {
    ItemId_Gold = 1001,
    ItemId_Exp = 1002,
    ItemId_1003 = 1003,  // dust
    ItemId_HeroRecruit1 = 1004,
    ItemId_HeroRecruit2 = 1005,
    ItemId_4Choose1Recruit = 1006,
    ItemId_AreneaTicket = 1007,
    ItemId_Chip1 = 1008,
    ItemId_Chip2 = 1009,
    ItemId_ContractCoin = 1010,
    ItemId_HeroTrainCoin = 1011,
    ItemId_MazeCoin = 1012,
    ItemId_Pillage = 1013,
    ItemId_UnionCoin = 1014,
};

enum class ItemType : int { ItemTypeEquip = 1, ItemTypeEuipPoint = 2, ItemTypeHeroFragment = 3 };
// Bag tabs above 20 belong to the bag's second page.
enum class ItemBagType : int { ItemBagTypeFragment = 21, ItemBagTypeEquip = 22 };

// Function types: the keys of t_kd_cfg_button_unlock, the Button lists of the streets and the task jumps.
// Types above FuncType_MinId are real functions; 1 to 3 are special codes of the jump. Where each id comes
// from (node: the Unlock of its row):
//   113013 HeroStarUp, 113023 HeroDecompose, 113032 Turntable1, 113074 Tower, 113133 Union,
//   114006 TaskDispatch       named so by the task jumps
//   114008 Menu1, 114014 Menu2  the task jumps' "arena" and "labyrinth" open these hubs; streets 14005, 14012
//   114025 Menu3              street 14019 (the wheels), with Turntable1's node
//   113042 Summon             street 14004; 114022 HeroReset_Or_HeroDecompose street 14006
//   114001-114004 KingdomPlus QLH, HSD, XDH, JT   streets 14008, 14007, 14010, 14011
//   114010-114013 KingdomTech, 114015-114018 KingdomBoss   the faction tabs (node 1071882)
//   113063 HeroTrain street 14013; 114005 Rank street 14018; 113054 Arena (Menu1's node)
//   113084 BlackShopOrHeroShop street 14015; 114033 HeroShop street 14003 (open from the start)
//   113024 HeroReset (dismiss's node); 114023 Match (the arena's node); 114029 Maze and 114030 MazeShop
//   (Menu2's node); 114021 Turntable2 (never by progress: only its VIP right opens it)
//   500002 Active, 500003 BlockHangUp_Quick   open buttons outside the street (a daily task jumps to 500003)
//   the rest take the remaining rows: 114007 SummonWish (summon's node), 114009 BlackShop, 114019 Speed2,
//   114020 skip, 114024 AutoDispatch, 114026 pillage_hard, 114027 SocialFriend, 114028 Mercenary,
//   114031 Speed4, 114032 Mail, 114034 BaseActivity
inline constexpr int64_t FuncType_MinId = 100000;
enum class FuncType : int64_t {
    FuncType_Active = 500002,
    FuncType_Arena = 113054,
    FuncType_AutoDispatch = 114024,
    FuncType_BaseActivity = 114034,
    FuncType_BlackShop = 114009,
    FuncType_BlackShopOrHeroShop = 113084,
    FuncType_BlockHangUp_Quick = 500003,
    FuncType_HeroDecompose = 113023,
    FuncType_HeroReset = 113024,
    FuncType_HeroReset_Or_HeroDecompose = 114022,
    FuncType_HeroShop = 114033,
    FuncType_HeroStarUp = 113013,
    FuncType_HeroTrain = 113063,
    FuncType_KingdomBossQLH = 114015,
    FuncType_KingdomBossHSD = 114016,
    FuncType_KingdomBossXDH = 114017,
    FuncType_KingdomBossJT = 114018,
    FuncType_KingdomPlusQLH = 114001,
    FuncType_KingdomPlusHSD = 114002,
    FuncType_KingdomPlusXDH = 114003,
    FuncType_KingdomPlusJT = 114004,
    FuncType_KingdomTechQLH = 114010,
    FuncType_KingdomTechHSD = 114011,
    FuncType_KingdomTechXDH = 114012,
    FuncType_KingdomTechJT = 114013,
    FuncType_Mail = 114032,
    FuncType_Match = 114023,
    FuncType_Maze = 114029,
    FuncType_MazeShop = 114030,
    FuncType_Menu1 = 114008,
    FuncType_Menu2 = 114014,
    FuncType_Menu3 = 114025,
    FuncType_Mercenary = 114028,
    FuncType_Rank = 114005,
    FuncType_SocialFriend = 114027,
    FuncType_Speed2 = 114019,
    FuncType_Speed4 = 114031,
    FuncType_Summon = 113042,
    FuncType_SummonWish = 114007,
    FuncType_TaskDispatch = 114006,
    FuncType_Tower = 113074,
    FuncType_Turntable1 = 113032,
    FuncType_Turntable2 = 114021,
    FuncType_Union = 113133,
    FuncType_pillage_hard = 114026,
    FuncType_skip = 114020,
};

enum class HeroMode : int {
    HeroModeMyHero = 1,
    HeroModePokedex = 2,
    HeroModeSummon = 3,
    HeroModeDecompose = 4,
    HeroModeReset = 5,
    HeroModeReturn = 6,
    HeroModeMercenary = 7,
    HeroModeMercenaryReturn = 8,
};

enum class RecruitType : int {
    RecruitTypeBas = 1,
    RecruitTypeAdv = 2,
    RecruitTypeExtra = 3,
    RecruitTypeFriendPoint = 4,
    RecruitType4Choose1 = 5,
};
enum class RecruitMethod : int { RecruitMethodFree = 0, RecruitMethodDiamond = 1, RecruitMethodItem = 2 };
inline constexpr int Recruit_Num1 = 1;
inline constexpr int Recruit_Num2 = 10;
enum class TurntableRecruitMethod : int { TurntableRecruitMethodDiamond = 1, TurntableRecruitMethodItem = 2 };
enum class TurntableType : int { TurntableType1 = 1, TurntableType2 = 2 };

enum class BlockNodeBigType : int {
    BlockNodeBigTypeBoss = 1,
    BlockNodeBigTypeLittleMonster = 2,
    BlockNodeBigTypeResBuild = 3,
    BlockNodeBigTypeChset = 4,
    BlockNodeBigTypeHome = 5,
    BlockNodeBigTypeShop = 6,
};

// The number of a currency shop is the `category` of its requests; ShopTypeInMaze, the labyrinth run's own
// shop, stands outside them and never goes on the wire as a category.
enum class ShopType : int { ShopTypeHero = 1, ShopTypeUnion = 2, ShopTypeBlack = 3, ShopTypeMaze = 4, ShopTypeInMaze = 5 };

// Tab keys of the resource-shop lists, matched against the props field Param4.
enum class ResItemType : int { ResItemType_11 = 11, ResItemType_12 = 12, ResItemType_13 = 13, ResItemType_14 = 14 };
enum class QueueItemType : int {
    QueueItemType_0 = 0,
    QueueItemType_1 = 1,
    QueueItemType_2 = 2,
    QueueItemType_3 = 3,
    QueueItemType_4 = 4,
};

enum class SortType : int { SortTypeDefault = 0, SortTypeLevel = 1, SortTypeGradation = 2, SortTypePower = 3 };

enum class TopFuncType : int {
    TopFuncType_Gift_FirstRecharge = 110,
    TopFuncType_Gift_Novice = 120,
    TopFuncType_Gift_Time = 130,
    TopFuncType_Gift_Surprise = 140,
    TopFuncType_Activity = 210,
    TopFuncType_Mall = 220,
};

enum class MallType : int { MallType_Gold = 1, MallType_GiftTime = 2, MallType_Activity = 3, MallType_Vip = 4 };
inline constexpr std::array<MallType, 4> MallTypeSortTable = {MallType::MallType_Gold, MallType::MallType_GiftTime,
                                                              MallType::MallType_Activity, MallType::MallType_Vip};

// The reason of the server's tips-event push.
enum class TipsEvent : int { TipsEvent_Arena = 1, TipsEvent_Match = 2, TipsEvent_ArenaFightLog = 3 };

enum class TaskDispatchType : int { TaskDispatchTypeUser = 1, TaskDispatchTypeTeam = 2 };
enum class ActivityBigType : int { activityBigTypeNormal = 1, activityBigTypeRecharge = 2 };
enum class ActivityType : int {
    activityTypeSign = 1,
    activityTypeMonthCard = 2,
    activityTypeRechargeGift = 3,
    activityTypeMedal = 4,
};
enum class TaskType : int { TaskTypeDaily = 1, TaskTypeWeekly = 2, TaskTypeAchieve = 3, TaskTypeGuide = 4 };
enum class FriendSourceType : int { FriendSourceTypeUnion = 1, FriendSourceTypeSocial = 2 };

// The client's leaderboard numbers; the server swaps 1 and 3. Kinds from RANK_WJ_SL up are progress boards.
enum class RankType : int { RANK_XDH = 1, RANK_HSD = 2, RANK_XJD = 3, RANK_JT = 4, RANK_WJ_SL = 5, RANK_CK = 6 };
inline constexpr std::array<RankType, 6> RANKTYPE = {RankType::RANK_XDH, RankType::RANK_HSD,   RankType::RANK_XJD,
                                                     RankType::RANK_JT,  RankType::RANK_WJ_SL, RankType::RANK_CK};
constexpr bool isProgressRank(RankType r) { return num(r) >= num(RankType::RANK_WJ_SL); }
constexpr std::string_view RANKNAME(RankType r) {
    switch (r) {
        case RankType::RANK_XDH: return "兄弟会积分榜";
        case RankType::RANK_HSD: return "黑手党积分榜";
        case RankType::RANK_XJD: return "辛迪加积分榜";
        case RankType::RANK_JT: return "街头积分榜";
        case RankType::RANK_WJ_SL: return "无尽的试炼进度榜";
        case RankType::RANK_CK: return "关卡进度榜";
    }
    return "";
}

enum class UserOption : int { BIT_FLAG = 1, COUNTRY = 2 };

// Union member ranks: 0 none, 1 member, 2 officer, 3 leader.
struct UnionRangeCfgTable {
    int APPROVE = 2, BBSIN = 1, BBSOUT = 2, BOSS = 2, FLAG = 3, INVITE = 2, KICK = 2, LEADER = 3, MAR = 3,
        OTHER = 1, SENDMAIL = 2, UPJOB = 3;
};
inline constexpr UnionRangeCfgTable UnionRangeCfg{};

// ---------------------------------------------------------------------------------------------------------
// tables
// ---------------------------------------------------------------------------------------------------------

// Tech effects that count towards the hero attribute panel, per attribute.
inline constexpr std::array<int, 16> TechEffectIdTable_Hp = {8105, 8106, 8107, 8108, 8205, 8206, 8207, 8208,
                                                             8305, 8306, 8307, 8308, 8405, 8406, 8407, 8408};
inline constexpr std::array<int, 16> TechEffectIdTable_Atk = {8101, 8102, 8103, 8104, 8201, 8202, 8203, 8204,
                                                              8301, 8302, 8303, 8304, 8401, 8402, 8403, 8404};
inline constexpr std::array<int, 8> TechEffectIdTable_Dex = {8109, 8110, 8209, 8210, 8309, 8310, 8409, 8410};
inline constexpr std::array<int, 8> TechEffectIdTable_Agl = {8113, 8114, 8213, 8214, 8313, 8314, 8413, 8414};
inline constexpr std::array<int, 8> TechEffectIdTable_Dmg = {8117, 8118, 8217, 8218, 8317, 8318, 8417, 8418};

struct TopFuncTypeCfg {
    TopFuncType item;
    std::string_view picId;  // readers fall back to "1"
    std::string_view name;   // text key
};
inline constexpr std::array<TopFuncTypeCfg, 6> TopFuncTypeCfgTable = {{
    {TopFuncType::TopFuncType_Gift_FirstRecharge, "2", "首充礼包"},
    {TopFuncType::TopFuncType_Gift_Novice, "1", "新手礼包"},
    {TopFuncType::TopFuncType_Gift_Time, "3", "限时礼包"},
    {TopFuncType::TopFuncType_Gift_Surprise, "4", "惊喜礼包"},
    {TopFuncType::TopFuncType_Activity, "5", "活动"},
    {TopFuncType::TopFuncType_Mall, "6", "商城"},
}};
const TopFuncTypeCfg* findTopFuncTypeCfg(int item);
// The right-top menu, in this order.
inline constexpr std::array<TopFuncType, 2> TopFuncTypeRightTop = {TopFuncType::TopFuncType_Activity,
                                                                   TopFuncType::TopFuncType_Mall};

struct MallCfgRow {
    MallType tab;
    int subTab;
    int picId;
    int labelId;
    int item;
    std::string_view name1;
    std::string_view name2;  // empty: none
};
inline constexpr std::array<MallCfgRow, 11> MallCfgTable = {{
    {MallType::MallType_Gold, 1, 110, 110, 110, "月卡", "月卡"},
    {MallType::MallType_Gold, 2, 110, 120, 120, "金币礼包", "金币礼包"},
    {MallType::MallType_GiftTime, 1, 110, 220, 220, "日礼包", "每日特惠礼包"},
    {MallType::MallType_GiftTime, 2, 110, 230, 230, "周礼包", "每周特惠礼包"},
    {MallType::MallType_GiftTime, 3, 110, 240, 240, "月礼包", "每月特惠礼包"},
    {MallType::MallType_GiftTime, 11, 110, 210, 210, "新手礼包", "新手特惠礼包"},
    {MallType::MallType_GiftTime, 13, 110, 250, 250, "活动礼包", "活动礼包"},
    {MallType::MallType_Activity, 1, 110, 310, 310, "成长基金", ""},
    {MallType::MallType_Activity, 2, 110, 320, 320, "功勋奖赏令", ""},
    {MallType::MallType_Activity, 3, 110, 330, 330, "征服者奖赏令", ""},
    {MallType::MallType_Vip, 1, 110, 410, 410, "VIP", ""},
}};
const MallCfgRow* findMallCfg(int tab, int subTab);

// The shop tabs: each shop's tab icon number and tab text.
struct ShopCfgRow {
    ShopType shop;
    int picId;
    std::string_view name1;
};
inline constexpr std::array<ShopCfgRow, 5> ShopCfgTable = {{
    {ShopType::ShopTypeBlack, 1, "黑市商店"},
    {ShopType::ShopTypeHero, 2, "英雄商店"},
    {ShopType::ShopTypeMaze, 3, "迷宫商店"},
    {ShopType::ShopTypeUnion, 4, "公会商店"},
    {ShopType::ShopTypeInMaze, 5, "迷宫商人"},
}};
const ShopCfgRow* findShopCfg(ShopType shop);
// The shop screen's title of a shop.
struct ShopNameRow {
    ShopType shop;
    std::string_view name;
};
inline constexpr std::array<ShopNameRow, 4> ShopNameTable = {{
    {ShopType::ShopTypeBlack, "黑市商店"},
    {ShopType::ShopTypeHero, "英雄商店"},
    {ShopType::ShopTypeUnion, "公会商店"},
    {ShopType::ShopTypeMaze, "迷宫商店"},
}};
std::string_view shopName(ShopType shop);

struct Rgb {
    uint8_t r, g, b;
    bool operator==(const Rgb&) const = default;
};
struct TaskDispatchQualityLevel {
    std::string_view name;
    Rgb color;
};
// Indexed by quality level 1 to 6.
inline constexpr std::array<TaskDispatchQualityLevel, 6> TaskDispatchQualityLevelTable = {{
    {"普通", {64, 188, 28}},
    {"稀有", {140, 159, 242}},
    {"精英", {219, 156, 255}},
    {"史诗", {229, 123, 18}},
    {"传说", {231, 70, 70}},
    {"神话", {217, 199, 0}},
}};
const TaskDispatchQualityLevel* findTaskDispatchQualityLevel(int level);

// ---------------------------------------------------------------------------------------------------------
// KD_ERROR
// ---------------------------------------------------------------------------------------------------------

// Every code appears once here, so KD_ERROR_TABLE holds a row for each.
#define ZQ_KD_ERRORS(X)                       \
    X(KD_ERROR_NONE)                          \
    X(KD_ERROR_DEFAULT)                       \
    X(KD_ERROR_COUNTS)                        \
    X(KD_ERROR_NOT_ENOUGH_TIME)               \
    X(KD_ERROR_NOT_ENOUGH_DIAMOND)            \
    X(KD_ERROR_NOT_ENOUGH_GOLD)               \
    X(KD_ERROR_NOT_ENOUGH_EXP)                \
    X(KD_ERROR_NOT_ENOUGH_DUST)               \
    X(KD_ERROR_NOT_ENOUGH_COST)               \
    X(KD_ERROR_NOT_ENOUGH_HERO_SLOT)          \
    X(KD_ERROR_NOT_ENOUGH_VIP_LEVEL)          \
    X(KD_ERROR_ALREDAY_MAX_LEVEL)             \
    X(KD_ERROR_ALREDAY_STAR_MAX_LEVEL)        \
    X(KD_ERROR_ALREDAY_CUR_STAR_MAX_LEVEL)    \
    X(KD_ERROR_ALREDAY_TAKED)                 \
    X(KD_ERROR_HERO_IN_TRAIN)                 \
    X(KD_ERROR_HERO_MIN_LEVEL)                \
    X(KD_ERROR_HERO_TRAINER_MIN_LEVEL)        \
    X(KD_ERROR_MERCENARY_LEND_ME_NUM)         \
    X(KD_ERROR_MERCENARY_MY_APPLY_NUM)        \
    X(KD_ERROR_NEED_SUPPLEMENT_SIGN)          \
    X(KD_ERROR_NOT_NEED_SUPPLEMENT_SIGN)

enum class KdError : int {
#define ZQ_KD_ENUM(n) n,
    ZQ_KD_ERRORS(ZQ_KD_ENUM)
#undef ZQ_KD_ENUM
};

struct KdErrorRow {
    KdError code;
    std::string_view name;
};
inline constexpr KdErrorRow KD_ERROR_TABLE[] = {
#define ZQ_KD_ROW(n) {KdError::n, #n},
    ZQ_KD_ERRORS(ZQ_KD_ROW)
#undef ZQ_KD_ROW
};
// The code's own name, or nothing for a number that is no code.
std::optional<std::string_view> kdErrorName(int code);
constexpr std::string_view kdErrorName(KdError code) { return KD_ERROR_TABLE[num(code)].name; }

// ---------------------------------------------------------------------------------------------------------
// WCONST
// ---------------------------------------------------------------------------------------------------------

// {PROP_INDEX = {FOOD, GOLD, WOOD, STONE, DIAMOND}, ITEM = {TID = {...}, NAME = {[1] = "food", ...}}}.
// Strict at every depth (a checked read of a missing key fails with "index non-exist key <KEY>") and
// read-only at the top (a write fails with "attempt to modify a read-only table"); the sub-tables stay
// writable. Built once by the game at start-up.
Value makeWCONST();

}  // namespace zq
