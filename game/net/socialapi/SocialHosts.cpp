/*
 * Holds one table of role to base address for the whole program, filled on first use with a copy
 * of the built-in defaults. Lookups go through base and hostName. An override takes two steps:
 * read parses and checks a file without touching the table, and apply then writes the given roles
 * into it.
 */
#include "game/net/socialapi/SocialHosts.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "game/net/socialapi/SocialSettings.h"
#include "vexel/runtime/TestReset.h"

namespace nestora {

namespace {

constexpr size_t kMaxFileBytes = 64 * 1024;
constexpr size_t kMaxAddressChars = 256;

// "http(s)://" and a host (with a port) without path, query or blanks.
bool isBaseAddress(const std::string& address) {
    if (address.size() > kMaxAddressChars) return false;
    for (const std::string scheme : {"http://", "https://"}) {
        if (address.compare(0, scheme.size(), scheme) != 0) continue;
        const std::string host = address.substr(scheme.size());
        return !host.empty() && host.find_first_of("/?#@ \t\r\n") == std::string::npos;
    }
    return false;
}

}  // namespace

std::map<std::string, std::string>& SocialHosts::current() {
    static std::map<std::string, std::string> hosts = SocialSettings::defaultHosts();
    return hosts;
}

std::string SocialHosts::base(const std::string& role) {
    const auto it = current().find(role);
    return it == current().end() ? std::string() : it->second;
}

std::string SocialHosts::hostName(const std::string& role) {
    const std::string address = base(role);
    const auto schemeEnd = address.find("://");
    return schemeEnd == std::string::npos ? address : address.substr(schemeEnd + 3);
}

std::map<std::string, std::string> SocialHosts::read(const std::string& file, std::string& error) {
    error.clear();
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot read " + file;
        return {};
    }
    // Asks for one byte above the limit, so a file of exactly 65536 bytes passes and a longer one
    // is noticed without being read whole.
    std::string text(kMaxFileBytes + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<size_t>(in.gcount()));
    if (text.size() > kMaxFileBytes) {
        error = file + " is larger than 64 KiB";
        return {};
    }
    // With exceptions off, malformed text gives a discarded value, which is no object and so ends
    // in the error below.
    const auto parsed = nlohmann::json::parse(text, nullptr, false);
    if (!parsed.is_object()) {
        error = file + " is not a JSON object of role to address";
        return {};
    }
    std::map<std::string, std::string> hosts;
    for (const auto& [role, address] : parsed.items()) {
        // One bad entry rejects the whole file. An empty object is accepted, so success shows in
        // the empty error, not in the map's size.
        if (!SocialSettings::defaultHosts().count(role)) {
            error = "unknown host role '" + role + "'";
            return {};
        }
        if (!address.is_string() || !isBaseAddress(address.get<std::string>())) {
            error = "the address of '" + role + "' is not http(s)://HOST[:PORT]";
            return {};
        }
        hosts[role] = address.get<std::string>();
    }
    return hosts;
}

void SocialHosts::apply(const std::map<std::string, std::string>& hosts) {
    // Merges: roles absent from the argument keep their present address.
    for (const auto& [role, address] : hosts) current()[role] = address;
}

void SocialHosts::resetForTests() {
    current() = SocialSettings::defaultHosts();
}

namespace {
const vexel::TestReset resetsSocialHosts{vexel::ResetStage::Services, &SocialHosts::resetForTests};
}  // namespace

}  // namespace nestora
