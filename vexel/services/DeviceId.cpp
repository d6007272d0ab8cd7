#include "vexel/services/DeviceId.h"

#include <array>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <random>

#include "vexel/codec/Digest.h"
#include "vexel/runtime/LogSink.h"
#include "vexel/services/KeyValueStore.h"

namespace vexel {

namespace {
constexpr const char* kHardwarePrefix = "hw:";
constexpr const char* kInstallPrefix = "install:";

bool startsWith(const std::string& text, const char* prefix) {
    return text.rfind(prefix, 0) == 0;
}

// A stored source is outside input: accept only the two shapes this class writes.
bool isValidSource(const std::string& s) {
    if (startsWith(s, kHardwarePrefix)) return isUsableHardwareAddress(s.substr(3)) && s.size() < 128;
    if (startsWith(s, kInstallPrefix)) return s.size() == 8 + 32;
    return false;
}
}  // namespace

DeviceId::DeviceId(KeyValueStore& store, InterfaceList interfaces, InstallIdSource installId)
    : store_(store), interfaces_(std::move(interfaces)), installId_(std::move(installId)) {}

const std::string& DeviceId::id() {
    resolve();
    return id_;
}

const std::string& DeviceId::source() {
    resolve();
    return bareSource_;
}

std::string DeviceId::hardwareAddress() {
    resolve();
    return startsWith(source_, kHardwarePrefix) ? bareSource_ : std::string();
}

void DeviceId::resolve() {
    if (!id_.empty()) return;
    auto stored = store_.get(kStoreKey);
    if (stored && stored->is_string() && isValidSource(stored->get<std::string>())) {
        source_ = stored->get<std::string>();
    } else {
        if (stored) logLine("Stored device id source is damaged; choosing a new one");
        source_ = chooseSource();
        store_.set(kStoreKey, source_);
        store_.flush();  // the id must not change if the program dies before its next flush
    }
    bareSource_ = source_.substr(source_.find(':') + 1);
    id_ = md5Hex(bareSource_);
}

std::string DeviceId::chooseSource() {
    for (const auto& nic : interfaces_ ? interfaces_() : std::vector<NetworkInterface>{}) {
        if (nic.loopback || !isUsableHardwareAddress(nic.hardwareAddress)) continue;
        std::string address = nic.hardwareAddress;
        for (char& c : address) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return kHardwarePrefix + address;
    }
    std::string install = installId_ ? installId_() : randomInstallId();
    if (install.size() != 32) install = md5Hex(install);
    return kInstallPrefix + install;
}

std::string DeviceId::randomInstallId() {
    Bytes bytes(16);
    std::ifstream urandom("/dev/urandom", std::ios::binary);
    if (!urandom.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
        std::random_device device;
        for (auto& b : bytes) b = static_cast<std::uint8_t>(device());
    }
    return toHex(bytes);
}

}  // namespace vexel
