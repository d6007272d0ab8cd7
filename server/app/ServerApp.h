#pragma once
// nestora-server's wiring: options, storage folder and the HTTP front with its services.

#include <memory>
#include <string>

#include "server/app/ServerOptions.h"
#include "server/game/GameServices.h"
#include "server/http/HttpFront.h"

namespace nestora::server {

/// The running server. Services register their routes on front() before start().
class ServerApp {
public:
    explicit ServerApp(ServerOptions options, LogFn log = {});
    ~ServerApp();

    /// Creates the data folder and starts listening. False (with the reason in error()) on failure.
    bool start();
    void stop();
    int port() const { return front_.port(); }
    const std::string& error() const { return error_; }
    HttpFront& front() { return front_; }
    const ServerOptions& options() const { return options_; }

private:
    void registerRoutes();

    ServerOptions options_;
    LogFn log_;
    HttpFront front_;
    std::unique_ptr<GameServices> game_;
    std::string error_;
};

}  // namespace nestora::server
