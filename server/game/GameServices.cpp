/*
 * Builds the running server over one store: settings are read first, then the front's connection
 * limits are set, the store is opened, the price tables are loaded, and the game, web and mob
 * pages are registered. An unreadable config or a store that fails to open ends the start with
 * null and a reason in `error`. Missing tables or star points only leave the game server out, with
 * a line in `notices`, while the other pages are still registered. The pages are handed the store
 * by reference, so the returned object has to outlive their use of it.
 */
#include "server/game/GameServices.h"

#include "server/app/InstallFolders.h"
#include "server/game/GamePages.h"
#include "server/game/GameServer.h"
#include "server/game/PlayerModel.h"
#include "server/mob/MobServer.h"
#include "server/storage/PgStorage.h"
#include "server/storage/SqliteStorage.h"

namespace nestora::server {

// Members are destroyed in reverse order of declaration, so without the explicit reset `mob` and
// `game` would let go of their servers before the store ended.
GameServices::~GameServices() {
    // Commands the store still holds finish while the game server is there to hear them.
    storage.reset();
}

namespace {
// PostgreSQL when an address is given (the command line's, else the settings'), else the
// SQLite file of the data folder.
std::unique_ptr<Storage> openStore(const ServerOptions& options, const GameSettings& settings,
                                   std::vector<std::string>& notices) {
    // Both choices are existing strings, so the reference binds to one of them without a copy.
    const std::string& database = options.database.empty() ? settings.database : options.database;
    if (!database.empty()) {
        // The notice gives the connection limit but not the address, which may contain a password.
        notices.push_back("store: PostgreSQL, at most " + std::to_string(settings.databaseConnections) +
                          " connections");
        return std::make_unique<PgStorage>(PgStorageOptions{database, settings.databaseConnections});
    }
    SqliteStorageOptions storageOptions{options.dataDir,
                                        settings.storageSyncNormal ? SqliteSync::Normal : SqliteSync::Full};
    storageOptions.stageTimes = settings.storageStageTimes;
    storageOptions.realtimePriority = settings.storageThreadPriority;
    auto storage = std::make_unique<SqliteStorage>(storageOptions);
    // A refused priority does not stop the start: the store is returned all the same and the
    // notice carries the reason. With priority 0 no notice is written.
    if (settings.storageThreadPriority > 0) {
        const std::string& refusal = storage->priorityRefusal();
        notices.push_back(refusal.empty() ? "store: writer and log syncer at real-time priority " +
                                                std::to_string(settings.storageThreadPriority)
                                          : "store: " + refusal + "; its threads run as every other");
    }
    return storage;
}
}  // namespace

std::unique_ptr<GameServices> startGameServices(HttpFront& front, const ServerOptions& options,
                                                const LogFn& log, std::string& error) {
    auto services = std::make_unique<GameServices>();
    GameSettings settings = readGameSettings(options.configFile, error);
    if (!error.empty()) return nullptr;
    front.setConnectionLimits(settings.connections);
    // Only the opening of the store is guarded; an exception from a later step passes on to the
    // caller.
    try {
        services->storage = openStore(options, settings, services->notices);
    } catch (const std::exception& e) {
        error = e.what();
        return nullptr;
    }
    std::string tablesError;
    auto figures = GameTables::figuresDirFor(options.contentDir, installFolders());
    if (auto tables = GameTables::load(figures, tablesError)) {
        const auto levels = GameTables::levelsDirFor(figures);
        // The stars must be set before the tables are moved into the game server below. `levels`
        // is the sibling of the figures folder, so "assets/data/figures" gives
        // "assets/data/levels".
        tables->setLevelStars(
            LevelStarPoints::load(levels, tables->maxLocation(), PlayerModel::kLevelsInLocation, log));
        const std::size_t stars = tables->levelStars().size();
        if (stars == 0 && !settings.levelStarsOptional) {
            // Without them every claimed score would be booked unchecked.
            services->notices.push_back("game server not started: no level star points in " +
                                        levels.string() +
                                        " (install data/levels beside data/figures, or set "
                                        "\"level_stars_optional\": true)");
        } else {
            services->notices.push_back("game: star points of " + std::to_string(stars) +
                                        " levels read from " + levels.string());
            // `tables` is moved from here, which is why the star count was taken beforehand;
            // `settings` is copied, as the pages below still need it.
            services->game = registerGameServer(front, *services->storage, std::move(*tables), settings, log);
            // On PostgreSQL a command still holds its thread through the database's round trips.
            if (services->storage->kind() != "sqlite")
                front.setThreads(HttpFront::kThreadsForWaitingHandlers);
        }
    } else {
        services->notices.push_back("game server not started: " + tablesError +
                                    " (give --content with data/figures)");
    }
    // The operator's own pictures win over those built with the game (beside the program).
    std::vector<std::filesystem::path> posts{options.dataDir / "posts"};
    // The data folder stays first in the list, and the install folders follow in their given
    // order.
    for (const auto& folder : installFolders()) posts.push_back(folder / "web" / "posts");
    registerGamePages(front, std::move(posts), settings, log);
    services->mob = registerMobServer(front, *services->storage, settings, options.dataDir, log);
    return services;
}

}  // namespace nestora::server
