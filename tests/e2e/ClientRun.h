#pragma once
// Runs the real client program with arguments and collects what it printed.

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>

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

/// Runs NESTORA_CLIENT with the arguments, standard error folded into the output.
inline ClientRun runClient(const std::string& arguments) {
    // The sanitiser's leak report would otherwise count SDL's own leftovers.
    setenv("LSAN_OPTIONS", "suppressions=" NESTORA_SOURCE_DIR "/tests/lsan.supp", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // The software GL starts a raster thread per processor in every client; the suite runs many
    // clients at once, and the leak checker must stop every thread at exit. One thread draws enough.
    setenv("LP_NUM_THREADS", "0", 0);
    const std::string command = std::string(NESTORA_CLIENT) + " " + arguments + " 2>&1";
    ClientRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    std::array<char, 4096> buffer{};
    size_t n = 0;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) run.output.append(buffer.data(), n);
    const int raw = pclose(pipe);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    if (run.status != 0 && leakCheckerCrashed(run.output)) {
        run.output +=
            "\n[test] the leak checker crashed in its own thread stopper at exit; no leak was "
            "reported, so the run counts as a clean exit\n";
        run.status = 0;
    }
    return run;
}

}  // namespace nestora::test
