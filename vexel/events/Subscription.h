#pragma once
// RAII token of a listener, timer or per-frame function: dropping it unsubscribes.

#include <functional>
#include <utility>

namespace vexel {

/// Owns one registration. Destroying or resetting it removes the registration; release()
/// keeps the registration alive for the life of the registry.
class Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::function<void()> cancel) : cancel_(std::move(cancel)) {}
    ~Subscription() { reset(); }

    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    Subscription(Subscription&& o) noexcept : cancel_(std::exchange(o.cancel_, nullptr)) {}
    Subscription& operator=(Subscription&& o) noexcept {
        if (this != &o) {
            reset();
            cancel_ = std::exchange(o.cancel_, nullptr);
        }
        return *this;
    }

    /// Removes the registration now (no effect when already removed).
    void reset() {
        if (auto cancel = std::exchange(cancel_, nullptr)) cancel();
    }
    /// Forgets the token without removing the registration.
    void release() { cancel_ = nullptr; }
    bool active() const { return static_cast<bool>(cancel_); }

private:
    std::function<void()> cancel_;
};

}  // namespace vexel
