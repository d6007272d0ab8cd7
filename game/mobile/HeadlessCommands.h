#pragma once
// The game's own commands of headless scripts.

namespace nestora {

/// Adds the game's script commands:
///   open-dialog KEY   opens the dialog of KEY through the dialog manager with a new record;
///                     fails while the start-up has not made the manager yet.
void registerHeadlessCommands();

}  // namespace nestora
