#include "tools/standin/Handlers.h"

#include <array>

namespace standin {
namespace {

constexpr std::array kHandlers = {
    HandlerRow{.request = "ReqUserLogin", .needsLogin = false, .handler = &onUserLogin},
    HandlerRow{.request = "ReqClientKeepAlive", .needsLogin = true, .handler = &onClientKeepAlive},
    HandlerRow{.request = "ReqClientLog", .needsLogin = true, .handler = &onClientLog},
};

}  // namespace

std::span<const HandlerRow> handlerTable() {
    return kHandlers;
}

const HandlerRow* findHandler(std::string_view request) {
    for (const auto& row : kHandlers)
        if (row.request == request) return &row;
    return nullptr;
}

}  // namespace standin
