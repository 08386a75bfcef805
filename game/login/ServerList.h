#pragma once
// The server screen's rules: the menu of server ranges and the own-servers entry, built from the hosted
// server list and the account's roles, and the rows an entry shows.
//
// Sections
//   Records   ServerRow, ServerMenuEntry; readAccountRoles
//   Building  buildServerMenu, showRows, currentRowScroll, menuLabel
//
// Server numbers run from 1 in the order of the hosted list; the last one is the newest server.

#include <cstdint>
#include <string>
#include <vector>

#include "game/core/Value.h"
#include "game/login/ServerInfo.h"

namespace zq {

// ---------------------------------------------------------------------------------------------------------
// Records
// ---------------------------------------------------------------------------------------------------------

struct ServerRow {
    int64_t serverid = 0;
    bool open = false;
    Value user = {};  // the role's {born_srvr, name, usr_lvl, avatar}; nil without a role there
    bool isShowNew = false;
};

// A range of ten servers, or the own-servers entry (min and max 9999).
struct ServerMenuEntry {
    static constexpr int64_t kOwn = 9999;
    int64_t min = 0;
    int64_t max = 0;
    std::vector<ServerRow> info = {};
    bool isSelect = false;
    bool isOwn() const { return min == kOwn && max == kOwn; }
};

// The `user` records of the reply's `role` list, in its order; a reply without the list gives none.
std::vector<Value> readAccountRoles(const Value& reply);
// A role's server: `user.born_srvr`, 0 when it does not read.
int64_t roleServer(const Value& user);

// ---------------------------------------------------------------------------------------------------------
// Building
// ---------------------------------------------------------------------------------------------------------

// The own-servers entry first (chosen), then the ranges from the highest servers down. Empty without
// servers.
std::vector<ServerMenuEntry> buildServerMenu(const ServerStatusList& servers,
                                             const std::vector<Value>& roles);
// The entry's rows as shown: the newest server marked new, newest first.
std::vector<ServerRow> showRows(const ServerMenuEntry& entry, int64_t newest);
// How many rows the list scrolls down so the current server stands second: place - 2 from place 3 on.
int currentRowScroll(const std::vector<ServerRow>& rows, int64_t current);
// "S11-S20"; the own-servers entry's label is the caller's text.
std::string rangeLabel(const ServerMenuEntry& entry);

}  // namespace zq
