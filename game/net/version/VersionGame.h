#pragma once
// The installation's version facts: installed content, running application, server minimum.

#include <cstdint>
#include <optional>
#include <string>

namespace nestora {

/// Static keeper of the content version in the content folder (store "quoddle_contentVersion"),
/// the application version number and the lowest application version the update server accepts
/// ("validAppVersion" in the store "as/uinfo").
class VersionGame final {
public:
    VersionGame() = delete;

    static constexpr const char* STORE_NAME = "quoddle_contentVersion";
    static constexpr const char* UINFO_STORE = "as/uinfo";

    /// Set by the mobile start-up before anything reads it.
    static inline bool MOBILE = false;
    /// The international edition; off in every build, so the store links open the Russian pages.
    static constexpr bool INTERNATIONAL = false;

    /// The installed content version (0: none); the first call loads the stored record.
    static int32_t getContentVersion();
    /// Holds the version and stores it with the running application version and the texture set
    /// in use (`Config::assetScaleKey`, the set the update fetched), flushed at once.
    static void setContentVersion(int32_t version);
    /// The texture set ("MD", "SD" or "HD") the installed content holds; empty without content
    /// or when its record does not say.
    static std::string contentTextures();
    /// The load step of the first getContentVersion(); may clear the content.
    static void loadLocalContentVersion();
    /// Forgets the installed content: erases the record and deletes the content folder.
    static void clear();

    /// The application's dotted version number (the build's version text).
    static std::string appVersionNumber();
    /// "v." + application version + "." + content version.
    static std::string toString();

    /// The stored server minimum application version ("" when absent).
    static std::string validAppVersion();
    /// Stores the minimum and flushes the store at once.
    static void setValidAppVersion(const std::string& version);
    /// The running application version is at least the stored minimum.
    static bool isValidAppVersion();
    /// The runtime's manufacturer text in lower case, cut at its first blank.
    static std::string getPlatform();

    /// The value versions are compared by: parts from the right times 1000^k, wrapping int32.
    static int32_t versionValue(const std::string& text);

    /// Tests: another application version and manufacturer text; nothing restores the build's.
    static void setAppVersionForTests(std::optional<std::string> version);
    static void setManufacturerForTests(std::optional<std::string> manufacturer);
    /// Forgets the loaded record and the flags, so each test starts clean.
    static void resetForTests();
};

}  // namespace nestora
