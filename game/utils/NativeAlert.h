#pragma once
// The game's alert with one or two buttons, native where the platform has one.

#include <functional>
#include <string>

namespace nestora {

/// Shows an alert and returns at once; the pressed button's callback runs later on the game
/// thread. Without the native alert service the same alert is drawn as a MsgBox.
class NativeAlert final {
public:
    using Callback = std::function<void()>;

    NativeAlert() = delete;

    static void show(const std::string& title, const std::string& message, const std::string& button1 = "OK",
                     Callback callback1 = nullptr, const std::string& button2 = "",
                     Callback callback2 = nullptr);

    /// Whether the platform's alert service is there (it is on the desktop; tests turn it off).
    static bool isSupported() { return supported_; }
    static void setSupported(bool supported) { supported_ = supported; }

private:
    static inline bool supported_ = true;
};

}  // namespace nestora
