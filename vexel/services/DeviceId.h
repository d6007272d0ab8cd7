#pragma once
// A stable identifier of this installation, and the key that proves it.

#include <functional>
#include <string>

#include "vexel/services/MachineIdentity.h"

namespace vexel {

class KeyValueStore;

/// The device identifier: the MD5 (32 lowercase hex digits) of a source text chosen once and
/// kept in a store (as "machine:<hex>" or "install:<hex>"), so the id never changes afterwards.
/// The source is this application's hash of the machine id and the user id, so a reinstall on
/// one machine and user finds the same id while other machines and users get their own; a
/// machine without an id gets a random install id drawn from the system's entropy (never from
/// the program's seeded random source, which headless runs share).
class DeviceId {
public:
    using InstallIdSource = std::function<std::string()>;

    /// An id kept in store; the machine identity and the install-id source are injectable.
    explicit DeviceId(KeyValueStore& store, MachineIdentity machine = MachineIdentity(),
                      InstallIdSource installId = randomInstallId);

    /// The id, "d41d8cd98f00b204e9800998ecf8427e"-shaped. Chosen and stored on first use.
    const std::string& id();
    /// The text the id is the digest of: 64 hex digits from the machine, or a 32-hex-digit
    /// install id. It stays on the device (only its digest is sent).
    const std::string& source();
    /// True when the source came from the machine's id rather than a random draw.
    bool fromMachine();
    /// The device key that signs requests (64 hex digits): a keyed hash of the stored source,
    /// so it follows the id and cannot be computed from the id alone.
    std::string deviceKey();
    /// The device key of a source text.
    static std::string deviceKeyOf(const std::string& source);

    /// 16 bytes of /dev/urandom as hex (the random device when that cannot be read).
    static std::string randomInstallId();

    static constexpr const char* kStoreKey = "deviceIdSource";

private:
    void resolve();
    std::string chooseSource();

    KeyValueStore& store_;
    MachineIdentity machine_;
    InstallIdSource installId_;
    std::string source_;
    std::string bareSource_;
    std::string id_;
};

}  // namespace vexel
