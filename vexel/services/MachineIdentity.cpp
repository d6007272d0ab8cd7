#include "vexel/services/MachineIdentity.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <fstream>

#include "vexel/codec/Digest.h"

namespace vexel {

namespace {
// Distinct labels keep this program's hashes apart from any other program's use of the id.
constexpr const char* kDeviceIdLabel = "nestora/device-id/v1/user=";
constexpr std::size_t kMachineIdLength = 32;
// The file is one line; anything longer is not a machine id and is not read further.
constexpr std::size_t kMaxFileBytes = 128;

std::optional<std::string> parseMachineId(std::string text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
    if (text.size() != kMachineIdLength) return std::nullopt;
    for (char& c : text) {
        if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    // An image not yet booted holds zeros; every such machine would share one id.
    if (std::all_of(text.begin(), text.end(), [](char c) { return c == '0'; })) return std::nullopt;
    return text;
}
}  // namespace

std::vector<std::string> MachineIdentity::defaultMachineIdPaths() {
    return {"/etc/machine-id", "/var/lib/dbus/machine-id"};
}

std::string MachineIdentity::currentUserId() {
    return std::to_string(static_cast<unsigned long>(::getuid()));
}

MachineIdentity::MachineIdentity(std::vector<std::string> machineIdPaths, std::string userId)
    : machineId_(readMachineId(machineIdPaths)), userId_(std::move(userId)) {}

std::optional<std::string> MachineIdentity::readMachineId(const std::vector<std::string>& paths) {
    for (const auto& path : paths) {
        std::ifstream in(path, std::ios::binary);
        if (!in) continue;
        std::string text(kMaxFileBytes, '\0');
        in.read(text.data(), static_cast<std::streamsize>(text.size()));
        text.resize(static_cast<std::size_t>(in.gcount()));
        if (auto id = parseMachineId(text)) return id;
    }
    return std::nullopt;
}

std::string MachineIdentity::deviceIdSource() const {
    if (!machineId_) return {};
    return hmacSha256Hex(*machineId_, kDeviceIdLabel + userId_);
}

}  // namespace vexel
