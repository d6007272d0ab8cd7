#pragma once
// The rate-the-app prompt: when the player is asked, and what the answer leaves behind.

#include <functional>
#include <memory>
#include <string>

#include "game/managers/IRateComponent.h"

namespace nestora {

/// Sets the platform's rating component up with the localised texts, feeds it the launches and
/// the won levels, shows the prompt at the map's two moments, keeps the final answer in the
/// routed store ("isRate", "neverRate") and reports every decision to analytics. Where the
/// component does not exist (this desktop) every call does nothing and the prompt's callback
/// runs at once.
class RateBoxApp final {
public:
    RateBoxApp() = delete;
    /// The store's application id (a build setting).
    static inline const std::string APP_ID = "1000000000";
    static constexpr int32_t MIN_LEVEL = 10;

    /// The platform's rating component; none on the desktop.
    static std::shared_ptr<IRateComponent>& component();

    static void init();
    static void LaunchRateBox();
    static void incrementEventCounter();
    /// Shows the prompt when the rules allow, else runs `onClose` at once.
    static void showRatingDialog(std::function<void()> onClose = nullptr);
    static void resetRateBox();
    static void showInfo();

    static bool supported() { return isSuport; }
    static bool initialized() { return isSuport; }
    static inline bool isSuport = false;
    static inline bool isRate = false;
    static inline bool isShow = false;
    static void resetForTests();

private:
    static void onAnswer(RateAnswer answer);
    static void closePrompt();
    static RateTexts texts();
};

}  // namespace nestora
