#pragma once
// Counts the open connections of each peer address.

#include <map>
#include <mutex>
#include <string>

namespace nestora::server {

/// Open connections per address and in all, each bounded by a limit (0: no limit). Thread-safe.
class ConnectionsByAddress {
public:
    /// Holds one connection of an address until destroyed.
    class Slot {
    public:
        Slot() = default;
        Slot(ConnectionsByAddress* owner, std::string address)
            : owner_(owner), address_(std::move(address)) {}
        Slot(Slot&& other) noexcept : owner_(other.owner_), address_(std::move(other.address_)) {
            other.owner_ = nullptr;
        }
        Slot& operator=(Slot&& other) noexcept;
        Slot(const Slot&) = delete;
        ~Slot();
        explicit operator bool() const { return owner_ != nullptr; }

    private:
        ConnectionsByAddress* owner_ = nullptr;
        std::string address_;
    };

    /// Which limit refused a connection attempt.
    enum class Refusal { None, Address, Total };
    /// The result of a connection attempt: a slot when both limits have room, else the limit
    /// that refused it and whether this refusal is the first since that limit last had room (to
    /// log it once).
    struct Attempt {
        Slot slot;
        Refusal refusal = Refusal::None;
        bool firstRefusal = false;
    };

    void setLimit(int limit);
    void setTotalLimit(int limit);
    Attempt tryOpen(const std::string& address);
    /// A slot past the address's limit, for a connection that takes the place of one closing.
    Slot openBeyondLimit(const std::string& address);
    int openOf(const std::string& address) const;
    int openInAll() const;

private:
    void close(const std::string& address);

    struct Count {
        int open = 0;
        bool refusedSinceRoom = false;
    };
    mutable std::mutex mutex_;
    std::map<std::string, Count> counts_;
    int limit_ = 0;
    int totalLimit_ = 0;
    int total_ = 0;
    bool totalRefusedSinceRoom_ = false;
};

}  // namespace nestora::server
