#pragma once
// Requests and replies of the HTTP client.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "vexel/codec/Bytes.h"

namespace vexel {

/// A name and a value (form fields, headers).
using HttpField = std::pair<std::string, std::string>;

/// A file carried by a multipart upload.
struct HttpFilePart {
    std::string fieldName;
    std::string fileName;
    std::string contentType = "application/octet-stream";
    std::string data;  // the file's bytes
};

/// One request. GET sends the fields as the query; POST sends them URL-encoded in the body, or
/// as text parts of a multipart body when multipart is set or files are given.
struct HttpRequest {
    enum class Method { Get, Post };
    Method method = Method::Get;
    std::string url;
    std::vector<HttpField> fields;
    std::vector<HttpFilePart> files;
    bool multipart = false;
    std::vector<HttpField> headers;      // extra request headers
    int timeoutMs = 15000;               // whole-transfer limit; 0 means none
    int64_t maxBodyBytes = 512ll << 20;  // a longer reply fails (HttpError::Other) instead of filling memory
    /// A GET whose connection broke (reset, closed unanswered, cut short) is sent again this many
    /// times, after a growing pause, within its time-out. A POST is never sent again here: its
    /// sender knows whether a second delivery is safe.
    int transientRetries = 3;
    /// False hands a redirect (3xx with its Location header) back as the reply, so the caller
    /// can see each address on the way (the web view does).
    bool followRedirects = true;

    static HttpRequest get(std::string url, std::vector<HttpField> fields = {}) {
        HttpRequest r;
        r.url = std::move(url);
        r.fields = std::move(fields);
        return r;
    }
    static HttpRequest post(std::string url, std::vector<HttpField> fields = {}) {
        HttpRequest r = get(std::move(url), std::move(fields));
        r.method = Method::Post;
        return r;
    }
};

/// Why a request got no HTTP reply at all.
enum class HttpError { None, Timeout, Connect, Resolve, Other };

/// Name of an error kind ("Timeout", "Connect", ...), for log lines.
const char* httpErrorName(HttpError error);

/// What came back. A transport failure (error != None) has no status; an HTTP error status
/// (404, 500) is a reply like any other, with its body kept.
struct HttpResponse {
    HttpError error = HttpError::None;
    std::string errorMessage;
    int status = 0;
    std::vector<HttpField> headers;  // in arrival order, names as sent
    std::string body;                // raw bytes; text replies are UTF-8

    /// The transfer completed with an HTTP reply (any status).
    bool transportOk() const { return error == HttpError::None; }
    /// A reply with a 2xx status.
    bool succeeded() const { return transportOk() && status >= 200 && status < 300; }
    const std::string& text() const { return body; }
    Bytes bytes() const { return toBytes(body); }
    /// The first header of that name (case-insensitive), or empty.
    std::string header(std::string_view name) const;
};

/// Called inside poll() when a request ends (success, HTTP error or transport failure).
using HttpCompletionFn = std::function<void(const HttpResponse&)>;
/// Called inside poll() as bytes arrive: bytes so far and the announced total (-1 when unknown).
using HttpProgressFn = std::function<void(int64_t received, int64_t total)>;

}  // namespace vexel
