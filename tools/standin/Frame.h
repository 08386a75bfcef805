// The stand-in server's own packet framing: the 48-byte little-endian header, cutting a byte stream into
// packets, and the zlib bodies (Crypt 2). Deliberately shares no code with the client's codec, so a fault
// there shows up as a failed test instead of being mirrored here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace standin {

inline constexpr std::size_t kHeaderSize = 48;
// Far above any real packet; a Len beyond it means the stream is garbage, so the connection is closed.
inline constexpr std::uint32_t kMaxPacketSize = 8u << 20;
inline constexpr std::uint32_t kCryptZlib = 2;

struct PacketHeader {
    std::uint32_t sign = 0xFFFFEEEEu;  // the bytes EE EE FF FF read as one little-endian word
    std::uint32_t len = kHeaderSize;   // whole packet, header included
    std::uint32_t linkNum = 0;
    std::uint32_t seq = 0;
    std::uint32_t type = 0;
    std::uint32_t uid = 0;
    std::uint32_t result = 0;
    std::uint32_t crypt = 0;
    std::uint32_t originLen = 0;
    std::uint32_t time = 0;
    std::uint32_t time2 = 0;
    std::uint32_t baoliu = 0;
};

// Writes the header as twelve little-endian words (the sign word as its four bytes).
std::string encodeHeader(const PacketHeader& header);
// Reads a header from the first 48 bytes; nothing when fewer are given.
std::optional<PacketHeader> decodeHeader(std::string_view bytes);

// A whole packet: the header with Len and OriginLen filled in, then the body. When compress is set the
// body is deflated and Crypt becomes 2.
std::string buildPacket(PacketHeader header, std::string_view body, bool compress = false);

// Inflates a zlib stream; nothing when it is not one or it would inflate beyond maxSize.
std::optional<std::string> inflateBody(std::string_view compressed, std::size_t maxSize = kMaxPacketSize);
std::string deflateBody(std::string_view plain);

struct Packet {
    PacketHeader header;
    std::string body;  // as received: still compressed when Crypt is 2
};

// Cuts a byte stream into packets by Len, whatever the chunking of the reads.
class FrameReader {
public:
    enum class State { Ok, BadLength };

    void append(std::string_view chunk) { buffer_.append(chunk); }
    // The next whole packet, or nothing while more bytes are needed. After BadLength the stream cannot be
    // resynchronised: the caller closes the connection.
    std::optional<Packet> next();
    State state() const { return state_; }
    std::uint32_t badLength() const { return badLength_; }
    std::size_t buffered() const { return buffer_.size() - offset_; }

private:
    std::string buffer_;
    std::size_t offset_ = 0;  // consumed bytes are dropped lazily, so many small packets cost no copies
    State state_ = State::Ok;
    std::uint32_t badLength_ = 0;
};

}  // namespace standin
