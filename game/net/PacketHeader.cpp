/*
 * Converts the packet header between its struct and its 48 wire bytes. Both directions walk twelve
 * 32-bit words in one order, and putU32 and getU32 work byte by byte, so the result does not
 * depend on the host's byte order.
 */
#include "game/net/PacketHeader.h"

#include <cstring>

namespace zq {

namespace {

void putU32(char* out, uint32_t v) {
    out[0] = static_cast<char>(v & 0xFF);
    out[1] = static_cast<char>((v >> 8) & 0xFF);
    out[2] = static_cast<char>((v >> 16) & 0xFF);
    out[3] = static_cast<char>((v >> 24) & 0xFF);
}

uint32_t getU32(const char* in) {
    const auto* p = reinterpret_cast<const unsigned char*>(in);
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

}  // namespace

void packHeader(const PacketHeader& h, char* out) {
    // This order is the wire layout and must match the pointer list in unpackHeader: word i sits
    // at byte 4 * i, so h.Type, word 4, fills bytes 16 to 19.
    const uint32_t words[12] = {h.Sign,   h.Len,   h.LinkNum,   h.seq,  h.Type,  h.uid,
                                h.result, h.Crypt, h.OriginLen, h.time, h.time2, h.baoliu};
    for (int i = 0; i < 12; ++i) putU32(out + 4 * i, words[i]);
}

std::optional<PacketHeader> unpackHeader(std::string_view bytes) {
    if (bytes.size() < kHeaderLen) return std::nullopt;
    const char* p = bytes.data();
    PacketHeader h;
    uint32_t* fields[12] = {&h.Sign,   &h.Len,   &h.LinkNum,   &h.seq,  &h.Type,  &h.uid,
                            &h.result, &h.Crypt, &h.OriginLen, &h.time, &h.time2, &h.baoliu};
    for (int i = 0; i < 12; ++i) *fields[i] = getU32(p + 4 * i);
    return h;
}

}  // namespace zq
