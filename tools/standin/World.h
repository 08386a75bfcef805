// The world the server plays: accounts with their login keys and the players behind them, kept as JSON
// whose keys are the message field names, so a player object is the login reply as it stands.
//
//   { "accounts":   [ { "account": 1001, "login_key": "...", "user_id": 10010001,
//                       "servers": { "2": 10010005 } } ],
//     "players":    { "10010001": { "user": {...}, "my_hero": [...], "items": [...], ... } },
//     "new_player": { ...what an account's first login activates... },
//     "next_user_id": 10010002 }
//
// Loaded from the data folder's world.json when there is one, else from the seed file; saved back to the
// data folder (temporary file, then rename) so a crash never leaves half a world.
//
// Game servers share the world: an account has one player per server it entered, the one of server 1
// under "user_id" and the others under "servers", each born on its server (user.born_srvr).
#pragma once

#include "tools/standin/Log.h"
#include "tools/standin/Status.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

namespace standin {

class World {
public:
    // An empty dataDir keeps the world in memory only. A data-folder world that does not parse is an error
    // (and stays untouched), never silently replaced by the seed.
    Status load(const std::string& seedFile, const std::string& dataDir, Logger& log);
    Status save();
    std::string savedPath() const;  // "" when not persisted

    nlohmann::json& root() { return root_; }
    const nlohmann::json& root() const { return root_; }

    // The account row, or null.
    nlohmann::json* findAccount(std::int64_t account);
    // The player object, or null.
    nlohmann::json* findPlayer(std::int64_t userId);
    // Gives the account its player on its first login to the server, from "new_player"; returns the user id.
    std::int64_t activate(nlohmann::json& accountRow, std::int64_t now, int server = 1);
    // The account's player on the server; 0 when it has none there.
    static std::int64_t userOn(const nlohmann::json& accountRow, int server);

    void markDirty() { dirty_ = true; }
    bool dirty() const { return dirty_; }

private:
    nlohmann::json root_ = nlohmann::json::object();
    std::string dataDir_;
    bool dirty_ = false;
};

// Reads an integer that the world may hold as a number or a decimal string; fallback otherwise.
std::int64_t jsonInt(const nlohmann::json& value, std::int64_t fallback = 0);
// A record's integer field read as jsonInt does; fallback when the record is no object or the field is
// absent or malformed (requests and list entries come from outside and may be anything).
std::int64_t fieldInt(const nlohmann::json& record, const char* key, std::int64_t fallback = 0);
// The list held under key, made an empty list first when the field is absent or not a list.
nlohmann::json& listField(nlohmann::json& object, const char* key);

}  // namespace standin
