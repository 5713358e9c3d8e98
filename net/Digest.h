#pragma once
// Digest: the message digests the game names, as lowercase hex text (OpenSSL's EVP). MD5
// names the picture cache's files; SHA-256 signs the house-ad registration; HMAC-SHA256
// signs the desktop host's simulated QQ tokens. Stateless; any thread.

#include <string>

class Digest {
public:
    // 32 hex digits; "" only if the digest could not be computed.
    static std::string md5Hex(const std::string& data);
    // 64 hex digits; "" only if the digest could not be computed.
    static std::string sha256Hex(const std::string& data);
    // HMAC-SHA256 of data under key, 64 hex digits; "" only if it could not be computed.
    static std::string hmacSha256Hex(const std::string& key, const std::string& data);
};
