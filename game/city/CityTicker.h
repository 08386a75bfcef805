#pragma once
// The city overlay's chat ticker as rules: the channel table, the line to show for a channel (the newest
// message of the list, or of all private talks), its three texts and the fit of the content to the
// message area. Message texts and names are shown as plain text.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "game/core/Lang.h"
#include "game/core/Value.h"

namespace zq {

class ChatMgr;

struct TickerChannel {
    int chatIndex = 0;
    std::string_view tagSource;  // looked up through lan; empty: tagText is a text id
    int64_t tagText = 0;
    int chatFrom = 0;  // the chat screen's tab
};
// 1 world, 2 union, 4 private, 21 the language channel; nullptr for any other index.
const TickerChannel* tickerChannel(int chatIndex);
std::string tickerTag(const TextLookup& text, int chatIndex);

// The newest record to show for the channel, none when the cache has nothing.
std::optional<Value> tickerNewest(ChatMgr& chat, int chatIndex);

struct TickerLine {
    std::string tag;
    std::string sender;
    std::string content;
};
// "[tag]", the sender's shown name and ": ", the content without trailing blanks (a hero share: "我分享了",
// a blank and the hero's name). heroName maps a hero id to its shown name.
TickerLine tickerLine(const TextLookup& text, int chatIndex, const Value& record,
                      const std::function<std::optional<std::string>(int64_t)>& heroName);

// Fits the content so that the three texts, measured together by width(), stay narrower than the area:
// the longest cut (by display width) that fits, cut 3 further and followed by "..."; when no cut fits,
// the cut to width 1 without "...". A line that fits stays as it is.
std::string fitTickerContent(const TickerLine& line, double areaWidth,
                             const std::function<double(const TickerLine&)>& width);

}  // namespace zq
