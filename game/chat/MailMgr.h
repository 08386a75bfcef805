#pragma once
// MailMgr: the client's view of the mailbox: the counters of each folder (the city's mail dot) and one list
// of the mails fetched for the mail screen, filled page by page below the lowest mail number held.
//
// Folders: 1 system, 2 union, 3 reports; the list serves all folders together (folder 0).

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string_view>
#include <vector>

#include "game/core/OwnerHandle.h"
#include "game/core/Value.h"

namespace zq {

struct GameApis;

inline constexpr int64_t kMailUnreadShownMax = 99;
// brief.flag bits.
inline constexpr int64_t kMailFlagRead = 0x01;
inline constexpr int64_t kMailFlagBonus = 0x04;
inline constexpr int64_t kMailFlagTaken = 0x08;
// RptAction actions.
inline constexpr int64_t kMailActionRead = 1;
inline constexpr int64_t kMailActionTake = 9;
inline constexpr int64_t kMailActionDelete = 99;

class MailMgr {
public:
    void setApis(GameApis* apis) { apis_ = apis; }
    // A key of the shared callback table, called only when present.
    void setCallKey(std::function<void(std::string_view key, const Value& arg)> fn) {
        callKey_ = std::move(fn);
    }
    // Both at once, for as long as the handle lives.
    OwnerHandle connect(GameApis* apis, std::function<void(std::string_view key, const Value& arg)> callKey) {
        apis_ = apis;
        callKey_ = std::move(callKey);
        return OwnerHandle([this] {
            apis_ = nullptr;
            callKey_ = {};
        });
    }

    // MailFolder records {folder, total, unread} (a list or one record); each replaces its folder's.
    void AddFolder(const Value& folders);
    // MailRecord records; the ones not yet held (by brief.seqno) are appended and lower the mark.
    void AddMail(const Value& list, int64_t folder = 0);
    // An RptAction reply {action, folder, seqno}: folders stored, the named mails marked or removed.
    void MailAction(const Value& reply);
    std::optional<Value> GetFolder(int64_t folder) const;
    // The list, or none while its first page is asked for.
    const std::vector<Value>* GetMailList(int64_t folder = 0);
    // Asks the next older page below the mark.
    void getDropDownMsg(int64_t folder = 0, bool isMove = false);
    int64_t getMinSeqno(int64_t /*folder*/ = 0) const { return msgSeq_ < 0 ? 0 : msgSeq_; }
    bool isChace(int64_t /*folder*/ = 0) const { return chace_; }
    // The mail list screen closes: the list and the end flag go, the folders stay.
    void Clear();
    // A restart: the folders go too, so a next account sees none of this one's mails or dots.
    void clear();
    const std::vector<Value>& mails() const { return list_; }

    // Unread mails over every folder, at most 99.
    int64_t isUnreadMails() const;

private:
    void call(std::string_view key, const Value& arg = Value()) const;

    GameApis* apis_ = nullptr;
    std::function<void(std::string_view, const Value&)> callKey_;
    std::map<int64_t, Value> folders_;
    std::vector<Value> list_;
    int64_t msgSeq_ = -1;
    bool chace_ = false;
};

}  // namespace zq
