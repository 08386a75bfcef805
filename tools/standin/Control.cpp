// The control protocol: one JSON command object per line on the control port, one JSON answer per line
// back. Every command maps onto the server's public calls, so a test in process and a script on the port
// see the same server.

#include "tools/standin/ArenaHandlers.h"
#include "tools/standin/ChatHandlers.h"
#include "tools/standin/HandlerTypes.h"
#include "tools/standin/MallHandlers.h"
#include "tools/standin/PlayerGifts.h"
#include "tools/standin/Server.h"

#include <array>
#include <limits>

namespace standin {
using nlohmann::json;

namespace {

// The arguments of one command. It only refers to the JSON given to control, so it must not be
// kept after the handler returns.
struct Args {
    const json& command;

    // A missing "name" and one that is not a string both give an empty string, so unlike integer
    // this never reports a bad argument.
    std::string name() const {
        auto it = command.find("name");
        return it != command.end() && it->is_string() ? it->get<std::string>() : std::string();
    }
    bool has(const char* key) const { return command.contains(key); }
    // An integer argument (fallback when absent); nothing when it is not an integer within [lo, hi], so a
    // fallback outside the range makes the argument required.
    std::optional<std::int64_t> integer(const char* key, std::int64_t fallback, std::int64_t lo,
                                        std::int64_t hi) const {
        // The fallback goes through the same range check as a given value. With -1 and a lower
        // bound of 1, as for "user_id", a missing key gives nothing; with 1 and a lower bound of
        // 1, as for "count", it gives 1.
        std::int64_t value = fallback;
        if (auto it = command.find(key); it != command.end()) {
            if (!it->is_number_integer()) return std::nullopt;
            // Compared as unsigned before the conversion below, because 18446744073709551615 would
            // turn into -1 there and could pass a range that allows negative numbers. This relies
            // on hi not being negative.
            if (it->is_number_unsigned() && it->get<std::uint64_t>() > static_cast<std::uint64_t>(hi))
                return std::nullopt;
            value = it->get<std::int64_t>();
        }
        if (value < lo || value > hi) return std::nullopt;
        return value;
    }
};

// Takes the answer's own fields as an object and sets "ok" last, so a field of that name in extra
// is overwritten.
json ok(json extra = json::object()) {
    extra["ok"] = true;
    return extra;
}

// The shape shared by failed answers: "ok" is false and "error" holds text for the caller.
json fail(std::string error) {
    return {{"ok", false}, {"error", std::move(error)}};
}

json badArgument(const char* key) {
    return fail(fmt::format("\"{}\" is missing or out of range", key));
}

// The upper bound for "count"; it fits an int, so the casts in the result, delay and drop commands
// lose nothing.
constexpr std::int64_t kMaxCount = 1000000;
// Ten minutes, the longest delay one command may ask for.
constexpr std::int64_t kMaxDelayMs = 600000;

// grant: adds gifts [[cat, gid, num], ...] to a player (diamonds and items are counted; other categories
// are only shown), saves the world and pushes "NtfDrop" (reason 1) with each detail and its new count.
json grant(Server& s, const Args& a) {
    auto user = a.integer("user_id", -1, 1, std::numeric_limits<std::int64_t>::max());
    if (!user) return badArgument("user_id");
    const json gifts = a.command.value("gifts", json());
    if (!gifts.is_array()) return badArgument("gifts");
    // The whole list is checked before the world is touched, so one bad entry means no gift is
    // given. The size test has to come first, since indexing a const array past its end is
    // undefined. Entries after the third are ignored, and a negative num is refused, so this
    // command cannot take anything away.
    for (const json& g : gifts)
        if (!g.is_array() || g.size() < 3 || !g[0].is_number_integer() || !g[1].is_number_integer() ||
            !g[2].is_number_integer() || g[2].get<std::int64_t>() < 0)
            return badArgument("gifts");
    // The edit callback returns nothing, so it reports through these two locals: found tells an
    // unknown player apart from a failed edit, and details collects what the push and the answer
    // carry.
    bool found = false;
    json details = json::array();
    auto st = s.editWorld([&](json& world) {
        json& players = world["players"];
        const std::string key = std::to_string(*user);
        // The key is tested before it is indexed, because operator[] on a missing key would create
        // an empty player.
        if (!players.is_object() || !players.contains(key)) return;
        found = true;
        json& player = players[key];
        for (const json& g : gifts) {
            const std::int64_t cat = g[0].get<std::int64_t>(), gid = g[1].get<std::int64_t>(),
                               num = g[2].get<std::int64_t>();
            // Starts as an echo of the gift and is replaced for the two counted categories. [1, 7,
            // 3] calls changeItem with gid 7 and num 3, [2, 0, 50] calls changeDiamond with 50 and
            // ignores the gid, and [5, 7, 3] stays {cat 5, gid 7, num 3} and leaves the player as
            // it was.
            json detail = {{"cat", cat}, {"gid", gid}, {"num", num}};
            if (cat == 2) detail = changeDiamond(player, num);
            if (cat == 1) detail = changeItem(player, gid, num);
            details.push_back(std::move(detail));
        }
    });
    if (!st) return fail(st.message());
    if (!found) return fail("no such player");
    // The push follows the edit, so an error from it does not take the gifts back.
    auto pushed = s.push("NtfDrop", {{"drops", {{"reason", 1}, {"details", details}}}});
    return pushed ? ok({{"details", details}}) : fail(pushed.message());
}

// set_diamond: sets a player's diamonds ("diamond", 0 or more) and saves the world; no push.
json setDiamond(Server& s, const Args& a) {
    auto user = a.integer("user_id", -1, 1, std::numeric_limits<std::int64_t>::max());
    if (!user) return badArgument("user_id");
    // The fallback of -1 lies below the range, so the key is required while 0 remains a valid
    // amount.
    auto diamond = a.integer("diamond", -1, 0, std::numeric_limits<std::int32_t>::max());
    if (!diamond) return badArgument("diamond");
    bool found = false;
    auto st = s.editWorld([&](json& world) {
        json& players = world["players"];
        const std::string key = std::to_string(*user);
        if (!players.is_object() || !players.contains(key)) return;
        found = true;
        // Replaces the old amount, where grant adds to it.
        players[key]["diamond"] = *diamond;
    });
    if (!st) return fail(st.message());
    if (!found) return fail("no such player");
    return ok();
}

// The player's entry of the world, or null.
json* playerIn(json& world, std::int64_t user) {
    json& players = world["players"];
    const std::string key = std::to_string(user);
    // The pointer leads into the world passed in, so it is for use inside the edit callback only.
    // Testing contains first keeps the lookup from adding a player.
    return players.is_object() && players.contains(key) ? &players[key] : nullptr;
}

// topup: the payment provider confirms a paid top-up of "topup_gid" by "user_id" (the mall's rules); saves
// the world and pushes "NtfTopup" to the player's connections.
json topup(Server& s, const Args& a) {
    auto user = a.integer("user_id", -1, 1, std::numeric_limits<std::int64_t>::max());
    if (!user) return badArgument("user_id");
    auto gid = a.integer("topup_gid", -1, 1, std::numeric_limits<std::int32_t>::max());
    if (!gid) return badArgument("topup_gid");
    // Starts out as the failure for an unknown player. The early return in the callback leaves it
    // so, and confirmTopup overwrites it otherwise.
    TopupOutcome outcome{.error = "no such player"};
    // One reading of the clock serves the whole edit.
    const std::int64_t now = s.now();
    auto st = s.editWorld([&](json& world) {
        json* player = playerIn(world, *user);
        if (!player) return;
        // The top-up is tried on a copy, which replaces the player only when the error is empty,
        // so a refused top-up leaves no half-made changes behind.
        json copy = *player;
        outcome = confirmTopup(s.catalogue(), copy, *gid, now);
        if (outcome.error.empty()) *player = std::move(copy);
    });
    if (!st) return fail(st.message());
    if (!outcome.error.empty()) return fail(outcome.error);
    // A connection without a user has an empty userId, which never equals a number, so it is
    // skipped. Push results are dropped: the top-up stands and the answer is ok even if the player
    // has no connection.
    for (const ConnectionInfo& c : s.connections())
        if (c.userId == *user) (void)s.push("NtfTopup", outcome.push, c.id);
    return ok({{"topup", outcome.push}});
}

// offer: puts the triggered offer on sale for "user_id"; saves the world and pushes "NtfTopupLists"
// (reason 2) to the player's connections.
json offer(Server& s, const Args& a) {
    auto user = a.integer("user_id", -1, 1, std::numeric_limits<std::int64_t>::max());
    if (!user) return badArgument("user_id");
    // Stays null when the player is not found, which is how the test after the edit recognises
    // that case.
    json push;
    const std::int64_t now = s.now();
    auto st = s.editWorld([&](json& world) {
        if (json* player = playerIn(world, *user)) push = triggerOffer(*player, now);
    });
    if (!st) return fail(st.message());
    if (push.is_null()) return fail("no such player");
    for (const ConnectionInfo& c : s.connections())
        if (c.userId == *user) (void)s.push("NtfTopupLists", push, c.id);
    return ok({{"lists", push}});
}

// chat: adds a world chat line ("text"; from "user_id", named "name", both optional: a system line from
// user 0) to the chat log, saves the world and pushes "NtfChat" with it.
json chat(Server& s, const Args& a) {
    const auto text = a.command.find("text");
    if (text == a.command.end() || !text->is_string()) return badArgument("text");
    // Here 0 is both the fallback and the lowest value allowed, so a missing "user_id" passes and
    // gives the system user.
    auto user = a.integer("user_id", 0, 0, std::numeric_limits<std::int64_t>::max());
    if (!user) return badArgument("user_id");
    // A "name" that is not a string makes value throw; control catches that and answers with an
    // error. This happens before the edit, so the world is unchanged.
    json sender = {{"user_id", *user}, {"name", a.command.value("name", std::string())}};
    auto category = a.integer("category", 0, 0, std::numeric_limits<std::int32_t>::max());
    if (!category) return badArgument("category");
    json line;
    const std::int64_t now = s.now();
    auto st = s.editWorld([&](json& world) {
        // World owns its JSON, so the data is moved into the view for addChatLine and moved back
        // afterwards. Leaving out the move back would leave the server with an emptied world.
        World view;
        view.root() = std::move(world);
        line = addChatLine(view, now, sender, text->get<std::string>(), *category);
        world = std::move(view.root());
    });
    if (!st) return fail(st.message());
    auto pushed = s.push("NtfChat", {{"message", line}});
    return pushed ? ok({{"message", line}}) : fail(pushed.message());
}

// mail: writes a system mail ("title", "content", "bonuses" [{cat, gid, num}], "folder" 1 by default) to
// "user_id", saves the world and pushes "NtfRpt" to that player's connections.
json mail(Server& s, const Args& a) {
    auto user = a.integer("user_id", -1, 1, std::numeric_limits<std::int64_t>::max());
    if (!user) return badArgument("user_id");
    auto folder = a.integer("folder", 1, 1, 3);
    if (!folder) return badArgument("folder");
    json content = {{"editable_content",
                     {{"title", a.command.value("title", std::string())},
                      {"content", a.command.value("content", std::string())}}}};
    // "rpt_bonus" is added only when the command has "bonuses"; a mail without them does not carry
    // the key at all.
    if (auto it = a.command.find("bonuses"); it != a.command.end()) {
        if (!it->is_array()) return badArgument("bonuses");
        content["rpt_bonus"] = {{"bonuses", *it}};
    }
    json push;
    const std::int64_t now = s.now();
    auto st = s.editWorld([&](json& world) {
        World view;
        view.root() = std::move(world);
        push = addMail(view, *user, now, *folder, content);
        world = std::move(view.root());
    });
    if (!st) return fail(st.message());
    // A null from addMail is answered as an unknown player, and this must be settled before
    // push["report"] is read below.
    if (push.is_null()) return fail("no such player");
    for (const ConnectionInfo& c : s.connections())
        if (c.userId == *user) (void)s.push("NtfRpt", push, c.id);
    return ok({{"report", push["report"]}});
}

// board_points: sets "user_id"'s points on faction board "category" (1 to 4) to "points", records the
// milestones they reach and pushes "NtfLeaderBoard" to every logged-in player when a step got its first
// achiever.
json boardPoints(Server& s, const Args& a) {
    auto user = a.integer("user_id", -1, 1, std::numeric_limits<std::int64_t>::max());
    if (!user) return badArgument("user_id");
    // Boards count from 1 here and from 0 in the stored list, so category 4 goes to index 3.
    auto category = a.integer("category", -1, 1, 4);
    if (!category) return badArgument("category");
    auto points = a.integer("points", -1, 0, std::numeric_limits<std::int32_t>::max());
    if (!points) return badArgument("points");
    std::vector<Reply::Routed> pushes;
    bool found = false;
    const std::int64_t now = s.now();
    auto st = s.editWorld([&](json& world) {
        World view;
        view.root() = std::move(world);
        if (json* player = view.findPlayer(*user)) {
            found = true;
            json& list = (*player)["board_points"];
            // Brings a missing or short list up to four numbers, so that the index below exists
            // and unset boards hold 0 instead of null. Setting category 3 to 50 for a player
            // without a list gives [0, 0, 50, 0].
            if (!list.is_array()) list = json::array();
            while (list.size() < 4) list.push_back(0);
            list[static_cast<std::size_t>(*category - 1)] = *points;
            // Must follow the assignment above: the new points are not passed along, so
            // boardsReached can see them only through the view.
            pushes = boardsReached(view, s.catalogue(), *user, now);
        }
        world = std::move(view.root());
    });
    if (!st) return fail(st.message());
    if (!found) return fail("no such player");
    // Each message names its own receivers, and it goes to every connection whose user is among
    // them. The userId test guards the dereference, since a connection may have no user.
    for (const Reply::Routed& r : pushes)
        for (const ConnectionInfo& c : s.connections())
            if (c.userId && std::find(r.users.begin(), r.users.end(), *c.userId) != r.users.end())
                (void)s.push(r.name, r.fields, c.id);
    // Counts messages, not deliveries: two messages sent to five connections each give 2.
    return ok({{"pushed", pushes.size()}});
}

using Command = json (*)(Server&, const Args&);

// run is a plain function pointer, so a row takes either a named function or a lambda without
// captures, and the table can be constexpr.
struct CommandRow {
    std::string_view name;
    Command run;
};

// control searches this from the top and runs the first row whose name matches, so a second row
// with the same name would never run.
constexpr std::array kCommands = {
    CommandRow{"ping", [](Server&, const Args&) { return ok(); }},
    CommandRow{"resources",
               [](Server& s, const Args& a) {
                   ResourceHost* host = s.resourceHost();
                   if (!host) return fail("no resource host");
                   // New resources go both to the running host and into the world's "resources",
                   // so the two agree after a successful edit.
                   if (auto it = a.command.find("set"); it != a.command.end()) {
                       if (!it->is_object()) return badArgument("set");
                       host->setResources(*it);
                       auto st = s.editWorld([&](json& world) { world["resources"] = *it; });
                       if (!st) return fail(st.message());
                   }
                   using Fault = void (ResourceHost::*)(const std::string&);
                   // Each key names a file and is paired with the host method that applies the
                   // fault. Absent keys are skipped, so one command can set several faults.
                   for (auto [key, fault] : {std::pair<const char*, Fault>{"corrupt", &ResourceHost::corrupt},
                                             {"cut", &ResourceHost::cut},
                                             {"stall", &ResourceHost::stall},
                                             {"flood", &ResourceHost::flood}}) {
                       auto it = a.command.find(key);
                       if (it == a.command.end()) continue;
                       if (!it->is_string()) return badArgument(key);
                       (host->*fault)(it->get<std::string>());
                   }
                   if (auto it = a.command.find("redirect"); it != a.command.end()) {
                       // The null default makes a missing "file" or "to" fail the string test, so
                       // it is answered as a bad argument.
                       if (!it->is_object() || !it->value("file", json()).is_string() ||
                           !it->value("to", json()).is_string())
                           return badArgument("redirect");
                       host->redirect((*it)["file"].get<std::string>(), (*it)["to"].get<std::string>());
                   }
                   // Runs last, after any fault or redirect given in the same command.
                   if (a.command.value("clear_faults", false)) host->clearFaults();
                   return ok({{"url", host->url()}});
               }},
    CommandRow{"push",
               [](Server& s, const Args& a) {
                   // The fallback is range-checked too, so "conn" can be left out only as long as
                   // kAllConnections lies between 0 and the largest int. The same holds for close.
                   auto conn = a.integer("conn", kAllConnections, 0, std::numeric_limits<int>::max());
                   if (!conn) return badArgument("conn");
                   json fields = a.command.value("fields", json::object());
                   auto st = s.push(a.name(), fields, static_cast<int>(*conn));
                   return st ? ok() : fail(st.message());
               }},
    CommandRow{"result",
               [](Server& s, const Args& a) {
                   // Required, though 0 is accepted; the upper bound makes the cast to 32 bits
                   // exact.
                   auto code = a.integer("code", -1, 0, std::numeric_limits<std::uint32_t>::max());
                   auto count = a.integer("count", 1, 1, kMaxCount);
                   if (!code) return badArgument("code");
                   if (!count) return badArgument("count");
                   s.injectResult(static_cast<std::uint32_t>(*code), a.name(), static_cast<int>(*count));
                   return ok();
               }},
    CommandRow{"delay",
               [](Server& s, const Args& a) {
                   auto ms = a.integer("ms", -1, 0, kMaxDelayMs);
                   auto count = a.integer("count", 1, 1, kMaxCount);
                   if (!ms) return badArgument("ms");
                   if (!count) return badArgument("count");
                   s.delayReply(std::chrono::milliseconds(*ms), a.name(), static_cast<int>(*count));
                   return ok();
               }},
    CommandRow{"drop",
               [](Server& s, const Args& a) {
                   auto count = a.integer("count", 1, 1, kMaxCount);
                   if (!count) return badArgument("count");
                   s.dropReply(a.name(), static_cast<int>(*count));
                   return ok();
               }},
    CommandRow{"clear_scripts",
               [](Server& s, const Args&) {
                   s.clearScripts();
                   return ok();
               }},
    CommandRow{"close",
               [](Server& s, const Args& a) {
                   auto conn = a.integer("conn", kAllConnections, 0, std::numeric_limits<int>::max());
                   if (!conn) return badArgument("conn");
                   s.closeConnection(static_cast<int>(*conn));
                   return ok();
               }},
    CommandRow{"restart",
               [](Server& s, const Args&) {
                   auto st = s.restart();
                   return st ? ok() : fail(st.message());
               }},
    CommandRow{"connections",
               [](Server& s, const Args&) {
                   json list = json::array();
                   for (const auto& c : s.connections()) {
                       json row = {{"conn", c.id}, {"account", c.account}};
                       // Null marks a connection that has no user.
                       row["user_id"] = c.userId ? json(*c.userId) : json();
                       list.push_back(std::move(row));
                   }
                   return ok({{"connections", std::move(list)}});
               }},
    CommandRow{"clock",
               [](Server& s, const Args& a) {
                   // 2^40 seconds is about 35,000 years, which leaves ample room in 64 bits when
                   // an offset is added to the time.
                   constexpr std::int64_t kLimit = std::int64_t(1) << 40;
                   auto advance = a.integer("advance", 0, -kLimit, kLimit);
                   // Three outcomes: nothing for a bad value, -1 when "set" is absent, otherwise
                   // the time. A valid time is never negative, so -1 cannot be mistaken for one.
                   auto set = a.has("set") ? a.integer("set", 0, 0, kLimit) : std::optional<std::int64_t>(-1);
                   if (!advance) return badArgument("advance");
                   if (!set) return badArgument("set");
                   // The last check before the clock changes, so a bad argument leaves it as it
                   // was. Freezing comes first, then setting, then moving: {"freeze": true, "set":
                   // 1000, "advance": 5} reads exactly 1005, while setting after moving would lose
                   // the 5.
                   if (auto it = a.command.find("freeze"); it != a.command.end()) {
                       if (!it->is_boolean()) return badArgument("freeze");
                       s.freezeClock(it->get<bool>());
                   }
                   if (*set >= 0) s.setClock(*set);
                   s.moveClock(*advance);
                   // With no arguments the clock is moved by 0, so the bare command just reads the
                   // time.
                   return ok({{"now", s.now()}});
               }},
    CommandRow{"keepalive",
               [](Server& s, const Args& a) {
                   auto interval = a.integer("interval", -1, 0, 86400);
                   if (!interval) return badArgument("interval");
                   s.setKeepAliveInterval(static_cast<int>(*interval));
                   return ok();
               }},
    CommandRow{"requests",
               [](Server& s, const Args& a) {
                   json list = json::array();
                   for (const auto& record : s.requests(a.name())) list.push_back(record.toJson());
                   return ok({{"requests", std::move(list)}});
               }},
    CommandRow{"grant", grant},
    CommandRow{"board_points", boardPoints},
    CommandRow{"chat", chat},
    CommandRow{"mail", mail},
    CommandRow{"set_diamond", setDiamond},
    CommandRow{"topup", topup},
    CommandRow{"offer", offer},
    CommandRow{"clear_requests",
               [](Server& s, const Args&) {
                   s.clearRequests();
                   return ok();
               }},
};

}  // namespace

// Finds the row for "cmd" and runs it. Bad input comes back as an answer with "ok" false, so
// callers need not handle exceptions thrown by a command.
json Server::control(const json& command) {
    if (!command.is_object()) return fail("a command is a JSON object");
    auto it = command.find("cmd");
    if (it == command.end() || !it->is_string()) return fail("\"cmd\" is missing");
    const std::string& name = it->get_ref<const std::string&>();
    for (const auto& row : kCommands) {
        if (row.name != name) continue;
        // Handlers read some optional fields with value, which throws on a wrong type. For
        // example, "name": 5 in a chat command ends up here as an error that starts with "chat: ".
        try {
            return row.run(*this, Args{command});
        } catch (const std::exception& e) {
            return fail(fmt::format("{}: {}", name, e.what()));
        }
    }
    return fail("unknown command " + name);
}

void Server::onControlLine(Session& session, const std::string& line) {
    std::string_view text(line);
    // Accepts lines that end in CR LF as well as in a bare LF.
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    // Blank lines get no answer, so a script that counts answers should not count them.
    if (text.find_first_not_of(" \t") == std::string_view::npos) return;
    // With exceptions off, a syntax error gives a discarded value, which the next line turns into
    // an answer.
    json command = json::parse(text, nullptr, false);
    json answer = command.is_discarded() ? fail("not JSON") : control(command);
    // Only for the log, which shows "?" when the line was not an object or had no "cmd".
    const json* cmd = command.is_object() && command.contains("cmd") ? &command["cmd"] : nullptr;
    log_.debug("control {}: {} -> {}", session.id, cmd ? cmd->dump() : "?", answer.dump());
    // An indent of -1 writes the answer without line breaks, and breaks inside strings are
    // escaped, so the newline added here ends exactly one answer.
    sendTo(session, answer.dump(-1, ' ', false, json::error_handler_t::replace) + "\n");
}

}  // namespace standin
