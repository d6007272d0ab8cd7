// nestora-loadtest: drives signed game-server commands from many simulated players and prints
// commands_per_s, p99_ms, lost, duplicated and failed on its last line; with --baseline also the
// throughput of a bare endpoint on the server's own HTTP front and the server's ratio to it.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

#include <sys/resource.h>
#include "tools/StandardOptions.h"

#include "tools/loadtest/BareEndpoint.h"
#include "tools/loadtest/LoadPlayer.h"
#include "tools/loadtest/SlowClients.h"

namespace {

struct Options {
    int players = 64;
    int seconds = 10;
    std::string server = "http://127.0.0.1:8707";
    /// Instances on one database: player i plays on servers[i % n] (`--servers URL,URL,...`).
    std::vector<std::string> servers;
    /// Every player moves to the next instance of `servers` halfway through the run.
    bool moveHalfway = false;
    bool baseline = false;
    int slowConnections = 0;
    int slowAddresses = 1;
    std::string probeFrom;
};

// The port of "http://HOST:PORT".
int portOf(const std::string& url) {
    const auto colon = url.rfind(':');
    return colon == std::string::npos ? 80 : std::atoi(url.c_str() + colon + 1);
}

bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string name = argv[i];
        if (name == "--baseline") {
            o.baseline = true;
            continue;
        }
        if (name == "--move-halfway") {
            o.moveHalfway = true;
            continue;
        }
        if (i + 1 >= argc) return false;
        std::string value = argv[++i];
        if (name == "--players") {
            o.players = std::atoi(value.c_str());
        } else if (name == "--seconds") {
            o.seconds = std::atoi(value.c_str());
        } else if (name == "--server") {
            o.server = value;
        } else if (name == "--servers") {
            o.servers.clear();
            for (std::size_t from = 0; from <= value.size();) {
                const std::size_t comma = std::min(value.find(',', from), value.size());
                if (comma > from) o.servers.push_back(value.substr(from, comma - from));
                from = comma + 1;
            }
            if (o.servers.empty()) return false;
            o.server = o.servers.front();
        } else if (name == "--slow-connections") {
            o.slowConnections = std::atoi(value.c_str());
        } else if (name == "--slow-addresses") {
            o.slowAddresses = std::atoi(value.c_str());
        } else if (name == "--probe-from") {
            o.probeFrom = value;
        } else {
            return false;
        }
    }
    return o.players > 0 && o.players <= 10000 && o.seconds > 0 && o.slowConnections >= 0 &&
           o.slowConnections <= 10000 && o.slowAddresses > 0 && o.slowAddresses <= 250 * 256;
}

// Processor time of the whole process so far (user and system), in seconds.
double processorSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

}  // namespace

const char* kHelp =
    "Usage: nestora-loadtest [--players N] [--seconds S] [--server URL] [--baseline]\n"
    "                        [--servers URL,URL,... [--move-halfway]]\n"
    "                        [--slow-connections N [--slow-addresses K] [--probe-from ADDRESS]]\n"
    "  --servers URL,...     instances on one database: player i plays on the (i mod n)-th\n"
    "  --move-halfway        and every player moves on to the next instance halfway through\n"
    "  --slow-connections N  also hold N connections that drip a request's head, a byte every two\n"
    "                        seconds, from the loopback addresses 127.0.0.2 up (K of them, default 1)\n"
    "  --probe-from ADDRESS  once they are open, time how long a request from ADDRESS waits to be\n"
    "                        answered (probe_wait_ms, -1: never within the run)\n";

int main(int argc, char** argv) {
    if (auto done = nestora::tools::answerStandardOption(argc, argv, "nestora-loadtest", kHelp)) return *done;
    Options options;
    if (!parse(argc, argv, options)) {
        std::fputs(kHelp, stderr);
        return 2;
    }
    // Fresh players for every run, so earlier runs do not change the checks.
    const std::string run = std::to_string(std::time(nullptr));
    nestora::loadtest::SlowClients slow(portOf(options.server), options.slowConnections,
                                        options.slowAddresses, std::chrono::seconds(2));
    if (options.slowConnections > 0) slow.start();
    long probeWaitMs = -1;
    std::thread probe;
    if (!options.probeFrom.empty()) {
        probe = std::thread([&] {
            probeWaitMs = nestora::loadtest::firstAnswerFrom(options.probeFrom, portOf(options.server),
                                                             std::chrono::seconds(options.seconds));
        });
    }
    std::atomic<bool> stop{false};
    std::atomic<bool> moveNow{false};
    std::vector<nestora::loadtest::PlayerResult> results(static_cast<size_t>(options.players));
    std::vector<std::thread> threads;
    auto started = std::chrono::steady_clock::now();
    const double cpuBefore = processorSeconds();
    for (int i = 0; i < options.players; ++i) {
        threads.emplace_back([&, i] {
            const std::string& server =
                options.servers.empty() ? options.server
                                        : options.servers[static_cast<size_t>(i) % options.servers.size()];
            nestora::loadtest::LoadPlayer player(server, "load" + run + "-" + std::to_string(i));
            results[static_cast<size_t>(i)] = player.run(stop);
        });
    }
    if (options.moveHalfway) {
        std::this_thread::sleep_for(std::chrono::milliseconds(options.seconds * 500));
        moveNow = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(options.seconds * 500));
    } else {
        std::this_thread::sleep_for(std::chrono::seconds(options.seconds));
    }
    stop = true;
    for (auto& t : threads) t.join();
    double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    const double cpuSpent = processorSeconds() - cpuBefore;

    if (probe.joinable()) probe.join();
    const nestora::loadtest::SlowResult slowSeen = slow.stop();

    std::int64_t answered = 0, lost = 0, duplicated = 0, failed = 0;
    std::vector<double> latencies;
    for (const auto& r : results) {
        answered += r.answered;
        lost += r.lost;
        duplicated += r.duplicated;
        failed += r.failed;
        latencies.insert(latencies.end(), r.latenciesMs.begin(), r.latenciesMs.end());
    }
    double p99 = 0;
    if (!latencies.empty()) {
        size_t at =
            std::min(latencies.size() - 1, static_cast<size_t>(static_cast<double>(latencies.size()) * 0.99));
        std::nth_element(latencies.begin(), latencies.begin() + static_cast<std::ptrdiff_t>(at),
                         latencies.end());
        p99 = latencies[at];
    }
    // The tool shares the machine with the server: its own processor time a command says how
    // much of the machine it left the server.
    std::printf("players=%d seconds=%.1f answered=%lld tool_cpu_us_per_command=%.0f\n", options.players,
                elapsed, static_cast<long long>(answered),
                answered > 0 ? cpuSpent * 1e6 / static_cast<double>(answered) : 0.0);
    const double perSecond = static_cast<double>(answered) / elapsed;
    if (options.slowConnections > 0 || !options.probeFrom.empty())
        std::printf("slow_held=%d slow_reopened=%d probe_wait_ms=%ld\n", slowSeen.held, slowSeen.reopened,
                    probeWaitMs);
    std::printf("commands_per_s=%.0f p99_ms=%.1f lost=%lld duplicated=%lld failed=%lld", perSecond, p99,
                static_cast<long long>(lost), static_cast<long long>(duplicated),
                static_cast<long long>(failed));
    if (options.baseline) {
        // Measured after the server's run, on the same machine, with as many clients.
        const auto bare = nestora::loadtest::measureBareEndpoint(options.players, options.seconds);
        std::printf(" baseline_per_s=%.0f ratio=%.2f", bare.perSecond(),
                    bare.perSecond() > 0 ? perSecond / bare.perSecond() : 0.0);
    }
    std::printf("\n");
    return lost == 0 && duplicated == 0 ? 0 : 1;
}
