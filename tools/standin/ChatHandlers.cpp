// Chat lines, the language channels, translation and reports.
//
// Rules of this server:
// - One chat log for every channel ("chat" at the world's top, ascending seqno) and one persisted number
//   ("next_chat_seqno") for every line, language lines included.
// - A line is readable by a player: world lines by all; union (2) and union-notice (5) lines by members of
//   that union (my_ally.ally_id = target); group lines (3) by players holding that group in sns_groups;
//   private lines (4) by their sender and receiver.
// - "ReqChat" takes channels 1 to 5 (others: kChatNoChannel) and 1 to 128 characters of valid UTF-8, 512 on
//   channel 5 (else kChatBadText). Channels 2 and 5 need a union (kChatNoUnion) and are filed under it
//   whatever target was sent; channel 5 (the union mail) needs rank UnionRangeCfg.SENDMAIL (kChatRefused);
//   channel 3 a group the sender holds (kNotFound); channel 4 another existing player (kNotFound) who has
//   not blacklisted the sender and, with option bit 0x1 set, has the sender as a friend (kChatRefused).
//   The sender is the asker's own user record, never one the request names. After the reply "NtfChat"
//   goes to every reader of the line who is connected (the sender included).
// - "ReqGetChat" with a channel answers the newest 20 readable lines of it below last_seqno (0: the newest),
//   for channels 3 and 4 of the conversation target names (0: every conversation); without a channel
//   every readable line after last_seqno, and stat: per channel and conversation the count of those lines
//   from other players.
// - "ReqChannelMessage" takes "en", "cn" or "tw" (else kBadRequest) and text as for chat; the line (the
//   asker's record as sender, category 0) goes as "NtfChannel" to every connected subscriber of the code
//   ("channels" of the player); it is not kept.
// - "ReqTranslate" answers "[" to_lang "] " src_txt. "ReqChatReport" answers the seqno of a line in the log
//   (recorded in "chat_reports" of the reporter), else 0.
// - "ReqChatShare" takes category 302 and a share text the client's strict reader reads (a hero with a row
//   in the design tables, level 1 or more), else kChatBadShare. Each of share_target (1 to 8 entries, each
//   distinct) is World {1, 0}, the sender's own union {2, its id} or a private line to another existing
//   player {4, user id}; any other entry refuses the whole request with kChatBadShare and posts nothing. A
//   private target who blacklisted the sender is skipped. Every target gets one line of category 302 as
//   "ReqChat" files it, and "NtfChat" to its connected readers.
// - "ReqSnsGroupAction": 1 creates a group (a new id from "next_group_id") of the asker and the listed
//   players, named group_name (1 to 32 characters of valid UTF-8, else kChatBadText); 3 adds and 4 removes
//   the listed players, by the group's creator only (kGroupNotCreator; "sns_group_creators" at the world's
//   top keeps each group's creator). A list names 1 to 20 players (kGroupBadMember); for 1 and 3 each a
//   friend of the asker or a member of the asker's union and not yet in the group, for 4 each a member other
//   than the creator (kGroupBadMember). For 1 and 3 a listed player whose option bit_flag has 0x2 (refuse
//   new groups) refuses the whole request (kChatRefused). A group holds at most 30 players (kGroupFull).
//   Other actions: kBadRequest. Every member keeps its own copy of the group in "sns_groups".
//   "NtfSnsGroup" tells: on 1 every member (reason 1, actor the creator; the creator's own before the
//   answer); on 3 the former members (reason 4, the added records) and each added player (reason 3, the whole
//   group, actor that player, as a client stores a group it joins); on 4 the remaining members (reason 6,
//   target the removed ids) and each removed player (reason 7). Each change is also a group chat line of
//   category -11 (created, the name), -13 (added, their names joined by "、") or -14 (removed, likewise),
//   sent by the creator as "NtfChat" to the members after the change.
// The mailbox is ChatMailHandlers.cpp's.

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>

#include "game/config/HeroCfg.h"
#include "game/core/Define.h"
#include "game/core/HeroShareText.h"
#include "tools/standin/ChatHandlers.h"
#include "tools/standin/HandlerTypes.h"
#include "tools/standin/PlayerGifts.h"
#include "tools/standin/UnionHandlers.h"
#include "tools/standin/UnionWorld.h"
#include "tools/standin/WorldViews.h"

namespace standin {
using nlohmann::json;

namespace {

constexpr std::size_t kChatPage = 20;
constexpr std::int64_t kMaxChatChars = 128;
constexpr std::int64_t kMaxUnionMailChars = 512;

json chatUserRecord(const World& world, std::int64_t userId) {
    static const json kNobody = json::object();
    const json* player = worldPlayerOf(world.root(), userId);
    const json& user = userOf(player ? *player : kNobody).record();
    json out = {{"user_id", userId}};
    for (const char* f : {"name", "avatar", "usr_lvl"})
        if (const auto it = user.find(f); it != user.end()) out[f] = *it;
    return out;
}

const json* groupOf(const json& player, std::int64_t groupId) {
    const auto groups = player.find("sns_groups");
    if (groups == player.end() || !groups->is_array()) return nullptr;
    for (const json& g : *groups)
        if (g.is_object() && chatGroupIdOf(g) == groupId) return &g;
    return nullptr;
}

bool goodText(const json& text, std::int64_t maxChars = kMaxChatChars) {
    if (!text.is_string()) return false;
    const std::int64_t n = utf8Chars(text.get<std::string>());
    return n >= 1 && n <= maxChars;
}

bool readable(const json& line, const json& player, std::int64_t me) {
    const ChatLineView view = chatLineOf(line);
    const std::int64_t channel = view.channel, target = view.target, sender = view.senderId;
    switch (channel) {
        case 1:
            return true;
        case 2:
        case 5:
            return target != 0 && allyIdOf(player) == target;
        case 3:
            return groupOf(player, target) != nullptr;
        case 4:
            return sender == me || target == me;
        default:
            return false;
    }
}

// The conversation a line belongs to for the reader: the group, the partner, else 0.
std::int64_t conversationOf(const json& line, std::int64_t me) {
    const ChatLineView view = chatLineOf(line);
    const std::int64_t channel = view.channel, target = view.target, sender = view.senderId;
    if (channel == 4) return sender == me ? target : sender;
    if (channel == 3) return target;
    return 0;
}

// Every player connected or not who may read the line.
std::vector<std::int64_t> readersOf(const World& world, const json& line) {
    std::vector<std::int64_t> out;
    for (const auto& [id, player] : worldPlayers(world.root()))
        if (readable(line, *player, id)) out.push_back(id);
    return out;
}

}  // namespace

std::int64_t takeSeqno(World& world, const char* key) {
    json& root = world.root();
    const std::int64_t seqno = std::max<std::int64_t>(jsonInt(root.value(key, json()), 1), 1);
    root[key] = seqno + 1;
    world.markDirty();
    return seqno;
}

std::int64_t utf8Chars(const std::string& s) {
    std::int64_t chars = 0;
    for (std::size_t i = 0; i < s.size(); ++chars) {
        const auto c = static_cast<unsigned char>(s[i]);
        std::size_t n = c < 0x80                   ? 1
                        : (c >= 0xC2 && c <= 0xDF) ? 2
                        : (c >= 0xE0 && c <= 0xEF) ? 3
                        : (c >= 0xF0 && c <= 0xF4) ? 4
                                                   : 0;
        if (n == 0 || i + n > s.size()) return -1;
        std::uint32_t cp = n == 1 ? c : c & (0x7F >> n);
        for (std::size_t k = 1; k < n; ++k) {
            const auto b = static_cast<unsigned char>(s[i + k]);
            if ((b & 0xC0) != 0x80) return -1;
            cp = (cp << 6) | (b & 0x3F);
        }
        if ((n == 3 && cp < 0x800) || (n == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return -1;
        i += n;
    }
    return chars;
}

json addChatLine(World& world, std::int64_t now, const json& sender, const std::string& text,
                 std::int64_t category) {
    json line = {{"seqno", takeSeqno(world, "next_chat_seqno")},
                 {"channel", 1},
                 {"sender", sender},
                 {"category", category},
                 {"message", text},
                 {"time", now}};
    listField(world.root(), "chat").push_back(line);
    world.markDirty();
    return line;
}

Reply onChat(HandlerContext& ctx, const json& request) {
    const std::int64_t me = ctx.session.userId.value_or(0);
    json* player = ctx.world.findPlayer(me);
    if (!player) return {.result = result::kNotFound};
    const std::int64_t channel = jsonInt(request.value("channel", json()), 0);
    std::int64_t target = jsonInt(request.value("target", json()), 0);
    const json text = request.value("message", json());
    if (channel < 1 || channel > 5) return {.result = result::kChatNoChannel};
    if (!goodText(text, channel == 5 ? kMaxUnionMailChars : kMaxChatChars))
        return {.result = result::kChatBadText};
    json line = {{"channel", channel},
                 {"sender", chatUserRecord(ctx.world, me)},
                 {"category", jsonInt(request.value("category", json()), 0)},
                 {"message", text},
                 {"time", ctx.clock.now()}};
    switch (channel) {
        case 1:
            target = 0;
            break;
        case 2:
        case 5:
            target = allyIdOf(*player);
            if (target == 0) return {.result = result::kChatNoUnion};
            if (channel == 5 && rankOf(*player) < zq::UnionRangeCfg.SENDMAIL)
                return {.result = result::kChatRefused};
            break;
        case 3:
            if (!groupOf(*player, target)) return {.result = result::kNotFound};
            break;
        case 4: {
            const json* other = ctx.world.findPlayer(target);
            if (!other || target == me) return {.result = result::kNotFound};
            if (hasBlocked(*other, me)) return {.result = result::kChatRefused};
            // Option bit 0x1: messages from friends only.
            if ((optionFlagsOf(*other) & 0x1) && !hasFriend(*other, me))
                return {.result = result::kChatRefused};
            line["recver"] = chatUserRecord(ctx.world, target);
            break;
        }
    }
    line["target"] = target;
    line["seqno"] = takeSeqno(ctx.world, "next_chat_seqno");
    listField(ctx.world.root(), "chat").push_back(line);
    ctx.world.markDirty();
    Reply reply;
    reply.routed.push_back(
        {.name = "NtfChat", .fields = {{"message", line}}, .users = readersOf(ctx.world, line)});
    return reply;
}

Reply onGetChat(HandlerContext& ctx, const json& request) {
    const std::int64_t me = ctx.session.userId.value_or(0);
    const json* player = ctx.world.findPlayer(me);
    if (!player) return {.result = result::kNotFound};
    const std::int64_t last = jsonInt(request.value("last_seqno", json()), 0);
    const std::int64_t channel = jsonInt(request.value("channel", json()), 0);
    const std::int64_t target = jsonInt(request.value("target", json()), 0);
    const json& log = chatLogOf(ctx.world.root());
    json lines = json::array();
    if (channel != 0) {
        for (const json& line : log) {
            if (!line.is_object() || chatLineOf(line).channel != channel) continue;
            if (!readable(line, *player, me)) continue;
            if (last > 0 && chatLineOf(line).seqno >= last) continue;
            if ((channel == 3 || channel == 4) && target != 0 && conversationOf(line, me) != target) continue;
            lines.push_back(line);
        }
        if (lines.size() > kChatPage) lines.erase(lines.begin(), lines.end() - kChatPage);
        return {.fields = {{"message", std::move(lines)}}};
    }
    std::map<std::pair<std::int64_t, std::int64_t>, std::int64_t> counts;
    for (const json& line : log) {
        const ChatLineView view = chatLineOf(line);
        if (!line.is_object() || view.seqno <= last) continue;
        if (!readable(line, *player, me)) continue;
        lines.push_back(line);
        const std::int64_t c = view.channel;
        auto& count = counts[{c, c == 1 ? 0 : (c == 3 || c == 4) ? conversationOf(line, me) : view.target}];
        if (view.senderId != me) ++count;
    }
    json stat = json::array();
    for (const auto& [key, count] : counts)
        stat.push_back({{"channel", key.first}, {"target", key.second}, {"count", count}});
    return {.fields = {{"message", std::move(lines)}, {"stat", std::move(stat)}}};
}

Reply onChannelMessage(HandlerContext& ctx, const json& request) {
    const std::int64_t me = ctx.session.userId.value_or(0);
    if (!ctx.world.findPlayer(me)) return {.result = result::kNotFound};
    const json code = request.value("channel", json());
    if (!code.is_string() || (code != "en" && code != "cn" && code != "tw"))
        return {.result = result::kBadRequest};
    const json text = request.value("message", json());
    if (!goodText(text)) return {.result = result::kChatBadText};
    const json line = {{"seqno", takeSeqno(ctx.world, "next_chat_seqno")},
                       {"sender", chatUserRecord(ctx.world, me)},
                       {"category", 0},
                       {"message", text},
                       {"time", ctx.clock.now()}};
    std::vector<std::int64_t> subscribers;
    for (const auto& [id, player] : worldPlayers(ctx.world.root()))
        for (const json& c : chatChannelsOf(*player))
            if (c == code) subscribers.push_back(id);
    Reply reply;
    reply.routed.push_back(
        {.name = "NtfChannel", .fields = {{"message", json::array({line})}}, .users = subscribers});
    return reply;
}

Reply onTranslate(HandlerContext&, const json& request) {
    const std::string lang =
        request.value("to_lang", json("")).is_string() ? request["to_lang"].get<std::string>() : "";
    const std::string text =
        request.value("src_txt", json("")).is_string() ? request["src_txt"].get<std::string>() : "";
    return {.fields = {{"dst_txt", "[" + lang + "] " + text}}};
}

Reply onChatReport(HandlerContext& ctx, const json& request) {
    json* player = ctx.world.findPlayer(ctx.session.userId.value_or(0));
    if (!player) return {.result = result::kNotFound};
    const std::int64_t seqno = jsonInt(request.value("seqno", json()), 0);
    for (const json& line : chatLogOf(ctx.world.root()))
        if (seqno > 0 && chatLineOf(line).seqno == seqno) {
            listField(*player, "chat_reports").push_back(seqno);
            ctx.world.markDirty();
            return {.fields = {{"seqno", seqno}}};
        }
    return {.fields = {{"seqno", 0}}};
}

namespace {

constexpr std::size_t kShareTargetsMax = 8;
constexpr std::size_t kGroupRequestMax = 20;
constexpr std::size_t kGroupCap = 30;
constexpr std::int64_t kGroupNameMax = 32;

bool blacklisted(const json& by, std::int64_t who) {
    return hasBlocked(by, who);
}

// A line of the chat log, numbered and saved; its readers are told with "NtfChat".
void postLine(HandlerContext& ctx, Reply& reply, json line) {
    line["seqno"] = takeSeqno(ctx.world, "next_chat_seqno");
    listField(ctx.world.root(), "chat").push_back(line);
    ctx.world.markDirty();
    reply.routed.push_back(
        {.name = "NtfChat", .fields = {{"message", line}}, .users = readersOf(ctx.world, line)});
}

std::vector<std::int64_t> groupMemberIds(const json& group) {
    return chatGroupMemberIds(group);
}

// Every member's copy of the group replaced by `group`; the players in `gone` lose theirs.
void storeGroup(World& world, const json& group, const std::vector<std::int64_t>& gone) {
    const std::int64_t id = chatGroupIdOf(group);
    auto dropFrom = [&world, id](std::int64_t user) {
        json* player = world.findPlayer(user);
        if (!player) return;
        json& groups = listField(*player, "sns_groups");
        json kept = json::array();
        for (json& g : groups)
            if (!g.is_object() || chatGroupIdOf(g) != id) kept.push_back(std::move(g));
        groups = std::move(kept);
    };
    for (std::int64_t user : gone) dropFrom(user);
    for (std::int64_t user : groupMemberIds(group)) {
        dropFrom(user);
        if (json* player = world.findPlayer(user)) listField(*player, "sns_groups").push_back(group);
    }
    world.markDirty();
}

std::string joinedNames(const std::vector<json>& users) {
    std::string out;
    for (const json& u : users) {
        if (!out.empty()) out += "、";
        out += UserView(u).name();
    }
    return out;
}

}  // namespace

Reply onChatShare(HandlerContext& ctx, const json& request) {
    const std::int64_t me = ctx.session.userId.value_or(0);
    json* player = ctx.world.findPlayer(me);
    if (!player) return {.result = result::kNotFound};
    const json text = request.value("message", json());
    if (jsonInt(request.value("category", json()), 0) != 302 || !text.is_string())
        return {.result = result::kChatBadShare};
    const zq::CfgMgr* cfg = ctx.catalogue;
    const auto share = zq::parseHeroShare(text.get<std::string>(), [cfg](std::int64_t gid) {
        return cfg == nullptr || cfg->get_t_kd_cfg_hero_by(gid) != nullptr;
    });
    if (!share) return {.result = result::kChatBadShare};
    const json targets = request.value("share_target", json::array());
    if (!targets.is_array() || targets.empty() || targets.size() > kShareTargetsMax)
        return {.result = result::kChatBadShare};
    std::set<std::pair<std::int64_t, std::int64_t>> chosen;
    for (const json& t : targets) {
        const std::int64_t channel = fieldInt(t, "channel");
        const std::int64_t target = fieldInt(t, "target");
        const bool good = (channel == 1 && target == 0) ||
                          (channel == 2 && target != 0 && target == allyIdOf(*player)) ||
                          (channel == 4 && target != me && ctx.world.findPlayer(target) != nullptr);
        if (!good || !chosen.insert({channel, target}).second) return {.result = result::kChatBadShare};
    }
    Reply reply;
    const std::string message = zq::writeHeroShare(*share);
    for (const auto& [channel, target] : chosen) {
        json line = {{"channel", channel}, {"target", target},   {"sender", chatUserRecord(ctx.world, me)},
                     {"category", 302},    {"message", message}, {"time", ctx.clock.now()}};
        if (channel == 4) {
            if (blacklisted(*ctx.world.findPlayer(target), me)) continue;
            line["recver"] = chatUserRecord(ctx.world, target);
        }
        postLine(ctx, reply, std::move(line));
    }
    return reply;
}

Reply onSnsGroupAction(HandlerContext& ctx, const json& request) {
    const std::int64_t me = ctx.session.userId.value_or(0);
    json* player = ctx.world.findPlayer(me);
    if (!player) return {.result = result::kNotFound};
    const std::int64_t action = jsonInt(request.value("action", json()), 0);
    if (action != 1 && action != 3 && action != 4) return {.result = result::kBadRequest};
    std::vector<std::int64_t> listed;
    for (const json& id : request.value("member", json::array())) {
        const std::int64_t user = jsonInt(id, 0);
        if (std::find(listed.begin(), listed.end(), user) == listed.end()) listed.push_back(user);
    }
    if (listed.empty() || listed.size() > kGroupRequestMax) return {.result = result::kGroupBadMember};
    const std::int64_t myAlly = allyIdOf(*player);
    auto reachable = [&](std::int64_t user) {
        const json* other = ctx.world.findPlayer(user);
        return other && user != me &&
               (hasFriend(*player, user) || (myAlly != 0 && allyIdOf(*other) == myAlly));
    };
    // A player whose option "refuse new groups" (bit 0x2) is on is neither put in a new group nor added.
    auto refusesGroups = [&](std::int64_t user) {
        const json* other = ctx.world.findPlayer(user);
        return other && (optionFlagsOf(*other) & 0x2) != 0;
    };
    if (action != 4)
        for (std::int64_t user : listed)
            if (refusesGroups(user)) return {.result = result::kChatRefused};
    json& creators = ctx.world.root()["sns_group_creators"];
    if (!creators.is_object()) creators = json::object();
    Reply reply;
    reply.fields = {{"action", action}};
    const std::int64_t now = ctx.clock.now();

    if (action == 1) {
        const json name = request.value("group_name", json());
        const std::int64_t chars = name.is_string() ? utf8Chars(name.get<std::string>()) : -1;
        if (chars < 1 || chars > kGroupNameMax) return {.result = result::kChatBadText};
        for (std::int64_t user : listed)
            if (!reachable(user)) return {.result = result::kGroupBadMember};
        if (listed.size() + 1 > kGroupCap) return {.result = result::kGroupFull};
        const std::int64_t id = takeSeqno(ctx.world, "next_group_id");
        json members = json::array({chatUserRecord(ctx.world, me)});
        for (std::int64_t user : listed) members.push_back(chatUserRecord(ctx.world, user));
        const json group = {{"group_id", id}, {"base", {{"name", name}}}, {"member", members}};
        creators[std::to_string(id)] = me;
        storeGroup(ctx.world, group, {});
        json push = group;
        push["reason"] = 1;
        push["actor"] = me;
        // The creator hears of the group before the answer, as the server announces a change before it
        // answers: the picker is still open then and opens the new group.
        reply.pushes.push_back({"NtfSnsGroup", push});
        std::vector<std::int64_t> others = groupMemberIds(group);
        std::erase(others, me);
        reply.routed.push_back({.name = "NtfSnsGroup", .fields = push, .users = others});
        postLine(ctx, reply,
                 {{"channel", 3},
                  {"target", id},
                  {"sender", chatUserRecord(ctx.world, me)},
                  {"category", -11},
                  {"message", name},
                  {"time", now}});
        return reply;
    }

    const std::int64_t id = jsonInt(request.value("group_id", json()), 0);
    const json* held = groupOf(*player, id);
    if (!held) return {.result = result::kNotFound};
    if (chatGroupCreatorOf(ctx.world.root(), id) != me) return {.result = result::kGroupNotCreator};
    json group = *held;
    const std::vector<std::int64_t> before = groupMemberIds(group);
    auto inGroup = [&before](std::int64_t user) {
        return std::find(before.begin(), before.end(), user) != before.end();
    };
    std::vector<json> touched;
    for (std::int64_t user : listed) {
        const bool fits = action == 3 ? reachable(user) && !inGroup(user) : user != me && inGroup(user);
        if (!fits) return {.result = result::kGroupBadMember};
        touched.push_back(chatUserRecord(ctx.world, user));
    }
    json added = json::array();
    if (action == 3) {
        if (before.size() + listed.size() > kGroupCap) return {.result = result::kGroupFull};
        for (const json& u : touched) {
            group["member"].push_back(u);
            added.push_back(u);
        }
        storeGroup(ctx.world, group, {});
        json toOld = {
            {"reason", 4}, {"group_id", id}, {"base", group["base"]}, {"member", added}, {"actor", me}};
        reply.routed.push_back({.name = "NtfSnsGroup", .fields = toOld, .users = before});
        for (std::int64_t user : listed) {
            json toNew = group;
            toNew["reason"] = 3;
            toNew["actor"] = user;
            reply.routed.push_back({.name = "NtfSnsGroup", .fields = toNew, .users = {user}});
        }
    } else {
        json kept = json::array();
        for (const json& m : group["member"])
            if (std::find(listed.begin(), listed.end(), UserView(m).userId()) == listed.end())
                kept.push_back(m);
        group["member"] = std::move(kept);
        storeGroup(ctx.world, group, listed);
        json toKept = {
            {"reason", 6}, {"group_id", id}, {"base", group["base"]}, {"actor", me}, {"target", listed}};
        reply.routed.push_back({.name = "NtfSnsGroup", .fields = toKept, .users = groupMemberIds(group)});
        reply.routed.push_back({.name = "NtfSnsGroup",
                                .fields = {{"reason", 7}, {"group_id", id}, {"actor", me}},
                                .users = listed});
    }
    postLine(ctx, reply,
             {{"channel", 3},
              {"target", id},
              {"sender", chatUserRecord(ctx.world, me)},
              {"category", action == 3 ? -13 : -14},
              {"message", joinedNames(touched)},
              {"time", now}});
    return reply;
}

void registerChatHandlers(HandlerTable& table) {
    table.push_back({.request = "ReqGetChat", .needsLogin = true, .handler = &onGetChat});
    table.push_back({.request = "ReqChat", .needsLogin = true, .handler = &onChat});
    table.push_back({.request = "ReqChannelMessage", .needsLogin = true, .handler = &onChannelMessage});
    table.push_back({.request = "ReqTranslate", .needsLogin = true, .handler = &onTranslate});
    table.push_back({.request = "ReqChatReport", .needsLogin = true, .handler = &onChatReport});
    table.push_back({.request = "ReqChatShare", .needsLogin = true, .handler = &onChatShare});
    table.push_back({.request = "ReqSnsGroupAction", .needsLogin = true, .handler = &onSnsGroupAction});
}

}  // namespace standin
