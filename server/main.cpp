// nestora-server: game server, mob server and content-update server.
#include <signal.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "server/app/LogWriter.h"
#include "server/app/ServerApp.h"
#include "server/app/ServerOptions.h"
#include "server/app/ServerVersion.h"
#include "server/storage/StoreCopy.h"

namespace {

// "log_flush_every_line": true in the settings file puts every line out before the request
// goes on; by default lines are written in batches (a system call per line costs more than
// the request). A terminal always gets each line at once.
bool flushEveryLine(const std::filesystem::path& configFile) {
    if (isatty(fileno(stdout))) return true;
    if (configFile.empty()) return false;
    std::ifstream in(configFile);
    nlohmann::json config = nlohmann::json::parse(in, nullptr, false);
    if (!config.is_object()) return false;
    auto it = config.find("log_flush_every_line");
    return it != config.end() && it->is_boolean() && it->get<bool>();
}

}  // namespace

int main(int argc, char** argv) {
    using namespace nestora::server;
    std::vector<std::string> args(argv + 1, argv + argc);
    ParsedOptions parsed = parseServerOptions(args, [](const char* name) { return std::getenv(name); });
    if (!parsed.options) {
        std::fprintf(stderr, "nestora-server: %s\n%s", parsed.error.c_str(), serverUsage().c_str());
        return 2;
    }
    if (parsed.options->help) {
        std::printf("%s", serverUsage().c_str());
        return 0;
    }
    if (parsed.options->version) {
        std::printf("%s\n", versionLine().c_str());
        return 0;
    }

    if (!parsed.options->migrateTo.empty()) {
        const bool copied =
            copySqliteToPostgresql(parsed.options->dataDir, parsed.options->migrateTo,
                                   [](const std::string& line) { std::printf("%s\n", line.c_str()); });
        return copied ? 0 : 1;
    }

    // The stop signals are taken by sigwait below, never by a handler: every thread started
    // from here on inherits the blocked mask.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    signal(SIGPIPE, SIG_IGN);

    LogWriter logWriter(stdout, flushEveryLine(parsed.options->configFile));
    auto logToStdout = [&logWriter](const std::string& line) { logWriter.write(line); };
    ServerApp app(*parsed.options, logToStdout);
    if (!app.start()) {
        logWriter.flush();
        std::fprintf(stderr, "nestora-server: %s\n", app.error().c_str());
        return 1;
    }
    int signalNumber = 0;
    sigwait(&stopSignals, &signalNumber);
    logToStdout(std::string("stopping on ") + (signalNumber == SIGINT ? "SIGINT" : "SIGTERM"));
    app.stop();
    return 0;
}
