#pragma once
// zlib data inflated as it is read, byte by byte, so that a large record is parsed without its
// whole uncompressed form in memory.

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string_view>

namespace vexel {

/// Reads zlib data (header and Adler-32 check) one byte at a time.
class InflateStream {
public:
    /// `data` must outlive the stream; more than `maxSize` uncompressed bytes end it as damaged.
    explicit InflateStream(std::string_view data, size_t maxSize = 512u << 20);
    ~InflateStream();
    InflateStream(const InflateStream&) = delete;
    InflateStream& operator=(const InflateStream&) = delete;

    /// The next byte, or -1 at the end of the data or at damage.
    int next() {
        if (at_ == end_ && !refill()) return -1;
        return *at_++;
    }
    /// True once the whole stream was read and its check held.
    bool complete() const { return complete_; }

    /// An input iterator over the bytes, for parsers that take a pair of iterators.
    class Iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = char;
        using difference_type = std::ptrdiff_t;
        using pointer = const char*;
        using reference = char;

        Iterator() = default;
        explicit Iterator(InflateStream* stream) : stream_(stream) { advance(); }
        char operator*() const { return static_cast<char>(byte_); }
        Iterator& operator++() {
            advance();
            return *this;
        }
        void operator++(int) { advance(); }
        bool operator==(const Iterator& other) const { return stream_ == other.stream_; }
        bool operator!=(const Iterator& other) const { return !(*this == other); }

    private:
        void advance() {
            byte_ = stream_ ? stream_->next() : -1;
            if (byte_ < 0) stream_ = nullptr;
        }
        InflateStream* stream_ = nullptr;
        int byte_ = -1;
    };
    Iterator begin() { return Iterator(this); }
    static Iterator end() { return Iterator(); }

private:
    bool refill();

    struct State;
    std::unique_ptr<State> state_;
    const uint8_t* at_ = nullptr;
    const uint8_t* end_ = nullptr;
    size_t produced_ = 0;
    size_t maxSize_;
    bool complete_ = false;
    bool failed_ = false;
};

}  // namespace vexel
