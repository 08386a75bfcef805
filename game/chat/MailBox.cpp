/*
 * Keeps an unread count per folder, fed by AddFolder from one folder record or a table of them; a
 * later record replaces its folder's count.
 */
#include "game/chat/MailBox.h"

#include <algorithm>

namespace zq {

void MailBox::AddFolder(const Value& folders) {
    auto add = [this](const Value& folder) {
        if (!folder.isTable() || !folder.find("folder")) return;
        unread_[folder.getInt("folder")] = std::max<int64_t>(folder.getInt("unread"), 0);
    };
    if (!folders.isTable()) return;
    if (folders.find("folder")) {
        add(folders);
        return;
    }
    for (auto [key, folder] : *folders.table()) add(folder);
}

int64_t MailBox::isUnreadMails() const {
    int64_t total = 0;
    // Capped at each step, so the sum never passes kMailUnreadShownMax.
    for (const auto& [folder, unread] : unread_) total = std::min(total + unread, kMailUnreadShownMax);
    return total;
}

}  // namespace zq
