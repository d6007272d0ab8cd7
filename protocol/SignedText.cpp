/*
 * Makes each "name=value" text before sorting, so parameters that share a name are all kept,
 * ordered by value; no parameters give an empty text.
 */
#include "protocol/SignedText.h"

#include <algorithm>

namespace nestora::protocol {

std::string signedText(const std::vector<std::pair<std::string, std::string>>& params) {
    std::vector<std::string> texts;
    texts.reserve(params.size());
    for (const auto& [name, value] : params) texts.push_back(name + "=" + value);
    std::sort(texts.begin(), texts.end());
    std::string joined;
    for (const auto& text : texts) joined += text;
    return joined;
}

}  // namespace nestora::protocol
