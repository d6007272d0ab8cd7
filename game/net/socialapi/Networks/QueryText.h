#pragma once
// Query texts of the networks' pages: "a=1&b=two", percent-encoded bytes of UTF-8.

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace nestora {

/// Every byte but letters, digits and "-_.~" as "%XX".
std::string percentEncode(std::string_view text);
/// "%XX" as its byte and "+" as a blank; a broken escape stays as it is.
std::string percentDecode(std::string_view text);
/// The pairs joined as "name=value&..." (both encoded).
std::string queryText(const std::vector<std::pair<std::string, std::string>>& fields);
/// The variables of "name=value&...": decoded, the first of a repeated name kept.
std::map<std::string, std::string> parseQueryText(std::string_view text);

}  // namespace nestora
