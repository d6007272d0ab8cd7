/*
 * Builds, signs and posts REST calls to VK and sorts their replies into completions and errors.
 * The request settles its handlers, feeds the output of parameters() to signature(), and appends
 * the signature and session id last, so neither is part of the signed text. The reply callback
 * holds copies of the two handlers and a weak reference to alive_ instead of the client, so a
 * reply that lands after the client's destruction touches nothing of it.
 */
#include "game/net/socialapi/Networks/vk/DataProvider.h"

#include <algorithm>

#include "game/figures/JsonValue.h"
#include "game/utils/Log.h"
#include "protocol/SignedText.h"
#include "vexel/codec/Digest.h"
#include "vexel/net/HttpClient.h"

namespace nestora {

namespace {

// A viewer id that does not read as a number above 0 is not put in front.
bool positiveNumber(const std::string& id) {
    return !id.empty() && id.find_first_not_of("0123456789") == std::string::npos &&
           id.find_first_not_of('0') != std::string::npos;
}

// What VK answers counts only when it is set: not null, false, 0 or the empty text.
bool isSet(const nlohmann::json& value) {
    if (value.is_null()) return false;
    if (value.is_boolean()) return value.get<bool>();
    if (value.is_number()) return value.get<double>() != 0;
    if (value.is_string()) return !value.get<std::string>().empty();
    // An object or a list counts as set even when empty, so a "response" of [] still reaches
    // onComplete.
    return true;
}

}  // namespace

DataProvider::DataProvider(std::string endpoint, std::string apiId, std::string sid, std::string secret,
                           std::string viewerId)
    : endpoint_(std::move(endpoint)),
      apiId_(std::move(apiId)),
      sid_(std::move(sid)),
      secret_(std::move(secret)),
      viewerId_(std::move(viewerId)) {}

DataProvider::~DataProvider() {
    *alive_ = false;
}

void DataProvider::setup(Complete onComplete, Error onError) {
    defaultComplete_ = std::move(onComplete);
    defaultError_ = std::move(onError);
}

std::vector<std::pair<std::string, std::string>> DataProvider::parameters(const std::string& method,
                                                                          const std::string& apiId,
                                                                          const nlohmann::json& params) {
    std::vector<std::pair<std::string, std::string>> out = {
        {"method", method}, {"api_id", apiId}, {"format", "JSON"}, {"v", "3.0"}};
    // Params that are not an object, such as null or a list, leave just the four defaults.
    if (!params.is_object()) return out;
    for (auto it = params.begin(); it != params.end(); ++it) {
        const std::string value = JsonValue::toText(it.value());
        auto same = std::find_if(out.begin(), out.end(), [&](const auto& p) { return p.first == it.key(); });
        // A name already in the list is overwritten in place, so none goes out twice: {"uid": 7,
        // "v": "5.0"} turns v into "5.0" and adds uid as a fifth pair.
        if (same != out.end())
            same->second = value;
        else
            out.emplace_back(it.key(), value);
    }
    return out;
}

std::string DataProvider::signature(const std::vector<std::pair<std::string, std::string>>& params,
                                    const std::string& viewerId, const std::string& secret) {
    // "15" starts the hashed text, while "0", "-5" and an empty id add nothing to it.
    const std::string viewer = positiveNumber(viewerId) ? viewerId : std::string();
    return vexel::md5Hex(viewer + protocol::signedText(params) + secret);
}

void DataProvider::request(const std::string& method, Options options) {
    // Handlers are fixed when the request is made, so a later setup() does not change those of a
    // request in flight.
    Complete onComplete = options.onComplete ? std::move(options.onComplete) : defaultComplete_;
    Error onError = options.onError ? std::move(options.onError) : defaultError_;
    const auto params = parameters(method, apiId_, options.params);
    std::vector<vexel::HttpField> fields(params.begin(), params.end());
    fields.emplace_back("sig", signature(params, viewerId_, secret_));
    fields.emplace_back("sid", sid_);
    std::weak_ptr<bool> alive = alive_;
    auto token = vexel::httpClient().send(
        vexel::HttpRequest::post(endpoint_, std::move(fields)),
        [alive, onComplete, onError](const vexel::HttpResponse& reply) {
            if (alive.expired()) return;
            if (!reply.succeeded()) {
                if (onError) onError("Connection error occured");
                return;
            }
            const auto data = nlohmann::json::parse(reply.body, nullptr, false);
            // Parsing with exceptions off yields a discarded value for broken text. Valid JSON of
            // another kind, such as a bare number, is turned away here too, because the member
            // lookups below need an object.
            if (data.is_discarded() || !data.is_object()) {
                Log::add("[DataProvider] a reply that is not JSON:", reply.body.substr(0, 200));
                if (onError) onError("the reply is not JSON");
                return;
            }
            // An "error" member wins over a "response" beside it, and is passed on whole.
            if (data.contains("error")) {
                if (onError) onError(data["error"]);
            } else if (data.contains("response") && isSet(data["response"])) {
                if (onComplete) onComplete(data["response"]);
            }
        });
    // Each request runs to its end on its own; the guard above keeps a gone client out of it.
    token.release();
}

}  // namespace nestora
