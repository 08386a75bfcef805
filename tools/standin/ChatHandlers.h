#pragma once
// The chat's answers (channels, groups, friends' and blacklist lists, mail) and what others take from it.

#include "tools/standin/HandlerTypes.h"

namespace standin {

// Each handler file's rows (its register function) and its handlers, which tests also call directly.
void registerChatHandlers(HandlerTable& table);
Reply onGetChat(HandlerContext& ctx, const nlohmann::json& request);
Reply onChat(HandlerContext& ctx, const nlohmann::json& request);
Reply onChannelMessage(HandlerContext& ctx, const nlohmann::json& request);
Reply onTranslate(HandlerContext& ctx, const nlohmann::json& request);
Reply onChatReport(HandlerContext& ctx, const nlohmann::json& request);
Reply onChatShare(HandlerContext& ctx, const nlohmann::json& request);
Reply onSnsGroupAction(HandlerContext& ctx, const nlohmann::json& request);

void registerChatMailHandlers(HandlerTable& table);
Reply onGetRpt(HandlerContext& ctx, const nlohmann::json& request);
Reply onRptAction(HandlerContext& ctx, const nlohmann::json& request);

void registerChatSocialHandlers(HandlerTable& table);
Reply onGetSnsGroups(HandlerContext& ctx, const nlohmann::json& request);
Reply onGetFriends(HandlerContext& ctx, const nlohmann::json& request);
Reply onBlackListAction(HandlerContext& ctx, const nlohmann::json& request);
Reply onChannelSubscribe(HandlerContext& ctx, const nlohmann::json& request);

// The characters of a valid UTF-8 text, or -1 (ChatHandlers.cpp).
std::int64_t utf8Chars(const std::string& s);
// The new-day push of the server day holding now: today_zero, today_ends and the faction bosses open.
nlohmann::json newDayFields(std::int64_t now);
// Appends a world chat line from sender (an InfoGameUser record) to the chat log; the line as stored.
nlohmann::json addChatLine(World& world, std::int64_t now, const nlohmann::json& sender,
                           const std::string& text, std::int64_t category = 0);
// Writes a mail (a MailRecord's brief.category, content and optional attachments) to the player, numbered
// from the world's "next_mail_seqno"; the NtfRpt push body (the folders' counts and the mail), or null for
// no such player.
nlohmann::json addMail(World& world, std::int64_t userId, std::int64_t now, std::int64_t folder,
                       const nlohmann::json& content, std::int64_t category = 1);
// A union system mail (category 4, folder 2) of `type` to the player (ChatMailHandlers.cpp), with its
// "NtfRpt" routed to the player's connections.
void sendUnionMail(World& world, Reply& reply, std::int64_t userId, std::int64_t now, std::int64_t type,
                   const nlohmann::json& paraVal, const nlohmann::json& paraStr);
// What the login announces of the mailbox: "NtfRpt" with the folders' counts and no mail.
std::pair<std::string, nlohmann::json> mailLoginPush(const nlohmann::json& player);

}  // namespace standin
