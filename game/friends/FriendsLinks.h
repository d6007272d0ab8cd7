#pragma once
// What the friends and mail dialogs ask of other screens.

#include <functional>
#include <string>

namespace nestora {

/// The root screen's start-up queue as the mail dialogs reach it. Connected to the game by
/// default; tests replace entries.
struct FriendsLinks {
    /// Opens the next dialog of the start-up queue.
    std::function<void()> showNextStartupDialog;
    /// Takes a dialog key out of the start-up queue.
    std::function<void(const std::string& key)> removeStartupDialog;

    static FriendsLinks& get();
    static void reset();
};

}  // namespace nestora
