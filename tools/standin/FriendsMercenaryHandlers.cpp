// Hero loans between players: the heroes friends and war gods offer, applications and their answers, the
// return of a borrowed hero, and the end of every loan at the end of the server week.
//
// Rules of this server (every change saved):
// - A loan is one receipt {seqno, op_time, status, week_end, hero {uuid, hero_gid, hero_lvl, owner,
//   sum_equip_color, sum_equip_level}, lender | leaser} kept on both sides under one seqno: the borrower's
//   "mercenary_my_apply" (status 0 applied, 8 refused) and then "mercenary_lend_me" (with the lender), the
//   lender's "mercenary_apply_me" and then "mercenary_my_lend" (with the borrower as leaser). Status 1 is
//   lent, 9 returned; op_time is the time of the last change. Seqnos come from the world's
//   "next_mercenary_seqno", from kFirstSeqno up, inside the borrowed-hero range of team slots.
// - Lenders of a player: its friends and the war gods ("war_gods", user ids) of its union's record.
// - The week: a receipt made here ends with the server week (week_end, Monday 00:00 UTC); once that time
//   has passed, the next request of either side about loans drops it, and the asker is sent "NtfMercenary"
//   reason 2. Receipts without week_end (a seeded world's) never end.
// - "ReqGetMercenaryLists" action 1: hero_gid = one hero of each hero code the lenders hold, top_hero_gid
//   = the highest tier held of that code (in hero code order). Action 2 {hero_gid}: every lender's hero of
//   that code: mercenary [{hero_gid, owner, uuid, applies (pending applications for it), leaser (while
//   lent)}], owner [the owners' records with their union], hero_lvl = the asker's highest hero level,
//   sum_equip_color and sum_equip_level = the quality ranks and levels of that hero's pieces.
// - "ReqMercenaryAction":
//   1 {tgt_user, tgt_hero}: the hero of a lender (kMercNotLender for anyone else, kMercOwnHero for the
//     asker), held (kNotFound), not lent now (kMercHeroLent), not applied for before (kMercApplied), while
//     the asker holds fewer than 5 applications (kMercApplyFull) and fewer than 3 loans (kMercLoansFull).
//     Reply {action, my_apply}; "NtfMercenary" reason 3 {apply_me} to the owner.
//   2 {seqno}: the asker's application is withdrawn; reply {action, seqno}; reason 4 to the owner.
//   3 {seqno}: a pending application for the asker's hero becomes a loan (kMercLoansFull when the borrower
//     holds 3); every other application for that hero ends ("NtfMercenary" 7 to its applicant). Reply
//     {action, my_lend: [receipt], expired}; reason 5 {lend_me, expired} to the borrower.
//   4 {seqno}: the application is refused (status 8 on both sides); reply {action, apply_me: [receipt]};
//     reason 6 to the applicant.
//   5 {seqno of any pending application}: one-key agree: each hero with pending applications goes to its
//     oldest applicant (lowest op_time, then seqno) who still has room, as 3 does; reply my_lend lists them.
//   6 {seqno}: one-key refuse: every pending application is refused as 4 does; reply apply_me lists them.
//   9 {seqno}: only a loan of the asker's "mercenary_lend_me" with status 1 (kNotBorrowed otherwise). Both
//     receipts become status 9; reply {action 9, seqno, lend_me}; reason 8 to the lender.
// - At login, after the reply: "NtfMercenary" reason 1 with the player's applications both ways and loans
//   of status 1, and the week's end (the latest week_end of the loans, or this week's end for loans in
//   force that carry none).

#include <algorithm>
#include <map>
#include <optional>
#include <set>

#include "game/config/CfgMgr.h"
#include "tools/standin/FightTeam.h"
#include "tools/standin/FriendsHandlers.h"
#include "tools/standin/HandlerTypes.h"
#include "tools/standin/UnionHandlers.h"
#include "tools/standin/UnionWorld.h"
#include "tools/standin/WorldViews.h"

namespace standin {
using nlohmann::json;

namespace {

constexpr std::uint32_t kNotBorrowed = 2801;
constexpr std::uint32_t kMercNotLender = 2802;
constexpr std::uint32_t kMercOwnHero = 2803;
constexpr std::uint32_t kMercHeroLent = 2804;
constexpr std::uint32_t kMercApplied = 2805;
constexpr std::uint32_t kMercApplyFull = 2806;
constexpr std::uint32_t kMercLoansFull = 2807;
constexpr std::int64_t kFirstSeqno = 100000100;
constexpr size_t kApplyMax = 5;
constexpr size_t kLoansMax = 3;
constexpr std::int64_t kApplied = 0;
constexpr std::int64_t kApplyRefused = 8;
constexpr std::int64_t kReturn = 9;
constexpr std::int64_t kReturned = 9;
constexpr std::int64_t kOnLogin = 1;

json* receiptIn(json& player, const char* field, std::int64_t seqno) {
    if (!player.contains(field) || !player[field].is_array()) return nullptr;
    for (json& r : player[field])
        if (r.is_object() && loanReceiptOf(r).seqno == seqno) return &r;
    return nullptr;
}

json lentOnly(const json& player, const char* field) {
    json out = json::array();
    for (const json& r : player.value(field, json::array()))
        if (r.is_object() && loanReceiptOf(r).status == kLoanLent) out.push_back(r);
    return out;
}

// Drops the receipts whose week has ended from the four lists; true when one went.
bool expireLoans(json& player, std::int64_t now) {
    bool dropped = false;
    for (const char* field :
         {"mercenary_my_apply", "mercenary_apply_me", "mercenary_my_lend", "mercenary_lend_me"}) {
        if (!player.contains(field) || !player[field].is_array()) continue;
        json& list = player[field];
        const size_t before = list.size();
        list.erase(std::remove_if(list.begin(), list.end(),
                                  [now](const json& r) {
                                      const std::int64_t end = loanReceiptOf(r).weekEnd;
                                      return end != 0 && end <= now;
                                  }),
                   list.end());
        dropped = dropped || list.size() != before;
    }
    return dropped;
}

json userWithAlly(World& world, std::int64_t userId) {
    const json record = friendRecord(world, nullptr, userId, 0);  // its power is not read
    json user = record.value("user", json::object());
    user.erase("srvr_id");  // the record names the server the player was made on (born_srvr) alone
    if (record.contains("ally")) {
        user["ally_id"] = record["ally"].value("ally_id", json(0));
        user["ally_name"] = record["ally"].value("name", json(""));
        user["ally_flag"] = record["ally"].value("flag", json(""));
    }
    return user;
}

std::set<std::int64_t> lendersOf(World& world, const json& player) {
    std::set<std::int64_t> out;
    for (const std::int64_t id : friendIdsOf(player)) out.insert(id);
    if (const json* u = unionOf(world, allyIdOf(player)))
        for (const std::int64_t id : UnionView(*u).warGods()) out.insert(id);
    out.erase(0);
    return out;
}

std::int64_t codeOf(const HandlerContext& ctx, std::int64_t gid) {
    const auto* row = ctx.catalogue ? ctx.catalogue->get_t_kd_cfg_hero_by(gid) : nullptr;
    return row ? row->Code : gid;
}
std::int64_t starOf(const HandlerContext& ctx, std::int64_t gid) {
    const auto* row = ctx.catalogue ? ctx.catalogue->get_t_kd_cfg_hero_by(gid) : nullptr;
    return row ? row->Star : 0;
}

json* heroOf(json& player, std::int64_t uuid) {
    if (!player.contains("my_hero") || !player["my_hero"].is_array()) return nullptr;
    for (json& h : player["my_hero"])
        if (h.is_object() && HeroView(h).uuid() == uuid) return &h;
    return nullptr;
}

// The quality ranks and levels of a hero's pieces.
std::pair<std::int64_t, std::int64_t> equipSums(const HandlerContext& ctx, const json& player,
                                                const HeroView& hero) {
    std::int64_t color = 0, level = 0;
    for (const PieceView& piece : piecesWornBy(player, hero)) {
        level += piece.level;
        if (const auto* row = ctx.catalogue ? ctx.catalogue->get_t_kd_cfg_equip_by(piece.gid) : nullptr) {
            static constexpr std::int64_t kCodes[] = {1, 2, 4, 5, 7, 8, 11, 12, 16, 17};
            for (std::int64_t i = 0; i < 10; ++i)
                if (kCodes[i] == row->Quality) color += i + 1;
        }
    }
    return {color, level};
}

json mercenaryHero(const HandlerContext& ctx, const json& owner, const json& record, std::int64_t ownerId) {
    const HeroView hero(record);
    const auto [color, level] = equipSums(ctx, owner, hero);
    return {{"uuid", hero.uuid()}, {"hero_gid", hero.gid()},   {"hero_lvl", hero.level(0)},
            {"owner", ownerId},    {"sum_equip_color", color}, {"sum_equip_level", level}};
}

size_t countStatus(const json& player, const char* field, std::optional<std::int64_t> status) {
    size_t n = 0;
    for (const json& r : player.value(field, json::array()))
        if (r.is_object() && (!status || loanReceiptOf(r).status == *status)) ++n;
    return n;
}

void eraseReceipt(json& player, const char* field, std::int64_t seqno) {
    if (!player.contains(field) || !player[field].is_array()) return;
    json& list = player[field];
    list.erase(std::remove_if(list.begin(), list.end(),
                              [seqno](const json& r) { return loanReceiptOf(r).seqno == seqno; }),
               list.end());
}

json withoutParties(json r) {
    r.erase("lender");
    r.erase("leaser");
    return r;
}

// A receipt as the client is told it: the week it ends in is this server's to keep (the client hears the
// loans' end as the replies' and pushes' expired).
json sent(json receipt) {
    receipt.erase("week_end");
    return receipt;
}
json sentAll(const json& receipts) {
    json out = json::array();
    for (const json& r : receipts) out.push_back(sent(r));
    return out;
}

}  // namespace

Reply onGetMercenaryLists(HandlerContext& ctx, const json& request) {
    const std::int64_t me = *ctx.session.userId;
    json* player = ctx.world.findPlayer(me);
    if (!player) return {.result = result::kServerError};
    const std::int64_t now = ctx.clock.now();
    Reply reply;
    if (expireLoans(*player, now)) {
        ctx.world.markDirty();
        reply.pushes.push_back({"NtfMercenary", json{{"reason", 2}}});
    }
    const std::int64_t action = jsonInt(request.value("action", json()), 0);
    const std::set<std::int64_t> lenders = lendersOf(ctx.world, *player);
    if (action == 1) {
        std::map<std::int64_t, std::pair<std::int64_t, std::int64_t>> byCode;  // code -> {a gid, top gid}
        for (std::int64_t id : lenders)
            if (json* lender = ctx.world.findPlayer(id))
                for (const HeroView& h : playerHeroes(*lender)) {
                    const std::int64_t gid = h.gid();
                    if (gid == 0) continue;
                    auto [it, fresh] = byCode.try_emplace(codeOf(ctx, gid), gid, gid);
                    if (!fresh && starOf(ctx, gid) > starOf(ctx, it->second.second)) it->second.second = gid;
                }
        json ids = json::array(), tops = json::array();
        for (const auto& [code, pair] : byCode) {
            ids.push_back(pair.first);
            tops.push_back(pair.second);
        }
        reply.fields = {{"hero_gid", std::move(ids)}, {"top_hero_gid", std::move(tops)}};
        return reply;
    }
    if (action != 2) return {.result = result::kBadRequest};
    const std::int64_t code = codeOf(ctx, jsonInt(request.value("hero_gid", json()), 0));
    json offers = json::array(), owners = json::array();
    for (std::int64_t id : lenders) {
        json* lender = ctx.world.findPlayer(id);
        if (!lender) continue;
        expireLoans(*lender, now);
        bool any = false;
        for (const HeroView& h : playerHeroes(*lender)) {
            const std::int64_t gid = h.gid();
            if (gid == 0 || codeOf(ctx, gid) != code) continue;
            const std::int64_t uuid = h.uuid();
            json offer = {{"hero_gid", gid}, {"owner", id}, {"uuid", uuid}, {"applies", 0}};
            std::int64_t applies = 0;
            for (const json& r : lender->value("mercenary_apply_me", json::array()))
                if (const LoanReceiptView v = loanReceiptOf(r); v.status == kApplied && v.heroUuid == uuid)
                    ++applies;
            offer["applies"] = applies;
            for (const json& r : lender->value("mercenary_my_lend", json::array()))
                if (const LoanReceiptView v = loanReceiptOf(r); v.status == kLoanLent && v.heroUuid == uuid)
                    offer["leaser"] = r.value("leaser", json::object());
            offers.push_back(std::move(offer));
            any = true;
        }
        if (any) owners.push_back(userWithAlly(ctx.world, id));
    }
    std::int64_t level = 1;
    std::optional<HeroView> best;
    for (const HeroView& h : playerHeroes(*player))
        if (h.level(0) >= level) {
            level = h.level(0);
            best = h;
        }
    const auto [color, equipLevel] =
        best ? equipSums(ctx, *player, *best) : std::pair<std::int64_t, std::int64_t>{0, 0};
    reply.fields = {{"mercenary", std::move(offers)},
                    {"owner", std::move(owners)},
                    {"hero_lvl", level},
                    {"sum_equip_color", color},
                    {"sum_equip_level", equipLevel}};
    return reply;
}

namespace {

// Lends the hero of a pending application of the owner's; kOk or the refusal.
std::uint32_t lend(HandlerContext& ctx, json& owner, std::int64_t ownerId, std::int64_t seqno, Reply& reply,
                   json& lentOut) {
    json* application = receiptIn(owner, "mercenary_apply_me", seqno);
    if (!application || jsonInt(application->value("status", json()), -1) != kApplied)
        return result::kNotFound;
    const std::int64_t borrowerId = loanReceiptOf(*application).leaserId;
    json* borrower = ctx.world.findPlayer(borrowerId);
    if (!borrower) return result::kNotFound;
    const std::int64_t now = ctx.clock.now();
    expireLoans(*borrower, now);
    if (countStatus(*borrower, "mercenary_lend_me", kLoanLent) >= kLoansMax) return kMercLoansFull;
    json receipt = withoutParties(*application);
    receipt["status"] = kLoanLent;
    receipt["op_time"] = now;
    receipt["week_end"] = weekEnd(now);
    const std::int64_t uuid = loanReceiptOf(receipt).heroUuid;
    // The other applications for the same hero end.
    json others = json::array();
    for (const json& r : owner.value("mercenary_apply_me", json::array()))
        if (const LoanReceiptView v = loanReceiptOf(r); v.seqno != seqno && v.heroUuid == uuid)
            others.push_back(r);
    for (const json& r : others) {
        const std::int64_t other = loanReceiptOf(r).seqno;
        eraseReceipt(owner, "mercenary_apply_me", other);
        if (json* applicant = ctx.world.findPlayer(loanReceiptOf(r).leaserId))
            eraseReceipt(*applicant, "mercenary_my_apply", other);
        reply.routed.push_back({.name = "NtfMercenary",
                                .fields = {{"reason", 7}, {"my_apply", json::array({{{"seqno", other}}})}},
                                .users = {loanReceiptOf(r).leaserId}});
    }
    eraseReceipt(owner, "mercenary_apply_me", seqno);
    eraseReceipt(*borrower, "mercenary_my_apply", seqno);
    json mine = receipt, theirs = receipt;
    mine["leaser"] = userWithAlly(ctx.world, borrowerId);
    theirs["lender"] = userWithAlly(ctx.world, ownerId);
    listField(owner, "mercenary_my_lend").push_back(mine);
    listField(*borrower, "mercenary_lend_me").push_back(theirs);
    lentOut.push_back(sent(mine));
    reply.routed.push_back(
        {.name = "NtfMercenary",
         .fields = {{"reason", 5}, {"expired", weekEnd(now)}, {"lend_me", json::array({sent(theirs)})}},
         .users = {borrowerId}});
    ctx.world.markDirty();
    return result::kOk;
}

std::uint32_t refuse(HandlerContext& ctx, json& owner, std::int64_t seqno, Reply& reply, json& refused) {
    json* application = receiptIn(owner, "mercenary_apply_me", seqno);
    if (!application || jsonInt(application->value("status", json()), -1) != kApplied)
        return result::kNotFound;
    const std::int64_t now = ctx.clock.now();
    (*application)["status"] = kApplyRefused;
    (*application)["op_time"] = now;
    const std::int64_t applicantId = loanReceiptOf(*application).leaserId;
    if (json* applicant = ctx.world.findPlayer(applicantId))
        if (json* mine = receiptIn(*applicant, "mercenary_my_apply", seqno)) {
            (*mine)["status"] = kApplyRefused;
            (*mine)["op_time"] = now;
        }
    refused.push_back(sent(*application));
    reply.routed.push_back(
        {.name = "NtfMercenary",
         .fields = {{"reason", 6}, {"my_apply", json::array({sent(withoutParties(*application))})}},
         .users = {applicantId}});
    ctx.world.markDirty();
    return result::kOk;
}

}  // namespace

Reply onMercenaryAction(HandlerContext& ctx, const json& request) {
    const std::int64_t me = *ctx.session.userId;
    json* player = ctx.world.findPlayer(me);
    if (!player) return {.result = result::kServerError};
    const std::int64_t action = jsonInt(request.value("action", json()), 0);
    const std::int64_t seqno = jsonInt(request.value("seqno", json()), 0);
    const std::int64_t now = ctx.clock.now();
    Reply reply;
    if (action != kReturn && expireLoans(*player, now)) {
        ctx.world.markDirty();
        reply.pushes.push_back({"NtfMercenary", json{{"reason", 2}}});
    }
    switch (action) {
        case 1: {
            const std::int64_t ownerId = jsonInt(request.value("tgt_user", json()), 0);
            const std::int64_t uuid = jsonInt(request.value("tgt_hero", json()), 0);
            if (ownerId == me) return {.result = kMercOwnHero};
            if (!lendersOf(ctx.world, *player).contains(ownerId)) return {.result = kMercNotLender};
            json* owner = ctx.world.findPlayer(ownerId);
            json* hero = owner ? heroOf(*owner, uuid) : nullptr;
            if (!hero) return {.result = result::kNotFound};
            expireLoans(*owner, now);
            for (const json& r : owner->value("mercenary_my_lend", json::array()))
                if (const LoanReceiptView v = loanReceiptOf(r); v.status == kLoanLent && v.heroUuid == uuid)
                    return {.result = kMercHeroLent};
            for (const json& r : player->value("mercenary_my_apply", json::array()))
                if (const LoanReceiptView v = loanReceiptOf(r);
                    v.heroOwner == ownerId && v.heroUuid == uuid && v.status == kApplied)
                    return {.result = kMercApplied};
            if (countStatus(*player, "mercenary_lend_me", kLoanLent) >= kLoansMax)
                return {.result = kMercLoansFull};
            if (countStatus(*player, "mercenary_my_apply", std::nullopt) >= kApplyMax)
                return {.result = kMercApplyFull};
            json& next = ctx.world.root()["next_mercenary_seqno"];
            const std::int64_t number = std::max(jsonInt(next, 0), kFirstSeqno);
            next = number + 1;
            json receipt = {{"seqno", number},
                            {"op_time", now},
                            {"status", kApplied},
                            {"week_end", weekEnd(now)},
                            {"hero", mercenaryHero(ctx, *owner, *hero, ownerId)}};
            json mine = receipt, theirs = receipt;
            mine["lender"] = userWithAlly(ctx.world, ownerId);
            theirs["leaser"] = userWithAlly(ctx.world, me);
            listField(*player, "mercenary_my_apply").push_back(mine);
            listField(*owner, "mercenary_apply_me").push_back(theirs);
            ctx.world.markDirty();
            reply.fields = {{"action", 1}, {"my_apply", sent(mine)}};
            reply.routed.push_back({.name = "NtfMercenary",
                                    .fields = {{"reason", 3}, {"apply_me", json::array({sent(theirs)})}},
                                    .users = {ownerId}});
            return reply;
        }
        case 2: {
            json* mine = receiptIn(*player, "mercenary_my_apply", seqno);
            if (!mine) return {.result = result::kNotFound};
            const std::int64_t ownerId = loanReceiptOf(*mine).lenderId;
            eraseReceipt(*player, "mercenary_my_apply", seqno);
            if (json* owner = ctx.world.findPlayer(ownerId))
                eraseReceipt(*owner, "mercenary_apply_me", seqno);
            ctx.world.markDirty();
            reply.fields = {{"action", 2}, {"seqno", seqno}};
            reply.routed.push_back(
                {.name = "NtfMercenary",
                 .fields = {{"reason", 4}, {"apply_me", json::array({{{"seqno", seqno}}})}},
                 .users = {ownerId}});
            return reply;
        }
        case 3: {
            json lent = json::array();
            if (const std::uint32_t r = lend(ctx, *player, me, seqno, reply, lent); r != result::kOk)
                return {.result = r};
            reply.fields = {{"action", 3}, {"my_lend", std::move(lent)}, {"expired", weekEnd(now)}};
            return reply;
        }
        case 4: {
            json refused = json::array();
            if (const std::uint32_t r = refuse(ctx, *player, seqno, reply, refused); r != result::kOk)
                return {.result = r};
            reply.fields = {{"action", 4}, {"apply_me", std::move(refused)}};
            return reply;
        }
        case 5:
        case 6: {
            json* asked = receiptIn(*player, "mercenary_apply_me", seqno);
            if (!asked || loanReceiptOf(*asked).status != kApplied) return {.result = result::kNotFound};
            // The pending applications, oldest first.
            std::vector<json> pending;
            for (const json& r : player->value("mercenary_apply_me", json::array()))
                if (loanReceiptOf(r).status == kApplied) pending.push_back(r);
            std::sort(pending.begin(), pending.end(), [](const json& a, const json& b) {
                const LoanReceiptView x = loanReceiptOf(a), y = loanReceiptOf(b);
                return x.opTime != y.opTime ? x.opTime < y.opTime : x.seqno < y.seqno;
            });
            json done = json::array();
            std::set<std::int64_t> lentHeroes;
            for (const json& r : pending) {
                const std::int64_t number = loanReceiptOf(r).seqno;
                if (action == 6) {
                    refuse(ctx, *player, number, reply, done);
                    continue;
                }
                const std::int64_t uuid = loanReceiptOf(r).heroUuid;
                if (lentHeroes.contains(uuid)) continue;
                if (lend(ctx, *player, me, number, reply, done) == result::kOk) lentHeroes.insert(uuid);
            }
            if (action == 5)
                reply.fields = {{"action", 5}, {"my_lend", std::move(done)}, {"expired", weekEnd(now)}};
            else
                reply.fields = {{"action", 6}, {"apply_me", std::move(done)}};
            return reply;
        }
        case kReturn:
            break;
        default:
            return {.result = result::kBadRequest};
    }
    json* loan = receiptIn(*player, "mercenary_lend_me", seqno);
    if (!loan || loanReceiptOf(*loan).status != kLoanLent) {
        ctx.log.info("mercenary: user {} holds no borrowed hero under loan {}", *ctx.session.userId, seqno);
        return {.result = kNotBorrowed};
    }
    (*loan)["status"] = kReturned;
    (*loan)["op_time"] = now;
    const std::int64_t lenderId = loanReceiptOf(*loan).lenderId;
    if (json* lender = lenderId != 0 ? ctx.world.findPlayer(lenderId) : nullptr)
        if (json* lent = receiptIn(*lender, "mercenary_my_lend", seqno)) {
            (*lent)["status"] = kReturned;
            (*lent)["op_time"] = now;
        }
    ctx.world.markDirty();
    reply.fields = {{"action", kReturn}, {"seqno", seqno}, {"lend_me", sent(*loan)}};
    if (lenderId != 0)
        reply.routed.push_back(
            {.name = "NtfMercenary",
             .fields = {{"reason", 8}, {"my_lend", json::array({sent(withoutParties(*loan))})}},
             .users = {lenderId}});
    return reply;
}

std::vector<std::pair<std::string, json>> mercenaryLoginPushes(const json& player, std::int64_t now) {
    json lendMe = lentOnly(player, "mercenary_lend_me");
    json myLend = lentOnly(player, "mercenary_my_lend");
    json myApply = player.value("mercenary_my_apply", json::array());
    json applyMe = json::array();
    for (const json& r : player.value("mercenary_apply_me", json::array()))
        if (r.is_object() && loanReceiptOf(r).status == kApplied) applyMe.push_back(r);
    if (lendMe.empty() && myLend.empty() && myApply.empty() && applyMe.empty()) return {};
    json push = {{"reason", kOnLogin},
                 {"lend_me", sentAll(lendMe)},
                 {"my_lend", sentAll(myLend)},
                 {"my_apply", sentAll(myApply)},
                 {"apply_me", sentAll(applyMe)}};
    // The end of the week the loans made here run to; loans in force that carry none (a seeded world's)
    // show this week's end, though they stay.
    std::int64_t end = 0;
    for (const char* field : {"mercenary_lend_me", "mercenary_my_lend"})
        for (const json& r : player.value(field, json::array()))
            end = std::max(end, loanReceiptOf(r).weekEnd);
    if (end == 0 && (!push["lend_me"].empty() || !push["my_lend"].empty())) end = weekEnd(now);
    if (end != 0) push["expired"] = end;
    return {{"NtfMercenary", std::move(push)}};
}

void registerFriendsMercenaryHandlers(HandlerTable& table) {
    table.push_back({.request = "ReqMercenaryAction", .needsLogin = true, .handler = &onMercenaryAction});
    table.push_back({.request = "ReqGetMercenaryLists", .needsLogin = true, .handler = &onGetMercenaryLists});
}

}  // namespace standin
