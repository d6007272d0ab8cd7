#pragma once
// The game's own commands of headless scripts.

#include <string>

namespace nestora {

/// Adds the game's script commands:
///   open-dialog KEY      opens the dialog of KEY through the dialog manager with a new record;
///                        fails while the start-up has not made the manager yet.
///   end-level won|lost [SCORE STARS]
///                        ends the level on screen as the level screen does (result banner,
///                        then the won or lost dialog, which books the level); without a score a
///                        win is one star and 100 points, a loss none; fails without a level or
///                        when it has ended already.
///   buy-booster ID [PACK]
///                        buys sale pack PACK (1 to 3, default 1) of booster ID through the
///                        game-server facade, as the shops do.
///   log-progress         logs "[progress] " and the JSON text of the local-progress record.
void registerHeadlessCommands();

/// The step of `end-level`: empty on success, otherwise why it failed.
std::string endLevelCommand(const std::string& outcome);

}  // namespace nestora
