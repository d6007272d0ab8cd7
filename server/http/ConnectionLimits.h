#pragma once
// Bounds on what one connection may take of the server's workers.

namespace nestora::server {

/// Operator limits on accepted connections ("connections_per_address", "request_read_seconds",
/// "stalled_connection_seconds"); a 0 turns the first two off.
struct ConnectionLimits {
    /// Connections one address may have open at once; beyond it a new one is closed unanswered.
    /// Half the front's workers: one address never takes them all, and a client fetching its
    /// content over many connections at once (while old ones wait out their idle time) is
    /// not cut.
    int perAddress = 64;
    /// A request (head and body) must arrive whole within this many seconds of its first byte.
    int requestReadSeconds = 60;
    /// A read or write that waits longer than this closes the connection (at least 1).
    int stalledSeconds = 10;
    /// A kept-alive connection with no new request for this long is closed.
    int idleSeconds = 1;
};

}  // namespace nestora::server
