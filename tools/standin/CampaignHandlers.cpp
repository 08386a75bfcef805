// The campaign: stage fights, district unlocks and idle income.
//
// Rules of this server:
//   action 1   fights the player's cur_node with team_heros, checked as FightTeam.h says (the node's Hero
//              requirement applies to own heroes; one borrowed hero while cnt_mercenary_block is 0).
//              Refused, with nothing changed: kBlockCleared when cur_node is cleared (cur_node equals
//              clr_node), or FightTeam.h's refusals. The node's enemy group fights the team (FightSim,
//              seeded by the player's fight counter). A win sets clr_node to the node, moves cur_node to the
//              next node of the same district when the player's level reaches its UnlockLv (it stays at the
//              district's last node until action 10), gives the node's Reward as drops (items, diamonds,
//              player experience with NtfUserLevel pushed on a level rise, heroes at level 1) and keeps the
//              report, with the player and the line-up, among the node's kept clears. A loss changes only
//              the fight counter and a loan use. Reply {block, drops, report}. Persisted.
//   action 10  unlocks the next district: only while cur_node equals clr_node, the next node lies in
//              another district and the player's level reaches its UnlockLv (else kBlockNotUnlockable);
//              cur_node becomes that node.
//   Idle income accrues from block_drops.bgn_time (set to the server time at the first query) for at most
//              43200 s plus the player's user-plus 9771 (VIP Content of t_kd_cfg_vip), at the rates of the
//              player's cur_node: per whole minute player experience Reward1, hero experience (item 1002)
//              Reward2 and gold (item 1001) Reward3, the last two raised by user-plus 9759 and 9760 in
//              thousandths (zq::idleIncome); the item drops (`bonus`) are dust (item 1003), Reward4 per whole
//              hour. A player without a cur_node row earns nothing.
//   action 4   the idle state: block with block_drops {bgn_time, bonus}; nothing is collected.
//   action 5   collects: gives the accrued per-minute yields and the bonus as drops (player experience
//              pushes NtfUserLevel on a level rise) and restarts bgn_time at now; block and drops.
//   action 6   quick idle: instant_drops counts today's uses (reset when the server day of instant_day has
//              passed, so at today_ends). Refused with kBlockQuickSpent when the day's uses (1, or 1 plus
//              user-plus 9767 at a VIP level above 0) are spent, with the payment's code when the price of
//              use instant_drops + 1 in gold-price row 52055 (the last past its end) is not held. Takes the
//              price, gives 120 minutes of hero experience and gold (no player experience, no bonus) and
//              counts the use; block and drops.
//   action 7   the replays: video, the kept clears of the node (request node_gid, else cur_node), oldest
//              first, from every player (ReplayStore.h); an empty list for a node without any.
//   action 8   one replay: report, the kept clear video_idx (as action 7 numbers them) of the node (node_gid,
//              else cur_node); kNotFound for a node or an index that keeps none. Replays change nothing.
//   Other actions answer empty records.

#include "tools/standin/CampaignHandlers.h"
#include "game/config/HeroCfg.h"
#include "game/config/NpcGroupCfg.h"
#include "game/config/PriceCfg.h"
#include "game/config/StageCfg.h"
#include "game/config/VipCfg.h"
#include "game/core/Define.h"
#include "tools/standin/ArenaHandlers.h"
#include "tools/standin/FightSim.h"
#include "tools/standin/FightTeam.h"
#include "tools/standin/HandlerTypes.h"
#include "tools/standin/HeroHandlers.h"
#include "tools/standin/MallHandlers.h"
#include "tools/standin/PlayerGifts.h"
#include "tools/standin/ReplayStore.h"
#include "tools/standin/TasksHandlers.h"
#include "tools/standin/TutorialHandlers.h"
#include "tools/standin/WorldViews.h"

#include <algorithm>
#include <set>

namespace standin {
using nlohmann::json;

namespace {

constexpr std::int64_t kIdleCapSeconds = 12 * 3600;
// Refusals, codes of the client's result table.
constexpr std::uint32_t kBlockCleared = 10;
// Stage fights take a borrowed hero while the week's count is 0.
constexpr std::string_view kStageLoanCount = "cnt_mercenary_block";
constexpr std::uint32_t kBlockNotUnlockable = 13;

json& blockOf(json& player) {
    json& block = player["block"];
    if (!block.is_object()) block = json::object();
    return block;
}

json blockRecord(const json& block) {
    const BlockView view(block);
    json out = {{"clr_node", view.clearedNode()},
                {"cur_node", view.currentNode()},
                {"instant_drops", view.quickUses()}};
    if (view.idling()) out["block_drops"] = {{"bgn_time", view.idleSince(0)}};
    return out;
}

// The player's user-plus value: the VIP level's Content entry {id, value}, 0 without one.
std::int64_t userPlus(HandlerContext& ctx, const json& player, std::int64_t id) {
    return ctx.catalogue ? userPlusOf(*ctx.catalogue, player, id) : 0;
}

std::int64_t vipLevel(const json& player) {
    return userOf(player).vipLevel();
}

constexpr std::int64_t kQuickIdleMinutes = 120;
constexpr std::uint32_t kBlockQuickSpent = 14;

json itemDetail(std::int64_t gid, std::int64_t num) {
    return {{"cat", zq::num(zq::GiftType::GiftTypeItem)}, {"gid", gid}, {"num", num}};
}

// The accrual since bgn_time: the seconds counted and the node row whose rates apply.
struct Accrual {
    std::int64_t seconds = 0;
    const zq::conf::t_kd_cfg_stage_point_row* row = nullptr;
};

json& idleDrops(HandlerContext& ctx, json& block) {
    json& drops = block["block_drops"];
    if (!drops.is_object()) drops = json::object();
    if (BlockView(block).idleSince(0) <= 0) {
        drops["bgn_time"] = ctx.clock.now();
        ctx.world.markDirty();
    }
    return drops;
}

Accrual accrual(HandlerContext& ctx, const json& player, json& block) {
    idleDrops(ctx, block);
    const BlockView view(block);
    const std::int64_t now = ctx.clock.now();
    const std::int64_t cap =
        kIdleCapSeconds + userPlus(ctx, player, zq::num(zq::UserPlusVip::USER_PLUS_VIP_HANDUP_TIME));
    Accrual a;
    a.seconds = std::clamp<std::int64_t>(now - view.idleSince(now), 0, cap);
    const std::int64_t node = view.currentNode();
    a.row = ctx.catalogue && node > 0 ? ctx.catalogue->get_t_kd_cfg_stage_point_by(node) : nullptr;
    return a;
}

// The dust the accrual drops: Reward4 per whole hour.
std::int64_t dustOf(const Accrual& a) {
    return a.row && a.row->Reward4 > 0 ? a.row->Reward4 * (a.seconds / 3600) : 0;
}

json bonusOf(const Accrual& a) {
    json out = json::array();
    if (const std::int64_t dust = dustOf(a); dust > 0)
        out.push_back(itemDetail(zq::num(zq::ItemId::ItemId_1003), dust));
    return out;
}

// The player's level and points after a rise, as NtfUserLevel tells them.
json userLevelPush(const json& player) {
    return {{"usr_level", userOf(player).level(1)}, {"usr_point", userPointsOf(player)}};
}

json idleRecord(const json& block, const json& bonus) {
    json out = blockRecord(block);
    out["block_drops"]["bonus"] = bonus;
    return out;
}

Reply idleState(HandlerContext& ctx, json& player) {
    json& block = blockOf(player);
    const Accrual a = accrual(ctx, player, block);
    return {.fields = {{"block", idleRecord(block, bonusOf(a))}}};
}

// Hero experience and gold of `minutes` at the node, with the player's raises.
void giveIdleItems(HandlerContext& ctx, json& player, const zq::conf::t_kd_cfg_stage_point_row& row,
                   std::int64_t minutes, json& details) {
    const zq::IdleIncome rate = zq::idleIncome(
        row, userPlus(ctx, player, zq::num(zq::UserPlusVip::USER_PLUS_VIP_HANG_UP_HERO_EXP_PRODUCE)),
        userPlus(ctx, player, zq::num(zq::UserPlusVip::USER_PLUS_VIP_HANG_UP_GLORY_POINT_PRODUCE)));
    if (rate.heroExp * minutes > 0)
        details.push_back(changeItem(player, zq::num(zq::ItemId::ItemId_Exp), rate.heroExp * minutes));
    if (rate.glory * minutes > 0)
        details.push_back(changeItem(player, zq::num(zq::ItemId::ItemId_Gold), rate.glory * minutes));
}

bool addPlayerExp(const zq::CfgMgr& cfg, json& player, std::int64_t points, json& detail);

Reply collect(HandlerContext& ctx, json& player) {
    json& block = blockOf(player);
    const Accrual a = accrual(ctx, player, block);
    Reply reply;
    json details = json::array();
    const std::int64_t minutes = a.seconds / 60;
    if (a.row && ctx.catalogue) {
        if (a.row->Reward1 * minutes > 0) {
            json detail;
            if (addPlayerExp(*ctx.catalogue, player, a.row->Reward1 * minutes, detail))
                reply.pushes.emplace_back("NtfUserLevel", userLevelPush(player));
            details.push_back(std::move(detail));
        }
        giveIdleItems(ctx, player, *a.row, minutes, details);
        if (const std::int64_t dust = dustOf(a); dust > 0)
            details.push_back(changeItem(player, zq::num(zq::ItemId::ItemId_1003), dust));
    }
    block["block_drops"]["bgn_time"] = ctx.clock.now();
    if (auto coupons = holidayCoupons(ctx, player, "drops_block", a.seconds))
        details.push_back(std::move(*coupons));
    if (auto invest = countInvestProgress(ctx, player, 335)) reply.pushes.push_back(std::move(*invest));
    ctx.world.markDirty();
    reply.fields = {{"block", idleRecord(block, json::array())},
                    {"drops", {{"reason", 0}, {"details", details}}}};
    return reply;
}

// Today's quick idle uses, zero once the server day they were counted on has ended.
std::int64_t quickUses(HandlerContext& ctx, json& block) {
    const std::int64_t today = ctx.clock.now() / kDaySeconds;
    if (BlockView(block).quickDay(today) != today) {
        block["instant_drops"] = 0;
        ctx.world.markDirty();
    }
    block["instant_day"] = today;
    return BlockView(block).quickUses();
}

Reply quickIdle(HandlerContext& ctx, json& player) {
    if (!ctx.catalogue) return {.result = result::kServerError};
    json& block = blockOf(player);
    const std::int64_t used = quickUses(ctx, block);
    const std::int64_t full =
        vipLevel(player) > 0
            ? 1 + userPlus(ctx, player, zq::num(zq::UserPlusVip::USER_PLUS_VIP_HANG_UP_QUICK_COUNT))
            : 1;
    if (used >= full) return {.result = kBlockQuickSpent};
    const zq::PriceCfg prices(*ctx.catalogue);
    const auto price = prices.quickIdlePrice(used, false);
    const auto cost = price ? prices.costOf(zq::PriceKind::QuickIdle, *price) : std::nullopt;
    if (!cost) {
        ctx.log.warn("BlockAction 6: the quick idle price cannot be read");
        return {.result = result::kServerError};
    }
    const std::int64_t node = BlockView(block).currentNode();
    const auto* row = ctx.catalogue->get_t_kd_cfg_stage_point_by(node);
    if (!row) return {.result = kBlockCleared};
    const Payment payment = payPrice(player, cost->category, cost->id, cost->count);
    if (payment.refusal != 0) return {.result = payment.refusal};
    json details = json::array();
    giveIdleItems(ctx, player, *row, kQuickIdleMinutes, details);
    block["instant_drops"] = used + 1;
    ctx.world.markDirty();
    json fields = {{"block", blockRecord(block)}, {"drops", {{"reason", 0}, {"details", details}}}};
    Paid paid;
    paid.add(payment.detail);
    paid.into(player, fields);
    return {.fields = std::move(fields)};
}

std::int64_t replayNode(json& player, const json& request) {
    const std::int64_t node = jsonInt(request.value("node_gid", json()), 0);
    return node != 0 ? node : BlockView(blockOf(player)).currentNode();
}

Reply replays(HandlerContext& ctx, json& player, const json& request) {
    return {.fields = {{"video", listClears(ctx.world, Shelf::Block, replayNode(player, request))}}};
}

Reply replayReport(HandlerContext& ctx, json& player, const json& request) {
    const json* report = clearReport(ctx.world, Shelf::Block, replayNode(player, request),
                                     jsonInt(request.value("video_idx", json()), 0));
    if (!report) return {.result = result::kNotFound};
    return {.fields = {{"report", *report}}};
}

// Player experience: the level rises while the points reach the level's Exp; true when it rose.
bool addPlayerExp(const zq::CfgMgr& cfg, json& player, std::int64_t points, json& detail) {
    json& user = player["user"];
    std::int64_t level = UserView(user).level(1);
    std::int64_t have = userPointsOf(player) + points;
    const std::int64_t before = level;
    for (const auto* row = cfg.get_t_kd_cfg_player_level_by(level); row && row->Exp > 0 && have >= row->Exp;
         row = cfg.get_t_kd_cfg_player_level_by(level)) {
        if (!cfg.get_t_kd_cfg_player_level_by(level + 1)) break;  // the top level keeps its points
        have -= row->Exp;
        ++level;
    }
    user["usr_lvl"] = level;
    player["usr_point"] = have;
    detail = {{"cat", zq::num(zq::GiftType::GiftTypeUsr_Point)},
              {"gid", 0},
              {"num", points},
              {"usr_level", level},
              {"usr_point", have}};
    return level > before;
}

Reply stageFight(HandlerContext& ctx, json& player, const json& request) {
    if (!ctx.catalogue) return {.result = result::kServerError};
    const zq::CfgMgr& cfg = *ctx.catalogue;
    json& block = blockOf(player);
    const std::int64_t cur = BlockView(block).currentNode();
    const std::int64_t clr = BlockView(block).clearedNode();
    if (cur == 0 || cur == clr) return {.result = kBlockCleared};
    const zq::NpcGroupCfg npc(cfg);
    const zq::NodeRecord record = npc.nodeRecord(cur);
    const std::vector<std::int64_t>* need = record.requirement();
    const FightTeam team = checkFightTeam(cfg, player, request.value("team_heros", json()),
                                          need ? *need : std::vector<std::int64_t>{}, kStageLoanCount);
    if (team.refusal != 0) return {.result = team.refusal};
    auto enemy = npcGroupSide(cfg, record.groupId());
    if (!enemy) {
        ctx.log.warn("BlockAction: stage node {} has no enemy group", cur);
        return {.result = result::kServerError};
    }
    SimFight sim;
    sim.attacker.user = fightUserOf(*ctx.session.userId, player);
    sim.attacker.heroes = team.heroes;
    sim.defender = std::move(*enemy);
    sim.field = FightField::Stage;
    sim.para = {cur};
    sim.seed = nextFightSeed(player);
    countLoanUse(player, team, kStageLoanCount);
    json report = simulateFight(cfg, sim);

    Reply reply;
    json details = json::array();
    if (attackerWon(report)) {
        keepClear(ctx.world, Shelf::Block, cur, player, team.heroes, team.power, report);
        block["clr_node"] = cur;
        // Triggered offers are the world's choice ("trigger_offers"), so a world without them plays through.
        if (ctx.world.root().value("trigger_offers", false))
            if (std::optional<json> offer = offerAfterVictory(cfg, player, cur, ctx.clock.now()))
                reply.pushes.emplace_back("NtfTopupLists", std::move(*offer));
        const zq::StageCfg stage(cfg);
        const std::int64_t next = stage.nextNode(cur);
        const auto* nextRow = next != 0 ? cfg.get_t_kd_cfg_stage_point_by(next) : nullptr;
        const std::int64_t usrLevel = userOf(player).level();
        if (nextRow && zq::nodeStageId(next) == zq::nodeStageId(cur) && usrLevel >= nextRow->UnlockLv)
            block["cur_node"] = next;
        if (const zq::GiftList* gifts = record.reward())
            for (const zq::Gift& g : *gifts) {
                if (g.count <= 0) continue;
                switch (g.category) {
                    case zq::num(zq::GiftType::GiftTypeItem):
                        details.push_back(changeItem(player, g.id, g.count));
                        break;
                    case zq::num(zq::GiftType::GiftTypeDiamond):
                        details.push_back(changeDiamond(player, g.count));
                        break;
                    case zq::num(zq::GiftType::GiftTypeUsr_Point): {
                        json detail;
                        if (addPlayerExp(cfg, player, g.count, detail))
                            reply.pushes.emplace_back("NtfUserLevel", userLevelPush(player));
                        details.push_back(std::move(detail));
                        break;
                    }
                    case zq::num(zq::GiftType::GiftTypeHero):
                        for (std::int64_t i = 0; i < g.count; ++i)
                            details.push_back({{"cat", g.category},
                                               {"gid", g.id},
                                               {"num", 1},
                                               {"my_hero", json::array({addNewHero(player, g.id, &cfg)})}});
                        break;
                    default:
                        ctx.log.warn("BlockAction: reward category {} of node {} is not given by this server",
                                     g.category, cur);
                }
            }
    }
    ctx.world.markDirty();
    reply.fields = {{"block", blockRecord(block)},
                    {"drops", {{"reason", 0}, {"details", details}}},
                    {"report", std::move(report)}};
    return reply;
}

Reply unlock(HandlerContext& ctx, json& player) {
    if (!ctx.catalogue) return {.result = result::kServerError};
    json& block = blockOf(player);
    const std::int64_t cur = BlockView(block).currentNode();
    const std::int64_t clr = BlockView(block).clearedNode();
    const zq::StageCfg stage(*ctx.catalogue);
    const std::int64_t next = cur != 0 ? stage.nextNode(cur) : 0;
    const auto* row = next != 0 ? ctx.catalogue->get_t_kd_cfg_stage_point_by(next) : nullptr;
    const std::int64_t level = userOf(player).level();
    if (cur == 0 || cur != clr || !row || zq::nodeStageId(next) == zq::nodeStageId(cur) ||
        level < row->UnlockLv)
        return {.result = kBlockNotUnlockable};
    block["cur_node"] = next;
    ctx.world.markDirty();
    return {.fields = {{"block", blockRecord(block)}}};
}

}  // namespace

// The task category of campaign fights.

Reply onBlockAction(HandlerContext& ctx, const json& request) {
    json* player = ctx.world.findPlayer(*ctx.session.userId);
    if (!player) return {.result = result::kServerError};
    if (!request.is_object()) return {.result = result::kBadRequest};
    switch (jsonInt(request.value("action", json()), 0)) {
        case 1: {
            const std::int64_t clrBefore = clearedNodeOf(*player);
            Reply reply = stageFight(ctx, *player, request);
            if (reply.result == result::kOk && clearedNodeOf(*player) != clrBefore)
                boardsAfterStageWin(ctx, *player, request.value("team_heros", json()), reply);
            // Campaign fights count toward the day's tasks whether won or lost.
            countTask(ctx, reply, task_kind::kCampaignFight);
            return reply;
        }
        case 4:
            return idleState(ctx, *player);
        case 5: {
            Reply reply = collect(ctx, *player);
            countTask(ctx, reply, task_kind::kIdleCollect);
            return reply;
        }
        case 6: {
            Reply reply = quickIdle(ctx, *player);
            countTask(ctx, reply, task_kind::kQuickIdle);
            return reply;
        }
        case 7:
            return replays(ctx, *player, request);
        case 8:
            return replayReport(ctx, *player, request);
        case 10:
            return unlock(ctx, *player);
        default:
            return {.fields = json::object()};
    }
}

json loginBlock(HandlerContext& ctx, json& player) {
    json& block = blockOf(player);
    quickUses(ctx, block);
    json out = block;
    out.erase("instant_day");
    return out;
}

void registerCampaignHandlers(HandlerTable& table) {
    table.push_back(
        {.request = "ReqBlockAction", .needsLogin = true, .handler = &withKeyValues<&onBlockAction>});
}

}  // namespace standin
