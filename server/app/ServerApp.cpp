/*
 * Brings the server up in a fixed order around one HTTP front. The constructor registers the
 * health and update routes, then start() makes the data folder, starts the game services and opens
 * the port last, so no request arrives before the store exists. A failing step leaves its reason
 * in error_ and returns false.
 */
#include "server/app/ServerApp.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <system_error>

#include "server/app/ServerVersion.h"
#include "server/game/GameServices.h"
#include "server/storage/Storage.h"
#include "server/update/UpdateService.h"

namespace nestora::server {

namespace {
LogFn orStderr(LogFn log) {
    if (log) return log;
    return [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); };
}
}  // namespace

// front_ is built from log_, so log_ must stay declared before front_ in the class.
ServerApp::ServerApp(ServerOptions options, LogFn log)
    : options_(std::move(options)), log_(orStderr(std::move(log))), front_(log_) {
    registerRoutes();
}

ServerApp::~ServerApp() {
    stop();
}

void ServerApp::registerRoutes() {
    front_.get("/health", [this](const HttpRequest&, HttpResponse& res) {
        nlohmann::json body = {{"status", "ok"}, {"version", versionLine()}};
        // The services start before the front listens: once it answers, the store is there.
        if (game_ && game_->storage) body["store"] = std::string(game_->storage->kind());
        res.setContent(body.dump(-1, ' ', true), "application/json");
    });
    registerUpdateService(front_, options_, log_);
}

bool ServerApp::start() {
    std::error_code ec;
    std::filesystem::create_directories(options_.dataDir, ec);
    if (ec || !std::filesystem::is_directory(options_.dataDir)) {
        error_ = "cannot create data folder " + options_.dataDir.string() + (ec ? ": " + ec.message() : "");
        return false;
    }
    // A start() repeated after a failed listen keeps the services it already has.
    if (!game_ && !(game_ = startGameServices(front_, options_, log_, error_))) return false;
    if (front_.start(options_.host, options_.port) < 0) {
        error_ = "cannot listen on " + options_.host + ":" + std::to_string(options_.port);
        return false;
    }
    // Logs the front's own port, since options_.port may be 0, which picks a free one.
    log_("listening on " + options_.host + ":" + std::to_string(front_.port()));
    for (const auto& notice : game_->notices) log_(notice);
    return true;
}

void ServerApp::stop() {
    front_.stop();
}

}  // namespace nestora::server
