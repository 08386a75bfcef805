#include "game/chat/MailMgr.h"

#include <algorithm>
#include <set>

#include "game/core/keys/ChatKeys.h"
#include "game/net/api/GameApis.h"

namespace zq {

namespace {

std::vector<Value> recordsOf(const Value& v, std::string_view ownKey) {
    std::vector<Value> out;
    if (!v.isTable()) return out;
    if (v.find(ownKey)) {
        out.push_back(v);
        return out;
    }
    for (auto [k, e] : *v.table())
        if (e.isTable()) out.push_back(e);
    return out;
}

int64_t mailSeqnoOf(const Value& mail) {
    return mail.get("brief").getInt("seqno");
}

}  // namespace

void MailMgr::call(std::string_view key, const Value& arg) const {
    if (callKey_) callKey_(key, arg);
}

void MailMgr::AddFolder(const Value& folders) {
    for (const Value& folder : recordsOf(folders, "folder"))
        if (folder.find("folder")) folders_[folder.getInt("folder")] = folder;
}

void MailMgr::AddMail(const Value& list, int64_t) {
    for (const Value& mail : recordsOf(list, "brief")) {
        if (!mail.get("brief").isTable()) continue;
        const int64_t seqno = mailSeqnoOf(mail);
        if (std::any_of(list_.begin(), list_.end(),
                        [seqno](const Value& m) { return mailSeqnoOf(m) == seqno; }))
            continue;
        list_.push_back(mail);
        msgSeq_ = msgSeq_ < 0 ? seqno : std::min(msgSeq_, seqno);
    }
}

void MailMgr::MailAction(const Value& reply) {
    if (!reply.isTable() || !reply.find("folder")) return;
    AddFolder(reply.get("folder"));
    if (const Table* t = reply.get("seqno").table()) {
        std::set<int64_t> named;
        for (auto [k, v] : *t) named.insert(v.asInt());
        const int64_t action = reply.getInt("action");
        if (action == kMailActionDelete) {
            std::erase_if(list_, [&named](const Value& m) { return named.contains(mailSeqnoOf(m)); });
        } else if (action == kMailActionRead || action == kMailActionTake) {
            const int64_t bits = action == kMailActionRead ? kMailFlagRead : (kMailFlagRead | kMailFlagTaken);
            for (Value& mail : list_) {
                if (!named.contains(mailSeqnoOf(mail))) continue;
                Value brief = mail.get("brief");
                brief.set("flag", Value(brief.getInt("flag") | bits));
            }
        }
    }
    call(keys::MailMenuRefreshUI);
}

std::optional<Value> MailMgr::GetFolder(int64_t folder) const {
    const auto it = folders_.find(folder);
    return it == folders_.end() ? std::nullopt : std::optional<Value>(it->second);
}

const std::vector<Value>* MailMgr::GetMailList(int64_t folder) {
    auto total = [this](int64_t f) {
        const auto it = folders_.find(f);
        return it == folders_.end() ? int64_t{0} : it->second.getInt("total");
    };
    const int64_t expected = total(1) + total(2);
    if (static_cast<int64_t>(list_.size()) >= expected) return &list_;
    if (list_.empty()) {
        getDropDownMsg(folder, false);
        return nullptr;
    }
    return &list_;
}

void MailMgr::getDropDownMsg(int64_t folder, bool isMove) {
    if (chace_ || !apis_) return;
    call(keys::mailListLoad, Value(true));
    apis_->MailApi.GetRpt(
        [this, folder, isMove](const RpcRet& ret, const Value& msg) {
            // A failed page is not the end of the list: the next bounce asks again.
            if (ret.retcode != WCODE::OK) {
                call(keys::mailListLoad, Value(false));
                return;
            }
            const Value* page = msg.find("report");
            if (!page || !page->isTable() || page->size() == 0) {
                call(keys::mailListLoad, Value(false));
                chace_ = true;
                return;
            }
            AddMail(*page, folder);
            call(keys::mailListMsg, Value(isMove));
        },
        getMinSeqno(folder), folder);
}

void MailMgr::Clear() {
    list_.clear();
    msgSeq_ = -1;
    chace_ = false;
}

void MailMgr::clear() {
    Clear();
    folders_.clear();
}

int64_t MailMgr::isUnreadMails() const {
    int64_t total = 0;
    for (const auto& [folder, record] : folders_)
        total = std::min(total + std::max<int64_t>(record.getInt("unread"), 0), kMailUnreadShownMax);
    return total;
}

}  // namespace zq
