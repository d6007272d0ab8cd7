#pragma once
// What the friends' dialogs (bets, invite block, please-help) ask of other screens.

#include <cstdint>
#include <functional>

namespace nestora {

/// The other screens and services the friends' dialogs reach: the reachability test, the
/// no-connection notice, the start-up queue and the saga map. Connected to the game by default;
/// tests replace entries.
struct FriendDialogLinks {
    /// The device reports the network reachable.
    std::function<bool()> isInternet;
    /// Opens the no-connection notice; `closed` runs when it has closed.
    std::function<void(std::function<void()> closed)> openNoConnection;
    /// Opens the next dialog of the start-up queue.
    std::function<void()> showNextStartupDialog;
    /// Brings in a location's assets (the browser editions fetch them; phones have them), then `done`.
    std::function<void(int32_t location, std::function<void()> done)> loadLocation;
    /// Rebuilds the saga map on the next frame, and the map plays the move to the player's new level.
    std::function<void()> moveToNewLevel;

    static FriendDialogLinks& get();
    /// Back to the game's own connections.
    static void resetForTests();
};

}  // namespace nestora
