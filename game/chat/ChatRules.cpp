/*
 * Turns cached chat records into what the chat screens show: rows with time separators, previews,
 * partners, tabs and new-friend marks. Both row builders run through one template and differ in
 * the function that picks a row's kind. Sender names and message texts pass through plainUtf8
 * before they are joined, and group notices are then filled by fillLiteral. The two translation
 * functions are the ones that change the record they are given, and they share its keys message,
 * yuan, fan and tarns.
 */
#include "game/chat/ChatRules.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>

#include "engine/platform/Calendar.h"

namespace zq {

namespace {

// The digit loop is needed because from_chars by itself would accept a leading minus. from_chars
// then refuses a number too large for int64_t, so "{99999999999999999999}" is not taken for a
// placeholder.
bool decimal(std::string_view token, int64_t& out) {
    if (token.empty()) return false;
    for (char c : token)
        if (c < '0' || c > '9') return false;
    const auto [ptr, ec] = std::from_chars(token.data(), token.data() + token.size(), out);
    return ec == std::errc() && ptr == token.data() + token.size();
}

std::string dateOf(const eng::CalendarTime& tm, bool full) {
    char buf[32];
    if (full)
        std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d", tm.year, tm.month, tm.day, tm.hour,
                      tm.min);
    else
        std::snprintf(buf, sizeof buf, "%02d:%02d", tm.hour, tm.min);
    return buf;
}

}  // namespace

// Filled text goes straight to the output and the scan moves on in the sentence, so with the
// arguments "{2}" and "x" the sentence "{1}+{2}" gives "{2}+x". A brace that is unclosed, not a
// number, 0 or past the last argument stays as written.
std::string fillLiteral(std::string_view sentence, std::initializer_list<std::string_view> args) {
    std::string out;
    out.reserve(sentence.size());
    for (size_t i = 0; i < sentence.size();) {
        if (sentence[i] == '{') {
            // The nearest closing brace may belong to a later placeholder. In "{a{1}" the first
            // try reads "a{1", fails and copies one brace; the scan then reaches "{1}" and fills
            // it.
            const size_t close = sentence.find('}', i);
            int64_t n = 0;
            // The test n >= 1 must come before the cast and the n - 1 below, since placeholders
            // count from 1 and arguments from 0.
            if (close != std::string_view::npos && decimal(sentence.substr(i + 1, close - i - 1), n) &&
                n >= 1 && static_cast<size_t>(n) <= args.size()) {
                out.append(*(args.begin() + (n - 1)));
                i = close + 1;
                continue;
            }
        }
        // Copying byte by byte keeps UTF-8 text whole, because a brace byte never occurs inside a
        // multi-byte character.
        out += sentence[i++];
    }
    return out;
}

std::string trimTrailing(std::string_view text) {
    size_t end = text.size();
    // end > 0 is tested first, so a text of nothing but white space ends as an empty string
    // instead of reading before its start.
    while (end > 0 &&
           (text[end - 1] == ' ' || text[end - 1] == '\t' || text[end - 1] == '\n' || text[end - 1] == '\r'))
        --end;
    return std::string(text.substr(0, end));
}

std::string chatTimeText(int64_t time, int64_t now) {
    const eng::CalendarTime tm = eng::localCalendar(static_cast<double>(time));
    const eng::CalendarTime today = eng::localCalendar(static_cast<double>(now));
    // Calendar days are compared, not elapsed seconds: a message from 23:59 read at 00:01 already
    // gets its full date.
    const bool sameDay = tm.year == today.year && tm.month == today.month && tm.day == today.day;
    return dateOf(tm, !sameDay);
}

std::string chatDateText(int64_t time) {
    return dateOf(eng::localCalendar(static_cast<double>(time)), true);
}

// A me of 0 matches nobody, so every message then counts as another player's.
ChatRowKind messageKind(const Value& msg, int64_t me) {
    const bool mine = me != 0 && msg.get("sender").getInt("user_id") == me;
    if (msg.getInt("category") == kChatCategoryHeroShare)
        return mine ? ChatRowKind::OWN_SHARE : ChatRowKind::OTHER_SHARE;
    return mine ? ChatRowKind::OWN : ChatRowKind::OTHER;
}

namespace {
// With a gap limit of 299, messages at 1000, 1299 and 1599 get time rows before the first and the
// third: 299 is not over the limit, 300 is. A message older than the one before it gives a
// negative gap and no time row.
template <class Kind>
std::vector<ChatRow> rowsWithTimes(const ChatList& list, int64_t now, Kind kindOf) {
    std::vector<ChatRow> rows;
    rows.reserve(list.size() + list.size() / 4 + 1);
    // An optional, so that a first message whose time is 0 still gets its time row.
    std::optional<int64_t> previous;
    for (const Value& msg : list) {
        const int64_t time = msg.getInt("time");
        if (!previous || time - *previous > kChatTimeGap)
            rows.push_back(ChatRow{
                .kind = ChatRowKind::TIME, .msg = Value(), .timeText = chatTimeText(time, now), .seqno = -1});
        // Moves on with every message, not just at time rows: a long run of messages 200 seconds
        // apart keeps its single time row at the top.
        previous = time;
        rows.push_back(ChatRow{.kind = kindOf(msg), .msg = msg, .timeText = {}, .seqno = msg.getInt("seqno")});
    }
    return rows;
}
}  // namespace

std::vector<ChatRow> buildMessageRows(const ChatList& list, int64_t me, int64_t now) {
    return rowsWithTimes(list, now, [me](const Value& msg) { return messageKind(msg, me); });
}

// The order of the tests matters: a negative category is a notice in any channel, and a share is
// sided by its sender even in a private conversation, before the target is looked at.
ChatRowKind conversationKind(const Value& msg, int channel, int64_t me) {
    const int64_t category = msg.getInt("category");
    if (category < 0) return ChatRowKind::NOTICE;
    const bool mine = me != 0 && msg.get("sender").getInt("user_id") == me;
    if (category == kChatCategoryHeroShare) return mine ? ChatRowKind::OWN_SHARE : ChatRowKind::OTHER_SHARE;
    if (channel == kChatChannelPrivate) return msg.getInt("target") == me ? ChatRowKind::OTHER : ChatRowKind::OWN;
    return mine ? ChatRowKind::OWN : ChatRowKind::OTHER;
}

std::vector<ChatRow> buildConversationRows(const ChatList& list, int channel, int64_t me, int64_t now) {
    return rowsWithTimes(list, now, [channel, me](const Value& msg) { return conversationKind(msg, channel, me); });
}

std::string conversationText(const Value& msg, const GroupPreviewTexts& texts) {
    const int64_t category = msg.getInt("category");
    // The empty heroName is enough here, because groupPreview uses it just for a share and these
    // five categories never reach that case.
    if (category >= -15 && category <= -11) return trimTrailing(groupPreview(msg, texts, {}));
    // Negative categories outside -15 to -11 show no text, though conversationKind still makes
    // them notices.
    if (category < 0) return "";
    return trimTrailing(plainUtf8(msg.getString("message")));
}

std::optional<Value> privatePartner(const Value& msg, int64_t me) {
    const Value partner = msg.getInt("target") == me ? msg.get("sender") : msg.get("recver");
    if (!partner.isTable()) return std::nullopt;
    return partner;
}

std::string senderName(const Value& user, std::string_view newPlayer) {
    // Emptiness is judged on the stored name, and newPlayer is returned as given.
    const std::string name = user.isTable() ? user.getString("name") : std::string();
    return name.empty() ? std::string(newPlayer) : plainUtf8(name);
}

std::string groupPreview(const Value& msg, const GroupPreviewTexts& texts,
                         const std::function<std::optional<std::string>(int64_t)>& heroName) {
    if (!msg.isTable()) return "";
    const std::string name = senderName(msg.get("sender"), texts.newPlayer);
    const std::string text = plainUtf8(msg.getString("message"));
    const int64_t category = msg.getInt("category");
    // The notices come back untrimmed, and conversationText trims them itself. {1} is the sender's
    // name and {2} the message text; a sentence may leave either out.
    switch (category) {
        case -11:
            return fillLiteral(texts.created, {name, text});
        case -12:
            return fillLiteral(texts.renamed, {name, text});
        case -13:
            return fillLiteral(texts.added, {name, text});
        case -14:
            return fillLiteral(texts.removed, {name, text});
        case -15:
            return fillLiteral(texts.left, {name, text});
        case kChatCategoryHeroShare:
            return trimTrailing(
                name + " : " +
                heroSharePreview(texts.shared,
                                 ChatMgr::GetDealMessage(category, msg.getString("message"), heroName)));
        default:
            return trimTrailing(name + " : " + text);
    }
}

std::string privatePreview(const Value& msg, std::string_view shared,
                           const std::function<std::optional<std::string>(int64_t)>& heroName) {
    if (!msg.isTable()) return "";
    const int64_t category = msg.getInt("category");
    if (category == kChatCategoryHeroShare)
        return heroSharePreview(shared,
                                ChatMgr::GetDealMessage(category, msg.getString("message"), heroName));
    return trimTrailing(plainUtf8(msg.getString("message")));
}

// wasSelected decides, not the bit itself: flag 3 with bit 1 selected gives 2, while flag 1 with
// bit 1 not selected stays 1.
int64_t toggleOption(int64_t flag, int64_t bit, bool wasSelected) {
    return wasSelected ? (flag & ~bit) : (flag | bit);
}

// tarns tells which text message holds now: true for the translation in fan, false for the
// original in yuan. Swapping rewrites message and tarns alone, so both stored texts survive any
// number of swaps.
bool swapTranslation(Value& msg) {
    if (msg.get("tarns").truthy()) {
        msg.set("message", msg.get("yuan"));
        msg.set("tarns", Value(false));
        return true;
    }
    if (!msg.find("fan")) return false;
    msg.set("message", msg.get("fan"));
    msg.set("tarns", Value(true));
    return true;
}

void storeTranslation(Value& msg, const std::string& dst, float width, float height, float originalWidth,
                      float originalHeight) {
    msg.set("_width", Value(static_cast<double>(width)));
    msg.set("_height", Value(static_cast<double>(height)));
    // The original must be saved before message is overwritten below, and just once: on a second
    // translation message may already hold the first one, which would then replace the original.
    if (!msg.find("yuan")) {
        msg.set("yuan", msg.get("message"));
        msg.set("yuan_width", Value(static_cast<double>(originalWidth)));
        msg.set("yuan_height", Value(static_cast<double>(originalHeight)));
    }
    msg.set("fan", Value(dst));
    msg.set("message", Value(dst));
    msg.set("tarns", Value(true));
}

bool copyToClipboard(std::string_view apkVersion) {
    // strtod needs a terminated string, which a string_view does not promise. It stops at the
    // first character that does not fit, so "1.38.2" reads as 1.38 and gives false, while "1.39"
    // gives true.
    const std::string v(apkVersion);
    char* end = nullptr;
    const double number = std::strtod(v.c_str(), &end);
    if (end == v.c_str()) return false;
    return number > kChatClipboardVersion;
}

std::vector<Value> liveInvites(const Value& invites, int64_t now) {
    std::vector<Value> out;
    if (const Table* t = invites.table())
        for (auto [k, v] : *t)
            if (v.isTable() && v.getInt("expired") > now) out.push_back(v);
    return out;
}

int chatTabChannel(int tab) {
    switch (tab) {
        case 2:
            return kChatChannelUnion;
        case 3:
            return kChatChannelPrivate;
        case 4:
            return kChatChannelLan;
        default:
            return kChatChannelWorld;
    }
}

// Not a full inverse of chatTabChannel: a group channel opens tab 3, but tab 3 reports the private
// channel. Unknown channels open tab 1.
int chatTabForChannel(int channel) {
    switch (channel) {
        case kChatChannelUnion:
            return 2;
        case kChatChannelGroup:
        case kChatChannelPrivate:
            return 3;
        case kChatChannelLan:
            return 4;
        default:
            return 1;
    }
}

bool isNewFriendApply(const ChatMgr& chat) {
    return chat.hasUnseenFriendApply();
}

bool isNewFriendPoint(const ChatMgr& chat) {
    const FriendPointState& point = chat.friendPoint();
    const bool sendLeft = point.sent.size() < kFriendPointSendMax;
    const bool recvLeft = point.recv.size() < kFriendPointRecvMax;
    // With both limits reached no friend can change the answer, so the list is not walked.
    if (!sendLeft && !recvLeft) return false;
    for (const Value& record : chat.getFrientList()) {
        const int64_t id = record.get("user").getInt("user_id");
        if (sendLeft && !point.sent.contains(id)) return true;
        // A pending point counts just for someone still in the friend list and not yet in recv.
        if (recvLeft && point.pend.contains(id) && !point.recv.contains(id)) return true;
    }
    return false;
}

}  // namespace zq
