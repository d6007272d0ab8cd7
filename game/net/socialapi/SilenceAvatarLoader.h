#pragma once
// Background preloading of the friends' pictures in the browser editions.

#include <cstdint>
#include <deque>
#include <optional>
#include <string>

#include "vexel/textures/Texture.h"

namespace nestora {

/// Fetches every friend's picture into the avatar cache once the friends have loaded, one new
/// request a second, and only while the game keeps its frame rate above 80 % of the nominal
/// one: four low ticks in a row make it give up (icons then load on demand). Runs once per run.
/// Only the browser editions start it; the mobile start-up never does.
class SilenceAvatarLoader final {
public:
    SilenceAvatarLoader() = delete;

    static constexpr double DEFAULT_FRAME_RATE = 24;
    static constexpr double TICK_MS = 1000;
    static constexpr int32_t MAX_MISSED_TICKS = 4;

    /// Prepares the preloader: the nominal rate is the stage's when known, else 24; it waits
    /// for "friends_list_loaded" on the social hub.
    static void init(std::optional<double> stageFrameRate = std::nullopt);

    static int32_t frameRateLimit();
    /// Whether it is requesting or waiting for answers.
    static bool running();
    /// Whether it ran and stopped (it never starts again).
    static bool finished();
    static const std::deque<std::string>& addresses();
    static const std::deque<std::string>& waiting();
    static const std::deque<std::string>& loading();
    static int32_t missedTicks();

    static void resetForTests();

private:
    struct State;
    static State& state();
    static void onFriendsLoaded();
    static void onFrame(double dtMs);
    static void onTick();
    static void request(const std::string& url);
    static void onAnswer(std::optional<vexel::PixelBuffer> picture);
    static void stop();
};

}  // namespace nestora
