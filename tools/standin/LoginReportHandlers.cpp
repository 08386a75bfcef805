// Crash reports the client sends when a script error reaches its error hook.

#include "tools/standin/HandlerTypes.h"
#include "tools/standin/LoginHandlers.h"

#include <string>

namespace standin {
using nlohmann::json;

Reply onClientLog(HandlerContext& ctx, const json& request) {
    const std::string log = request.value("log", std::string());
    // The first line names the error; the rest is the traceback, kept out of the server's one-line log.
    const std::string first = log.substr(0, log.find('\n')).substr(0, 200);
    ctx.log.warn("crash report from user {} (version {}): {}", ctx.session.userId.value_or(0),
                 request.value("script_version", std::string()), first);
    return {};
}

void registerLoginReportHandlers(HandlerTable& table) {
    table.push_back({.request = "ReqClientLog", .needsLogin = true, .handler = &onClientLog});
}

}  // namespace standin
