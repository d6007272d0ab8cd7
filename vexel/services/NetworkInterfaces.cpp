/*
 * Lists interfaces by merging what getifaddrs reports, which is one entry per address and not per
 * interface. A map keyed by name joins the entries and gives the sorted order of the result. A
 * failed query gives an empty list.
 */
#include "vexel/services/NetworkInterfaces.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include <ifaddrs.h>
#include <net/if.h>
#include <netpacket/packet.h>
#include <sys/socket.h>

namespace vexel {

namespace {
std::string formatAddress(const unsigned char* bytes, int length) {
    std::string out;
    for (int i = 0; i < length; ++i) {
        // Room for a colon, two hex digits and the terminator.
        char buf[4];
        std::snprintf(buf, sizeof buf, i == 0 ? "%02x" : ":%02x", bytes[i]);
        out += buf;
    }
    return out;
}
}  // namespace

std::vector<NetworkInterface> listNetworkInterfaces() {
    std::map<std::string, NetworkInterface> byName;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return {};
    for (ifaddrs* it = list; it; it = it->ifa_next) {
        if (!it->ifa_name) continue;
        // An interface with a link-level and an IPv4 entry arrives twice under one name; fields
        // set by the first must survive the second.
        auto& entry = byName[it->ifa_name];
        entry.name = it->ifa_name;
        entry.loopback = entry.loopback || (it->ifa_flags & IFF_LOOPBACK) != 0;
        if (it->ifa_addr && it->ifa_addr->sa_family == AF_PACKET) {
            const auto* ll = reinterpret_cast<const sockaddr_ll*>(it->ifa_addr);
            // sll_halen may claim more bytes than sll_addr can hold, so the smaller count wins.
            int length = std::min<int>(ll->sll_halen, static_cast<int>(sizeof ll->sll_addr));
            entry.hardwareAddress = formatAddress(ll->sll_addr, length);
        }
    }
    freeifaddrs(list);
    std::vector<NetworkInterface> out;
    out.reserve(byName.size());
    for (auto& entry : byName) out.push_back(std::move(entry.second));
    return out;
}

}  // namespace vexel
