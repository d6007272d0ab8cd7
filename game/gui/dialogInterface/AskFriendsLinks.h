#pragma once
// What the ask-friends dialog asks of other screens.

#include <functional>

#include <nlohmann/json.hpp>

namespace nestora {

/// The screens and state the ask-friends dialog reaches: the open-location dialog it hands the
/// chosen friends to, and whether the game is online. Connected to the game by default; tests
/// replace entries.
struct AskFriendsLinks {
    /// Opens the open-location dialog with the chosen friends (a JSON list of user records).
    std::function<void(const nlohmann::json& friends)> openLocationDialog;
    /// The game is online.
    std::function<bool()> isOnline;

    static AskFriendsLinks& get();
    /// Back to the game's own connections.
    static void resetForTests();
};

}  // namespace nestora
