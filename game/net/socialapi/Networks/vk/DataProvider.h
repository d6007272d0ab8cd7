#pragma once
// The browser VK edition's direct REST client, signed with the launch's secret.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace nestora {

/// Signed POST requests to VK's REST endpoint. Every request carries `method`, `api_id`,
/// `format` "JSON" and `v` "3.0" unless the call brings its own, `sig` and `sid`. Requests are
/// independent: several may be in flight and nothing is retried.
class DataProvider {
public:
    /// The reply's `response`.
    using Complete = std::function<void(const nlohmann::json& response)>;
    /// VK's error object ({error_code, error_msg}), or a failure text.
    using Error = std::function<void(const nlohmann::json& error)>;

    struct Options {
        nlohmann::json params = nlohmann::json::object();
        Complete onComplete;
        Error onError;
    };

    DataProvider(std::string endpoint, std::string apiId, std::string sid, std::string secret,
                 std::string viewerId);
    ~DataProvider();
    DataProvider(const DataProvider&) = delete;
    DataProvider& operator=(const DataProvider&) = delete;

    /// The handlers of requests that bring none.
    void setup(Complete onComplete, Error onError);
    void request(const std::string& method, Options options);

    /// The parameters of a request, the call's own replacing the defaults, as key and text.
    static std::vector<std::pair<std::string, std::string>> parameters(const std::string& method,
                                                                       const std::string& apiId,
                                                                       const nlohmann::json& params);
    /// MD5 hex of the viewer id (when above 0), the sorted whole "key=value" texts and the secret.
    static std::string signature(const std::vector<std::pair<std::string, std::string>>& params,
                                 const std::string& viewerId, const std::string& secret);

    const std::string& endpoint() const { return endpoint_; }

private:
    std::string endpoint_, apiId_, sid_, secret_, viewerId_;
    Complete defaultComplete_;
    Error defaultError_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace nestora
