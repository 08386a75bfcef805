/*
 * Turns cached chat records into the one line the ticker shows. The channel picks the newest
 * record, the record becomes a tag, a sender and a content, and the content alone is then
 * shortened until all three fit. No state is kept between these steps; the caller carries each
 * result to the next.
 */
#include "game/city/CityTicker.h"

#include "game/chat/ChatMgr.h"
#include "game/core/Formats.h"
#include "game/ui/UserLabels.h"

namespace zq {

namespace {

// An empty tagSource is what sends tickerTag to the numeric text id. chatFrom is not the channel
// index: the private channel, for one, opens tab 3.
constexpr TickerChannel kChannels[] = {
    {.chatIndex = kChatChannelWorld, .tagSource = "世界", .tagText = 0, .chatFrom = 1},
    {.chatIndex = kChatChannelUnion, .tagSource = "联盟", .tagText = 0, .chatFrom = 2},
    {.chatIndex = kChatChannelPrivate, .tagSource = "私聊", .tagText = 0, .chatFrom = 3},
    {.chatIndex = kChatChannelLan, .tagSource = {}, .tagText = 482220, .chatFrom = 4},
};

std::string trimEnd(std::string s) {
    // The emptiness test comes first because back() on an empty string is undefined; a text of
    // blanks only ends up empty.
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
        s.pop_back();
    return s;
}

}  // namespace

const TickerChannel* tickerChannel(int chatIndex) {
    for (const TickerChannel& c : kChannels)
        if (c.chatIndex == chatIndex) return &c;
    return nullptr;
}

std::string tickerTag(const TextLookup& text, int chatIndex) {
    const TickerChannel* c = tickerChannel(chatIndex);
    // An unknown channel gives an empty tag, which tickerLine shows as "[]".
    if (!c) return "";
    return c->tagSource.empty() ? text.lan(c->tagText) : text.lan(c->tagSource);
}

std::optional<Value> tickerNewest(ChatMgr& chat, int chatIndex) {
    if (chatIndex == kChatChannelPrivate) {
        const auto* talks = chat.GetMsgByTarget(kChatChannelPrivate);
        if (!talks) return std::nullopt;
        std::optional<Value> newest;
        // Only the last record of each partner's list is compared, so the lists must be in order
        // of arrival. With last seqnos 12, 40 and 31 the second talk wins; on a tie the first one
        // met stays.
        for (const auto& [partner, list] : *talks)
            if (!list.empty() && (!newest || list.back().getInt("seqno") > newest->getInt("seqno")))
                newest = list.back();
        return newest;
    }
    const ChatList* list = chat.GetMsg(chatIndex);
    if (!list || list->empty()) return std::nullopt;
    return list->back();
}

TickerLine tickerLine(const TextLookup& text, int chatIndex, const Value& record,
                      const std::function<std::optional<std::string>(int64_t)>& heroName) {
    TickerLine line;
    line.tag = "[" + tickerTag(text, chatIndex) + "]";
    line.sender = getOtherUserName(text, record.get("sender").getString("name")) + ": ";
    const int64_t category = record.getInt("category");
    line.content = trimEnd(ChatMgr::GetDealMessage(category, record.getString("message"), heroName));
    if (category == kChatCategoryHeroShare)
        line.content = text.lan(std::string_view("我分享了")) + " " + line.content;
    return line;
}

std::string fitTickerContent(const TickerLine& line, double areaWidth,
                             const std::function<double(const TickerLine&)>& width) {
    if (width(line) <= areaWidth) return line.content;
    auto fits = [&](int64_t w) {
        TickerLine cut = line;
        cut.content = getStringByLen(line.content, w);
        return width(cut) < areaWidth;
    };
    // A cut of a cut is the cut of the whole text, and a shorter cut is never wider: the widest width that
    // fits is found by halving instead of one width at a time.
    int64_t lo = 1;
    int64_t hi = static_cast<int64_t>(line.content.size()) - 1;
    if (hi < 1 || !fits(lo)) return getStringByLen(line.content, 1);
    while (lo < hi) {
        // The midpoint rounds up so that the range shrinks on every turn: with lo 4 and hi 5 it
        // tries 5, where rounding down would try a fitting 4 forever.
        const int64_t mid = lo + (hi - lo + 1) / 2;
        if (fits(mid))
            lo = mid;
        else
            hi = mid - 1;
    }
    // The search measured the cut without dots, so three units are given up for them: a widest fit
    // of 20 becomes a cut to 17 and the dots.
    return getStringByLen(line.content, lo - 3) + "...";
}

}  // namespace zq
