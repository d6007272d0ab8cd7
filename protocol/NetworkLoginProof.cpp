/*
 * Joins the application id, user id and secret with underscores and hashes the result; the two
 * extra characters reserved are the separators.
 */
#include "protocol/NetworkLoginProof.h"

#include "protocol/Md5Hex.h"

namespace nestora {

std::string networkLoginProof(std::string_view appId, std::string_view userId, std::string_view appSecret) {
    std::string text;
    text.reserve(appId.size() + userId.size() + appSecret.size() + 2);
    text.append(appId).append("_").append(userId).append("_").append(appSecret);
    return protocol::md5Hex(text);
}

}  // namespace nestora
