#pragma once
// The machine's network interfaces and their hardware addresses.

#include <string>
#include <vector>

namespace vexel {

/// One interface: its name and its hardware address as lowercase "aa:bb:cc:dd:ee:ff" text
/// (empty when it has none).
struct NetworkInterface {
    std::string name;
    std::string hardwareAddress;
    bool loopback = false;
};

/// The interfaces of this machine, sorted by name.
std::vector<NetworkInterface> listNetworkInterfaces();

}  // namespace vexel
