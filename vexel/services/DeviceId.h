#pragma once
// A stable identifier of this installation.

#include <functional>
#include <string>
#include <vector>

#include "vexel/services/NetworkInterfaces.h"

namespace vexel {

class KeyValueStore;

/// The device identifier: the MD5 (32 lowercase hex digits) of a source text chosen once
/// and kept in a store (as "hw:<address>" or "install:<hex>"), so the id never changes afterwards even when
/// the network hardware does. The source is the hardware address of the first non-loopback interface, in name
/// order, whose address is not all zeros; without one, a random install id drawn from the
/// system's entropy (never from the program's seeded random source, which headless runs
/// share).
class DeviceId {
public:
    using InterfaceList = std::function<std::vector<NetworkInterface>()>;
    using InstallIdSource = std::function<std::string()>;

    /// An id kept in store; the interface list and the install-id source are injectable.
    explicit DeviceId(KeyValueStore& store, InterfaceList interfaces = listNetworkInterfaces,
                      InstallIdSource installId = randomInstallId);

    /// The id, "d41d8cd98f00b204e9800998ecf8427e"-shaped. Chosen and stored on first use.
    const std::string& id();
    /// The text the id is the digest of: a hardware address or a 32-hex-digit install id.
    const std::string& source();
    /// The hardware address the id came from, or empty when it came from an install id.
    std::string hardwareAddress();

    /// 16 bytes of /dev/urandom as hex (the random device when that cannot be read).
    static std::string randomInstallId();

    static constexpr const char* kStoreKey = "deviceIdSource";

private:
    void resolve();
    std::string chooseSource();

    KeyValueStore& store_;
    InterfaceList interfaces_;
    InstallIdSource installId_;
    std::string source_;
    std::string bareSource_;
    std::string id_;
};

}  // namespace vexel
