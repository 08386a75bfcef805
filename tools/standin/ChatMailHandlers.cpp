// The mailbox: reading, taking attachments, deleting, and the mails the server writes (control "mail",
// the union's system mails).
//
// Rules of this server:
// - A player's "mails" ({folder, brief, content}, ascending seqno) are numbered from the world's
//   "next_mail_seqno". Folders: 1 system, 2 union, 3 reports. brief.flag: 0x01 read, 0x04 attachments,
//   0x08 attachments taken; brief.expired: when the mail's attachments can no longer be taken.
// - The login announces the folders' counts ("NtfRpt" without a mail).
// - "ReqGetRpt" answers the newest 10 mails of the folder (0: all) below last_seqno (0: the newest), newest
//   first.
// - "ReqRptAction" {action, folder, seqno} works on the named mails of the folder (0: every folder) or,
//   without seqnos, on all of it:
//   1 reads (sets 0x01);
//   9 takes attachments: a mail with 0x04, without 0x08, not expired gives its items and diamonds, gains
//     0x08 and 0x01, and the player gets "NtfDrop" (reason 0) with the changes before the reply. A named
//     mail already taken is refused with kMailTaken, an expired one with kMailExpired (nothing changes);
//     without seqnos taken and expired mails are passed over;
//   99 deletes: the named mails, or without seqnos every read mail whose attachments are not waiting to be
//     taken (a mail with untaken attachments stays until they are taken or it expires);
//   other actions: kBadRequest. The reply names the mails changed and the three folders' counts
//   [{folder, total, unread}].
// - The union's system mails (category 4, folder 2) go to the players a union act concerns, each with
//   "NtfRpt" when connected: 1 promoted and 2 demoted {para_val [new rank]}, 4 kicked {para_str [union]},
//   5 dissolved {para_str [union]} to every member but the leader, 6 handed over {para_str [union, former
//   leader, new leader]} to every member.
// - Control "mail" writes a mail and pushes "NtfRpt" to the player's connections.
// Every change is saved in the world.

#include <set>

#include "tools/standin/ChatHandlers.h"
#include "tools/standin/HandlerTypes.h"
#include "tools/standin/PlayerGifts.h"
#include "tools/standin/WorldViews.h"

namespace standin {
using nlohmann::json;

namespace {

constexpr std::size_t kMailPage = 10;
constexpr std::int64_t kFlagRead = 0x01, kFlagBonus = 0x04, kFlagTaken = 0x08;
constexpr std::int64_t kMailLifeSeconds = 30 * 24 * 3600;
constexpr std::int64_t kFolderUnion = 2;
constexpr std::int64_t kCategoryUnion = 4;

json folderCounts(const json& player) {
    json out = json::array();
    for (std::int64_t folder = 1; folder <= 3; ++folder) {
        std::int64_t total = 0, unread = 0;
        for (const MailView& m : mailsOf(player)) {
            if (m.folder() != folder) continue;
            ++total;
            if ((m.flag() & kFlagRead) == 0) ++unread;
        }
        out.push_back({{"folder", folder}, {"total", total}, {"unread", unread}});
    }
    return out;
}

json wireMail(const json& stored) {
    json out = {{"brief", stored.value("brief", json::object())}};
    if (stored.contains("content")) out["content"] = stored["content"];
    return out;
}

std::vector<zq::Gift> bonusesOf(const json& mail) {
    std::vector<zq::Gift> out;
    for (const json& b : mail.value("content", json::object())
                             .value("rpt_bonus", json::object())
                             .value("bonuses", json::array()))
        if (b.is_object())
            out.push_back({jsonInt(b.value("cat", json()), 0), jsonInt(b.value("gid", json()), 0),
                           jsonInt(b.value("num", json()), 0), zq::Value()});
    return out;
}

}  // namespace

json addMail(World& world, std::int64_t userId, std::int64_t now, std::int64_t folder, const json& content,
             std::int64_t category) {
    json* player = world.findPlayer(userId);
    if (!player) return json();
    const bool bonus = content.contains("rpt_bonus");
    json mail = {{"folder", folder},
                 {"brief",
                  {{"seqno", takeSeqno(world, "next_mail_seqno")},
                   {"flag", bonus ? kFlagBonus : 0},
                   {"time", now},
                   {"expired", now + kMailLifeSeconds},
                   {"category", category}}},
                 {"content", content}};
    listField(*player, "mails").push_back(mail);
    world.markDirty();
    return {{"folder", folderCounts(*player)}, {"report", wireMail(mail)}};
}

std::pair<std::string, json> mailLoginPush(const json& player) {
    return {"NtfRpt", {{"folder", folderCounts(player)}}};
}

void sendUnionMail(World& world, Reply& reply, std::int64_t userId, std::int64_t now, std::int64_t type,
                   const json& paraVal, const json& paraStr) {
    json push = addMail(world, userId, now, kFolderUnion,
                        {{"ally_mail_sys", {{"type", type}, {"para_val", paraVal}, {"para_str", paraStr}}}},
                        kCategoryUnion);
    if (!push.is_null())
        reply.routed.push_back({.name = "NtfRpt", .fields = std::move(push), .users = {userId}});
}

Reply onGetRpt(HandlerContext& ctx, const json& request) {
    const json* player = ctx.world.findPlayer(ctx.session.userId.value_or(0));
    if (!player) return {.result = result::kNotFound};
    const std::int64_t last = jsonInt(request.value("last_seqno", json()), 0);
    const std::int64_t folder = jsonInt(request.value("folder", json()), 0);
    json page = json::array();
    const std::vector<MailView> mails = mailsOf(*player);
    for (auto it = mails.rbegin(); it != mails.rend() && page.size() < kMailPage; ++it) {
        if (folder != 0 && it->folder() != folder) continue;
        if (last > 0 && it->seqno() >= last) continue;
        page.push_back(wireMail(it->record()));
    }
    return {.fields = {{"report", std::move(page)}}};
}

Reply onRptAction(HandlerContext& ctx, const json& request) {
    json* player = ctx.world.findPlayer(ctx.session.userId.value_or(0));
    if (!player) return {.result = result::kNotFound};
    const std::int64_t action = jsonInt(request.value("action", json()), 0);
    if (action != 1 && action != 9 && action != 99) return {.result = result::kBadRequest};
    const std::int64_t folder = jsonInt(request.value("folder", json()), 0);
    const std::int64_t now = ctx.clock.now();
    std::set<std::int64_t> named;
    for (const json& s : request.value("seqno", json::array())) named.insert(jsonInt(s, 0));
    json& mails = listField(*player, "mails");
    auto inScope = [&](const MailView& mail) {
        return (folder == 0 || mail.folder() == folder) && (named.empty() || named.contains(mail.seqno()));
    };
    // A named mail that cannot give its attachments refuses the whole take.
    if (action == 9 && !named.empty())
        for (const MailView& mail : mailsOf(*player)) {
            if (!inScope(mail) || !(mail.flag() & kFlagBonus)) continue;
            if (mail.flag() & kFlagTaken) return {.result = result::kMailTaken};
            if (mail.expired() <= now) return {.result = result::kMailExpired};
        }
    json changed = json::array();
    json kept = json::array();
    std::vector<zq::Gift> taken;
    for (json& mail : mails) {
        const MailView view(mail);
        const std::int64_t seqno = view.seqno();
        const std::int64_t flag = view.flag();
        const bool scoped = inScope(view);
        const bool waiting = (flag & kFlagBonus) && !(flag & kFlagTaken) && view.expired() > now;
        json& brief = mail["brief"];
        if (scoped && action == 1 && !(flag & kFlagRead)) {
            brief["flag"] = flag | kFlagRead;
            changed.push_back(seqno);
        } else if (scoped && action == 9 && waiting) {
            for (const zq::Gift& g : bonusesOf(mail))
                if (g.count > 0 && (g.category == 1 || g.category == 2)) taken.push_back(g);
            brief["flag"] = flag | kFlagTaken | kFlagRead;
            changed.push_back(seqno);
        } else if (scoped && action == 99 && (!named.empty() || ((flag & kFlagRead) && !waiting))) {
            changed.push_back(seqno);
            continue;
        }
        kept.push_back(mail);
    }
    mails = std::move(kept);
    Reply reply;
    if (!taken.empty()) reply.pushes.emplace_back("NtfDrop", json{{"drops", rewardDrops(*player, taken)}});
    if (!changed.empty()) ctx.world.markDirty();
    reply.fields = {{"action", action}, {"folder", folderCounts(*player)}, {"seqno", std::move(changed)}};
    return reply;
}

void registerChatMailHandlers(HandlerTable& table) {
    table.push_back({.request = "ReqGetRpt", .needsLogin = true, .handler = &onGetRpt});
    table.push_back({.request = "ReqRptAction", .needsLogin = true, .handler = &onRptAction});
}

}  // namespace standin
