/*
 * Keeps the installed content version, the application version and the server's minimum in two
 * persistent stores, with the first two also held in one shared state object. The first read of
 * the content version loads the record, and that load wipes the content when the record names a
 * different application version. A new content version is written together with the application
 * version and the texture set, which the load and the texture query read back. Versions are
 * compared as single numbers built from their dotted parts.
 */
#include "game/net/version/VersionGame.h"

#include <cctype>
#include <filesystem>
#include <system_error>

#include "game/mobile/Config.h"
#include "game/utils/DeviceInfo.h"
#include "game/utils/Log.h"
#include "game/version/BuildInfo.h"
#include "vexel/runtime/TestReset.h"
#include "vexel/services/StorageFolder.h"
#include "vexel/services/StoreDirectory.h"

namespace nestora {

namespace fs = std::filesystem;

namespace {

struct State {
    // Kept apart from the version because 0 is also a valid loaded result, which must not cause
    // another read of the store.
    bool loaded = false;
    int32_t contentVersion = 0;
    std::optional<std::string> appVersion;
    std::optional<std::string> manufacturer;
};

State& state() {
    static State s;
    return s;
}

vexel::KeyValueStore& versionStore() {
    return vexel::StoreDirectory::instance().open(VersionGame::STORE_NAME);
}
vexel::KeyValueStore& uinfoStore() {
    return vexel::StoreDirectory::instance().open(VersionGame::UINFO_STORE);
}

// A stored value counts when it is neither empty nor 0.
bool present(const std::optional<nlohmann::json>& value) {
    if (!value || value->is_null()) return false;
    if (value->is_number()) return value->get<double>() != 0;
    if (value->is_string()) {
        const auto& s = value->get_ref<const std::string&>();
        return !s.empty() && s != "0";
    }
    return true;
}

std::string asText(const nlohmann::json& value) {
    // Text is returned bare: dump() would add quotes, and the comparison with the application
    // version would then fail.
    if (value.is_string()) return value.get<std::string>();
    if (value.is_number_integer()) return std::to_string(value.get<int64_t>());
    return value.dump();
}

// Stored outside input: a number or the text of one, else 0.
int32_t asWholeNumber(const nlohmann::json& value) {
    if (value.is_number()) return static_cast<int32_t>(value.get<double>());
    if (value.is_string()) {
        try {
            // stol stops at the first character that is no digit, so "12b" gives 12; text without
            // a leading number, or one too large, throws and becomes 0.
            return static_cast<int32_t>(std::stol(value.get<std::string>()));
        } catch (const std::exception&) {
            return 0;
        }
    }
    return 0;
}

// A set Config::contentDir replaces the default folder, so it is also the one clear() deletes.
fs::path contentFolder() {
    if (!Config::contentDir.empty()) return Config::contentDir;
    return vexel::StorageFolder::instance().dataDir() / "assets";
}

}  // namespace

int32_t VersionGame::getContentVersion() {
    if (!state().loaded) loadLocalContentVersion();
    return state().contentVersion;
}

void VersionGame::loadLocalContentVersion() {
    auto& store = versionStore();
    auto content = store.get("contentVersion");
    auto app = store.get("appVersion");
    // A missing, empty or zero value in either field means there is no record to judge, so nothing
    // is compared or deleted.
    if (present(content) && present(app)) {
        if (asText(*app) == appVersionNumber()) {
            state().contentVersion = asWholeNumber(*content);
        } else {
            Log::add("[VersionGame] content of application", asText(*app), "dropped by", appVersionNumber());
            clear();
        }
    }
    state().loaded = true;
}

void VersionGame::setContentVersion(int32_t version) {
    state().contentVersion = version;
    // Spares the next getContentVersion() the load, which would otherwise read the store again.
    state().loaded = true;
    auto& store = versionStore();
    store.set("contentVersion", version);
    store.set("appVersion", appVersionNumber());
    store.set("textures", Config::assetScaleKey());
    if (!store.flush()) Log::add("[VersionGame] content version not written");
}

std::string VersionGame::contentTextures() {
    // This call comes first because the load behind it may erase the store, the textures entry
    // included.
    if (getContentVersion() == 0) return "";
    const auto textures = versionStore().get("textures");
    if (!textures || !textures->is_string()) return "";
    const std::string key = textures->get<std::string>();
    return key == "MD" || key == "SD" || key == "HD" ? key : "";
}

void VersionGame::clear() {
    auto& store = versionStore();
    // The record goes before the folder, so a run that ends during the deletion leaves no version
    // recorded for half-deleted files.
    store.clear();
    store.flush();
    fs::path folder = contentFolder();
    std::error_code ec;
    if (fs::is_directory(folder, ec)) {
        fs::remove_all(folder, ec);
        if (ec) Log::add("[VersionGame] content folder not deleted:", ec.message());
    }
    state().contentVersion = 0;
}

std::string VersionGame::appVersionNumber() {
    if (!state().appVersion) state().appVersion = BuildInfo::version();
    return *state().appVersion;
}

std::string VersionGame::toString() {
    return "v." + appVersionNumber() + "." + std::to_string(getContentVersion());
}

std::string VersionGame::validAppVersion() {
    auto value = uinfoStore().get("validAppVersion");
    if (!value || value->is_null()) return {};
    return asText(*value);
}

void VersionGame::setValidAppVersion(const std::string& version) {
    auto& store = uinfoStore();
    store.set("validAppVersion", version);
    if (!store.flush()) Log::add("[VersionGame] valid application version not written");
}

bool VersionGame::isValidAppVersion() {
    // Without a stored minimum the right side is 0, so "1.2.3" (1002003) passes.
    return versionValue(appVersionNumber()) >= versionValue(validAppVersion());
}

std::string VersionGame::getPlatform() {
    std::string text = state().manufacturer                  ? *state().manufacturer
                       : DeviceInfo::platform().manufacturer ? DeviceInfo::platform().manufacturer()
                                                             : std::string();
    for (auto& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // "Acme Phones" gives "acme"; without a blank, find returns npos and the whole text stays.
    return text.substr(0, text.find(' '));
}

// Splits at the dots and adds from the right: "1.2.3" gives 3 + 2 * 1000 + 1 * 1000000 = 1002003.
// An empty or non-numeric part counts as 0 but keeps its place, so "1.x.3" gives 1000003. The
// number of parts matters: "1.2" is 1002, far below "1.2.0" with 1002000.
int32_t VersionGame::versionValue(const std::string& text) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        size_t dot = text.find('.', start);
        parts.push_back(text.substr(start, dot - start));
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    uint32_t sum = 0;  // unsigned arithmetic wraps like the 32-bit signed sum it stands for
    uint32_t factor = 1;
    for (auto it = parts.rbegin(); it != parts.rend(); ++it) {
        uint32_t number = 0;
        bool digits = !it->empty();
        for (char c : *it) digits = digits && std::isdigit(static_cast<unsigned char>(c));
        if (digits) {
            for (char c : *it) number = number * 10u + static_cast<uint32_t>(c - '0');
        }
        sum += number * factor;
        factor *= 1000u;
    }
    return static_cast<int32_t>(sum);
}

void VersionGame::setAppVersionForTests(std::optional<std::string> version) {
    state().appVersion = std::move(version);
}
void VersionGame::setManufacturerForTests(std::optional<std::string> manufacturer) {
    state().manufacturer = std::move(manufacturer);
}

void VersionGame::resetForTests() {
    state() = State{};
    MOBILE = false;
}

namespace {
const vexel::TestReset resetsVersionGame{vexel::ResetStage::Services, &VersionGame::resetForTests};
}  // namespace

}  // namespace nestora
