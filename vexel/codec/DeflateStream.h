#pragma once
// zlib data made bit by bit, so that a large record is compressed without its whole
// uncompressed form in memory.

#include <cstddef>
#include <memory>
#include <string>

namespace vexel {

/// Compresses what is written, in the zlib format (header and Adler-32 check), into a text.
class DeflateStream {
public:
    /// Level 0..9, -1 for zlib's default.
    explicit DeflateStream(int level = -1);
    ~DeflateStream();
    DeflateStream(const DeflateStream&) = delete;
    DeflateStream& operator=(const DeflateStream&) = delete;

    void write(const void* data, size_t size);
    /// Ends the stream and hands over the compressed bytes; empty when compression failed.
    std::string finish();

private:
    void run(int flush);

    struct State;
    std::unique_ptr<State> state_;
    std::string out_;
    bool failed_ = false;
};

}  // namespace vexel
