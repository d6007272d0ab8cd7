/*
 * Reads a small JSON settings file and points the analytics clients at the addresses and key it
 * names. The file step only loads and parses; the record step checks every field before it assigns
 * the first shared setting, which is what keeps a refused record from being half applied.
 */
#include "game/statistics/AnalyticsFile.h"

#include <fstream>
#include <iterator>

#include "game/com/kontagent/KontagentApi.h"
#include "game/statistics/KroStatistics.h"
#include "game/statistics/MobileStats.h"

namespace nestora {

namespace {

constexpr size_t kMaxFileBytes = 4096;
constexpr const char* kScheme = "http://";

/// "host:port" of an "http://host:port" address without a path, or empty when it is not one.
std::string hostOf(const nlohmann::json& record, const char* name) {
    if (!record.contains(name) || !record[name].is_string()) return {};
    std::string address = record[name].get<std::string>();
    if (address.rfind(kScheme, 0) != 0) return {};
    address = address.substr(std::char_traits<char>::length(kScheme));
    while (!address.empty() && address.back() == '/') address.pop_back();
    if (address.empty() || address.find_first_of("/?# ") != std::string::npos) return {};
    return address;
}

bool isKey(const std::string& key) {
    // Both letter cases are accepted, and empty text passes too.
    return key.size() <= 64 && key.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos;
}

}  // namespace

std::string applyAnalyticsSettings(const nlohmann::json& record) {
    if (!record.is_object()) return "not a JSON object";
    const std::string collector = hostOf(record, "collector");
    const std::string appStart = hostOf(record, "app_start");
    const std::string statistics = hostOf(record, "statistics");
    if (collector.empty() || appStart.empty() || statistics.empty())
        return "collector, app_start and statistics must be http://host:port addresses";
    if (!record.contains("key") || !record["key"].is_string() || !isKey(record["key"].get<std::string>()))
        return "key must be text of hexadecimal digits";
    auto& addresses = KontagentApi::addresses();
    // The settings differ in form: the collector gets a closing slash, the app start is the bare
    // host, and the statistics base needs scheme and slash because KroStatistics appends
    // "track.php" to it.
    addresses.collector = collector + "/";
    addresses.appStart = appStart;
    KroStatistics::settings().baseAddress = kScheme + statistics + "/";
    MobileStats::keys().desktop = record["key"].get<std::string>();
    return {};
}

std::string applyAnalyticsFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return "cannot read " + file.string();
    // One byte more than allowed is requested, so 4096 bytes pass and a longer file shows itself
    // by filling the buffer.
    std::string text(kMaxFileBytes + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<size_t>(in.gcount()));
    if (text.size() > kMaxFileBytes) return "longer than 4 KiB";
    // With exceptions turned off, bad JSON comes back as a discarded value, tested next.
    const auto record = nlohmann::json::parse(text, nullptr, false);
    if (record.is_discarded()) return "not JSON";
    return applyAnalyticsSettings(record);
}

}  // namespace nestora
