#pragma once
// The two small files that describe the live service, as the resource host serves them: the announcement
// list ("notice") and the server list ("serverlist").
//
// Sections
//   Parsing      the file form: the word `return` and one table literal; read as data, never run
//   Readers      NoticeEntry lists and ServerStatusList from a parsed table
//   Directory    each game server's port, from the host's "serverdir" (a JSON object {"1": port, ...})
//
// The form: `return` then a table literal "{ entry, entry, ... }" (a comma after the last entry allowed).
// An entry is a value (the next positional element, from 1) or `name = value` with a bare name of letters,
// digits and underscores not starting with a digit. A value is a double-quoted string (escapes \" \\ \n),
// a decimal number (optional minus, optional fraction) or a table literal. Blanks between any two tokens.
// Anything else (comments, single quotes, semicolons, calls) is refused: the whole file does not read.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/Error.h"
#include "game/core/LogHook.h"
#include "game/core/Value.h"

namespace zq {

// ---------------------------------------------------------------------------------------------------------
// Parsing
// ---------------------------------------------------------------------------------------------------------

// A hosted file is small; these caps keep a hostile one from costing memory or stack.
struct ServerInfoLimits {
    size_t maxBytes = 4u << 20;
    int maxDepth = 16;
};

// The table after `return`, or why the text does not read.
Result<Value> parseServerInfo(std::string_view text, ServerInfoLimits limits = {});

// The address of a hosted file: the host's root, then "remote-assets/" and the name.
std::string remoteAssetUrl(std::string_view host, std::string_view name);

// Reads and parses a saved copy; nullopt when it is missing or does not read.
std::optional<Value> readServerInfoFile(const std::string& path, ServerInfoLimits limits = {});

// ---------------------------------------------------------------------------------------------------------
// Readers
// ---------------------------------------------------------------------------------------------------------

// One announcement; a field of another kind reads as empty, other fields are ignored.
struct NoticeEntry {
    std::string title;
    std::vector<std::string> content;  // each shown followed by a line break
    std::string time;
};

// Entries by position from 1 up to the first missing one.
std::vector<NoticeEntry> readNoticeList(const Value& table);
// The same list as the panels receive it: records {title, content (list), time}.
Value noticeValue(const std::vector<NoticeEntry>& entries);

// Element i is the status of server i, by position from 1 up to the first missing one; 1 (a number or a
// text holding one) is open.
struct ServerStatusList {
    std::vector<bool> open;  // open[i - 1] for server i
    size_t size() const { return open.size(); }
    bool isOpen(size_t id) const { return id >= 1 && id <= open.size() && open[id - 1]; }
};
ServerStatusList readServerStatusList(const Value& table);

// ---------------------------------------------------------------------------------------------------------
// Directory
// ---------------------------------------------------------------------------------------------------------

// Server number -> port. An entry whose key is no server number (decimal digits, above 0) or whose port is
// no whole number from 1 to 65535 is skipped; a body that is no JSON object gives nothing.
std::map<int64_t, int> readServerDirectory(std::string_view body);

// Fetches "remote-assets/serverdir" from the host and reads it, waiting at most `timeout`; empty when the
// host is empty, does not answer or serves no directory (each logged).
struct ServerDirectoryFetch {
    std::string host;
    std::string caFile;  // empty: the system's certificates
    std::chrono::milliseconds timeout{5000};
    LogHook log = {};
};
std::map<int64_t, int> fetchServerDirectory(const ServerDirectoryFetch& fetch);

}  // namespace zq
