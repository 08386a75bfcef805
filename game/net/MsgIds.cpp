/*
 * Builds the run-time code tables, keeps the two-way map between message names and ids, and picks
 * a package prefix from an id. load splits the text into rows and passes each through add, which
 * keeps entries_, byName_ and byId_ in step. A request row also produces the entry of its reply,
 * so both are found by plain lookup. The package functions look only at the id, never at the
 * table.
 */
#include "game/net/MsgIds.h"

#include <charconv>
#include <fmt/format.h>
#include <fstream>
#include <sstream>

namespace zq {

namespace {

Value guarded(std::initializer_list<std::pair<KeyRef, Value>> rows) {
    return readonly(nodefault(Value::record(rows)));
}

// Strips '\r' as well, so rows ending in "\r\n" parse the same; load has already cut at the '\n'.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

}  // namespace

Value makeWCODE() {
    return guarded({
        {"OK", Value(WCODE::OK)},
        {"ERR", Value(WCODE::ERR)},
        {"ERR_NO_BUILD_SEQ", Value(WCODE::ERR_NO_BUILD_SEQ)},
        {"ERR_RPC_NO_MOD", Value(WCODE::ERR_RPC_NO_MOD)},
        {"ERR_RPC_NO_METHOD", Value(WCODE::ERR_RPC_NO_METHOD)},
        {"ERR_RPC_TIMEOUT", Value(WCODE::ERR_RPC_TIMEOUT)},
        {"ERR_RPC_DECODE_PARAM", Value(WCODE::ERR_RPC_DECODE_PARAM)},
        {"ERR_LOCAL_DECODE_FAIL", Value(WCODE::ERR_LOCAL_DECODE_FAIL)},
        {"ERR_LOGIN_INV_PARAM", Value(WCODE::ERR_LOGIN_INV_PARAM)},
        {"ERR_LOGIN_NEED_LOGIN", Value(WCODE::ERR_LOGIN_NEED_LOGIN)},
        {"ERR_LOGIN_SERVER_BUSY", Value(WCODE::ERR_LOGIN_SERVER_BUSY)},
        {"ERR_LOGIN_SYSTEM_ERR", Value(WCODE::ERR_LOGIN_SYSTEM_ERR)},
        {"ERR_LOGIN_CHAR_EXIST", Value(WCODE::ERR_LOGIN_CHAR_EXIST)},
        {"ERR_LOGIN_DUPLICATED", Value(WCODE::ERR_LOGIN_DUPLICATED)},
    });
}

Value makeWTIPS() { return guarded({{"SYSTEM_BUSY", Value(WTIPS::SYSTEM_BUSY)}}); }

Status WPBCONST::add(std::string name, uint32_t id, int line) {
    // Both maps are checked before anything is written, so a refused row leaves all three
    // containers as they were.
    if (byName_.count(name)) return Error{fmt::format("msgids line {}: {} is listed twice", line, name)};
    if (auto it = byId_.find(id); it != byId_.end())
        return Error{fmt::format("msgids line {}: id {:#010x} of {} is already {}", line, id, name, it->second)};
    byName_.emplace(name, id);
    byId_.emplace(id, name);
    // The name is moved only here, after both maps have taken their copies.
    entries_.emplace_back(std::move(name), id);
    return {};
}

Status WPBCONST::load(std::string_view text) {
    // Clearing first lets a second load replace the table instead of failing on names it already
    // holds.
    entries_.clear();
    byName_.clear();
    byId_.clear();
    int line = 0;
    while (!text.empty()) {
        ++line;
        const size_t nl = text.find('\n');
        std::string_view row = trim(text.substr(0, nl));
        // The last row needs its own case: npos + 1 wraps to 0, so substr would give the whole
        // text back and the loop would never end.
        text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
        if (row.empty() || row.front() == '#') continue;
        const size_t sp = row.find_first_of(" \t");
        std::string_view num = row.substr(0, sp);
        std::string_view name = sp == std::string_view::npos ? std::string_view() : trim(row.substr(sp));
        uint32_t id = 0;
        const bool hex = num.size() > 2 && num[0] == '0' && (num[1] == 'x' || num[1] == 'X');
        // from_chars does not accept a "0x" prefix, so parsing starts after it. Without the prefix
        // it gets an empty range, and !hex refuses the row below. The check on end refuses
        // trailing characters, as in 0x12G.
        auto [end, ec] = hex ? std::from_chars(num.data() + 2, num.data() + num.size(), id, 16)
                             : std::from_chars(num.data(), num.data(), id);
        if (!hex || ec != std::errc() || end != num.data() + num.size() || name.empty() ||
            name.find_first_of(" \t") != std::string_view::npos)
            return Error{fmt::format("msgids line {}: expected \"0x<hex id> <name>\"", line)};
        const bool push = id >= 0x10000000;
        if (!push && name.substr(0, 3) != "Req")
            return Error{fmt::format("msgids line {}: request {} does not start with Req", line, name)};
        if (auto st = add(std::string(name), id, line); !st) return st;
        if (!push) {
            // A request at 0x01000002 gets its reply at 0x01001002. The reply goes through the
            // same duplicate checks, so it can also clash with a listed row.
            if (auto st = add("Rsp" + std::string(name.substr(3)), id + kReplyIdOffset, line); !st) return st;
        }
    }
    return {};
}

Status WPBCONST::loadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return Error{"cannot read " + path};
    std::stringstream ss;
    ss << in.rdbuf();
    return load(ss.str());
}

std::optional<uint32_t> WPBCONST::id(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    if (it == byName_.end()) return std::nullopt;
    return it->second;
}

// The pointer refers to the string inside byId_, so it must not be kept across another load.
const std::string* WPBCONST::name(uint32_t id) const {
    auto it = byId_.find(id);
    return it == byId_.end() ? nullptr : &it->second;
}

// Bounds are exclusive and the tests run in this order.
std::string_view sendPackage(uint32_t id) {
    // For example, 0x0D05 fails this test and gets ProtoTran from the next one.
    if (id > 0x01000000 && id < 0x0A000000) return "ProtoGame.";
    if (id > 0x00000D00 && id < 0x00000E00) return "ProtoTran.";
    if (id > 0x0A000000 && id < 0x0A000100) return "ProtoSNS.";
    if (id > 0x0A000100) return "ProtoRpt.";
    return "ProtoGame.";
}

std::string_view recvPackage(uint32_t id) {
    if (id > 0x10000000 && id < 0x1A00F000) return "ProtoGame.";
    if (id == 0x00001D01) return "ProtoTran.";
    // Must stay ahead of the ProtoRpt test, whose first range also covers these ids: 0x0A001005
    // fits both and belongs to ProtoSNS.
    if ((id > 0x0A001000 && id < 0x0A001100) || (id > 0x1A00F000 && id < 0x1A00F100)) return "ProtoSNS.";
    if ((id > 0x0A000100 && id < 0x0A00F100) || id > 0x1A00F100) return "ProtoRpt.";
    return "ProtoGame.";
}

}  // namespace zq
