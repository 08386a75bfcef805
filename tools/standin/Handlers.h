// The answers the server gives, one row per request name. A handler reads the request's fields (JSON keyed
// by field name), changes the world as a real server would, and returns the reply's result and fields;
// the server encodes them against the schema and ignores (and logs) fields the schema does not have yet.
#pragma once

#include "tools/standin/Clock.h"
#include "tools/standin/Log.h"
#include "tools/standin/World.h"

#include <google/protobuf/descriptor.h>
#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zq {
class CfgMgr;
}

namespace standin {

// The server's result codes (replies carry them in the header's result word).
namespace result {
inline constexpr std::uint32_t kOk = 0;
inline constexpr std::uint32_t kServerError = 1;      // the server could not build its answer
inline constexpr std::uint32_t kNotHandled = 2;       // no answer for this request yet
inline constexpr std::uint32_t kNotFound = 4;         // the request names something the world does not have
inline constexpr std::uint32_t kBadRequest = 3;       // the body did not inflate or decode
inline constexpr std::uint32_t kNoPurchase = 5;       // nothing left to buy, or its price cannot be read
inline constexpr std::uint32_t kLoginRefused = 1001;  // unknown account, or wrong or missing login key
// Refusals several features share.
inline constexpr std::uint32_t kRefused = 1;          // the operation failed (the client's generic refusal)
inline constexpr std::uint32_t kShortOfDiamonds = 4;  // the player's diamonds do not pay the price
inline constexpr std::uint32_t kHeroInUse = 1010;     // the hero stands in a team or a training slot
inline constexpr std::uint32_t kHeroNotHeld = 1011;   // a hero the player does not hold
inline constexpr std::uint32_t kBadPiece = 1019;      // a piece of equipment not held, or not for this slot
inline constexpr std::uint32_t kItemShortBase = 100000;  // + the item's gid: that item is short
inline constexpr std::uint32_t kNeedLogin = 99997;       // the connection has not logged in
// ReqTeamSet refusals.
inline constexpr std::uint32_t kTeamNotStanding = 4501;  // not a team type the server keeps as standing
inline constexpr std::uint32_t kTeamBadSize = 4502;      // no hero, more than five, or a main team of fewer
inline constexpr std::uint32_t kTeamBadPosition = 4503;  // a position outside 1 to 5, or one used twice
inline constexpr std::uint32_t kTeamHeroNotHeld = 4504;  // a hero the player does not hold
inline constexpr std::uint32_t kTeamSameCode = 4505;     // two heroes of one hero code
inline constexpr std::uint32_t kTeamHeroInOtherMatchTeam =
    4506;  // a hero already in another championship team
// ReqChat refusals.
inline constexpr std::uint32_t kChatBadText = 6201;  // empty, over 128 characters, or not UTF-8
inline constexpr std::uint32_t kChatNoUnion = 6202;  // union chat outside a union
inline constexpr std::uint32_t kChatRefused =
    6203;  // the partner blacklisted the sender, or takes friends only, or refuses new groups
inline constexpr std::uint32_t kChatNoChannel = 6204;  // a channel this server does not carry
// ReqChatShare and ReqSnsGroupAction refusals.
inline constexpr std::uint32_t kChatBadShare = 6205;     // not 302, a text that does not read, a bad target
inline constexpr std::uint32_t kGroupNotCreator = 6206;  // adding or removing in another's group
inline constexpr std::uint32_t kGroupBadMember = 6207;   // none or over 20, or a stranger, or not fitting
inline constexpr std::uint32_t kGroupFull = 6208;        // the group would hold more than its cap
// Union refusals.
inline constexpr std::uint32_t kAllyMember = 6301;      // the player already has a union
inline constexpr std::uint32_t kAllyFull = 6302;        // the union holds as many members as its level allows
inline constexpr std::uint32_t kAllyNotMember = 6303;   // the request needs a union and the player has none
inline constexpr std::uint32_t kAllyNoRight = 6304;     // the player's union rank does not allow the request
inline constexpr std::uint32_t kAllyRejoinWait = 6321;  // within the hour after leaving a union
inline constexpr std::uint32_t kAllyLevelLow = 6322;    // below the union's minimum player level
inline constexpr std::uint32_t kAllyBadName = 6323;     // a union name not UTF-8 of width 3 to 16
inline constexpr std::uint32_t kAllyBadFlag = 6324;     // a tag not three ASCII letters or digits
inline constexpr std::uint32_t kAllyNameUsed = 6325;    // another union has the name
inline constexpr std::uint32_t kAllyFlagUsed = 6326;    // another union has the tag (ignoring case)
inline constexpr std::uint32_t kAllyNoneToJoin =
    6327;  // no automatic union with room the player qualifies for
// ReqTakeVIPBonus refusals.
inline constexpr std::uint32_t kVipLevelLow = 6401;  // a level above the player's VIP level
inline constexpr std::uint32_t kVipTaken = 6402;     // the level's reward was taken
// ReqRptAction refusals.
inline constexpr std::uint32_t kMailTaken = 6501;    // a named mail's attachments were taken already
inline constexpr std::uint32_t kMailExpired = 6502;  // a named mail has expired: its attachments are gone
}  // namespace result

// What a connection remembers between its requests.
struct SessionState {
    std::optional<std::int64_t> userId;
    std::int64_t account = 0;
    int server = 1;               // the game server the connection came in on
    std::int64_t newDayEnds = 0;  // the day end of the last new-day push sent; 0 before the login's
    std::int64_t themeNext = 0;   // when a holiday window next opens or closes; 0 for none
    std::int64_t matchNext = 0;   // the championship round end of the next tip push; 0 before the login
};

struct HandlerContext {
    World& world;
    const ServerClock& clock;
    Logger& log;
    SessionState& session;
    int keepAliveSeconds;
    const google::protobuf::Descriptor* replyType;  // null when the schema has no reply message yet
    // The client's design tables, for the rules the server shares with it; null when they did not load.
    const zq::CfgMgr* catalogue = nullptr;
};

struct Reply {
    std::uint32_t result = result::kOk;
    nlohmann::json fields = nlohmann::json::object();
    // Pushes to the asking connection, sent in this order before the reply, as the real server announces
    // what a request changed before it answers.
    std::vector<std::pair<std::string, nlohmann::json>> pushes = {};
    // Pushes sent after the reply (what the login announces once the client holds its data).
    std::vector<std::pair<std::string, nlohmann::json>> after = {};
    // Pushes sent after the reply to the logged-in connections of other players (and the asker's own when
    // listed): to the listed users, or with `everyone` to every logged-in connection.
    struct Routed {
        std::string name;
        nlohmann::json fields;
        std::vector<std::int64_t> users = {};
        bool everyone = false;
    };
    std::vector<Routed> routed = {};
};

using Handler = Reply (*)(HandlerContext&, const nlohmann::json& request);

// The asking connection's player; null before its login.
inline nlohmann::json* asker(HandlerContext& ctx) {
    return ctx.session.userId ? ctx.world.findPlayer(*ctx.session.userId) : nullptr;
}

struct HandlerRow {
    std::string_view request;
    bool needsLogin;  // refused with kNeedLogin before the connection has logged in
    Handler handler;
};

std::span<const HandlerRow> handlerTable();
const HandlerRow* findHandler(std::string_view request);

// ---- Handlers, by feature ------------------------------------------------------------------------------
Reply onUserLogin(HandlerContext& ctx, const nlohmann::json& request);
Reply onClientKeepAlive(HandlerContext& ctx, const nlohmann::json& request);
Reply onClientLog(HandlerContext& ctx, const nlohmann::json& request);
Reply onGetAccountRoles(HandlerContext& ctx, const nlohmann::json& request);
Reply onTowerAction(HandlerContext& ctx, const nlohmann::json& request);
Reply onLeaderBoardAction(HandlerContext& ctx, const nlohmann::json& request);
Reply onBlockAction(HandlerContext& ctx, const nlohmann::json& request);
Reply onArenaUserAction(HandlerContext& ctx, const nlohmann::json& request);
Reply onArenaUserChampionshipAction(HandlerContext& ctx, const nlohmann::json& request);
Reply onGetUserProfile(HandlerContext& ctx, const nlohmann::json& request);
Reply onGetHeroDetail(HandlerContext& ctx, const nlohmann::json& request);
Reply onHeroWishAction(HandlerContext& ctx, const nlohmann::json& request);
Reply onGetAllyDetail(HandlerContext& ctx, const nlohmann::json& request);
Reply onAllyList(HandlerContext& ctx, const nlohmann::json& request);
Reply onTaskDispatchAction(HandlerContext& ctx, const nlohmann::json& request);
Reply onTaskDispatchHeroAction(HandlerContext& ctx, const nlohmann::json& request);
// The players who may lend to `player` (DispatchHandlers.cpp): friends and union members online within 7
// days, by user id, never the asker; and the heroes a lender offers as DispatchHero records.
std::set<std::int64_t> dispatchLenders(HandlerContext& ctx, const nlohmann::json& player);
nlohmann::json dispatchOffered(HandlerContext& ctx, std::int64_t lender);
Reply onRouletteNewAction(HandlerContext& ctx, const nlohmann::json& request);
// The four summonable camps of heroes, by code (the ones recruiting and dispatch missions draw).
inline constexpr std::array<std::int64_t, 4> kSummonableCamps = {1, 2, 4, 8};
// ReqHeroRecruit: the draws, the camp pool, action 7 buys hero capacity, 8 and 9 the automatic dismissal.
inline constexpr std::int64_t kRecruitBuyCapacity = 7;
Reply onHeroRecruit(HandlerContext& ctx, const nlohmann::json& request);
Reply onTakeHeroGainBonus(HandlerContext& ctx, const nlohmann::json& request);
Reply onUserRename(HandlerContext& ctx, const nlohmann::json& request);
// Tutorial progress (TutorialHandlers.cpp): the request of its own, and the save every action that
// carries key_value makes once it succeeded.
Reply onUserKeyValue(HandlerContext& ctx, const nlohmann::json& request);
void saveActionKeyValues(HandlerContext& ctx, const nlohmann::json& request);
Reply onGiftCode(HandlerContext& ctx, const nlohmann::json& request);
Reply onSetUserOption(HandlerContext& ctx, const nlohmann::json& request);
Reply onTeamSet(HandlerContext& ctx, const nlohmann::json& request);
Reply onHeroTrial(HandlerContext& ctx, const nlohmann::json& request);
Reply onHeroDecompose(HandlerContext& ctx, const nlohmann::json& request);
Reply onHeroReset(HandlerContext& ctx, const nlohmann::json& request);
Reply onHeroRollback(HandlerContext& ctx, const nlohmann::json& request);
Reply onHeroTrain(HandlerContext& ctx, const nlohmann::json& request);
Reply onBatchHeroGradate(HandlerContext& ctx, const nlohmann::json& request);
Reply onHeroLevelUp(HandlerContext& ctx, const nlohmann::json& request);
Reply onHeroSetEquips(HandlerContext& ctx, const nlohmann::json& request);
Reply onHeroExchangeEquip(HandlerContext& ctx, const nlohmann::json& request);
Reply onMercenaryAction(HandlerContext& ctx, const nlohmann::json& request);
Reply onItemUse(HandlerContext& ctx, const nlohmann::json& request);
Reply onItemSell(HandlerContext& ctx, const nlohmann::json& request);
Reply onEquipUpgrade(HandlerContext& ctx, const nlohmann::json& request);
Reply onMallBuy(HandlerContext& ctx, const nlohmann::json& request);
Reply onTakeMedalBonus(HandlerContext& ctx, const nlohmann::json& request);
Reply onTakeFreeTopupBonus(HandlerContext& ctx, const nlohmann::json& request);
Reply onTakeEventBonus(HandlerContext& ctx, const nlohmann::json& request);
Reply onStoreAction(HandlerContext& ctx, const nlohmann::json& request);
// Pays a shop good's price and gives its bonus (items, diamonds, pieces of equipment), appending the drop
// details; the payment's refusal, 0 when done.
std::uint32_t payAndGive(nlohmann::json& player, const nlohmann::json& good, nlohmann::json& details);
Reply onLabyrinthAction(HandlerContext& ctx, const nlohmann::json& request);
Reply onGetChat(HandlerContext& ctx, const nlohmann::json& request);
Reply onGetSnsGroups(HandlerContext& ctx, const nlohmann::json& request);
Reply onGetFriends(HandlerContext& ctx, const nlohmann::json& request);
Reply onBlackListAction(HandlerContext& ctx, const nlohmann::json& request);
Reply onFriendApply(HandlerContext& ctx, const nlohmann::json& request);
Reply onGetRecommendFriends(HandlerContext& ctx, const nlohmann::json& request);
Reply onRemoveFriend(HandlerContext& ctx, const nlohmann::json& request);
Reply onFriendPoint(HandlerContext& ctx, const nlohmann::json& request);
Reply onGetMercenaryLists(HandlerContext& ctx, const nlohmann::json& request);
// A friend record of the player as the client shows it (user, power, union, online_time).
nlohmann::json friendRecord(World& world, std::int64_t userId, std::int64_t onlineTime);
// The player's friend_point of today as the client reads it {point, sent, pend, recv}.
nlohmann::json friendPointFields(nlohmann::json& player, std::int64_t now);
// Ends the friendship of two players on both sides and tells the other; false when they were no friends.
bool endFriendship(World& world, std::int64_t me, std::int64_t other, Reply& reply);
Reply onChannelSubscribe(HandlerContext& ctx, const nlohmann::json& request);
Reply onChat(HandlerContext& ctx, const nlohmann::json& request);
Reply onChannelMessage(HandlerContext& ctx, const nlohmann::json& request);
Reply onTranslate(HandlerContext& ctx, const nlohmann::json& request);
Reply onChatReport(HandlerContext& ctx, const nlohmann::json& request);
Reply onChatShare(HandlerContext& ctx, const nlohmann::json& request);
Reply onSnsGroupAction(HandlerContext& ctx, const nlohmann::json& request);
Reply onUserAllyInviteAction(HandlerContext& ctx, const nlohmann::json& request);
Reply onAllyAllyInviteAction(HandlerContext& ctx, const nlohmann::json& request);
Reply onGetAllyMember(HandlerContext& ctx, const nlohmann::json& request);
Reply onGetAllyLog(HandlerContext& ctx, const nlohmann::json& request);
Reply onAllyMemberAction(HandlerContext& ctx, const nlohmann::json& request);
Reply onAllyAllyApplyAction(HandlerContext& ctx, const nlohmann::json& request);
Reply onSetAllyInfo(HandlerContext& ctx, const nlohmann::json& request);
Reply onAllyDismiss(HandlerContext& ctx, const nlohmann::json& request);
// One entry of union allyId's log (UnionMemberHandlers.cpp: the kinds and memos); no union, no entry.
void appendAllyLog(World& world, std::int64_t allyId, std::int64_t action, std::int64_t userId,
                   const std::string& name, const std::string& memo, std::int64_t now);
// The characters of a valid UTF-8 text, or -1 (ChatHandlers.cpp).
std::int64_t utf8Chars(const std::string& s);
// The player may join a union at `now`: the hour after leaving one has passed.
bool canJoinUnionAt(const nlohmann::json& player, std::int64_t now);
// How long a player who left a union waits before joining one ("rejoin_after").
inline constexpr std::int64_t kUnionRejoinWaitSeconds = 3600;
// The player joins union allyId at `rank` (3: it founded it): its invitations and applications go, the
// members get "NtfAllyMember" 2, the player "NtfMyAlly" `reason`, the log its entry (1 founded, 2 joined).
void joinUnion(HandlerContext& ctx, Reply& reply, std::int64_t userId, std::int64_t allyId, std::int64_t rank,
               std::int64_t reason);
Reply onUserAllyApplyAction(HandlerContext& ctx, const nlohmann::json& request);
Reply onAllyAutoJoin(HandlerContext& ctx, const nlohmann::json& request);
Reply onAllyCreate(HandlerContext& ctx, const nlohmann::json& request);
// The characters of a UTF-8 text; -1 when it is not valid UTF-8 (overlong forms and surrogates included).
std::int64_t utf8Chars(const std::string& s);
Reply onGetRpt(HandlerContext& ctx, const nlohmann::json& request);
Reply onRptAction(HandlerContext& ctx, const nlohmann::json& request);
Reply onKingdomPlusAction(HandlerContext& ctx, const nlohmann::json& request);
Reply onKingdomTechAction(HandlerContext& ctx, const nlohmann::json& request);
Reply onKingdomBossAction(HandlerContext& ctx, const nlohmann::json& request);
Reply onAllyBossFight(HandlerContext& ctx, const nlohmann::json& request);
Reply onAllyBossOpen(HandlerContext& ctx, const nlohmann::json& request);
Reply onAllyBossAction(HandlerContext& ctx, const nlohmann::json& request);
// The labyrinth run's fight, action 2 of ReqLabyrinthAction (its other actions are ShopHandlers.cpp's).
inline constexpr std::int64_t kLabyrinthFight = 2;
// A labyrinth map's status after a won node: a treasure offer waits, or (on the last level) the chest.
inline constexpr std::int64_t kLabyrinthTreasureOffer = 1;
inline constexpr std::int64_t kLabyrinthChestReady = 2;
Reply labyrinthFight(HandlerContext& ctx, nlohmann::json& player, const nlohmann::json& request);
// The labyrinth run's season, maps, steps, nodes and chest (LabyrinthRunHandlers.cpp): the reply of actions
// 0, 1, 3, 6, 7, 8, 9 and 10 of a drawn run, and of a request for a replaced or expired run; nullopt for the
// fight and for the shop of a run seeded without a map.
std::optional<Reply> labyrinthRunAction(HandlerContext& ctx, nlohmann::json& player,
                                        const nlohmann::json& request);
// The kind of the node the map's cur_level and cur_node name; 0 for none.
std::int64_t labyrinthNodeKind(const nlohmann::json& map);
// A hero joining the run's roster in its next free slot.
nlohmann::json& labyrinthJoin(nlohmann::json& run, nlohmann::json entry);
// Three treasure ids drawn for the node just won, stored as the run's pending offer.
nlohmann::json labyrinthOfferTreasures(const zq::CfgMgr& cfg, nlohmann::json& run);
Reply onTaskDailyAction(HandlerContext& ctx, const nlohmann::json& request);
Reply onTaskWeeklyAction(HandlerContext& ctx, const nlohmann::json& request);
Reply onTaskAchieveAction(HandlerContext& ctx, const nlohmann::json& request);
Reply onTaskNoviceAction(HandlerContext& ctx, const nlohmann::json& request);
Reply onEvtExchange(HandlerContext& ctx, const nlohmann::json& request);
Reply onEvtInvest(HandlerContext& ctx, const nlohmann::json& request);

// ---- World rules, by feature ---------------------------------------------------------------------------
// Every hero of the player (my_hero) takes hero_power from the client's attribute rule over its tier,
// level and worn pieces (my_equip), as the real server keeps it; true when a value changed. The world's
// players have no faction bonds or tech, which the rule would add for a player who had them.
// The new-day push of the server day holding now: today_zero, today_ends and the faction bosses open.
nlohmann::json newDayFields(std::int64_t now);
// What the login announces after its reply: the fetters and the open functions' season tip events.
// The championship's "NtfTipsEvent" reason 2 for the player, when the championship is open to them.
std::optional<std::pair<std::string, nlohmann::json>> championshipTipPush(HandlerContext& ctx,
                                                                          const nlohmann::json& player);
std::vector<std::pair<std::string, nlohmann::json>> kingdomLoginPushes(HandlerContext& ctx,
                                                                       const nlohmann::json& player);
// The arena's login pushes: "NtfTipsEvent" reason 3 while an attack on the player waits unseen
// (ArenaHandlers.cpp).
std::vector<std::pair<std::string, nlohmann::json>> arenaLoginPushes(HandlerContext& ctx,
                                                                     nlohmann::json& player);
// The arena tip event's params: {season start, season end, rank (-1 before the first entry), best power}.
nlohmann::json arenaSeasonTip(const HandlerContext& ctx, const nlohmann::json& player);
// The leaderboards (RankHandlers.cpp). After a won stage fight with the line-up `teamHeros`: the faction
// points it earns and the milestones the player's scores reach, announced through reply.routed.
void boardsAfterStageWin(HandlerContext& ctx, nlohmann::json& player, const nlohmann::json& teamHeros,
                         Reply& reply);
// Records the milestones the player's scores reach now; the "NtfLeaderBoard" pushes to every player of the
// boards that got a first achiever.
std::vector<Reply::Routed> boardsReached(World& world, const zq::CfgMgr* catalogue, std::int64_t userId,
                                         std::int64_t now);
// What the login announces of the boards: the player's six board records.
std::vector<std::pair<std::string, nlohmann::json>> leaderBoardLoginPushes(HandlerContext& ctx,
                                                                           const nlohmann::json& player);
// Appends a world chat line from sender (an InfoGameUser record) to the chat log; the line as stored.
nlohmann::json addChatLine(World& world, std::int64_t now, const nlohmann::json& sender,
                           const std::string& text, std::int64_t category = 0);
// The login reply's mall fields (catalogue, first top-up, fund, user_plus) and its after-pushes (the
// catalogue, the two pass records).
void addMallLoginFields(HandlerContext& ctx, nlohmann::json& player, Reply& reply);
// The payment provider confirming a paid top-up: the player changed, and the "NtfTopup" body; an error
// text (the player unchanged) when the product cannot be bought now.
struct TopupOutcome {
    std::string error = {};
    nlohmann::json push = nullptr;
};
TopupOutcome confirmTopup(const zq::CfgMgr* catalogue, nlohmann::json& player, std::int64_t topupGid,
                          std::int64_t now);
// Puts the triggered offer on sale for the player; the "NtfTopupLists" body (reason 2, the offer first).
nlohmann::json triggerOffer(nlohmann::json& player, std::int64_t now, std::int64_t chapter = 0);
// After a stage win on `node`: the offer's "NtfTopupLists" body when the win cleared a chapter's last node
// for the first time and no offer is on sale.
std::optional<nlohmann::json> offerAfterVictory(const zq::CfgMgr& catalogue, nlohmann::json& player,
                                                std::int64_t node, std::int64_t now);
Reply onTakeVIPBonus(HandlerContext& ctx, const nlohmann::json& request);
// What the login announces of the player's hero loans (those still lent).
std::vector<std::pair<std::string, nlohmann::json>> mercenaryLoginPushes(const nlohmann::json& player,
                                                                         std::int64_t now);
// The id of the player's own union (my_ally.ally_id), 0 for none.
std::int64_t allyIdOf(const nlohmann::json& player);
// The last stage node the player cleared (block.clr_node), 0 for none.
inline std::int64_t clearedNode(const nlohmann::json& player) {
    return jsonInt(player.value("block", nlohmann::json::object()).value("clr_node", nlohmann::json()), 0);
}
// Records the player's online time (0 online, else the time it left) on itself and in its friends'
// entries, and gives the "NtfFriendOnlineStatus" push to its friends and union members (OnlineStatus.cpp).
// `changed` learns whether any stored time changed; the world is not marked for saving.
Reply::Routed setOnlineTime(World& world, std::int64_t userId, std::int64_t onlineTime,
                            bool* changed = nullptr);
// The login reply's my_ally as the client reads it (the rank and the union's record), or none.
void addUnionLoginFields(HandlerContext& ctx, const nlohmann::json& player, Reply& reply);
// Writes a mail (a MailRecord's brief.category, content and optional attachments) to the player, numbered
// from the world's "next_mail_seqno"; the NtfRpt push body (the folders' counts and the mail), or null for
// no such player.
nlohmann::json addMail(World& world, std::int64_t userId, std::int64_t now, std::int64_t folder,
                       const nlohmann::json& content, std::int64_t category = 1);
// A union system mail (category 4, folder 2) of `type` to the player (MailHandlers.cpp), with its "NtfRpt"
// routed to the player's connections.
void sendUnionMail(World& world, Reply& reply, std::int64_t userId, std::int64_t now, std::int64_t type,
                   const nlohmann::json& paraVal, const nlohmann::json& paraStr);
// What the login announces of the mailbox: "NtfRpt" with the folders' counts and no mail.
std::pair<std::string, nlohmann::json> mailLoginPush(const nlohmann::json& player);
// The next number of the world's counter `key` (from 1), kept in the world.
std::int64_t takeSeqno(World& world, const char* key);
bool refreshHeroPowers(nlohmann::json& player, const zq::CfgMgr& catalogue, Logger& log);
// The sum of the player's heroes' hero_power.
std::int64_t totalPower(const nlohmann::json& player);
// Takes the heroes out of every team and every training slot (a trainee slot so freed takes a hero at once).
void releaseHeroes(nlohmann::json& player, const std::vector<std::int64_t>& seqnos);
// Names the trainers again (GrowthHandlers.cpp); true when they or their lowest level changed.
bool refreshTrainers(nlohmann::json& player);
// The NtfHeroTrain push of the player's training record.
std::pair<std::string, nlohmann::json> heroTrainPush(const nlohmann::json& player);
// After heroes came, went or changed level: names the trainers again and, when they changed, adds the
// NtfHeroTrain push to the reply, trains every trainee at their new level (GrowthHandlers.cpp) and adds an
// NtfDrop of the trainees whose level moved, but for `answeredTrainee`, whose level the reply itself gives.
void afterHeroesChanged(HandlerContext& ctx, nlohmann::json& player, Reply& reply,
                        std::int64_t answeredTrainee = 0);
// The task book as the login reply carries it: both task periods brought up to now, task_novice_expired
// and the sign-in record; true when the player changed (then marked to be saved).
bool refreshTaskBook(HandlerContext& ctx, nlohmann::json& player);
// Counts amount toward the daily and weekly tasks of a category (TaskHandlers.cpp lists them); the
// "NtfTaskDaily" / "NtfTaskWeekly" updates to push, one per period whose level has such a task.
std::vector<std::pair<std::string, nlohmann::json>> countTaskProgress(HandlerContext& ctx,
                                                                      nlohmann::json& player,
                                                                      std::int64_t category,
                                                                      std::int64_t amount = 1);
// The task kinds of the daily and weekly task tables (their Type) that this server's handlers cause, each
// counted by the handler of the action it names.
namespace task_kind {
inline constexpr std::int64_t kHeroLevelUp = 11;      // "ReqHeroLevelUp"
inline constexpr std::int64_t kArenaFight = 18;       // "ReqArenaUserAction" action 11
inline constexpr std::int64_t kTowerFight = 19;       // "ReqTowerAction", a fight
inline constexpr std::int64_t kSummon = 20;           // "ReqHeroRecruit", a draw: per hero drawn
inline constexpr std::int64_t kEquipStrengthen = 21;  // "ReqEquipUpgrade"
inline constexpr std::int64_t kIdleCollect = 22;      // "ReqBlockAction" action 5
inline constexpr std::int64_t kCampaignFight = 23;    // "ReqBlockAction" action 1, won or lost
inline constexpr std::int64_t kFriendGift = 24;       // "ReqFriendPoint": per friend sent a point
inline constexpr std::int64_t kUnionBossFight = 25;   // "ReqAllyBossFight"
inline constexpr std::int64_t kDispatchStart = 26;    // "ReqTaskDispatchAction", a mission sent
inline constexpr std::int64_t kBlackMarketBuy = 27;   // "ReqStoreAction" action 1 in the black market
inline constexpr std::int64_t kHeroStarUp = 28;       // "ReqBatchHeroGradate": per hero raised
inline constexpr std::int64_t kDispatchFinish = 29;   // "ReqTaskDispatchAction", a mission claimed
inline constexpr std::int64_t kUnionShopBuy = 30;     // "ReqStoreAction" action 1 in the union shop
inline constexpr std::int64_t kQuickIdle = 31;        // "ReqBlockAction" action 6
inline constexpr std::int64_t kAll[] = {kHeroLevelUp,     kArenaFight,    kTowerFight,     kSummon,
                                        kEquipStrengthen, kIdleCollect,   kCampaignFight,  kFriendGift,
                                        kUnionBossFight,  kDispatchStart, kBlackMarketBuy, kHeroStarUp,
                                        kDispatchFinish,  kUnionShopBuy,  kQuickIdle};
}  // namespace task_kind
// Counts amount toward the asking player's tasks of a kind when the reply succeeded; the task pushes go
// before the reply. The one way handlers count their tasks.
void countTask(HandlerContext& ctx, Reply& reply, std::int64_t kind, std::int64_t amount = 1);
// At a server day end: the periods that rolled over, as task pushes with reason 0.
std::vector<std::pair<std::string, nlohmann::json>> taskNewDayPushes(World& world,
                                                                     const zq::CfgMgr* catalogue,
                                                                     std::int64_t userId, std::int64_t now);
// The new-day push's additional record while a labyrinth season runs ({labyrinth_bgn}), else null.
nlohmann::json labyrinthSeason(std::int64_t now);

// The "NtfThemeEvents" body for the player now: the holiday's parts while its theme runs, and the summon
// event's drops_recruit (one push, as each replaces every part the client holds).
nlohmann::json themeEventsFields(const World& world, std::int64_t now, const nlohmann::json& player);
// The next second after now at which a holiday window opens or closes; 0 for none.
std::int64_t nextThemeChange(const World& world, std::int64_t now);
// The coupons a holiday source drops for amount (heroes summoned, idle seconds collected, daily chests
// claimed) while the theme and the source's window run: the item detail given, or none.
std::optional<nlohmann::json> holidayCoupons(HandlerContext& ctx, nlohmann::json& player,
                                             const std::string& source, std::int64_t amount);
// The first bonus of the holiday daily-task bonus's entry for a chest position, given while the theme and
// that source run: its drop detail, or none.
std::optional<nlohmann::json> dailyChestBonus(HandlerContext& ctx, nlohmann::json& player,
                                              std::int64_t position);
// Adds medal pass points to this period's pass: the detail carrying the pass record, or none for no points.
std::optional<nlohmann::json> addMedalPoints(HandlerContext& ctx, nlohmann::json& player,
                                             std::int64_t points);
// "ReqTakeEventBonus" event 1, the 7-day login (TaskHandlers.cpp).
Reply onSevenDayLogin(HandlerContext& ctx, const nlohmann::json& request);
// Makes the investment record at the first login, restarts the daily and weekly goals and counts the day's
// login; true when the player changed.
bool refreshInvestRecord(HandlerContext& ctx, nlohmann::json& player);
// Counts amount toward the current level's goals of an investment goal type; "NtfEvtInvest" when the
// record (the points paid) changed.
std::optional<std::pair<std::string, nlohmann::json>> countInvestProgress(HandlerContext& ctx,
                                                                          nlohmann::json& player,
                                                                          std::int64_t type,
                                                                          std::int64_t amount = 1);

}  // namespace standin
