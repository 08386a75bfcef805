// The dispatcher's table as the features compose it: each request answered by one feature only, and the
// login the one request a connection may send before logging in.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "tools/standin/Handlers.h"

namespace {

TEST(HandlerTable, EveryRequestHasOneRowAndOnlyTheLoginNeedsNoLogin) {
    std::set<std::string_view> seen;
    for (const standin::HandlerRow& row : standin::handlerTable()) {
        EXPECT_TRUE(seen.insert(row.request).second) << std::string(row.request) << " is registered twice";
        EXPECT_NE(row.handler, nullptr) << std::string(row.request);
        EXPECT_EQ(row.needsLogin, row.request != "ReqUserLogin") << std::string(row.request);
        EXPECT_EQ(standin::findHandler(row.request), &row);
    }
    EXPECT_GT(seen.size(), 80u);
    EXPECT_EQ(standin::findHandler("ReqNoSuchThing"), nullptr);
}

}  // namespace
