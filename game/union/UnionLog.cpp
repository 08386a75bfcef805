/*
 * Keeps the log's pages in one book and turns entries into sentences. A pull calls nextLogPage for
 * the seqno to ask from, and the answer goes to takeLogPage, which merges it through addLogEntries
 * or ends the paging. The merge leaves the entries sorted, and nextLogPage relies on that to find
 * the oldest one at the back. The sentence functions only read an entry and its memo.
 */
#include "game/union/UnionLog.h"

#include <algorithm>
#include <charconv>
#include <unordered_set>

#include "game/chat/ChatRules.h"
#include "game/core/Lang.h"
#include "game/rules/UnionRules.h"

namespace zq {
namespace {

enum class LogKind : int64_t { Created = 1, Joined = 2, Left = 3, Kicked = 4, RankChanged = 5, HandedOver = 6 };

// The whole text must be the number: from_chars skips no leading blanks, and the end check refuses
// trailing characters, so "2" passes while " 2", "2x" and "4" give none.
std::optional<int64_t> readRank(std::string_view s) {
    int64_t v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size() || v < 1 || v > 3) return std::nullopt;
    return v;
}

}  // namespace

size_t addLogEntries(UnionLogBook& book, const Value& list) {
    const Table* t = list.table();
    if (!t) return 0;
    std::unordered_set<int64_t> loaded;
    for (const Value& e : book.entries) loaded.insert(e.getInt("seqno"));
    size_t added = 0;
    for (auto [k, entry] : *t) {
        // The insert both tests and records the seqno, so an entry repeated inside `list` itself
        // is dropped too.
        if (!entry.isTable() || !loaded.insert(entry.getInt("seqno")).second) continue;
        book.entries.push_back(entry);
        ++added;
    }
    std::sort(book.entries.begin(), book.entries.end(),
              [](const Value& a, const Value& b) { return a.getInt("seqno") > b.getInt("seqno"); });
    return added;
}

std::optional<int64_t> nextLogPage(UnionLogBook& book) {
    // With 16 entries loaded the limit of 15 lets the pull through and becomes 30; the next pull
    // asks again only once at least 30 are loaded. A pull stopped here leaves the limit alone.
    if (book.limit > static_cast<int64_t>(book.entries.size())) return std::nullopt;
    book.limit += kUnionLogPage;
    if (!book.more) return std::nullopt;
    const int64_t smallest = book.entries.empty() ? 0 : book.entries.back().getInt("seqno");
    if (smallest <= 1) return std::nullopt;
    return smallest;
}

void takeLogPage(UnionLogBook& book, const Value* list) {
    if (!list || list->len() == 0) {
        // Nothing in these functions sets this back to true, so later pulls on the same book ask
        // for nothing.
        book.more = false;
        return;
    }
    addLogEntries(book, *list);
}

std::optional<RankChange> readRankMemo(std::string_view memo) {
    const size_t comma = memo.find(',');
    if (comma == std::string_view::npos) return std::nullopt;
    const auto from = readRank(memo.substr(0, comma));
    const auto to = readRank(memo.substr(comma + 1));
    if (!from || !to) return std::nullopt;
    return RankChange{.from = *from, .to = *to};
}

std::string handoverGiver(std::string_view memo) {
    const size_t comma = memo.find(',');
    return comma == std::string_view::npos ? std::string() : std::string(memo.substr(comma + 1));
}

std::string unionLogSentence(const TextLookup& text, const Value& entry) {
    const std::string name = plainUtf8(entry.getString("user_name"));
    const std::string memo = entry.getString("memo");
    // An action outside the enum is still a valid value of its int64_t base; it matches no case
    // and reaches the empty return at the end.
    switch (static_cast<LogKind>(entry.getInt("action"))) {
        case LogKind::Created: {
            const std::string who = entry.getInt("user_id") == 0 ? text.lan("系统") : name;
            return fillLiteral(text.lan("{1}创建了{2}"), {who, plainUtf8(memo)});
        }
        case LogKind::Joined:
            return fillLiteral(text.lan("玩家{1}进入联盟"), {name});
        case LogKind::Left:
            return fillLiteral(text.lan("玩家{1}退出联盟"), {name});
        case LogKind::Kicked:
            return fillLiteral(text.lan("玩家{1}被踢出联盟"), {name});
        case LogKind::RankChanged: {
            // An unreadable pair names no title; it reads as a promotion, the sentence of no loss.
            const auto change = readRankMemo(memo);
            const std::string title = change ? text.lan(unionRankTitle(change->to)) : std::string();
            // Ranks rise with their number, so "3,2" is a demotion and "1,2" a promotion; equal
            // ranks also read as a promotion.
            const bool down = change && change->from > change->to;
            return fillLiteral(text.lan(down ? "玩家{1}被降职为{2}" : "玩家{1}被晋升为{2}"), {name, title});
        }
        case LogKind::HandedOver:
            return fillLiteral(text.lan("玩家{1}被{2}赋予盟主职位"), {name, plainUtf8(handoverGiver(memo))});
    }
    return {};
}

}  // namespace zq
