/*
 * Builds the chat, friend, group and language-channel requests, along with the wire forms of the
 * records that only they use. Each builder names its own pair of log labels, which affect only
 * what the sink is told and not which message is sent. Apart from the history request, which may
 * ask ApiCall for the last received seqno, the builders work from their arguments alone.
 */
#include "game/net/api/ChatApi.h"

namespace zq {

// An option is written when present, whatever its value, so bit_flag 0 clears the flags while an
// absent one says nothing about them. A record with neither option becomes an empty table.
Value toWire(const InfoUserOption& v) {
    Value r = Value::newTable();
    if (v.bit_flag) r.set("bit_flag", Value(*v.bit_flag));
    if (v.country) r.set("country", Value(*v.country));
    return r;
}

// Must stay in namespace zq: the list template in ApiCall.h finds this overload through the
// namespace of its argument when it converts a vector of targets.
Value toWire(const ShareTarget& v) {
    return Value::record({{"channel", Value(v.channel)}, {"target", Value(v.target)}});
}

// All five fields are written even when left at their defaults, so a sender without a level still
// carries usr_lvl 0.
Value toWire(const ChannelMessageSender& v) {
    return Value::record({{"user_id", Value(v.user_id)},
                          {"srvr_id", Value(v.srvr_id)},
                          {"name", Value(v.name)},
                          {"avatar", Value(v.avatar)},
                          {"usr_lvl", Value(v.usr_lvl)}});
}

void ChatApi::Chat(RpcCallback cb, OptInt category, OptInt channel, OptInt target, OptText message) const {
    call_.send({kChat, "Chat"}, std::move(cb),
               ApiMsg("ReqChat")
                   .set("category", category)
                   .set("channel", channel)
                   .set("target", target)
                   .set("message", message));
}

void ChatApi::GetChat(RpcCallback cb, OptInt last_seqno, OptInt channel, OptInt target) const {
    // Checks for presence rather than zero, so a caller can ask from the very start. With 57 as
    // the highest seqno received, no argument sends 57 and a given 0 sends 0. If ApiCall has no
    // reads the result is still empty, and the field stays unset.
    if (!last_seqno) last_seqno = call_.chatLastSeqno();
    call_.send(
        {kChat, "GetChat"}, std::move(cb),
        ApiMsg("ReqGetChat").set("last_seqno", last_seqno).set("channel", channel).set("target", target));
}

void ChatApi::FriendApply(RpcCallback cb, OptInt action, OptInt invitee) const {
    call_.send({kChat, "FriendApply"}, std::move(cb),
               ApiMsg("ReqFriendApply").set("action", action).set("invitee", invitee));
}

// action and group_id are plain integers, so they take the always-set overload of ApiMsg::set and
// group_id 0 is sent when creating a group. group_name and member stay optional because not every
// action needs them.
void ChatApi::SnsGroupAction(RpcCallback cb, int64_t action, int64_t group_id, OptText group_name,
                             OptIds member) const {
    call_.send({kChat, "SnsGroupAction"}, std::move(cb),
               ApiMsg("ReqSnsGroupAction")
                   .set("action", action)
                   .set("group_id", group_id)
                   .set("group_name", group_name)
                   .set("member", member));
}

void ChatApi::GetSnsGroups(RpcCallback cb) const {
    call_.send({kChat, "GetSnsGroups"}, std::move(cb), ApiMsg("ReqGetSnsGroups"));
}

void ChatApi::GetFriends(RpcCallback cb) const {
    call_.send({kFriend, "GetFriends"}, std::move(cb), ApiMsg("ReqGetFriends"));
}

void ChatApi::BlackListAction(RpcCallback cb, OptInt action, OptInt target) const {
    call_.send({kFriend, "BlackListAction"}, std::move(cb),
               ApiMsg("ReqBlackListAction").set("action", action).set("target", target));
}

void ChatApi::RemoveFriend(RpcCallback cb, OptInt target) const {
    call_.send({kFriend, "RemoveFriend"}, std::move(cb),
               ApiMsg("ReqRemoveFriend").set("friend_user_id", target));
}

// Without a name the pattern field is left out altogether, which is what separates a request for
// recommendations from a search.
void ChatApi::GetRecommendFriends(RpcCallback cb, OptText name) const {
    call_.send({kFriend, "GetRecommendFriends"}, std::move(cb),
               ApiMsg("ReqGetRecommendFriends").set("pattern", name));
}

// Presence counts on two levels: no user_option leaves the whole field out, while a given one is
// sent even if both its options are absent.
void ChatApi::SetUserOption(RpcCallback cb, std::optional<InfoUserOption> user_option) const {
    call_.send({kRpt, "ReqSetUserOption"}, std::move(cb),
               ApiMsg("ReqSetUserOption").set("user_option", user_option));
}

void ChatApi::ChatReport(RpcCallback cb, OptInt seqno) const {
    call_.send({kRpt, "ReqChatReport"}, std::move(cb), ApiMsg("ReqChatReport").set("seqno", seqno));
}

// One message can go to several places: targets {1, 0} and {2, 35} become a list of two channel
// and target tables in that order.
void ChatApi::ChatShare(RpcCallback cb, OptInt category, OptText message,
                        std::optional<std::vector<ShareTarget>> share_target) const {
    call_.send({kRpt, "ReqChatShare"}, std::move(cb),
               ApiMsg("ReqChatShare")
                   .set("category", category)
                   .set("message", message)
                   .set("share_target", share_target));
}

void ChatApi::FriendPoint(RpcCallback cb, OptIds recv, OptIds sent) const {
    call_.send({kRpt, "ReqFriendPoint"}, std::move(cb),
               ApiMsg("ReqFriendPoint").set("recv", recv).set("sent", sent));
}

void ChatApi::Translate(RpcCallback cb, OptText src_txt, OptText to_lang, OptTexts args) const {
    call_.send({kRpt, "Translate"}, std::move(cb),
               ApiMsg("ReqTranslate").set("src_txt", src_txt).set("to_lang", to_lang).set("args", args));
}

// Takes a list even for one channel, so "en" alone is passed as a one-element vector.
void ChatApi::ChannelSubscribe(RpcCallback cb, OptTexts channel) const {
    call_.send({kRpt, "ChannelSubscribe"}, std::move(cb),
               ApiMsg("ReqChannelSubscribe").set("channel", channel));
}

// channel is a text here, a language-channel name, whereas Chat and GetChat take a numeric
// channel; the two are not interchangeable.
void ChatApi::ChannelMessage(RpcCallback cb, OptText channel, std::optional<ChannelMessageSender> sender,
                             OptInt language, OptText message, OptInt category) const {
    call_.send({kRpt, "ChannelMessage"}, std::move(cb),
               ApiMsg("ReqChannelMessage")
                   .set("channel", channel)
                   .set("sender", sender)
                   .set("language", language)
                   .set("message", message)
                   .set("category", category));
}

}  // namespace zq
