#pragma once
// The game server and the mob server wired together over one store.

#include <memory>
#include <string>
#include <vector>

#include "server/app/ServerOptions.h"
#include "server/http/HttpFront.h"

namespace nestora::server {

class Storage;
class GameServer;
class MobServer;

/// The store and the two servers, kept alive as long as the routes are served.
struct GameServices {
    std::unique_ptr<Storage> storage;
    std::shared_ptr<GameServer> game;
    std::shared_ptr<MobServer> mob;
    std::vector<std::string> notices;  ///< what the operator should read once the server listens
    ~GameServices();
};

/// Opens the store under the data folder, reads the settings (--config) and the price tables
/// (--content), and registers the game and mob pages. None, with the reason in `error`, when
/// the store cannot be opened or the config file cannot be read; missing price tables leave
/// the game page out (a notice) and keep the mob server.
std::unique_ptr<GameServices> startGameServices(HttpFront& front, const ServerOptions& options,
                                                const LogFn& log, std::string& error);

}  // namespace nestora::server
