/*
 * Looks up the fields, headers, route groups and form parts of a request. A miss gives a reference
 * to one of two shared empty constants, so callers can use the result without testing for null.
 */
#include "server/http/HttpMessage.h"

#include <strings.h>

namespace nestora::server {

namespace {
const std::string kEmpty;
const FormPart kNoPart;
}  // namespace

const std::string& HttpRequest::param(const std::string& key) const {
    auto it = params.find(key);
    return it == params.end() ? kEmpty : it->second;
}

const std::string& HttpRequest::header(const std::string& name) const {
    for (const auto& [key, value] : headers)
        if (::strcasecmp(key.c_str(), name.c_str()) == 0) return value;
    return kEmpty;
}

const std::string& HttpRequest::match(size_t group) const {
    return group < matches.size() ? matches[group] : kEmpty;
}

bool HttpRequest::isMultipart() const {
    // 19 is the length of "multipart/form-data", so a boundary parameter after it does not matter.
    return ::strncasecmp(header("Content-Type").c_str(), "multipart/form-data", 19) == 0;
}

const FormPart& HttpRequest::part(const std::string& name) const {
    auto it = parts.find(name);
    return it == parts.end() ? kNoPart : it->second;
}

}  // namespace nestora::server
