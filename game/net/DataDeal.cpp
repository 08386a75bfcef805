/*
 * Routes a message body into the store first and then to whoever reacts to it. Replies go to the
 * listeners in ListenList, keyed by message name and then by handle id, while pushes go to the
 * notice handler. Both ways pass through setData, which decides whether the body is stored.
 */
#include "game/net/DataDeal.h"

#include <vector>

#include "game/net/push/NoticeApi.h"

namespace zq {

DataDeal::DataDeal(const WPBCONST& ids, StoreSink store, NoticeApi& notices, HandleIds handles, LogHook log)
    : ids_(ids),
      store_(std::move(store)),
      notices_(notices),
      handles_(std::move(handles)),
      log_(std::move(log)) {}

void DataDeal::setData(const Value& data, const std::string& msgType) {
    const uint32_t id = ids_.id(msgType).value_or(0);
    if (id > kUnstoredFrom && id < kUnstoredTo) return;
    if (store_) store_(id, msgType, data);
}

void DataDeal::DoMessage(const Value& data, const std::string& msgType) {
    setData(data, msgType);
    auto it = ListenList.find(msgType);
    if (it == ListenList.end()) return;
    // Copied first: a listener may register or remove listeners of the same name.
    std::vector<Entry> run;
    for (const auto& [id, e] : it->second) run.push_back(e);
    // Listeners run in ascending id order. One removed during the run still gets this message, and
    // one added waits for the next.
    for (const Entry& e : run)
        if (e.callBack) e.callBack(e.param, data);
}

void DataDeal::DoNoticeMessage(const Value& data, const std::string& msgType) {
    setData(data, msgType);
    notices_.handleRsp(data, msgType);
}

int DataDeal::reg(const std::string& msgType, Listener callBack, Value param) {
    const int id = handles_.get ? handles_.get() : ++localNextId_;
    ListenList[msgType][id] = Entry{std::move(callBack), std::move(param)};
    return id;
}

void DataDeal::unReg(const std::string& msgType, int id) {
    auto it = ListenList.find(msgType);
    if (it == ListenList.end()) return;
    // The id is freed only if an entry was erased, so a repeated unReg cannot free a handle since
    // given to another owner.
    if (it->second.erase(id) == 0) return;
    if (handles_.del) handles_.del(id);
}

size_t DataDeal::listenerCount(const std::string& msgType) const {
    auto it = ListenList.find(msgType);
    return it == ListenList.end() ? 0 : it->second.size();
}

}  // namespace zq
