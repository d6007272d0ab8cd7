#pragma once
// The desktop's answers to what the game asks about the device.

#include <string>
#include <vector>

namespace nestora {

struct ClientOptions;

/// The files the machine id is read from: the system's, or in test builds the one file named
/// by NESTORA_MACHINE_ID_FILE (so end-to-end runs can play several machines).
std::vector<std::string> machineIdPaths();

/// Installs the device identity of this machine and user into DeviceInfo::platform(): the
/// stable identifier kept in "as/uinfo" and the device key made from it. A test build's
/// `--device-id` stands in for the identifier (and its key) instead.
void installDesktopIdentity(const ClientOptions& options);

}  // namespace nestora
