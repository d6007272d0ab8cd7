#pragma once
// Bounds on what one connection may take of the server's workers.

namespace nestora::server {

/// Operator limits on accepted connections ("max_connections", "connections_per_address",
/// "request_read_seconds", "stalled_connection_seconds"); a 0 turns the first three off.
struct ConnectionLimits {
    /// Connections open at once from all addresses; beyond it a new one is closed unanswered.
    /// A waiting connection costs a socket and a few kilobytes, no thread: the bound is the
    /// process's open files (the front lowers it to fit them).
    int total = 10000;
    /// Connections one address may have open at once; beyond it a new one is closed unanswered.
    /// One address never takes every connection, and a client fetching its content over many
    /// connections at once (while old ones wait out their idle time) is not cut.
    int perAddress = 64;
    /// A request (head and body) must arrive whole within this many seconds of its first byte.
    int requestReadSeconds = 60;
    /// A read or write that waits longer than this closes the connection (at least 1).
    int stalledSeconds = 10;
    /// A kept-alive connection with no new request for this long is closed.
    int idleSeconds = 1;
};

}  // namespace nestora::server
