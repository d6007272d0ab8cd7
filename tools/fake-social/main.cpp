// nestora-fake-social: the loopback social networks of tests and of the play script.

#include <sys/stat.h>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include "tools/StandardOptions.h"
#include "tools/fake-social/FakeSocialProvider.h"

namespace {

// Runs a test server process from its command line. It checks the options and the seed before any
// port is opened, then hands the seed, the ports and an optional log sink to one provider object.
// The settings file is written after the provider has started, and the line with the bound ports
// comes last, so a script that waits for that line finds the settings in place. Signals only set a
// flag, which the main thread polls before it stops the provider.
constexpr const char* kProgram = "nestora-fake-social";
constexpr const char* kHelp =
    "Usage: nestora-fake-social --seed FILE [--vk-port N] [--ok-port N] [--mm-port N]\n"
    "                           [--log FILE] [--server-config FILE]\n"
    "\n"
    "Serves VK, Odnoklassniki and Mail.ru on 127.0.0.1, one port each (0 or none picks a free\n"
    "one), and prints \"listening vk=P ok=P mm=P\" once all listen. --log appends one JSON line a\n"
    "request; --server-config writes nestora-server's settings for checking the VK tokens\n"
    "(mode 0600). Runs until it is interrupted.\n";

volatile std::sig_atomic_t stopRequested = 0;

// Leaves `port` untouched on failure. The empty text needs its own test because strtol reads it as
// 0 with `end` at the terminator; "80x" fails since `end` stops at the x.
bool parsePort(const std::string& text, int& port) {
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || value < 0 || value > 65535) return false;
    port = static_cast<int>(value);
    return true;
}

bool writePrivate(const std::string& path, const std::string& text) {
    const std::string temporary = path + ".tmp";
    // A leftover temporary file would keep its old mode when reopened, since the umask counts only
    // when a file is created.
    std::remove(temporary.c_str());
    // With 077 masked out the new file starts as 0600, so its text is at no moment readable by
    // others. The umask belongs to the whole process, hence the restore on both ways out.
    const mode_t old = umask(077);
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out) {
            umask(old);
            return false;
        }
    }
    umask(old);
    chmod(temporary.c_str(), 0600);
    return std::rename(temporary.c_str(), path.c_str()) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (auto status = nestora::tools::answerStandardOption(argc, argv, kProgram, kHelp)) return *status;
    std::map<std::string, std::string> options;
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        static const char* kNames[] = {"--seed",    "--vk-port", "--ok-port",
                                       "--mm-port", "--log",     "--server-config"};
        const bool known = std::find(std::begin(kNames), std::end(kNames), name) != std::end(kNames);
        if (!known || i + 1 >= argc) {
            std::cerr << kProgram << ": "
                      << (known ? name + " needs a value" : "unknown option '" + name + "'") << "\n"
                      << kHelp;
            return 2;
        }
        // Takes the next argument whatever it looks like, and a repeated option keeps its last
        // value.
        options[name] = argv[++i];
    }
    if (!options.count("--seed")) {
        std::cerr << kProgram << ": --seed FILE is required\n";
        return 2;
    }
    nestora::fakesocial::FakeSocialProvider::Ports ports;
    for (auto [name, port] :
         {std::pair{"--vk-port", &ports.vk}, {"--ok-port", &ports.ok}, {"--mm-port", &ports.mm}}) {
        if (options.count(name) && !parsePort(options[name], *port)) {
            std::cerr << kProgram << ": " << name << " is a port from 0 to 65535\n";
            return 2;
        }
    }
    std::ifstream seedFile(options["--seed"], std::ios::binary);
    // With exceptions off, bad JSON gives a discarded value, which the is_object test below
    // refuses.
    const auto seed = nlohmann::json::parse(seedFile, nullptr, false);
    if (!seedFile.is_open() || !seed.is_object()) {
        std::cerr << kProgram << ": cannot read the seed " << options["--seed"] << " as a JSON object\n";
        return 2;
    }

    nestora::fakesocial::FakeSocialProvider provider(seed);
    std::ofstream logFile;
    std::mutex logMutex;
    if (options.count("--log")) {
        logFile.open(options["--log"], std::ios::app);
        if (!logFile) {
            std::cerr << kProgram << ": cannot write the log " << options["--log"] << "\n";
            return 2;
        }
        // The lock keeps lines from different threads whole, and the flush lets another process
        // read each one while the server runs.
        provider.setLogSink([&logFile, &logMutex](const std::string& line) {
            std::lock_guard lock(logMutex);
            logFile << line << "\n" << std::flush;
        });
    }
    if (!provider.start(ports)) {
        std::cerr << kProgram << ": a port is taken\n";
        return 1;
    }
    if (options.count("--server-config") &&
        !writePrivate(options["--server-config"], provider.serverSettings().dump(1) + "\n")) {
        std::cerr << kProgram << ": cannot write " << options["--server-config"] << "\n";
        return 1;
    }
    const auto bound = provider.ports();
    std::cout << "listening vk=" << bound.vk << " ok=" << bound.ok << " mm=" << bound.mm << std::endl;

    // The handler does no more than set the flag; stop() then runs as ordinary code, at most about
    // 100 ms later.
    std::signal(SIGINT, [](int) { stopRequested = 1; });
    std::signal(SIGTERM, [](int) { stopRequested = 1; });
    while (!stopRequested) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    provider.stop();
    return 0;
}
