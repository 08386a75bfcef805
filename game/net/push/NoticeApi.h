#pragma once
// NoticeApi: the push handlers, one per push name. The dispatcher stores a push first and then hands it
// here; a push without a handler is only logged. The feature modules fill the table.

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "game/core/LogHook.h"
#include "game/core/Value.h"

namespace zq {

struct RpcRet;

class NoticeApi {
public:
    // Called with {retcode = OK} and the push body.
    using Handler = std::function<void(const RpcRet& ret, const Value& data)>;

    explicit NoticeApi(LogHook log = {}) : log_(std::move(log)) {}

    // A later registration under the same name replaces the earlier one; an empty handler removes it.
    void setHandler(std::string name, Handler handler);
    bool hasHandler(std::string_view name) const;

    void handleRsp(const Value& data, const std::string& msgType) const;

private:
    LogHook log_;
    std::unordered_map<std::string, Handler> handlers_;
};

}  // namespace zq
