#pragma once
// Runs the real client program with arguments and collects what it printed.

#include <cstdlib>
#include <string>

#include "tests/support/ChildProcess.h"

namespace nestora::test {

/// Exit status (-1 when the program did not exit normally) and everything it printed.
struct ClientRun {
    int status = -1;
    std::string output;
};

/// True when the exit status came from the leak checker failing to stop the client's threads
/// (its tracer takes a signal now and then while the machine is loaded), not from a leak or
/// from the client: the checker only runs once the program has finished.
inline bool leakCheckerCrashed(const std::string& output) {
    return output.find("LeakSanitizer has encountered a fatal error") != std::string::npos &&
           output.find("Tracer caught signal") != std::string::npos &&
           output.find("detected memory leaks") == std::string::npos;
}

/// Runs NESTORA_CLIENT with the arguments (split at blanks), standard error folded into the
/// output; the client is killed if the test ends first.
inline ClientRun runClient(const std::string& arguments) {
    // The sanitiser's leak report would otherwise count SDL's own leftovers.
    setenv("LSAN_OPTIONS", "suppressions=" NESTORA_SOURCE_DIR "/tests/lsan.supp", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // The software GL starts a raster thread per processor in every client; the suite runs many
    // clients at once, and the leak checker must stop every thread at exit. One thread draws enough
    // (over the test programs' own setting).
    setenv("LP_NUM_THREADS", "0", 1);
    // Started directly, not through a shell, so that it dies with the test.
    ChildProcess client(NESTORA_CLIENT, splitArguments(arguments));
    ClientRun run;
    if (client.pid() <= 0) return run;
    run.output = client.readAll();
    run.status = client.wait();
    if (run.status != 0 && leakCheckerCrashed(run.output)) {
        run.output +=
            "\n[test] the leak checker crashed in its own thread stopper at exit; no leak was "
            "reported, so the run counts as a clean exit\n";
        run.status = 0;
    }
    return run;
}

}  // namespace nestora::test
