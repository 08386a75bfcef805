#pragma once
// The mail folders' counts the mail push brings, and the unread total the city's mail button shows.

#include <cstdint>
#include <map>

#include "game/core/Value.h"

namespace zq {

inline constexpr int64_t kMailUnreadShownMax = 99;

class MailBox {
public:
    // MailFolder records {folder, total, unread} (a list or one record); each replaces its folder's.
    void AddFolder(const Value& folders);
    void clear() { unread_.clear(); }
    // Unread mails over every folder, at most 99.
    int64_t isUnreadMails() const;

private:
    std::map<int64_t, int64_t> unread_;
};

}  // namespace zq
