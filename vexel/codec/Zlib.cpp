/*
 * Compresses and uncompresses whole buffers in memory, one call each, with a local zlib stream
 * that is ended before the result goes back. Failure shows as an empty buffer from zlibCompress
 * and as nullopt from zlibUncompress.
 */
#include "vexel/codec/Zlib.h"

#include <zlib.h>

#include <climits>

namespace vexel {

Bytes zlibCompress(std::string_view data, int level) {
    z_stream zs{};
    if (deflateInit(&zs, level) != Z_OK) return {};
    // deflateBound gives the worst-case size, so a single deflate call with Z_FINISH can end the
    // stream; total_out then trims the buffer.
    Bytes out(deflateBound(&zs, static_cast<uLong>(data.size())));
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    zs.avail_in = static_cast<uInt>(data.size());
    zs.next_out = out.data();
    zs.avail_out = static_cast<uInt>(out.size());
    int rc = deflate(&zs, Z_FINISH);
    out.resize(zs.total_out);
    deflateEnd(&zs);
    return rc == Z_STREAM_END ? out : Bytes{};
}

std::optional<Bytes> zlibUncompress(std::string_view data, size_t maxSize) {
    if (data.size() > UINT_MAX) return std::nullopt;
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK) return std::nullopt;
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    zs.avail_in = static_cast<uInt>(data.size());
    Bytes out;
    unsigned char buffer[16384];
    int rc = Z_OK;
    while (rc == Z_OK) {
        zs.next_out = buffer;
        zs.avail_out = sizeof buffer;
        rc = inflate(&zs, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END) break;
        out.insert(out.end(), buffer, buffer + (sizeof buffer - zs.avail_out));
        // Checked after each block of up to 16384 bytes, so out passes maxSize by at most one
        // block before the loop stops.
        if (out.size() > maxSize)
            rc = Z_MEM_ERROR;
        else if (rc == Z_OK && zs.avail_in == 0 && zs.avail_out != 0)
            rc = Z_DATA_ERROR;  // truncated input
    }
    inflateEnd(&zs);
    if (rc != Z_STREAM_END) return std::nullopt;
    return out;
}

}  // namespace vexel
