#pragma once
// The game's own commands of headless scripts.

#include <string>

namespace nestora {

/// Adds the game's script commands:
///   open-dialog KEY   opens the dialog of KEY through the dialog manager with a new record;
///                     fails while the start-up has not made the manager yet.
///   end-level won|lost  ends the level being played the way the level screen does (a win with
///                     one star and 100 points, a loss with none); fails when no level is
///                     being played or it has ended already.
void registerHeadlessCommands();

/// The step of `end-level`: empty on success, otherwise why it failed.
std::string endLevelCommand(const std::string& outcome);

}  // namespace nestora
