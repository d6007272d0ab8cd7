/*
 * Admits or refuses connections by counting them under one mutex, and ties each count to the life
 * of a Slot. tryOpen() and openBeyondLimit() raise the address's count and the total together, and
 * the end of the slot lowers both through close(). The counter must outlive its slots, which point
 * back to it.
 */
#include "server/http/ConnectionsByAddress.h"

namespace nestora::server {

ConnectionsByAddress::Slot::~Slot() {
    // close() takes mutex_, which is not recursive, so a slot holding a connection must not end
    // while its thread has that lock.
    if (owner_) owner_->close(address_);
}

ConnectionsByAddress::Slot& ConnectionsByAddress::Slot::operator=(Slot&& other) noexcept {
    if (this != &other) {
        if (owner_) owner_->close(address_);
        owner_ = other.owner_;
        address_ = std::move(other.address_);
        other.owner_ = nullptr;
    }
    return *this;
}

void ConnectionsByAddress::setLimit(int limit) {
    std::lock_guard lock(mutex_);
    limit_ = limit;
}

void ConnectionsByAddress::setTotalLimit(int limit) {
    std::lock_guard lock(mutex_);
    totalLimit_ = limit;
}

ConnectionsByAddress::Attempt ConnectionsByAddress::tryOpen(const std::string& address) {
    std::lock_guard lock(mutex_);
    // Tested before try_emplace() so that a refusal here adds no entry to the map.
    if (totalLimit_ > 0 && total_ >= totalLimit_) {
        bool first = !totalRefusedSinceRoom_;
        totalRefusedSinceRoom_ = true;
        return {Slot{}, Refusal::Total, first};
    }
    auto [it, added] = counts_.try_emplace(address);
    Count& count = it->second;
    // A new entry has 0 open and passes any positive limit, so a refusal leaves no empty entry
    // behind.
    if (limit_ > 0 && count.open >= limit_) {
        bool first = !count.refusedSinceRoom;
        count.refusedSinceRoom = true;
        return {Slot{}, Refusal::Address, first};
    }
    ++count.open;
    ++total_;
    return {Slot{this, address}, Refusal::None, false};
}

ConnectionsByAddress::Slot ConnectionsByAddress::openBeyondLimit(const std::string& address) {
    std::lock_guard lock(mutex_);
    ++counts_[address].open;
    ++total_;
    return Slot{this, address};
}

int ConnectionsByAddress::openInAll() const {
    std::lock_guard lock(mutex_);
    return total_;
}

int ConnectionsByAddress::openOf(const std::string& address) const {
    std::lock_guard lock(mutex_);
    auto it = counts_.find(address);
    return it == counts_.end() ? 0 : it->second.open;
}

void ConnectionsByAddress::close(const std::string& address) {
    std::lock_guard lock(mutex_);
    auto it = counts_.find(address);
    if (it == counts_.end()) return;
    --total_;
    totalRefusedSinceRoom_ = false;
    // Addresses with nothing open are forgotten: the map holds only live connections.
    if (--it->second.open <= 0)
        counts_.erase(it);
    else
        it->second.refusedSinceRoom = false;
}

}  // namespace nestora::server
