#pragma once
// The request body forms the front decodes for its routes: URL-encoded fields and multipart parts.

#include <map>
#include <string>
#include <string_view>

#include "server/http/HttpMessage.h"

namespace nestora::server {

/// Percent-decodes `text`; a '+' is a space when `plusIsSpace` (query and form values, not
/// paths). A malformed escape stays as it is.
std::string percentDecode(std::string_view text, bool plusIsSpace);

/// Adds the fields of "a=1&b=2" to `fields`, keys and values decoded.
void addUrlEncodedFields(std::string_view text, std::multimap<std::string, std::string>& fields);

/// The boundary named by a multipart Content-Type, or "" when it names none.
std::string multipartBoundary(std::string_view contentType);

/// Adds the parts of a multipart body to `parts`. False when the body is not a well-formed
/// multipart body of that boundary.
bool addMultipartParts(std::string_view body, std::string_view boundary,
                       std::multimap<std::string, FormPart>& parts);

}  // namespace nestora::server
