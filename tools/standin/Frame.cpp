/*
 * Builds outgoing packets and cuts incoming bytes back into packets. buildPacket optionally
 * deflates the body, then puts the encoded header in front; FrameReader::next decodes a header and
 * waits until the whole packet is buffered. Received bodies are handed on as they came, so
 * inflating them is a separate step through inflateBody.
 */
#include "tools/standin/Frame.h"

#include <zlib.h>

#include <array>

namespace standin {
namespace {

// Shifting makes the byte order independent of the host: 0x0102 is written as 02 01 00 00.
void putWord(std::string& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// The caller must make sure that four bytes exist from at. The unsigned char cast stops a byte
// such as 0xFF from being sign-extended over the higher bits.
std::uint32_t getWord(std::string_view bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i)
        value |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    return value;
}

}  // namespace

std::string encodeHeader(const PacketHeader& h) {
    std::string out;
    out.reserve(kHeaderSize);
    // This order must match the indices in decodeHeader; twelve words of four bytes make up
    // kHeaderSize.
    for (std::uint32_t word : {h.sign, h.len, h.linkNum, h.seq, h.type, h.uid, h.result, h.crypt, h.originLen,
                               h.time, h.time2, h.baoliu})
        putWord(out, word);
    return out;
}

std::optional<PacketHeader> decodeHeader(std::string_view bytes) {
    if (bytes.size() < kHeaderSize) return std::nullopt;
    std::array<std::uint32_t, 12> w{};
    for (std::size_t i = 0; i < w.size(); ++i) w[i] = getWord(bytes, 4 * i);
    return PacketHeader{.sign = w[0],
                        .len = w[1],
                        .linkNum = w[2],
                        .seq = w[3],
                        .type = w[4],
                        .uid = w[5],
                        .result = w[6],
                        .crypt = w[7],
                        .originLen = w[8],
                        .time = w[9],
                        .time2 = w[10],
                        .baoliu = w[11]};
}

// originLen is taken before deflating and len after it: 1000 bytes deflated to 300 give originLen
// 1000 and len 348. packed is declared outside the if because body then views it.
std::string buildPacket(PacketHeader header, std::string_view body, bool compress) {
    std::string packed;
    header.originLen = static_cast<std::uint32_t>(body.size());
    if (compress) {
        packed = deflateBody(body);
        body = packed;
        header.crypt = kCryptZlib;
    }
    header.len = static_cast<std::uint32_t>(kHeaderSize + body.size());
    std::string out = encodeHeader(header);
    out.append(body);
    return out;
}

std::optional<std::string> inflateBody(std::string_view compressed, std::size_t maxSize) {
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK) return std::nullopt;
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data()));
    zs.avail_in = static_cast<uInt>(compressed.size());
    std::string out;
    std::array<char, 16384> chunk{};
    int rc = Z_OK;
    while (rc == Z_OK) {
        zs.next_out = reinterpret_cast<Bytef*>(chunk.data());
        zs.avail_out = static_cast<uInt>(chunk.size());
        rc = inflate(&zs, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END) break;
        out.append(chunk.data(), chunk.size() - zs.avail_out);
        // Checked after each chunk, so output passes the limit by at most one chunk before it is
        // refused.
        if (out.size() > maxSize) {
            // Any code but Z_STREAM_END marks failure; breaking out still reaches inflateEnd.
            rc = Z_MEM_ERROR;
            break;
        }
        // No progress with input left over means a truncated stream.
        if (rc == Z_OK && zs.avail_in == 0 && zs.avail_out != 0) {
            rc = Z_DATA_ERROR;
            break;
        }
    }
    inflateEnd(&zs);
    if (rc != Z_STREAM_END) return std::nullopt;
    return out;
}

// size goes in as the worst-case capacity and comes back as the real length, hence the resize.
std::string deflateBody(std::string_view plain) {
    uLongf size = compressBound(static_cast<uLong>(plain.size()));
    std::string out(size, '\0');
    compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(plain.data()),
              static_cast<uLong>(plain.size()), Z_DEFAULT_COMPRESSION);
    out.resize(size);
    return out;
}

// Gives one packet per call, so call it until it returns nothing, then look at state().
std::optional<Packet> FrameReader::next() {
    if (state_ != State::Ok) return std::nullopt;
    std::string_view pending(buffer_.data() + offset_, buffer_.size() - offset_);
    auto header = decodeHeader(pending);
    if (!header) return std::nullopt;
    // The lower bound keeps the body length below from wrapping; a len of 48 is a valid empty
    // body.
    if (header->len < kHeaderSize || header->len > kMaxPacketSize) {
        state_ = State::BadLength;
        badLength_ = header->len;
        return std::nullopt;
    }
    if (pending.size() < header->len) return std::nullopt;
    // The body is copied because the buffer may be cleared or shifted below.
    Packet packet{.header = *header,
                  .body = std::string(pending.substr(kHeaderSize, header->len - kHeaderSize))};
    offset_ += header->len;
    // A fully read buffer is cleared without moving bytes; otherwise erase, which shifts the rest,
    // waits until over 65536 bytes are consumed.
    if (offset_ == buffer_.size()) {
        buffer_.clear();
        offset_ = 0;
    } else if (offset_ > 65536) {
        buffer_.erase(0, offset_);
        offset_ = 0;
    }
    return packet;
}

}  // namespace standin
