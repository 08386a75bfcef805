#pragma once
// ChatApi: chat messages and history, friends, friend applications and recommendations, chat groups, the
// blacklist, user options, reports, shares, friendship points, translation and the language channels.
// The reconnect path re-reads the history, the groups, the friends and the blacklist and re-subscribes the
// language channel with these.

#include <string>
#include <vector>

#include "game/net/api/ApiCall.h"

namespace zq {

// Only the options changed: bit_flag the on-off options as bits, country.
struct InfoUserOption {
    OptInt bit_flag = std::nullopt;
    OptText country = std::nullopt;
};
Value toWire(const InfoUserOption& v);

struct ShareTarget {
    int64_t channel = 0;
    int64_t target = 0;
};
Value toWire(const ShareTarget& v);

struct ChannelMessageSender {
    int64_t user_id = 0;
    int64_t srvr_id = 0;
    std::string name;
    int64_t avatar = 0;
    int64_t usr_lvl = 0;
};
Value toWire(const ChannelMessageSender& v);

class ChatApi {
public:
    static constexpr std::string_view kChat = "chat";
    static constexpr std::string_view kFriend = "friend";
    static constexpr std::string_view kRpt = "Rpt";

    explicit ChatApi(const ApiCall& call) : call_(call) {}

    // target: the union, friend or group of the channel, 0 for none.
    void Chat(RpcCallback cb, OptInt category = {}, OptInt channel = {}, OptInt target = {},
              OptText message = {}) const;
    // Without a last_seqno, the highest seqno received so far is sent; a given 0 is sent as 0.
    void GetChat(RpcCallback cb, OptInt last_seqno = {}, OptInt channel = {}, OptInt target = {}) const;
    void FriendApply(RpcCallback cb, OptInt action = {}, OptInt invitee = {}) const;
    // action 1 create, 2 rename, 3 add members, 4 remove members, 5 leave, 9 dissolve; group_id 0 when
    // creating. Both are required by the server.
    void SnsGroupAction(RpcCallback cb, int64_t action, int64_t group_id, OptText group_name = {},
                        OptIds member = {}) const;
    void GetSnsGroups(RpcCallback cb) const;
    void GetFriends(RpcCallback cb) const;
    // action 0 query (target 0), 1 add target, 2 remove target.
    void BlackListAction(RpcCallback cb, OptInt action = {}, OptInt target = {}) const;
    // The server names the friend friend_user_id.
    void RemoveFriend(RpcCallback cb, OptInt target = {}) const;
    // name: the search text, sent as pattern; none asks for recommendations.
    void GetRecommendFriends(RpcCallback cb, OptText name = {}) const;
    void SetUserOption(RpcCallback cb, std::optional<InfoUserOption> user_option = {}) const;
    void ChatReport(RpcCallback cb, OptInt seqno = {}) const;
    void ChatShare(RpcCallback cb, OptInt category = {}, OptText message = {},
                   std::optional<std::vector<ShareTarget>> share_target = {}) const;
    // recv: friends whose points are taken; sent: friends who are sent points.
    void FriendPoint(RpcCallback cb, OptIds recv = {}, OptIds sent = {}) const;
    void Translate(RpcCallback cb, OptText src_txt = {}, OptText to_lang = {}, OptTexts args = {}) const;
    // channel: language-channel names ("en", "cn", "tw").
    void ChannelSubscribe(RpcCallback cb, OptTexts channel = {}) const;
    // language: the UI language code.
    void ChannelMessage(RpcCallback cb, OptText channel = {}, std::optional<ChannelMessageSender> sender = {},
                        OptInt language = {}, OptText message = {}, OptInt category = {}) const;

private:
    const ApiCall& call_;
};

}  // namespace zq
