#pragma once
// Crypto: the digests and random tokens of the server, on OpenSSL. Free functions, safe on
// any thread.

#include <string>

namespace lumo::server::crypto {

// SHA-256 of data as 64 lowercase hex digits.
std::string sha256Hex(const std::string& data);
// HMAC-SHA256 of data under key as 64 lowercase hex digits.
std::string hmacSha256Hex(const std::string& key, const std::string& data);
// `bytes` random bytes from the operating system (getrandom) as lowercase hex; "" when the
// system has none to give (the caller refuses the request).
std::string randomHex(size_t bytes);
// Compares in a time that does not depend on where a and b first differ.
bool constantTimeEquals(const std::string& a, const std::string& b);

}  // namespace lumo::server::crypto
