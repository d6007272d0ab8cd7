#include "protocol/NetworkLoginProof.h"

#include <openssl/evp.h>

#include <array>

namespace nestora {

std::string networkLoginProof(std::string_view appId, std::string_view userId, std::string_view appSecret) {
    std::string text;
    text.reserve(appId.size() + userId.size() + appSecret.size() + 2);
    text.append(appId).append("_").append(userId).append("_").append(appSecret);
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    EVP_Digest(text.data(), text.size(), digest.data(), &length, EVP_md5(), nullptr);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        out += kHex[digest[i] >> 4];
        out += kHex[digest[i] & 0xF];
    }
    return out;
}

}  // namespace nestora
