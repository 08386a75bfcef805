// The server screen's menu: ranges, the own-servers entry, the new mark and the scroll to the current row.

#include <gtest/gtest.h>

#include "game/login/ServerList.h"

namespace zq {
namespace {

// Builds server status lists and account-role replies by hand and runs them through
// buildServerMenu, showRows and currentRowScroll. The label and id helpers flatten a menu or its
// rows, so one comparison covers both content and order. Server numbers count from 1 while the
// open flags count from 0: closing server 12 clears open[11], so a closed number must lie in 1..n.
ServerStatusList servers(size_t n, std::vector<size_t> closed = {}) {
    ServerStatusList list;
    list.open.assign(n, true);
    for (size_t id : closed) list.open[id - 1] = false;
    return list;
}

Value role(int64_t server, std::string name) {
    return Value::record({{"user", Value::record({{"born_srvr", Value(server)},
                                                  {"name", Value(name)},
                                                  {"usr_lvl", Value(30)},
                                                  {"avatar", Value(2)}})},
                          {"born_time", Value(100)}});
}

// The own entry is named "own" here, as it is no range to label.
std::vector<std::string> labels(const std::vector<ServerMenuEntry>& menu) {
    std::vector<std::string> out;
    for (const auto& e : menu) out.push_back(e.isOwn() ? "own" : rangeLabel(e));
    return out;
}

std::vector<int64_t> ids(const std::vector<ServerRow>& rows) {
    std::vector<int64_t> out;
    for (const auto& r : rows) out.push_back(r.serverid);
    return out;
}

TEST(ServerList, TwelveServersWithRolesOnThreeAndSeven) {
    // The role on server 0 is still read, so three roles come back, but the own rows below leave
    // it out.
    const Value reply = Value::record({{"role", Value::list({role(3, "a"), role(7, "b"), role(0, "none")})}});
    const std::vector<Value> roles = readAccountRoles(reply);
    ASSERT_EQ(roles.size(), 3u);
    const auto menu = buildServerMenu(servers(12, {12}), roles);
    EXPECT_EQ(labels(menu), (std::vector<std::string>{"own", "S11-S20", "S1-S10"}));
    EXPECT_TRUE(menu[0].isSelect);
    EXPECT_FALSE(menu[1].isSelect);

    // Server 12 carries no role; it is listed because 12 is passed as the newest server.
    const auto own = showRows(menu[0], 12);
    EXPECT_EQ(ids(own), (std::vector<int64_t>{12, 7, 3}));
    EXPECT_TRUE(own[0].isShowNew);
    EXPECT_TRUE(own[0].user.isNil());
    EXPECT_FALSE(own[0].open) << "the newest row keeps the file's status";
    EXPECT_TRUE(own[1].open);
    EXPECT_EQ(own[1].user.get("name").asString(), "b");

    const auto high = showRows(menu[1], 12);
    EXPECT_EQ(ids(high), (std::vector<int64_t>{12, 11}));
    EXPECT_TRUE(high[0].isShowNew);
    EXPECT_FALSE(high[1].isShowNew);
    const auto low = showRows(menu[2], 12);
    EXPECT_EQ(ids(low), (std::vector<int64_t>{10, 9, 8, 7, 6, 5, 4, 3, 2, 1}));
    // Rows run downwards from 10, so index 3 is server 7, where role "b" lives.
    EXPECT_EQ(low[3].user.get("name").asString(), "b");
    EXPECT_TRUE(low[0].user.isNil());
}

TEST(ServerList, EdgesOfTheMenu) {
    EXPECT_EQ(labels(buildServerMenu(servers(23), {})).back(), "S1-S10");
    EXPECT_EQ(labels(buildServerMenu(servers(23), {}))[1], "S21-S30");
    EXPECT_TRUE(buildServerMenu(servers(0), {}).empty());
    EXPECT_TRUE(readAccountRoles(Value::record({{"other", Value(1)}})).empty());

    // A role on the newest server: no extra row, and its row is marked new.
    const auto menu = buildServerMenu(
        servers(5, {5}), readAccountRoles(Value::record({{"role", Value::list({role(5, "n")})}})));
    const auto own = showRows(menu[0], 5);
    ASSERT_EQ(own.size(), 1u);
    EXPECT_TRUE(own[0].isShowNew);
    EXPECT_TRUE(own[0].open) << "a role's server is open in the own entry";
    // A role on a server the file does not list still shows.
    const auto far = buildServerMenu(
        servers(2), readAccountRoles(Value::record({{"role", Value::list({role(40, "x")})}})));
    // Server 40 lies above the newest server, 2, and sorts ahead of it.
    EXPECT_EQ(ids(showRows(far[0], 2)), (std::vector<int64_t>{40, 2}));
}

TEST(ServerList, ScrollPutsTheCurrentServerSecond) {
    const auto menu = buildServerMenu(servers(10), {});
    const auto rows = showRows(menu[1], 10);
    struct Case {
        int64_t current;
        int scroll;
    } cases[] = {{10, 0}, {9, 0}, {8, 1}, {2, 7}, {1, 8}, {99, 0}};
    // The scroll is the row's index less one, never below 0: server 8 is at index 2 and gives 1,
    // server 10 at index 0 gives 0. Server 99 is in no row and gives 0.
    for (const Case& c : cases) EXPECT_EQ(currentRowScroll(rows, c.current), c.scroll) << c.current;
}

}  // namespace
}  // namespace zq
