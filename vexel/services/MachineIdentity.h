#pragma once
// Who this machine and its user are, as the operating system tells it.

#include <optional>
#include <string>
#include <vector>

namespace vexel {

/// The machine's id (/etc/machine-id, else /var/lib/dbus/machine-id) and the user's id, and
/// the application-specific hashes made of them. The raw machine id is never handed out: other
/// programs may use it for their own purposes, so only keyed hashes of it leave this class.
class MachineIdentity {
public:
    /// The files the machine id is read from, in order.
    static std::vector<std::string> defaultMachineIdPaths();
    /// The numeric id of the user running the program, as decimal text.
    static std::string currentUserId();

    explicit MachineIdentity(std::vector<std::string> machineIdPaths = defaultMachineIdPaths(),
                             std::string userId = currentUserId());

    /// True when one of the files held a well-formed machine id (32 hex digits, not all zeros).
    bool hasMachineId() const { return machineId_.has_value(); }
    /// This application's id of the machine and user: 64 hex digits, the same on every run and
    /// install for one machine and user, different between machines and between users. Empty
    /// without a machine id.
    std::string deviceIdSource() const;

    /// The first well-formed machine id among the files, lower case, or nothing.
    static std::optional<std::string> readMachineId(const std::vector<std::string>& paths);

private:
    std::optional<std::string> machineId_;
    std::string userId_;
};

}  // namespace vexel
