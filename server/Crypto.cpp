/*
 * Wraps OpenSSL's one-call digests and the kernel's random source, passing raw bytes through hex
 * so that callers handle plain text. Failure is reported as an empty string, which callers must
 * test before they use the result.
 */
#include "server/Crypto.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <sys/random.h>

#include <cerrno>
#include <vector>

namespace lumo::server::crypto {

namespace {

std::string hex(const unsigned char* data, size_t size) {
    static const char kDigits[] = "0123456789abcdef";
    std::string out(size * 2, '0');
    for (size_t i = 0; i < size; ++i) {
        // The high half of the byte comes first: 0xa7 gives 10 and 7, written "a7".
        out[2 * i] = kDigits[data[i] >> 4];
        out[2 * i + 1] = kDigits[data[i] & 15];
    }
    return out;
}

}  // namespace

std::string sha256Hex(const std::string& data) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (EVP_Digest(data.data(), data.size(), digest, &size, EVP_sha256(), nullptr) != 1) return "";
    return hex(digest, size);
}

std::string hmacSha256Hex(const std::string& key, const std::string& data) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (!HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
              reinterpret_cast<const unsigned char*>(data.data()), data.size(), digest, &size))
        return "";
    return hex(digest, size);
}

std::string randomHex(size_t bytes) {
    std::vector<unsigned char> buffer(bytes);
    size_t filled = 0;
    while (filled < bytes) {
        // getrandom may deliver fewer bytes than asked for, so the loop continues at the filled
        // offset. A signal that interrupts it is no failure and is retried.
        ssize_t n = getrandom(buffer.data() + filled, bytes - filled, 0);
        if (n < 0) {
            if (errno == EINTR) continue;
            return "";
        }
        filled += static_cast<size_t>(n);
    }
    return hex(buffer.data(), bytes);
}

bool constantTimeEquals(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    unsigned char diff = 0;
    // Differences are gathered with OR and the loop never leaves early. 'a' ^ 'c' is 2, and no
    // later equal pair can clear that bit.
    for (size_t i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

}  // namespace lumo::server::crypto
