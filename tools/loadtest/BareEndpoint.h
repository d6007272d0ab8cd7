#pragma once
// The yardstick of a load run: the server's own HTTP front serving one handler that answers a
// fixed body, driven the same way as the game server.

#include <cstdint>

namespace nestora::loadtest {

/// What the bare endpoint did under the load.
struct BareResult {
    std::int64_t answered = 0;
    double seconds = 0;
    double perSecond() const { return seconds > 0 ? static_cast<double>(answered) / seconds : 0; }
};

/// Starts a bare endpoint on a free loopback port on the server's front, and has `players` clients post a
/// command-sized form to it as fast as it answers for `seconds`.
BareResult measureBareEndpoint(int players, int seconds);

}  // namespace nestora::loadtest
