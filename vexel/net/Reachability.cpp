/*
 * Decides whether a host can be reached by asking the kernel for a route, without sending a
 * packet. The target is cut down to its host part; a numeric address is checked itself, while a
 * name or an empty target is judged by probing for a default route over IPv4 and then IPv6. The
 * instance in use is shared by the whole process and created on first demand.
 */
#include "vexel/net/Reachability.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

namespace vexel {

namespace {

// Documentation addresses (never routed to a real host): a route to them is a default route.
constexpr const char* kProbeV4 = "192.0.2.1";
constexpr const char* kProbeV6 = "2001:db8::1";

bool routeTo(const sockaddr* address, socklen_t length) {
    int fd = ::socket(address->sa_family, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    // Connecting a datagram socket only makes the kernel choose a route and record the peer, so it
    // returns at once and fails when no route exists.
    bool ok = ::connect(fd, address, length) == 0;
    ::close(fd);
    return ok;
}

bool routeToNumeric(const std::string& host) {
    sockaddr_in v4{};
    v4.sin_family = AF_INET;
    v4.sin_port = htons(9);
    if (inet_pton(AF_INET, host.c_str(), &v4.sin_addr) == 1) {
        if ((ntohl(v4.sin_addr.s_addr) >> 24) == 127) return true;
        return routeTo(reinterpret_cast<sockaddr*>(&v4), sizeof v4);
    }
    sockaddr_in6 v6{};
    v6.sin6_family = AF_INET6;
    v6.sin6_port = htons(9);
    if (inet_pton(AF_INET6, host.c_str(), &v6.sin6_addr) == 1) {
        if (IN6_IS_ADDR_LOOPBACK(&v6.sin6_addr)) return true;
        return routeTo(reinterpret_cast<sockaddr*>(&v6), sizeof v6);
    }
    return false;
}

/// The host part of "host", "host:port", "[v6]:port" or a bare v6 address.
std::string hostPart(const std::string& text) {
    if (!text.empty() && text.front() == '[') {
        auto end = text.find(']');
        return end == std::string::npos ? text.substr(1) : text.substr(1, end - 1);
    }
    // A single colon separates a port, so "h:80" gives "h". Two or more mean a bare IPv6 address,
    // so "::1" is returned whole.
    auto colon = text.find(':');
    if (colon != std::string::npos && text.find(':', colon + 1) == std::string::npos)
        return text.substr(0, colon);
    return text;
}

bool isNumeric(const std::string& host) {
    // Sized for an IPv6 address, which also leaves room for the shorter IPv4 form.
    unsigned char buffer[sizeof(in6_addr)];
    return inet_pton(AF_INET, host.c_str(), buffer) == 1 || inet_pton(AF_INET6, host.c_str(), buffer) == 1;
}

std::shared_ptr<Reachability>& installed() {
    static std::shared_ptr<Reachability> current;
    return current;
}

}  // namespace

bool RouteReachability::isReachable(const std::string& target) {
    std::string host = hostPart(target);
    if (host == "localhost") return true;
    if (!host.empty() && isNumeric(host)) return routeToNumeric(host);
    // One address family with a route is enough, so a machine with only IPv6 still counts as
    // connected.
    return routeToNumeric(kProbeV4) || routeToNumeric(kProbeV6);
}

Reachability& reachability() {
    auto& current = installed();
    if (!current) current = std::make_shared<RouteReachability>();
    return *current;
}

void setReachability(std::shared_ptr<Reachability> reachability) {
    installed() = std::move(reachability);
}

}  // namespace vexel
