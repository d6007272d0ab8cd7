// nestora-server: game server, mob server and content-update server.
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "server/app/ServerApp.h"
#include "server/app/ServerOptions.h"
#include "server/app/ServerVersion.h"

namespace {

void logToStdout(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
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

    // The stop signals are taken by sigwait below, never by a handler: every thread started
    // from here on inherits the blocked mask.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    signal(SIGPIPE, SIG_IGN);

    ServerApp app(*parsed.options, logToStdout);
    if (!app.start()) {
        std::fprintf(stderr, "nestora-server: %s\n", app.error().c_str());
        return 1;
    }
    int signalNumber = 0;
    sigwait(&stopSignals, &signalNumber);
    logToStdout(std::string("stopping on ") + (signalNumber == SIGINT ? "SIGINT" : "SIGTERM"));
    app.stop();
    return 0;
}
