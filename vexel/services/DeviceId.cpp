/*
 * Derives the device id and the device key from one source text kept in a store. The accessors go
 * through resolve(), which accepts a well-formed stored source or chooses, stores and flushes a
 * new one. The prefix only records where the source came from; the digests are taken from the text
 * after it.
 */
#include "vexel/services/DeviceId.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <random>

#include "vexel/codec/Digest.h"
#include "vexel/runtime/LogSink.h"
#include "vexel/services/KeyValueStore.h"

namespace vexel {

namespace {
// Both prefixes are 8 characters long, the offset at which isValidSource() starts checking digits.
constexpr const char* kMachinePrefix = "machine:";
constexpr const char* kInstallPrefix = "install:";
// Changing this label would change the device keys while leaving the ids as they are.
constexpr const char* kDeviceKeyLabel = "nestora/device-key/v1";

bool startsWith(const std::string& text, const char* prefix) {
    return text.rfind(prefix, 0) == 0;
}

bool isLowerHex(const std::string& s, std::size_t from, std::size_t length) {
    // The exact size is tested first, so the iterator below stays within the text. A machine
    // source must have 8 + 64 = 72 characters.
    return s.size() == from + length &&
           std::all_of(s.begin() + static_cast<std::ptrdiff_t>(from), s.end(), [](char c) {
               return std::isdigit(static_cast<unsigned char>(c)) || (c >= 'a' && c <= 'f');
           });
}

// A stored source is outside input: accept only the two shapes this class writes.
bool isValidSource(const std::string& s) {
    if (startsWith(s, kMachinePrefix)) return isLowerHex(s, 8, 64);
    if (startsWith(s, kInstallPrefix)) return isLowerHex(s, 8, 32);
    return false;
}
}  // namespace

DeviceId::DeviceId(KeyValueStore& store, MachineIdentity machine, InstallIdSource installId)
    : store_(store), machine_(std::move(machine)), installId_(std::move(installId)) {}

const std::string& DeviceId::id() {
    resolve();
    return id_;
}

const std::string& DeviceId::source() {
    resolve();
    return bareSource_;
}

bool DeviceId::fromMachine() {
    resolve();
    return startsWith(source_, kMachinePrefix);
}

std::string DeviceId::deviceKey() {
    resolve();
    return deviceKeyOf(bareSource_);
}

std::string DeviceId::deviceKeyOf(const std::string& source) {
    return hmacSha256Hex(source, kDeviceKeyLabel);
}

void DeviceId::resolve() {
    // id_ is assigned last, so once it is filled the other two texts are too.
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
    // The machine's text must be 64 lowercase hex digits, or isValidSource() would refuse it at
    // the next start and a new source would be chosen.
    if (machine_.hasMachineId()) return kMachinePrefix + machine_.deviceIdSource();
    std::string install = installId_ ? installId_() : randomInstallId();
    // An injected source may return text of another shape; its digest has the 32 digits that
    // isValidSource() expects.
    if (!isLowerHex(install, 0, 32)) install = md5Hex(install);
    return kInstallPrefix + install;
}

std::string DeviceId::randomInstallId() {
    Bytes bytes(16);
    std::ifstream urandom("/dev/urandom", std::ios::binary);
    // A short read counts as a failure too, and the fallback then overwrites all 16 bytes.
    if (!urandom.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
        std::random_device device;
        for (auto& b : bytes) b = static_cast<std::uint8_t>(device());
    }
    return toHex(bytes);
}

}  // namespace vexel
