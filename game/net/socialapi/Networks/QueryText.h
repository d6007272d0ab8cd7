#pragma once
// Query texts of the networks' pages: "a=1&b=two", percent-encoded bytes of UTF-8.

#include <cstdint>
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
/// The variables a redirect carries after `page` and the "?" or "#" that follows it; none when
/// the address does not name the page.
std::map<std::string, std::string> variablesAfter(std::string_view location, std::string_view page);
/// The value of `name` among `variables`, "" when it is not there.
std::string variable(const std::map<std::string, std::string>& variables, const std::string& name);
/// A whole number of seconds (0 to 10^9) from a redirect's variable; anything else is 0.
int64_t wholeSeconds(const std::string& text);

}  // namespace nestora
