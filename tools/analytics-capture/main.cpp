// nestora-analytics-capture --port N --log FILE [--fail TYPE]...: the analytics collector's
// stand-in on loopback, until it is ended by a signal.

#include <pthread.h>
#include <signal.h>

#include <cstdlib>
#include <iostream>
#include <set>
#include <string>

#include "tools/StandardOptions.h"
#include "tools/analytics-capture/CaptureEndpoint.h"

namespace {

constexpr const char* kHelp =
    "nestora-analytics-capture --port N --log FILE [--fail TYPE]...\n"
    "  Serves the analytics collector (/KEY/TYPE/), the app-start record (/track_app_start) and\n"
    "  the statistics page (/track.php) on 127.0.0.1:N (0: a free port, printed on standard\n"
    "  output), writing each request as one JSON line to FILE. --fail TYPE answers 503 to that\n"
    "  message type (track_app_start and track.php name the other two pages).\n";

}  // namespace

int main(int argc, char** argv) {
    if (auto status = nestora::tools::answerStandardOption(argc, argv, "nestora-analytics-capture", kHelp))
        return *status;
    int port = -1;
    std::string log;
    std::set<std::string> failing;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (i + 1 >= argc) {
            std::cerr << "nestora-analytics-capture: " << option << " needs a value\n" << kHelp;
            return 2;
        }
        const std::string value = argv[++i];
        if (option == "--port") {
            port = std::atoi(value.c_str());
        } else if (option == "--log") {
            log = value;
        } else if (option == "--fail") {
            failing.insert(value);
        } else {
            std::cerr << "nestora-analytics-capture: unknown option " << option << "\n" << kHelp;
            return 2;
        }
    }
    if (port < 0 || port > 65535 || log.empty()) {
        std::cerr << kHelp;
        return 2;
    }
    // The stop signals are taken by sigwait below, never by a handler (a handler's stop would
    // join the serving thread while the main thread is joining it): the serving thread
    // inherits the blocked mask.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    nestora::tools::CaptureEndpoint endpoint(log, failing);
    if (!endpoint.start(port)) {
        std::cerr << "nestora-analytics-capture: cannot listen on 127.0.0.1:" << port << "\n";
        return 1;
    }
    std::cout << endpoint.port() << std::endl;
    int signalNumber = 0;
    sigwait(&stopSignals, &signalNumber);
    endpoint.stop();
    return 0;
}
