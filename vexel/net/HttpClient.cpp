/*
 * Holds the parts of the HTTP layer that every client shares: header lookup, delivery of callbacks
 * whose exceptions must not escape, masking of secrets in logged addresses, and the one installed
 * client. The secrets and the client live in function-local statics, built at first use, so code
 * running during static initialisation can reach them. A test reset in the platform stage empties
 * both, so no test inherits the client or the secrets of the one before.
 */
#include "vexel/net/HttpClient.h"
#include "vexel/runtime/TestReset.h"

#include <strings.h>

#include <algorithm>
#include <string>
#include <vector>

#include "vexel/net/CurlHttpClient.h"
#include "vexel/runtime/LogSink.h"

namespace vexel {

const char* httpErrorName(HttpError error) {
    switch (error) {
        case HttpError::None:
            return "None";
        case HttpError::Timeout:
            return "Timeout";
        case HttpError::Connect:
            return "Connect";
        case HttpError::Resolve:
            return "Resolve";
        case HttpError::Other:
            return "Other";
    }
    // Reached only by a value outside the enumerators. With no default label in the switch, the
    // compiler can warn when a new kind lacks a case.
    return "Other";
}

// The sizes are compared first because strncasecmp alone would accept a mere prefix, and because a
// string_view need not end in a null byte.
std::string HttpResponse::header(std::string_view name) const {
    for (const auto& [key, value] : headers) {
        if (key.size() == name.size() && strncasecmp(key.data(), name.data(), name.size()) == 0) return value;
    }
    return {};
}

std::string describeException(const std::exception_ptr& error) {
    try {
        if (error) std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown exception";
    }
    return {};
}

// An exception from the callback goes to the handler, and one from the handler itself ends in the
// log, so neither unwinds into the client's own loop.
void HttpClient::guarded(const std::function<void()>& call) const {
    try {
        call();
    } catch (...) {
        auto error = std::current_exception();
        if (!errorHandler_) {
            logLine("HttpClient: callback threw: " + describeException(error));
            return;
        }
        try {
            errorHandler_(error);
        } catch (...) {
            logLine("HttpClient: error handler threw: " + describeException(std::current_exception()));
        }
    }
}

namespace {
std::vector<std::string>& secretUrlParts() {
    static std::vector<std::string> parts;
    return parts;
}
}  // namespace

void addSecretUrlPart(const std::string& secret) {
    auto& parts = secretUrlParts();
    if (!secret.empty() && std::find(parts.begin(), parts.end(), secret) == parts.end())
        parts.push_back(secret);
}

std::string maskedUrl(const std::string& url) {
    std::string shown = url;
    for (const auto& secret : secretUrlParts()) {
        // The search resumes after the three characters just written. A secret of "*" would
        // otherwise match inside its own mask and the loop would never end.
        for (auto at = shown.find(secret); at != std::string::npos; at = shown.find(secret, at + 3))
            shown.replace(at, secret.size(), "***");
    }
    return shown;
}

namespace {
std::shared_ptr<HttpClient>& installed() {
    static std::shared_ptr<HttpClient> client;
    return client;
}
}  // namespace

HttpClient& httpClient() {
    auto& client = installed();
    // The reference returned stays valid only while this client is installed, since
    // setHttpClient() drops the shared pointer held here.
    if (!client) client = std::make_shared<CurlHttpClient>();
    return *client;
}

void setHttpClient(std::shared_ptr<HttpClient> client) {
    installed() = std::move(client);
}

namespace {
const TestReset resetsHttpClient{ResetStage::Platform, [] {
                                     setHttpClient(nullptr);
                                     secretUrlParts().clear();
                                 }};
}  // namespace

}  // namespace vexel
