#pragma once
// The 48-byte packet header that opens every packet in both directions: little-endian, no gaps.
// On the wire the four sign bytes come first (EE EE FF FF from the client); on receive they are read as the
// one word `Sign`, which nothing checks.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zq {

inline constexpr uint32_t kHeaderLen = 48;
// Largest packet the receive side accepts; a header that announces more closes the connection.
inline constexpr uint32_t kMaxPacketLen = 8u << 20;
// Message ids from here up are pushes.
inline constexpr uint32_t kPushIdBase = 0x10000000;
// `Crypt` value of a zlib-compressed body; every other value leaves the body as it came.
inline constexpr uint32_t kCryptZlib = 2;

struct PacketHeader {
    uint32_t Sign = 0xFFFFEEEE;  // bytes EE EE FF FF read as one little-endian word
    uint32_t Len = 0;
    uint32_t LinkNum = 0;
    uint32_t seq = 0;
    uint32_t Type = 0;
    uint32_t uid = 0;
    uint32_t result = 0;
    uint32_t Crypt = 0;
    uint32_t OriginLen = 0;
    uint32_t time = 0;
    uint32_t time2 = 0;
    uint32_t baoliu = 0;
};

// Writes the 48 header bytes to `out`.
void packHeader(const PacketHeader& head, char* out);
// Reads a header from the first 48 bytes; nothing when fewer are given.
std::optional<PacketHeader> unpackHeader(std::string_view bytes);

inline bool isPushId(uint32_t id) { return id >= kPushIdBase; }

}  // namespace zq
