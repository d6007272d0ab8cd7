#pragma once
// The text the social networks' call signatures are made of.

#include <string>
#include <utility>
#include <vector>

namespace nestora::protocol {

/// The texts "name=value" of a call's parameters, sorted by character codes and joined with
/// nothing between them: whole texts are compared, so "uids1=..." sorts before "uids=...".
std::string signedText(const std::vector<std::pair<std::string, std::string>>& params);

}  // namespace nestora::protocol
