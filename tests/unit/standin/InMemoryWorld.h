#pragma once
// Handlers called straight over an in-memory world, without a server or a connection: the world, clock, log
// and session a handler reads, and a call by handler or by request name.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "tools/standin/Handlers.h"

namespace standin {

struct InMemoryWorld : ::testing::Test {
    Reply call(Handler h, const nlohmann::json& request) {
        HandlerContext ctx = context();
        return h(ctx, request);
    }
    Reply call(std::string_view request, const nlohmann::json& body) {
        const HandlerRow* row = findHandler(request);
        EXPECT_NE(row, nullptr) << request;
        if (!row) return Reply{.result = result::kNotHandled};
        HandlerContext ctx = context();
        return row->handler(ctx, body);
    }
    nlohmann::json& player(int id = 1) { return world.root()["players"][std::to_string(id)]; }

    World world;
    ServerClock clock;
    Logger log;
    SessionState session;

private:
    HandlerContext context() {
        return HandlerContext{.world = world,
                              .clock = clock,
                              .log = log,
                              .session = session,
                              .keepAliveSeconds = 30,
                              .replyType = nullptr};
    }
};

}  // namespace standin
