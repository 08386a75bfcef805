/*
 * Loads the JSON world, finds accounts and players in it, creates players and writes the whole
 * back to disk. load fills root_ and makes sure "accounts" is a list and "players" an object, the
 * shapes the lookups and activate expect. A change marks the world dirty, and save clears the mark
 * once the file is in place, or at once when there is no data folder. Integers are read through
 * jsonInt, so numbers and decimal strings count alike.
 */
#include "tools/standin/World.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace standin {
namespace fs = std::filesystem;
using nlohmann::json;

namespace {

constexpr const char* kWorldFileName = "world.json";

// Parses without exceptions, so broken text comes back as a failed Status. out is assigned only on
// success.
Status readJson(const std::string& path, json& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return Status::fail("cannot read " + path);
    std::ostringstream text;
    text << in.rdbuf();
    json parsed = json::parse(text.str(), nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) return Status::fail(path + " is not a JSON object");
    out = std::move(parsed);
    return Status::ok();
}

}  // namespace

std::int64_t jsonInt(const json& value, std::int64_t fallback) {
    if (value.is_number_integer()) return value.get<std::int64_t>();
    if (value.is_number_float()) return static_cast<std::int64_t>(value.get<double>());
    // The whole string must be a number: "42" gives 42, while "42a" and "" give the fallback. A
    // float in the branch above loses its fraction, so 3.9 reads as 3.
    if (value.is_string()) {
        const std::string& s = value.get_ref<const std::string&>();
        char* end = nullptr;
        long long parsed = std::strtoll(s.c_str(), &end, 10);
        if (!s.empty() && end && *end == '\0') return parsed;
    }
    return fallback;
}

std::int64_t fieldInt(const json& record, const char* key, std::int64_t fallback) {
    if (!record.is_object()) return fallback;
    const auto found = record.find(key);
    return found == record.end() ? fallback : jsonInt(*found, fallback);
}

json& listField(json& object, const char* key) {
    // operator[] adds a null when the key is absent, and the check below turns that null, or a
    // value of another kind, into a list.
    json& field = object[key];
    if (!field.is_array()) field = json::array();
    return field;
}

Status World::load(const std::string& seedFile, const std::string& dataDir, Logger& log) {
    dataDir_ = dataDir;
    dirty_ = false;
    json loaded;
    std::string saved = savedPath();
    std::error_code ec;
    if (!saved.empty() && fs::exists(saved, ec)) {
        if (auto st = readJson(saved, loaded); !st) return Status::fail(st.message() + " (left as it is)");
        log.info("world loaded from {}", saved);
    } else {
        if (auto st = readJson(seedFile, loaded); !st) return st;
        log.info("world seeded from {}{}", seedFile, saved.empty() ? " (kept in memory only)" : "");
        dirty_ = !saved.empty();  // the data folder gets its first copy at the next save
    }
    if (!loaded.contains("accounts") || !loaded["accounts"].is_array()) loaded["accounts"] = json::array();
    if (!loaded.contains("players") || !loaded["players"].is_object()) loaded["players"] = json::object();
    // root_ is replaced only here, so a failed load leaves the world held before in place.
    root_ = std::move(loaded);
    return Status::ok();
}

std::string World::savedPath() const {
    return dataDir_.empty() ? std::string() : (fs::path(dataDir_) / kWorldFileName).string();
}

Status World::save() {
    if (dataDir_.empty()) {
        dirty_ = false;
        return Status::ok();
    }
    std::error_code ec;
    fs::create_directories(dataDir_, ec);
    if (ec) return Status::fail("cannot create the data folder " + dataDir_ + ": " + ec.message());
    const std::string target = savedPath();
    const std::string temp = target + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        // Invalid UTF-8 is written as replacement characters, because dump would otherwise throw
        // on it.
        out << root_.dump(1, '\t', false, json::error_handler_t::replace) << '\n';
        // Flushing first lets a late write error show in the check below.
        out.flush();
        if (!out) {
            std::remove(temp.c_str());
            return Status::fail("cannot write " + temp);
        }
    }
    // The end of the block above has closed the stream before the rename. dirty_ stays set when a
    // step fails, so a later save still has something to do.
    fs::rename(temp, target, ec);
    if (ec) return Status::fail("cannot replace " + target + ": " + ec.message());
    dirty_ = false;
    return Status::ok();
}

// Returns a pointer into root_, which adding rows to the list can invalidate.
json* World::findAccount(std::int64_t account) {
    for (auto& row : root_["accounts"])
        if (row.is_object() && jsonInt(row.value("account", json()), -1) == account) return &row;
    return nullptr;
}

json* World::findPlayer(std::int64_t userId) {
    auto& players = root_["players"];
    auto it = players.find(std::to_string(userId));
    return it == players.end() || !it->is_object() ? nullptr : &*it;
}

std::int64_t World::userOn(const json& accountRow, int server) {
    if (server == 1) return jsonInt(accountRow.value("user_id", json()), 0);
    auto servers = accountRow.find("servers");
    if (servers == accountRow.end() || !servers->is_object()) return 0;
    return jsonInt(servers->value(std::to_string(server), json()), 0);
}

std::int64_t World::activate(json& accountRow, std::int64_t now, int server) {
    // The new id is the larger of next_user_id and one above the highest player key: with
    // next_user_id 5 and players "7" and "9" it becomes 10, so no existing player is overwritten.
    std::int64_t userId = jsonInt(root_.value("next_user_id", json()), 0);
    for (const auto& [key, player] : root_["players"].items()) {
        (void)player;
        userId = std::max(userId, jsonInt(json(key), 0) + 1);
    }
    if (userId <= 0) userId = 1;
    json player = root_.value("new_player", json::object());
    if (!player.is_object()) player = json::object();
    if (!player.contains("user") || !player["user"].is_object()) player["user"] = json::object();
    player["user"]["user_id"] = userId;
    player["user"]["born_srvr"] = server;
    player["user"]["srvr_id"] = server;
    player["born_time"] = now;
    root_["players"][std::to_string(userId)] = std::move(player);
    if (server == 1)
        accountRow["user_id"] = userId;
    else
        accountRow["servers"][std::to_string(server)] = userId;
    root_["next_user_id"] = userId + 1;
    markDirty();
    return userId;
}

}  // namespace standin
