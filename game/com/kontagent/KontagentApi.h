#pragma once
// The analytics collector's HTTP client: one fire-and-forget request per message.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "vexel/net/HttpTypes.h"

namespace nestora {

/// Where the collector, the app-start record and the test collector live (settings of the build;
/// the client option --analytics of a test build points them at a loopback endpoint).
struct KontagentAddresses {
    /// The collector's address, without scheme, ending in "/".
    std::string collector = "collector.nestora.invalid/";
    /// The test collector's address, without scheme and without "/api/v1/".
    std::string testServer = "test-collector.nestora.invalid";
    /// The publisher's mobile-statistics address, without scheme (the app-start record).
    std::string appStart = "stat.nestora.invalid";
};

/// Switches of a collector client; the game's client has them all off.
struct KontagentOptions {
    bool useTestServer = false;
    bool validateParams = false;
    bool useHttps = false;
};

/// Client of the collector protocol: the message type and the API key in the path, the fields
/// as URL variables of a GET; "err" reports go as a multipart POST and the app-start record to
/// an endpoint of its own. No queue, no retry, the reply is never read. An empty key sends no
/// collector message at all.
class KontagentApi {
public:
    /// A message's variables, in the order they were filled.
    using Vars = nlohmann::ordered_json;
    using Done = std::function<void()>;
    using Invalid = std::function<void(const std::string& reason)>;
    using Options = KontagentOptions;

    static inline const std::string sdkVersion = "as00";
    /// Addresses used by clients made from now on.
    static KontagentAddresses& addresses();

    explicit KontagentApi(std::string apiKey, Options options = Options());

    // Collector messages. `opts` is an object whose truthy members become further fields.
    void trackInviteSent(const std::string& senderId, const std::string& recipientIds, const std::string& tag,
                         const nlohmann::json& opts = {}, Done done = {}, Invalid invalid = {});
    void trackInviteResponse(const std::string& tag, const nlohmann::json& opts = {}, Done done = {},
                             Invalid invalid = {});
    void trackNotificationSent(const std::string& senderId, const std::string& recipientIds,
                               const std::string& tag, const nlohmann::json& opts = {}, Done done = {},
                               Invalid invalid = {});
    void trackNotificationResponse(const std::string& tag, const nlohmann::json& opts = {}, Done done = {},
                                   Invalid invalid = {});
    void trackNotificationEmailSent(const std::string& senderId, const std::string& recipientIds,
                                    const std::string& tag, const nlohmann::json& opts = {}, Done done = {},
                                    Invalid invalid = {});
    void trackNotificationEmailResponse(const std::string& tag, const nlohmann::json& opts = {},
                                        Done done = {}, Invalid invalid = {});
    void trackStreamPost(const std::string& senderId, const std::string& tag, const std::string& postType,
                         const nlohmann::json& opts = {}, Done done = {}, Invalid invalid = {});
    void trackStreamPostResponse(const std::string& tag, const std::string& postType,
                                 const nlohmann::json& opts = {}, Done done = {}, Invalid invalid = {});
    void trackEvent(const std::string& senderId, const std::string& eventName,
                    const nlohmann::json& opts = {}, Done done = {}, Invalid invalid = {});
    void trackApplicationAdded(const std::string& userId, const nlohmann::json& opts = {}, Done done = {},
                               Invalid invalid = {});
    void trackApplicationRemoved(const std::string& userId, const nlohmann::json& opts = {}, Done done = {},
                                 Invalid invalid = {});
    void trackThirdPartyCommClick(const std::string& type, const nlohmann::json& opts = {}, Done done = {},
                                  Invalid invalid = {});
    void trackPageRequest(const std::string& userId, const nlohmann::json& opts = {}, Done done = {},
                          Invalid invalid = {});
    void trackUserInformation(const std::string& userId, const nlohmann::json& opts = {}, Done done = {},
                              Invalid invalid = {});
    void trackGoalCount(const std::string& userId, const nlohmann::json& opts = {}, Done done = {},
                        Invalid invalid = {});
    /// "prf": every member of the record, unchanged.
    void trackPrf(const Vars& record);

    /// The publisher's app-start record, to its own endpoint (no key test, no `sdk`).
    void trackAppStart(const Vars& record, Done done = {});
    /// An "err" report, with the files of the set as file parts.
    void trackError(const Vars& record, std::vector<vexel::HttpFilePart> files = {});
    /// One multipart POST to the collector address of the type; nothing when the key is empty.
    void postMessage(const std::string& type, Vars vars, const std::vector<vexel::HttpFilePart>& files);

    /// First 16 characters of the MD5 of the time in seconds and a random number to 9,999.
    static std::string genUniqueTrackingTag();
    /// First 8 characters of a new unique tag.
    static std::string genShortUniqueTrackingTag();
    /// Base64 of the low bytes of the text's UTF-16 units, a line feed after every 76 characters.
    static std::string base64(const std::string& text);
    /// The run's sending id for a Unix time in milliseconds.
    static std::string sidFor(int64_t epochMs);
    /// The value of a variable as it goes on the wire.
    static std::string wireText(const nlohmann::ordered_json& value);

    const std::optional<std::string>& sid() const { return sid_; }
    const std::optional<std::string>& uccSU() const { return uccSU_; }
    const std::optional<std::string>& inrPsrU() const { return inrPsrU_; }

private:
    void sendMessage(const std::string& type, Vars vars, const Done& done, const Invalid& invalid);
    void sendRequest(const std::string& url, Vars vars, const Done& done);
    std::string messageUrl(const std::string& type) const;
    const std::string& currentSid();

    std::string apiKey_;
    Options options_;
    std::string scheme_;
    std::string collectorBase_;
    std::string testBase_;
    std::string appStartAddress_;
    bool hasSentMessage_ = false;
    std::optional<std::string> uccSU_;
    std::optional<std::string> inrPsrU_;
    std::optional<std::string> sid_;
};

}  // namespace nestora
