#pragma once
// The game-server client, as far as the offline start needs it.

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace nestora {

/// Static facade of the game-server commands. Only the offline start and the local saving of
/// progress exist yet; the commands to the server come with the protocol.
class Connection {
public:
    Connection() = delete;

    /// The offline start: prices, a new player, then catalogues, amulets, boosters, the
    /// regeneration time, the player record, the reserved life and the won levels, in this
    /// order (a failure among them is logged and ends that block), then the idle-days rule
    /// and the two show flags.
    static void connectLocal();
    /// Writes won levels, boosters, amulets and the player record, then announces "saveProgress".
    static void saveAllLocalProgress();
    /// The local progress as the servers receive it.
    static nlohmann::json collectUserData();
    /// Tells the server of one used booster; dropped while offline (no server client yet).
    static void decreaseCountBooster(const std::string& boosterId, std::function<void()> callback = nullptr);
};

}  // namespace nestora
