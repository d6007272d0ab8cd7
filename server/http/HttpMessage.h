#pragma once
// A request as the front hands it to a route, and the reply the route fills in.

#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace nestora::server {

/// One part of a multipart form: a text field or a file.
struct FormPart {
    std::string content;
    std::string filename;
    std::string contentType;
};

/// A whole request: the front calls a route only once its head and body are in. Form fields
/// (of the query and of a URL-encoded body) are in `params`, the query's first; the parts of a
/// multipart body in `parts`.
struct HttpRequest {
    std::string method;
    /// The path, percent-decoded, without the query.
    std::string path;
    std::multimap<std::string, std::string> params;
    std::multimap<std::string, FormPart> parts;
    std::vector<std::pair<std::string, std::string>> headers;
    /// The body as it came; left empty for a URL-encoded form, whose fields are in `params`.
    std::string body;
    std::string remoteAddress;
    /// The route pattern's groups: [0] the whole path, then each group.
    std::vector<std::string> matches;

    /// The first value of a field, or "".
    const std::string& param(const std::string& key) const;
    bool hasParam(const std::string& key) const { return params.count(key) > 0; }
    /// A header's value (names compare without case), or "".
    const std::string& header(const std::string& name) const;
    const std::string& match(size_t group) const;
    bool isMultipart() const;
    bool hasPart(const std::string& name) const { return parts.count(name) > 0; }
    /// The first part of that name (an empty one when there is none).
    const FormPart& part(const std::string& name) const;
};

/// The reply of a route: a body in memory, or a file sent from the disk as it is read.
struct HttpResponse {
    int status = 200;
    std::string body;
    std::string contentType;
    std::vector<std::pair<std::string, std::string>> headers;
    /// When set, the reply's body is this file, streamed (`body` is ignored).
    std::filesystem::path file;
    /// Closes the connection after this reply (a request whose body was left unread).
    bool closeAfter = false;

    void setContent(std::string content, std::string type) {
        body = std::move(content);
        contentType = std::move(type);
    }
    void setHeader(std::string name, std::string value) {
        headers.emplace_back(std::move(name), std::move(value));
    }
    void sendFile(std::filesystem::path path, std::string type) {
        file = std::move(path);
        contentType = std::move(type);
    }
};

}  // namespace nestora::server
