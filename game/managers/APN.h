#pragma once
// Push notifications, as far as the start-up uses them.

namespace nestora {

/// Registration for push notifications. Only Android and iOS devices register (the token goes
/// to the push-token pages when it arrives, which comes with the notifications subsystem); on
/// every other platform subscribe() does nothing.
class APN final {
public:
    APN() = delete;
    /// Registers for pushes on Android and iOS.
    static void subscribe();
    /// A registration was asked for on a platform that has pushes.
    static bool subscribed() { return subscribed_; }
    static void resetForTests() { subscribed_ = false; }

private:
    static bool subscribed_;
};

}  // namespace nestora
