/*
 * Inflates zlib data one buffer at a time, as the reader uses it up. The inline next() hands out
 * bytes between at_ and end_ and calls refill() when they meet. The end of the stream and damage
 * both stop the reading, and only complete() tells them apart.
 */
#include "vexel/codec/InflateStream.h"

#include <zlib.h>

#include <climits>

namespace vexel {

struct InflateStream::State {
    z_stream zs{};
    bool open = false;
    uint8_t buffer[1 << 16];
};

InflateStream::InflateStream(std::string_view data, size_t maxSize)
    : state_(std::make_unique<State>()), maxSize_(maxSize) {
    if (data.size() > UINT_MAX || inflateInit(&state_->zs) != Z_OK) {
        failed_ = true;
        return;
    }
    state_->open = true;
    state_->zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    state_->zs.avail_in = static_cast<uInt>(data.size());
}

InflateStream::~InflateStream() {
    if (state_->open) inflateEnd(&state_->zs);
}

bool InflateStream::refill() {
    if (failed_ || complete_) return false;
    z_stream& zs = state_->zs;
    zs.next_out = state_->buffer;
    zs.avail_out = sizeof state_->buffer;
    const int rc = inflate(&zs, Z_NO_FLUSH);
    const size_t got = sizeof state_->buffer - zs.avail_out;
    produced_ += got;
    if (rc == Z_STREAM_END) {
        complete_ = true;
    } else if (rc != Z_OK || (got == 0 && zs.avail_in == 0)) {
        failed_ = true;  // damaged, or cut short
        return false;
    }
    // The block that crosses the limit is dropped whole, and complete_ is taken back in case the
    // stream ended in it.
    if (produced_ > maxSize_) {
        failed_ = true;
        complete_ = false;
        return false;
    }
    at_ = state_->buffer;
    end_ = state_->buffer + got;
    // The stream's end may come without new bytes; false then keeps next() from reading an empty
    // buffer.
    return got > 0;
}

}  // namespace vexel
