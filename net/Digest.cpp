/*
 * Hashes whole in-memory strings with OpenSSL into a stack buffer, then hex-encodes the bytes
 * written; a failed call gives an empty string, never partial output.
 */
#include "net/Digest.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <future>
#include <mutex>

namespace {

std::string toHex(const unsigned char* digest, unsigned int length) {
    static const char* const kHex = "0123456789abcdef";
    std::string out;
    out.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        // High nibble first: byte 0x0a becomes "0a", so leading zeros are kept.
        out += kHex[digest[i] >> 4];
        out += kHex[digest[i] & 15];
    }
    return out;
}

std::string hexDigest(const EVP_MD* md, const std::string& data) {
    // Room for the largest digest; length reports the bytes really written, 16 for MD5.
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!md || EVP_Digest(data.data(), data.size(), digest, &length, md, nullptr) != 1) return "";
    return toHex(digest, length);
}

}  // namespace

void Digest::prepareInBackground() {
    static std::once_flag started;
    // The destructor of a std::async future waits for its task, so a non-static one would block
    // this call until the digest finished.
    std::call_once(started, [] {
        // Kept until the process ends, whose exit then waits for the worker.
        static std::future<void> worker = std::async(std::launch::async, [] { sha256Hex(""); });
    });
}

std::string Digest::md5Hex(const std::string& data) {
    return hexDigest(EVP_md5(), data);
}

std::string Digest::sha256Hex(const std::string& data) {
    return hexDigest(EVP_sha256(), data);
}

std::string Digest::hmacSha256Hex(const std::string& key, const std::string& data) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // HMAC takes the key length as an int, so a key must not exceed INT_MAX bytes.
    if (!HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
              reinterpret_cast<const unsigned char*>(data.data()), data.size(), digest, &length))
        return "";
    return toHex(digest, length);
}
