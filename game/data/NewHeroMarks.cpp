/*
 * Stores hero marks as colon-separated text: add appends a number and flushes, getHeroTable parses
 * the text into a set on each call, and clearData blanks both keys.
 */
#include "game/data/NewHeroMarks.h"

#include <charconv>

namespace zq {

std::set<int64_t> newHeroMgr::getHeroTable(std::string_view key) const {
    const std::string text = settings_.getStringForKey(key, "");
    std::set<int64_t> seqnos;
    std::string_view rest(text);
    while (!rest.empty()) {
        const size_t colon = rest.find(':');
        const std::string_view piece = rest.substr(0, colon);
        int64_t seqno = 0;
        const auto [end, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), seqno);
        // The end test rejects half-numeric pieces. ":12:7a:12" gives {12}: the empty first piece
        // and "7a" are skipped, and the set drops the repeat.
        if (!piece.empty() && ec == std::errc() && end == piece.data() + piece.size()) seqnos.insert(seqno);
        if (colon == std::string_view::npos) break;
        rest.remove_prefix(colon + 1);
    }
    return seqnos;
}

void newHeroMgr::add(std::string_view key, int64_t seqno) {
    if (seqno <= 0) return;
    std::string text = settings_.getStringForKey(key, "");
    text += ':';
    text += std::to_string(seqno);
    settings_.setStringForKey(key, text);
    settings_.flush();
}

void newHeroMgr::clearData() {
    settings_.setStringForKey(kNewHeroKey, "");
    settings_.setStringForKey(kOldHeroKey, "");
    settings_.flush();
}

}  // namespace zq
