#pragma once
// The support mail: a new message to the support address with the player's ids, the device,
// the game version and the address of the log just uploaded.

#include <functional>
#include <string>

namespace nestora {

/// Where the mail's fields come from. Each has a working default; the owners of the values
/// (address list, texts, social layer, achievements, versions, the platform) install theirs.
struct MailSources {
    std::function<std::string()> supportMail;                      // address for this platform and language
    std::function<std::string(const std::string& key)> embedText;  // built-in texts by key
    std::function<std::string()> socialNetwork;                    // code of the active social network
    std::function<std::string()> userId;                           // the player's user id
    std::function<std::string()> gcId;  // achievements-platform id, "null" without one
    std::function<std::string()> deviceId;
    std::function<std::string()> deviceName;
    std::function<std::string()> versionText;
    std::function<void(const std::string& link)> openUrl;  // hands a link to the device
};

/// Composes the support mail and opens it as a mailto link.
class Email final {
public:
    Email() = delete;
    /// Used whenever the configured address is not a plain e-mail address.
    static constexpr const char* BUILT_IN_SUPPORT_ADDRESS = "support@nestora.game";

    static void sendMail(const std::string& logAddress = "");

    /// Percent-encodes UTF-8 text: all but A-Z a-z 0-9 - _ . ! ~ * ' ( ) become %XX per byte.
    static std::string encode(const std::string& text);
    /// The address when it is a plain e-mail address, else the built-in one: a downloaded
    /// address list must not smuggle fields ("?", "&", "#") into the link.
    static std::string safeSupportAddress(const std::string& address);
    /// The twelve body lines joined by "\n".
    static std::string composeBody(const std::string& logAddress);
    static std::string buildLink(const std::string& address, const std::string& subject,
                                 const std::string& body);

    static MailSources& sources();
    /// Restores the default sources, for tests.
    static void resetForTests();
};

}  // namespace nestora
