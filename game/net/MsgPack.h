#pragma once
// msgpack: the game's own packet codec (nothing to do with the MessagePack format). It makes request
// messages, packs a request into packet bytes, and turns a received packet back into a named message.
//
// Sections
//   Records           ReceivedMessage
//   Codec             msgpack: newmsg, pkg_pack, unpack_head, unpack_body, pbunpack

#include <optional>
#include <string>
#include <string_view>

#include "game/core/LogHook.h"
#include "game/core/Value.h"
#include "game/net/MsgIds.h"
#include "game/net/PacketHeader.h"
#include "game/net/PbPack.h"

namespace zq {

// ---------------------------------------------------------------------------------------------------------
// Records
// ---------------------------------------------------------------------------------------------------------

// A received message: the header, the body (first its bytes, then the decoded record), the message name
// found for `Type` and whether `Type` is a push id (2) or not (1).
struct ReceivedMessage {
    PacketHeader head;
    std::string body;
    Value param;
    std::string pbtype;
    int isNotify = 1;
};

// ---------------------------------------------------------------------------------------------------------
// Codec
// ---------------------------------------------------------------------------------------------------------

class msgpack {
public:
    // The two tags a request message carries until the queue strips them.
    static constexpr std::string_view kEncTypeTag = "enctype__";
    static constexpr std::string_view kMsgTypeTag = "msgtype__";

    // Neither is owned; both must outlive the codec.
    msgpack(const pbpack& pb, const WPBCONST& ids, LogHook log = {}, size_t maxInflated = kMaxPacketLen);

    // A new request record for a message name, carrying the two tags.
    static Value newmsg(std::string_view name);

    // Header and body bytes of one packet, or nothing when `Type` has no name or the body does not encode.
    // `Len` and `OriginLen` are filled in here; the rest of the header is taken as given. Tag keys of
    // `param` are not encoded.
    std::optional<std::string> pkg_pack(PacketHeader head, const Value& param) const;

    // The header of the first 48 bytes, or nothing when fewer are given (the caller waits for more).
    static std::optional<ReceivedMessage> unpack_head(std::string_view bytes);

    // Inflates the body when `Crypt` is 2, then names and decodes it. OK, or a failure code with the
    // message left undecoded.
    int64_t unpack_body(ReceivedMessage& msg) const;
    // Names the body by `Type` and decodes it: OK or ERR_RPC_NO_MOD.
    int64_t pbunpack(ReceivedMessage& msg) const;

    const WPBCONST& ids() const { return ids_; }
    const pbpack& pb() const { return pb_; }

private:
    const pbpack& pb_;
    const WPBCONST& ids_;
    LogHook log_;
    size_t maxInflated_;
};

}  // namespace zq
