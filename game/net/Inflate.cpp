#include "game/net/Inflate.h"

#include <algorithm>
#include <zlib.h>

namespace zq {

std::optional<std::string> inflateCapped(std::string_view in, size_t maxOut) {
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK) return std::nullopt;
    // One byte of room beyond the cap tells a stream of exactly maxOut bytes from a longer one.
    const size_t limit = maxOut + 1;
    std::string out;
    out.resize(std::min<size_t>(limit, std::max<size_t>(in.size() * 4, 256)));
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    zs.avail_in = static_cast<uInt>(in.size());
    int rc = Z_OK;
    while (true) {
        if (zs.total_out == out.size()) {
            if (out.size() >= limit) break;  // past the cap and the stream still goes on
            out.resize(std::min(limit, out.size() * 2));
        }
        zs.next_out = reinterpret_cast<Bytef*>(out.data() + zs.total_out);
        zs.avail_out = static_cast<uInt>(out.size() - zs.total_out);
        rc = inflate(&zs, Z_NO_FLUSH);
        if (rc == Z_STREAM_END || (rc != Z_OK && rc != Z_BUF_ERROR)) break;
        if (rc == Z_BUF_ERROR && zs.avail_out != 0) break;  // input ran out before the end of the stream
    }
    const bool ok = rc == Z_STREAM_END && zs.avail_in == 0 && zs.total_out <= maxOut;
    const size_t produced = zs.total_out;
    inflateEnd(&zs);
    if (!ok) return std::nullopt;
    out.resize(produced);
    return out;
}

}  // namespace zq
