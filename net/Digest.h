#pragma once
// Digest: the message digests the game names, as lowercase hex text (OpenSSL's EVP). MD5
// names the picture cache's files; SHA-256 signs the house-ad registration; HMAC-SHA256
// signs the desktop host's simulated QQ tokens. Stateless; any thread.
//
// The first digest of a process pays for OpenSSL's set-up (its configuration file read, its
// algorithms fetched: milliseconds); prepareInBackground lets a worker pay it instead.

#include <string>

class Digest {
public:
    // 32 hex digits; "" only if the digest could not be computed.
    static std::string md5Hex(const std::string& data);
    // 64 hex digits; "" only if the digest could not be computed.
    static std::string sha256Hex(const std::string& data);
    // HMAC-SHA256 of data under key, 64 hex digits; "" only if it could not be computed.
    static std::string hmacSha256Hex(const std::string& key, const std::string& data);
    // Sets OpenSSL's digests up on a worker thread and returns at once (only the first call
    // starts one); a digest asked meanwhile waits for that set-up instead of doing it twice.
    static void prepareInBackground();
};
