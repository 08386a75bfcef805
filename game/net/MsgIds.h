#pragma once
// The protocol's numbers: result codes (WCODE), tip codes (WTIPS), the message-id table (WPBCONST) and the
// two rules that pick a body's protobuf package from its message id.
//
// Sections
//   Result and tip codes   WCODE, WTIPS, makeWCODE, makeWTIPS
//   Message ids            WPBCONST: name -> id, id -> name, loaded from tbin/msgids.txt
//   Package rules          sendPackage, recvPackage

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "game/core/Error.h"
#include "game/core/Value.h"

namespace zq {

// ---------------------------------------------------------------------------------------------------------
// Result and tip codes
// ---------------------------------------------------------------------------------------------------------

// Names of result codes: 0 success, negative codes made by the client, positive ones from a reply's `result`.
// Reading a name that is not here does not compile; makeWCODE gives the same rows as a guarded table for
// code that reads them by name at run time.
struct WCODE {
    static constexpr int64_t OK = 0;
    static constexpr int64_t ERR = -999999;
    static constexpr int64_t ERR_NO_BUILD_SEQ = 16;
    static constexpr int64_t ERR_RPC_NO_MOD = -11001;
    static constexpr int64_t ERR_RPC_NO_METHOD = -11002;
    static constexpr int64_t ERR_RPC_TIMEOUT = -11003;
    static constexpr int64_t ERR_RPC_DECODE_PARAM = -11004;
    static constexpr int64_t ERR_LOCAL_DECODE_FAIL = -11005;
    static constexpr int64_t ERR_LOGIN_INV_PARAM = -20001;
    static constexpr int64_t ERR_LOGIN_NEED_LOGIN = 99997;
    static constexpr int64_t ERR_LOGIN_SERVER_BUSY = -20006;
    static constexpr int64_t ERR_LOGIN_SYSTEM_ERR = -20007;
    static constexpr int64_t ERR_LOGIN_CHAR_EXIST = -20008;
    static constexpr int64_t ERR_LOGIN_DUPLICATED = -20009;
};

struct WTIPS {
    static constexpr int64_t SYSTEM_BUSY = 1000;
};

// Read-only, strict tables of the rows above: a missing name fails with "index non-exist key <name>",
// any write with "attempt to modify a read-only table".
Value makeWCODE();
Value makeWTIPS();

// ---------------------------------------------------------------------------------------------------------
// Message ids
// ---------------------------------------------------------------------------------------------------------

inline constexpr uint32_t kReplyIdOffset = 0x1000;

// Every message name that crosses the connection and its 32-bit id. The file lists requests and pushes;
// each request's reply ("Rsp" in place of "Req") is added at the request's id + 0x1000.
class WPBCONST {
public:
    // Reads the table text: one "0x<hex> <name>" per line, "#" comments and blank lines skipped. Fails on a
    // malformed line or on a name or id given twice, naming the line.
    Status load(std::string_view text);
    Status loadFile(const std::string& path);

    // The id of a name; nothing when the table lacks it.
    std::optional<uint32_t> id(std::string_view name) const;
    // The name of an id; nullptr when no message has it.
    const std::string* name(uint32_t id) const;
    size_t size() const { return byId_.size(); }

    // Every (name, id), in the order loaded (each request followed by its reply).
    const std::vector<std::pair<std::string, uint32_t>>& entries() const { return entries_; }

private:
    Status add(std::string name, uint32_t id, int line);

    std::vector<std::pair<std::string, uint32_t>> entries_;
    std::unordered_map<std::string, uint32_t> byName_;
    std::unordered_map<uint32_t, std::string> byId_;
};

// ---------------------------------------------------------------------------------------------------------
// Package rules
// ---------------------------------------------------------------------------------------------------------

// The package prefix ("ProtoGame." ...) of a message being sent, and of a message received. The rules
// differ: a request and its reply share a package except where the receive rule says otherwise (the replies
// of 0xD02 to 0xDFF are decoded in ProtoGame).
std::string_view sendPackage(uint32_t id);
std::string_view recvPackage(uint32_t id);

}  // namespace zq
