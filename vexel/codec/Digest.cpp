/*
 * Computes digests, a keyed digest and a checksum with OpenSSL and zlib. The plain digests share
 * evpDigest and differ only in the algorithm passed in; the hex forms send the raw bytes through
 * toHex. A failure inside OpenSSL comes out as an empty result, not as an exception, so callers
 * must read empty as failure.
 */
#include "vexel/codec/Digest.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <zlib.h>

#include <algorithm>
#include <memory>

namespace vexel {

namespace {

Bytes evpDigest(const EVP_MD* md, std::string_view data) {
    // The deleter frees the context on the failure return as well.
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    Bytes out(static_cast<size_t>(EVP_MD_size(md)));
    unsigned int len = 0;
    if (!ctx || EVP_DigestInit_ex(ctx.get(), md, nullptr) != 1 ||
        EVP_DigestUpdate(ctx.get(), data.data(), data.size()) != 1 ||
        EVP_DigestFinal_ex(ctx.get(), out.data(), &len) != 1) {
        return {};
    }
    out.resize(len);
    return out;
}

}  // namespace

std::string toHex(const Bytes& bytes) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (auto b : bytes) {
        // High half first: 0x3f becomes "3" and then "f".
        out.push_back(digits[b >> 4]);
        out.push_back(digits[b & 0x0f]);
    }
    return out;
}

Bytes md5Raw(std::string_view data) {
    return evpDigest(EVP_md5(), data);
}
std::string md5Hex(std::string_view data) {
    return toHex(md5Raw(data));
}
Bytes sha1Raw(std::string_view data) {
    return evpDigest(EVP_sha1(), data);
}
std::string sha1Hex(std::string_view data) {
    return toHex(sha1Raw(data));
}

std::string sha256Hex(std::string_view data) {
    return toHex(evpDigest(EVP_sha256(), data));
}

std::string hmacSha256Hex(std::string_view key, std::string_view data) {
    // Sized for the longest digest OpenSSL knows, then cut to the length HMAC reports, 32 bytes
    // for SHA-256.
    Bytes out(EVP_MAX_MD_SIZE);
    unsigned int len = 0;
    if (!HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
              reinterpret_cast<const unsigned char*>(data.data()), data.size(), out.data(), &len))
        return {};
    out.resize(len);
    return toHex(out);
}

std::uint32_t crc32Of(std::string_view data) {
    // This call yields the starting value, which is also the result for empty data. Passing the
    // running value into each later call makes the pieces add up to the checksum of the whole.
    uLong crc = crc32(0L, Z_NULL, 0);
    // zlib takes uInt lengths: feed large inputs in pieces.
    constexpr size_t chunk = 1u << 30;
    for (size_t at = 0; at < data.size(); at += chunk) {
        size_t n = std::min(chunk, data.size() - at);
        crc = crc32(crc, reinterpret_cast<const Bytef*>(data.data() + at), static_cast<uInt>(n));
    }
    return static_cast<std::uint32_t>(crc);
}

}  // namespace vexel
