/*
 * Compresses data handed over in pieces and collects the output in one string. write() feeds zlib,
 * run() drains it through a fixed buffer, and finish() flushes the remainder and closes the
 * stream, so it comes last. A zlib error sets failed_, after which writes do nothing and the
 * result is empty.
 */
#include "vexel/codec/DeflateStream.h"

#include <zlib.h>

#include <climits>

namespace vexel {

struct DeflateStream::State {
    z_stream zs{};
    bool open = false;
};

DeflateStream::DeflateStream(int level) : state_(std::make_unique<State>()) {
    failed_ = deflateInit(&state_->zs, level) != Z_OK;
    state_->open = !failed_;
}

DeflateStream::~DeflateStream() {
    if (state_->open) deflateEnd(&state_->zs);
}

void DeflateStream::write(const void* data, size_t size) {
    const auto* at = static_cast<const unsigned char*>(data);
    while (size > 0 && !failed_) {
        const size_t chunk = size < UINT_MAX ? size : UINT_MAX;
        state_->zs.next_in = const_cast<Bytef*>(at);
        state_->zs.avail_in = static_cast<uInt>(chunk);
        run(Z_NO_FLUSH);
        at += chunk;
        size -= chunk;
    }
}

void DeflateStream::run(int flush) {
    unsigned char buffer[1 << 16];
    z_stream& zs = state_->zs;
    for (;;) {
        zs.next_out = buffer;
        zs.avail_out = sizeof buffer;
        const int rc = deflate(&zs, flush);
        if (rc == Z_STREAM_ERROR) {
            failed_ = true;
            return;
        }
        out_.append(reinterpret_cast<const char*>(buffer), sizeof buffer - zs.avail_out);
        // Without Z_FINISH, a completely filled buffer may mean that zlib holds more output, so
        // the loop ends only once room was left over.
        if (flush == Z_FINISH ? rc == Z_STREAM_END : zs.avail_in == 0 && zs.avail_out != 0) return;
    }
}

std::string DeflateStream::finish() {
    if (!failed_) run(Z_FINISH);
    // Clearing `open` afterwards keeps the destructor from ending the stream twice.
    if (state_->open) deflateEnd(&state_->zs);
    state_->open = false;
    if (failed_) return {};
    return std::move(out_);
}

}  // namespace vexel
