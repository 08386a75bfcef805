/*
 * Turns message tables into packets and received packets back into tables, using the id table for
 * the name and the package rules for the full protobuf type. Sending is one call to pkg_pack.
 * Receiving takes two steps on one ReceivedMessage: unpack_head fills the header, and unpack_body
 * inflates the body if marked and decodes it through pbunpack.
 */
#include "game/net/MsgPack.h"

#include <fmt/format.h>
#include <google/protobuf/message.h>

#include "game/net/Inflate.h"

namespace zq {

msgpack::msgpack(const pbpack& pb, const WPBCONST& ids, LogHook log, size_t maxInflated)
    : pb_(pb), ids_(ids), log_(std::move(log)), maxInflated_(maxInflated) {}

Value msgpack::newmsg(std::string_view name) {
    Value m = Value::newTable(0, 4);
    m.set(kEncTypeTag, Value("pb"));
    m.set(kMsgTypeTag, Value(name));
    return m;
}

std::optional<std::string> msgpack::pkg_pack(PacketHeader head, const Value& param) const {
    const std::string* name = ids_.name(head.Type);
    if (!name) {
        log_.error(fmt::format("pkg_pack: message id {:#x} has no name", head.Type));
        return std::nullopt;
    }
    const std::string fullName = std::string(sendPackage(head.Type)) + *name;
    std::optional<std::string> body = pb_.pack(param, fullName);
    if (!body) {
        log_.error("pkg_pack: body does not encode as " + fullName);
        return std::nullopt;
    }
    // Len counts the header too, so a body of exactly kMaxPacketLen - kHeaderLen bytes still fits.
    if (body->size() > kMaxPacketLen - kHeaderLen) {
        log_.error("pkg_pack: body too large for one packet: " + fullName);
        return std::nullopt;
    }
    head.OriginLen = static_cast<uint32_t>(body->size());
    head.Len = head.OriginLen + kHeaderLen;
    std::string packet(kHeaderLen, '\0');
    packHeader(head, packet.data());
    packet += *body;
    return packet;
}

std::optional<ReceivedMessage> msgpack::unpack_head(std::string_view bytes) {
    std::optional<PacketHeader> head = unpackHeader(bytes);
    if (!head) return std::nullopt;
    ReceivedMessage msg;
    // Only the header is filled in; the caller must put the body bytes into msg.body before
    // unpack_body.
    msg.head = *head;
    return msg;
}

int64_t msgpack::unpack_body(ReceivedMessage& msg) const {
    if (msg.head.Crypt == kCryptZlib) {
        std::optional<std::string> plain = inflateCapped(msg.body, maxInflated_);
        if (!plain) {
            log_.debug(fmt::format("unpack_body decrypt failed:{}", msg.head.Crypt));
            return WCODE::ERR;
        }
        // The inflated bytes replace the body while head.Crypt stays as it was, so unpack_body
        // must run only once per message.
        msg.body = std::move(*plain);
    }
    return pbunpack(msg);
}

int64_t msgpack::pbunpack(ReceivedMessage& msg) const {
    const std::string* name = ids_.name(msg.head.Type);
    if (!name) return WCODE::ERR_RPC_NO_MOD;
    // Set before decoding, so a body that fails to decode still carries its kind and name; an
    // unknown id leaves both untouched.
    msg.isNotify = isPushId(msg.head.Type) ? 2 : 1;
    msg.pbtype = *name;
    const std::string fullName = std::string(recvPackage(msg.head.Type)) + *name;
    std::optional<Value> body = pb_.unpack(msg.body, fullName);
    if (!body) {
        log_.debug("pb unpack failed: " + fullName);
        return WCODE::ERR_RPC_NO_MOD;
    }
    msg.param = std::move(*body);
    return WCODE::OK;
}

}  // namespace zq
