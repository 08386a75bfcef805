/*
 * Builds the server screen's lists from the hosted statuses and the account's roles.
 * readAccountRoles unpacks the reply, buildServerMenu joins those roles with the statuses by
 * server number, and showRows orders a chosen entry's rows for display. currentRowScroll expects
 * rows in that displayed order, because it works on their positions.
 */
#include "game/login/ServerList.h"

#include <algorithm>
#include <unordered_map>

namespace zq {

std::vector<Value> readAccountRoles(const Value& reply) {
    std::vector<Value> roles;
    const Value list = reply.get("role");
    if (!list.isTable()) return roles;
    for (int64_t i = 1;; ++i) {
        const Value role = list.get(i);
        // The list ends at its first gap; a role whose `user` is no table is passed over without
        // ending it.
        if (role.isNil()) break;
        const Value user = role.get("user");
        if (user.isTable()) roles.push_back(user);
    }
    return roles;
}

int64_t roleServer(const Value& user) {
    const Value id = user.get("born_srvr");
    return id.isNumber() ? id.asInt(0) : 0;
}

std::vector<ServerMenuEntry> buildServerMenu(const ServerStatusList& servers,
                                             const std::vector<Value>& roles) {
    std::vector<ServerMenuEntry> menu;
    const int64_t count = static_cast<int64_t>(servers.size());
    if (count == 0) return menu;
    // The first role on each server, found once: a lookup per server over every role would grow with
    // servers times roles.
    std::unordered_map<int64_t, Value> firstRole;
    // try_emplace keeps the earliest role when an account has several on one server.
    for (const Value& user : roles)
        if (int64_t s = roleServer(user); s > 0) firstRole.try_emplace(s, user);
    const auto roleOn = [&](int64_t id) -> Value {
        auto it = firstRole.find(id);
        return it != firstRole.end() ? it->second : Value();
    };
    // Ranges, ascending; the own-servers entry goes first after the sort.
    for (int64_t id = 1; id <= count; ++id) {
        // Servers 1, 11, 21 and so on open a range: id 11 gives min 11 and max 20. With 23 servers
        // the last entry is still 21 to 30 but holds three rows.
        if ((id - 1) % 10 == 0)
            menu.push_back(ServerMenuEntry{.min = (id / 10) * 10 + 1, .max = (id / 10 + 1) * 10});
        menu.back().info.push_back(
            ServerRow{.serverid = id, .open = servers.isOpen(static_cast<size_t>(id)), .user = roleOn(id)});
    }
    ServerMenuEntry own{.min = ServerMenuEntry::kOwn, .max = ServerMenuEntry::kOwn, .isSelect = true};
    bool newestListed = false;
    // Unlike the ranges, this entry gets a row per role, so two roles on one server give two rows.
    for (const Value& user : roles) {
        const int64_t s = roleServer(user);
        if (s <= 0) continue;
        // A role is somewhere the account plays: open whatever the file says.
        own.info.push_back(ServerRow{.serverid = s, .open = true, .user = user});
        newestListed = newestListed || s == count;
    }
    // Without a role on the newest server, a row with a nil user offers it anyway.
    if (!newestListed)
        own.info.push_back(ServerRow{
            .serverid = count, .open = servers.isOpen(static_cast<size_t>(count)), .isShowNew = true});
    menu.push_back(std::move(own));
    // Descending by min puts the own entry first, as its 9999 exceeds the start of the ranges, up
    // to 9991-10000.
    std::stable_sort(menu.begin(), menu.end(),
                     [](const ServerMenuEntry& a, const ServerMenuEntry& b) { return a.min > b.min; });
    return menu;
}

std::vector<ServerRow> showRows(const ServerMenuEntry& entry, int64_t newest) {
    std::vector<ServerRow> rows = entry.info;
    for (ServerRow& row : rows)
        if (row.serverid == newest) row.isShowNew = true;
    // Stable, so several roles on one server keep their order.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const ServerRow& a, const ServerRow& b) { return a.serverid > b.serverid; });
    return rows;
}

int currentRowScroll(const std::vector<ServerRow>& rows, int64_t current) {
    // Index 3 scrolls by 2, leaving one row above the current server; indexes 0 and 1, or no
    // match, give 0.
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].serverid == current) return i + 1 >= 3 ? static_cast<int>(i) - 1 : 0;
    return 0;
}

std::string rangeLabel(const ServerMenuEntry& entry) {
    return "S" + std::to_string(entry.min) + "-S" + std::to_string(entry.max);
}

}  // namespace zq
