// Union settings and dissolving.
//
// Rules of this server:
// - "ReqSetAllyInfo" {language, avatar, bbs, declaration, qualification} for a member (kAllyNotMember
//   outside a union). Each field present is tested against its own rank gate of UnionRangeCfg (kAllyNoRight
//   when short): language LEADER, avatar FLAG, bbs BBSIN, declaration BBSOUT, qualification APPROVE. The
//   values: a badge from 1 to UnionFlagLimit, a language of the language panel (0, 1, 20, 21), a notice and
//   a declaration of valid UTF-8 at most kTextWidth wide (ASCII 1, any other character 2), conditions with
//   a level from 0 to 200 and a power of 0 or more; anything else is kBadRequest. Nothing changes unless
//   every given field passes. The reply carries the changed fields other than the conditions (its message
//   has none); the conditions reach clients with the union's record (login, detail, member lists).
//   Badge and language live in the union's base record "ally", notice "bbs", declaration "declaration" and
//   conditions "qualification" at the union's top.
// - "ReqAllyDismiss" by the leader (kAllyNotMember outside a union, kAllyNoRight for anyone else): the union
//   leaves the world; every member, the leader too, is out of it with the hour's wait before joining again
//   (my_ally's "rejoin_after", as after leaving) and gets "NtfMyAlly" 4 with rank 0. The union's pending
//   applications and the invitations it sent go with it (they name a union that no longer exists).

#include <algorithm>

#include "game/core/Define.h"
#include "game/core/Formats.h"
#include "tools/standin/Handlers.h"
#include "tools/standin/UnionWorld.h"

namespace standin {
using nlohmann::json;

namespace {

constexpr std::int64_t kTextWidth = 201;
constexpr std::int64_t kMaxLevel = 200;
constexpr std::int64_t kDismissed = 4;
constexpr std::array<std::int64_t, 4> kLanguages = {0, 1, 20, 21};

bool goodWideText(const json& v) {
    if (!v.is_string()) return false;
    const std::string& s = v.get_ref<const std::string&>();
    return utf8Chars(s) >= 0 && zq::getStringLen(s) <= kTextWidth;
}

bool wholeIn(const json& v, std::int64_t lo, std::int64_t hi) {
    return v.is_number_integer() && v.get<std::int64_t>() >= lo && v.get<std::int64_t>() <= hi;
}

bool goodConditions(const json& q) {
    if (!q.is_object()) return false;
    if (q.contains("auto_approve") && !q["auto_approve"].is_boolean()) return false;
    if (!wholeIn(q.value("level", json(0)), 0, kMaxLevel)) return false;
    const json power = q.value("power", json(0));
    return power.is_number_integer() && power.get<std::int64_t>() >= 0;
}

}  // namespace

Reply onSetAllyInfo(HandlerContext& ctx, const json& request) {
    const json* player = ctx.world.findPlayer(ctx.session.userId.value_or(0));
    if (!player) return {.result = result::kNotFound};
    const std::int64_t allyId = allyIdOf(*player);
    json* u = mutableUnion(ctx.world, allyId);
    const std::int64_t rank = rankOf(*player);
    if (!u || rank <= 0) return {.result = result::kAllyNotMember};
    struct Field {
        const char* name;
        int gate;
        bool (*valid)(const json&);
    };
    static constexpr Field kFields[] = {
        {"language", zq::UnionRangeCfg.LEADER,
         [](const json& v) {
             return v.is_number_integer() && std::find(kLanguages.begin(), kLanguages.end(),
                                                       v.get<std::int64_t>()) != kLanguages.end();
         }},
        {"avatar", zq::UnionRangeCfg.FLAG, [](const json& v) { return wholeIn(v, 1, zq::UnionFlagLimit); }},
        {"bbs", zq::UnionRangeCfg.BBSIN, &goodWideText},
        {"declaration", zq::UnionRangeCfg.BBSOUT, &goodWideText},
        {"qualification", zq::UnionRangeCfg.APPROVE, &goodConditions},
    };
    bool any = false;
    for (const Field& f : kFields) {
        const auto v = request.find(f.name);
        if (v == request.end() || v->is_null()) continue;
        if (rank < f.gate) return {.result = result::kAllyNoRight};
        if (!f.valid(*v)) return {.result = result::kBadRequest};
        any = true;
    }
    if (!any) return {.result = result::kBadRequest};
    Reply reply;
    for (const Field& f : kFields) {
        const auto v = request.find(f.name);
        if (v == request.end() || v->is_null()) continue;
        const std::string name = f.name;
        if (name == "language" || name == "avatar") {
            (*u)["ally"][name] = *v;
        } else if (name == "qualification") {
            (*u)[name] = {{"auto_approve", v->value("auto_approve", false)},
                          {"level", jsonInt(v->value("level", json(0)), 0)},
                          {"power", jsonInt(v->value("power", json(0)), 0)}};
            continue;
        } else {
            (*u)[name] = *v;
        }
        reply.fields[name] = *v;
    }
    ctx.world.markDirty();
    return reply;
}

Reply onAllyDismiss(HandlerContext& ctx, const json&) {
    const std::int64_t me = ctx.session.userId.value_or(0);
    const json* player = ctx.world.findPlayer(me);
    if (!player) return {.result = result::kNotFound};
    const std::int64_t allyId = allyIdOf(*player);
    const json* u = unionOf(ctx.world, allyId);
    if (!u || rankOf(*player) <= 0) return {.result = result::kAllyNotMember};
    if (rankOf(*player) < zq::UnionRangeCfg.LEADER) return {.result = result::kAllyNoRight};
    const json base = u->value("ally", json::object());
    const std::int64_t now = ctx.clock.now();
    Reply reply;
    std::vector<std::int64_t> members;
    for (const auto& [id, p] : membersOf(ctx.world, allyId)) members.push_back(id);
    for (const std::int64_t id : members) {
        json* m = ctx.world.findPlayer(id);
        if (!m) continue;
        (*m)["my_ally"] = {{"ally_id", 0},
                           {"ally_rank", 0},
                           {"op_time", now},
                           {"rejoin_after", now + kUnionRejoinWaitSeconds}};
        if (id != me)
            sendUnionMail(ctx.world, reply, id, now, 5, json::array(),
                          json::array({base.value("name", std::string())}));
        reply.routed.push_back({.name = "NtfMyAlly",
                                .fields = {{"reason", kDismissed},
                                           {"my_ally",
                                            {{"ally_id", 0},
                                             {"flag", base.value("flag", std::string())},
                                             {"name", base.value("name", std::string())},
                                             {"ally_rank", 0},
                                             {"op_time", now}}}},
                                .users = {id}});
    }
    // Invitations of the union go with it.
    if (auto players = ctx.world.root().find("players");
        players != ctx.world.root().end() && players->is_object())
        for (auto& [key, p] : players->items()) {
            auto invites = p.find("ally_invites");
            if (invites == p.end() || !invites->is_array()) continue;
            invites->erase(std::remove_if(invites->begin(), invites->end(),
                                          [allyId](const json& i) {
                                              return jsonInt(i.value("ally_id", json()), 0) == allyId;
                                          }),
                           invites->end());
        }
    json& unions = ctx.world.root()["unions"];
    if (unions.is_array())
        unions.erase(
            std::remove_if(unions.begin(), unions.end(),
                           [allyId](const json& x) {
                               return x.is_object() &&
                                      jsonInt(x.value("ally", json::object()).value("ally_id", json()), 0) ==
                                          allyId;
                           }),
            unions.end());
    ctx.world.markDirty();
    return reply;
}

}  // namespace standin
