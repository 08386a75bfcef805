// Finding a union and getting in: the union list and search, applying, joining at once, founding.
//
// Rules of this server:
// - A union's join conditions are its "qualification" {auto_approve, level (the minimum player level),
//   power}; absent means approval and no minimum. Its room is the Member of its level's row.
// - The ranking: level high to low, then activity high to low, then ally_id low to high; a union's rank is
//   its place in it counting from 1.
// - "ReqAllyList" {reason, ally_flag, ally_name, ally_id, last_rank} answers list, each an InfoAllyBrief
//   (rank filled, is_applying for the caller) in ranking order:
//   0 up to kRecommendedUnions unions with room; 1 the union whose tag is ally_flag; 2 whose name is
//   ally_name; 3 whose id is ally_id (all three byte for byte); 4 those whose name or tag holds ally_name; 11
//   the kPageSize unions ranked after last_rank. Other reasons: kBadRequest.
// - "ReqUserAllyApplyAction" {action, target}: 1 applies to union target (kNotFound for none), refused
//   with kAllyMember in a union, kAllyRejoinWait within the hour after leaving one, kAllyLevelLow below
//   the minimum level, kAllyFull when full. An automatic union takes the player at once (joinUnion, reply
//   my_ally with rank 1); otherwise the application waits kApplySeconds in the union's "applies" (the list
//   "ReqAllyAllyApplyAction" 0 reads; a second one renews it) and the officers online get
//   "NtfAllyAllyRemind". 9 withdraws the application to target (none: nothing changes); 0 lists. Every
//   reply is {action, target, user_ally_apply (the player's pending applications {ally_id, expired})}.
// - "ReqAllyAutoJoin": the first union in ranking order that approves automatically, has room and whose
//   minimum level the player reaches; kAllyNoneToJoin when none, the refusals of applying otherwise. The
//   reply is the union's detail.
// - "ReqAllyCreate" {name, flag, avatar, language, declaration, bbs}: the name valid UTF-8 of width 3 to 16
//   (one-byte characters 1, others 2; kAllyBadName), the tag three ASCII letters or digits (kAllyBadFlag),
//   neither used by another union (kAllyNameUsed; kAllyFlagUsed ignoring case), the player outside a union
//   (kAllyMember) and its hour (kAllyRejoinWait), kCreateCost diamonds (the payment's refusal). The
//   diamonds go, a level-1 union gets the next id from "next_ally_id" (from kFirstAllyId), the badge (1
//   outside 1 to UnionFlagLimit) and the language, and the player leads it. The reply is its detail and
//   the diamonds left (diamond).

#include <algorithm>
#include <cctype>

#include "game/config/CfgMgr.h"
#include "game/core/Define.h"
#include "tools/standin/ChatHandlers.h"
#include "tools/standin/HandlerTypes.h"
#include "tools/standin/HeroHandlers.h"
#include "tools/standin/PlayerGifts.h"
#include "tools/standin/UnionHandlers.h"
#include "tools/standin/UnionWorld.h"
#include "tools/standin/WorldViews.h"

namespace standin {
using nlohmann::json;

namespace {

constexpr std::int64_t kApply = 1, kWithdraw = 9, kList = 0;
constexpr std::size_t kRecommendedUnions = 10, kPageSize = 20;
constexpr std::int64_t kApplySeconds = 3 * 24 * 3600;
constexpr std::int64_t kCreateCost = 500;
constexpr std::int64_t kFirstAllyId = 9101;
constexpr std::int64_t kDiamondCategory = 2;

const json& baseOf(const json& u) {
    static const json empty = json::object();
    const auto it = u.find("ally");
    return it != u.end() && it->is_object() ? *it : empty;
}

std::string textOf(const json& record, const char* key) {
    const auto it = record.find(key);
    return it != record.end() && it->is_string() ? it->get<std::string>() : std::string();
}

json qualificationOf(const json& u) {
    const UnionQualificationView q = UnionView(u).qualification();
    return {{"auto_approve", q.autoApprove}, {"level", q.level}, {"power", q.power}};
}

std::int64_t playerLevel(const json& player) {
    return userOf(player).level(1);
}

std::int64_t maxMembers(HandlerContext& ctx, const json& u) {
    if (!ctx.catalogue) return 0;
    const auto* row = ctx.catalogue->get_t_kd_cfg_leag_level_by(unionLevelOf(u));
    return row ? row->Member : 0;
}

bool applying(const json& u, std::int64_t userId, std::int64_t now) {
    for (const UnionApplyView& a : UnionView(u).applies())
        if (a.userId == userId && a.expired > now) return true;
    return false;
}

// The world's unions in ranking order.
std::vector<const json*> ranking(const World& world) {
    std::vector<const json*> out;
    const json& root = world.root();
    if (const auto unions = root.find("unions"); unions != root.end() && unions->is_array())
        for (const json& u : *unions)
            if (u.is_object() && unionIdOf(u) > 0) out.push_back(&u);
    std::stable_sort(out.begin(), out.end(), [](const json* a, const json* b) {
        const std::int64_t la = unionLevelOf(*a);
        const std::int64_t lb = unionLevelOf(*b);
        if (la != lb) return la > lb;
        const std::int64_t aa = UnionView(*a).activity();
        const std::int64_t ab = UnionView(*b).activity();
        if (aa != ab) return aa > ab;
        return unionIdOf(*a) < unionIdOf(*b);
    });
    return out;
}

json brief(HandlerContext& ctx, const json& u, std::int64_t rank, std::int64_t userId) {
    const std::int64_t allyId = unionIdOf(u);
    std::int64_t members = 0, power = 0;
    for (const auto& [id, p] : membersOf(ctx.world, allyId)) {
        ++members;
        power += playerPower(*p, ctx.catalogue);
    }
    return {{"ally", baseOf(u)},
            {"activity", UnionView(u).activity()},
            {"cur_member", members},
            {"max_member", maxMembers(ctx, u)},
            {"power", power},
            {"manor", UnionView(u).manor()},
            {"qualification", qualificationOf(u)},
            {"is_applying", applying(u, userId, ctx.clock.now())},
            {"rank", rank},
            {"declaration", textOf(u, "declaration")}};
}

bool contains(const std::string& text, const std::string& part) {
    return !part.empty() && text.find(part) != std::string::npos;
}

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

// The player's pending applications {ally_id, expired}.
json userApplies(const World& world, std::int64_t userId, std::int64_t now) {
    json out = json::array();
    for (const json* u : ranking(world))
        for (const UnionApplyView& a : UnionView(*u).applies())
            if (a.userId == userId && a.expired > now)
                out.push_back({{"ally_id", unionIdOf(*u)}, {"expired", a.expired}});
    return out;
}

// Why the player may not join union u now; 0 when it may.
std::uint32_t joinRefusal(HandlerContext& ctx, const json& player, const json& u) {
    if (rankOf(player) > 0) return result::kAllyMember;
    if (!canJoinUnionAt(player, ctx.clock.now())) return result::kAllyRejoinWait;
    if (playerLevel(player) < UnionView(u).qualification().level) return result::kAllyLevelLow;
    if (unionFull(ctx, u, unionIdOf(u))) return result::kAllyFull;
    return 0;
}

// Width as the client measures names: one-byte characters 1, others 2; -1 for text that is not UTF-8.
std::int64_t nameWidth(const std::string& s) {
    if (utf8Chars(s) < 0) return -1;
    std::int64_t width = 0;
    for (const char c : s) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x80)
            width += 1;
        else if (b >= 0xC0)
            width += 2;
    }
    return width;
}

bool goodFlag(const std::string& flag) {
    return flag.size() == 3 && std::all_of(flag.begin(), flag.end(), [](char c) {
               return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
           });
}

}  // namespace

Reply onAllyList(HandlerContext& ctx, const json& request) {
    const std::int64_t me = ctx.session.userId.value_or(0);
    const std::int64_t reason = jsonInt(request.value("reason", json()), 0);
    const std::string flag = textOf(request, "ally_flag");
    const std::string name = textOf(request, "ally_name");
    const std::int64_t allyId = jsonInt(request.value("ally_id", json()), 0);
    const std::int64_t lastRank = std::max<std::int64_t>(0, jsonInt(request.value("last_rank", json()), 0));
    const auto ranked = ranking(ctx.world);
    json list = json::array();
    for (std::size_t i = 0; i < ranked.size(); ++i) {
        const json& u = *ranked[i];
        const auto rank = static_cast<std::int64_t>(i + 1);
        const std::string uFlag = textOf(baseOf(u), "flag"), uName = textOf(baseOf(u), "name");
        bool take = false;
        switch (reason) {
            case 0:
                take = list.size() < kRecommendedUnions && !unionFull(ctx, u, unionIdOf(u));
                break;
            case 1:
                take = !flag.empty() && uFlag == flag;
                break;
            case 2:
                take = !name.empty() && uName == name;
                break;
            case 3:
                take = allyId > 0 && unionIdOf(u) == allyId;
                break;
            case 4:
                take = contains(uName, name) || contains(uFlag, name);
                break;
            case 11:
                take = rank > lastRank && list.size() < kPageSize;
                break;
            default:
                return {.result = result::kBadRequest};
        }
        if (take) list.push_back(brief(ctx, u, rank, me));
    }
    return {.fields = {{"list", std::move(list)}}};
}

Reply onUserAllyApplyAction(HandlerContext& ctx, const json& request) {
    const std::int64_t me = ctx.session.userId.value_or(0);
    json* player = ctx.world.findPlayer(me);
    if (!player) return {.result = result::kNotFound};
    const std::int64_t action = jsonInt(request.value("action", json()), 0);
    const std::int64_t target = jsonInt(request.value("target", json()), 0);
    const std::int64_t now = ctx.clock.now();
    Reply reply;
    if (action == kApply) {
        json* u = mutableUnion(ctx.world, target);
        if (!u) return {.result = result::kNotFound};
        if (const std::uint32_t refusal = joinRefusal(ctx, *player, *u)) return {.result = refusal};
        if (qualificationOf(*u)["auto_approve"] == true) {
            joinUnion(ctx, reply, me, target, 1, kMyJoinedAtOnce);
            reply.fields = {{"action", action},
                            {"target", target},
                            {"my_ally",
                             {{"ally_rank", 1},
                              {"op_time", now},
                              {"ally", allyDetail(ctx.world, ctx.catalogue, *u, target)["ally"]}}},
                            {"user_ally_apply", json::array()}};
            return reply;
        }
        dropUnionApply(*u, me);
        (*u)["applies"].push_back({{"user_id", me}, {"expired", now + kApplySeconds}});
        ctx.world.markDirty();
        remindUnionOfficers(reply, ctx.world, target, *u, now);
    } else if (action == kWithdraw) {
        if (json* u = mutableUnion(ctx.world, target); u && dropUnionApply(*u, me)) ctx.world.markDirty();
    } else if (action != kList) {
        return {.result = result::kBadRequest};
    }
    reply.fields = {
        {"action", action}, {"target", target}, {"user_ally_apply", userApplies(ctx.world, me, now)}};
    return reply;
}

Reply onAllyAutoJoin(HandlerContext& ctx, const json&) {
    const std::int64_t me = ctx.session.userId.value_or(0);
    json* player = ctx.world.findPlayer(me);
    if (!player) return {.result = result::kNotFound};
    if (rankOf(*player) > 0) return {.result = result::kAllyMember};
    if (!canJoinUnionAt(*player, ctx.clock.now())) return {.result = result::kAllyRejoinWait};
    for (const json* u : ranking(ctx.world)) {
        if (qualificationOf(*u)["auto_approve"] != true || joinRefusal(ctx, *player, *u) != 0) continue;
        const std::int64_t allyId = unionIdOf(*u);
        Reply reply;
        joinUnion(ctx, reply, me, allyId, 1, kMyJoinedAtOnce);
        reply.fields = {
            {"detail", allyDetail(ctx.world, ctx.catalogue, *unionOf(ctx.world, allyId), allyId)}};
        return reply;
    }
    return {.result = result::kAllyNoneToJoin};
}

Reply onAllyCreate(HandlerContext& ctx, const json& request) {
    const std::int64_t me = ctx.session.userId.value_or(0);
    json* player = ctx.world.findPlayer(me);
    if (!player) return {.result = result::kNotFound};
    const std::string name = textOf(request, "name");
    const std::string flag = textOf(request, "flag");
    const std::int64_t width = nameWidth(name);
    if (width < 3 || width > 16) return {.result = result::kAllyBadName};
    if (!goodFlag(flag)) return {.result = result::kAllyBadFlag};
    for (const json* u : ranking(ctx.world)) {
        if (textOf(baseOf(*u), "name") == name) return {.result = result::kAllyNameUsed};
        if (lower(textOf(baseOf(*u), "flag")) == lower(flag)) return {.result = result::kAllyFlagUsed};
    }
    if (rankOf(*player) > 0) return {.result = result::kAllyMember};
    const std::int64_t now = ctx.clock.now();
    if (!canJoinUnionAt(*player, now)) return {.result = result::kAllyRejoinWait};
    const Payment payment = payPrice(*player, kDiamondCategory, 0, kCreateCost);
    if (payment.refusal) return {.result = payment.refusal};

    json& root = ctx.world.root();
    const std::int64_t allyId = jsonInt(root.value("next_ally_id", json()), kFirstAllyId);
    root["next_ally_id"] = allyId + 1;
    std::int64_t avatar = jsonInt(request.value("avatar", json()), 1);
    if (avatar < 1 || avatar > zq::UnionFlagLimit) avatar = 1;
    const std::string declaration = textOf(request, "declaration"), bbs = textOf(request, "bbs");
    json& unions = root["unions"];
    if (!unions.is_array()) unions = json::array();
    unions.push_back({{"ally",
                       {{"ally_id", allyId},
                        {"level", 1},
                        {"name", name},
                        {"flag", flag},
                        {"avatar", avatar},
                        {"language", jsonInt(request.value("language", json()), 0)}}},
                      {"declaration", utf8Chars(declaration) >= 0 ? declaration : std::string()},
                      {"bbs", utf8Chars(bbs) >= 0 ? bbs : std::string()},
                      {"activity", 0},
                      {"point", 0},
                      {"funds", 0},
                      {"manor", 0},
                      {"qualification", {{"auto_approve", false}, {"level", 0}, {"power", 0}}}});
    ctx.world.markDirty();
    Reply reply;
    joinUnion(ctx, reply, me, allyId, 3, kMyJoinedAtOnce);
    reply.fields = {{"detail", allyDetail(ctx.world, ctx.catalogue, *unionOf(ctx.world, allyId), allyId)}};
    Paid paid;
    paid.add(payment.detail);
    paid.into(*player, reply.fields);
    return reply;
}

// ---------------------------------------------------------------------------------------------------------
// A union's invitations to players outside any union.
//
// Rules of this server ("ReqAllyAllyInviteAction" {action, target}; the asker must be in a union, else
// kAllyNotMember):
// - action 2 recommends up to kRecommendedPlayers players to invite: players outside any union, not the asker
//   and not already holding an unexpired invitation of the asker's union, in user id order, each
//   {user (user_id, name, avatar, usr_lvl), power (the player's playerPower)}.
// - action 1 invites the players of `target` (an empty list: kBadRequest), for a member of rank
//   UnionRangeCfg.INVITE or more (else kAllyInviteNoRight). Each listed player outside any union gets the
//   invitation of the asker's union in its "ally_invites" ({ally_id, expired}, the format the invitee's
//   "ReqUserAllyInviteAction" reads), valid kInviteSeconds from now and replacing an older one of the same
//   union, and "NtfUserAllyRemind" {user_remind {cnt_invite}} with its count of live invitations when it
//   is logged in. Unknown players and members of a union are skipped. The reply carries nothing.
// - Other actions: kBadRequest.

namespace {

constexpr std::int64_t kInvite = 1, kRecommend = 2;
constexpr std::size_t kRecommendedPlayers = 10;
constexpr std::int64_t kInviteSeconds = 3 * 24 * 3600;
constexpr std::uint32_t kAllyInviteNoRight = 6311;

json recommendation(std::int64_t id, const json& player, const zq::CfgMgr* catalogue) {
    const UserView user = userOf(player);
    return {
        {"user",
         {{"user_id", id}, {"name", user.name()}, {"avatar", user.avatar(1)}, {"usr_lvl", user.level(1)}}},
        {"power", playerPower(player, catalogue)}};
}

}  // namespace

Reply onAllyAllyInviteAction(HandlerContext& ctx, const json& request) {
    const std::int64_t me = ctx.session.userId.value_or(0);
    const json* player = ctx.world.findPlayer(me);
    if (!player) return {.result = result::kNotFound};
    const std::int64_t allyId = allyIdOf(*player);
    if (!unionOf(ctx.world, allyId) || rankOf(*player) <= 0) return {.result = result::kAllyNotMember};
    const std::int64_t now = ctx.clock.now();
    const std::int64_t action = jsonInt(request.value("action", json()), 0);
    if (action == kRecommend) {
        std::vector<std::pair<std::int64_t, const json*>> free;
        for (const auto& [id, other] : worldPlayers(ctx.world.root())) {
            if (id == me || (allyIdOf(*other) != 0 && rankOf(*other) > 0) || invitedBy(*other, allyId, now))
                continue;
            free.emplace_back(id, other);
        }
        std::sort(free.begin(), free.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        json invite = json::array();
        for (const auto& [id, other] : free) {
            if (invite.size() >= kRecommendedPlayers) break;
            invite.push_back(recommendation(id, *other, ctx.catalogue));
        }
        return {.fields = {{"invite", std::move(invite)}}};
    }
    if (action != kInvite) return {.result = result::kBadRequest};
    if (rankOf(*player) < zq::UnionRangeCfg.INVITE) return {.result = kAllyInviteNoRight};
    const json targets = request.value("target", json::array());
    if (!targets.is_array() || targets.empty()) return {.result = result::kBadRequest};
    Reply reply;
    for (const json& t : targets) {
        const std::int64_t id = jsonInt(t, 0);
        json* other = id != me ? ctx.world.findPlayer(id) : nullptr;
        if (!other || (allyIdOf(*other) != 0 && rankOf(*other) > 0)) continue;
        json& invites = listField(*other, "ally_invites");
        invites.erase(std::remove_if(invites.begin(), invites.end(),
                                     [allyId](const json& i) {
                                         return !i.is_object() || unionInviteOf(i).allyId == allyId;
                                     }),
                      invites.end());
        invites.push_back({{"ally_id", allyId}, {"expired", now + kInviteSeconds}});
        ctx.world.markDirty();
        const auto count = static_cast<std::int64_t>(liveInvites(ctx.world, *other, now).size());
        reply.routed.push_back({.name = "NtfUserAllyRemind",
                                .fields = {{"user_remind", {{"cnt_invite", count}}}},
                                .users = {id}});
    }
    return reply;
}

void registerUnionJoinHandlers(HandlerTable& table) {
    table.push_back({.request = "ReqAllyList", .needsLogin = true, .handler = &onAllyList});
    table.push_back(
        {.request = "ReqUserAllyApplyAction", .needsLogin = true, .handler = &onUserAllyApplyAction});
    table.push_back({.request = "ReqAllyAutoJoin", .needsLogin = true, .handler = &onAllyAutoJoin});
    table.push_back({.request = "ReqAllyCreate", .needsLogin = true, .handler = &onAllyCreate});
    table.push_back(
        {.request = "ReqAllyAllyInviteAction", .needsLogin = true, .handler = &onAllyAllyInviteAction});
}

}  // namespace standin
