/*
 * verify splits a token, checks its form and lifetime, then recomputes the MAC from the caller's
 * openid and the token's own texts. sign builds the same text through signedText, so the two stay
 * in step only while both use it.
 */
#include "server/HmacQQTokenVerifier.h"

#include <vector>

#include "server/Crypto.h"

namespace lumo::server {

namespace {

std::vector<std::string> split(const std::string& s, char sep) {
    // Starts with one empty part, so n separators give n + 1 parts, empty ones included.
    std::vector<std::string> parts(1);
    for (char c : s) {
        if (c == sep)
            parts.emplace_back();
        else
            parts.back() += c;
    }
    return parts;
}

bool isNonce(const std::string& s) {
    if (s.size() < 16 || s.size() > 64) return false;
    for (char c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' ||
              c == '_'))
            return false;
    return true;
}

bool parseSeconds(const std::string& s, int64_t& out) {
    // Twelve digits are at most 999999999999, so v cannot overflow.
    if (s.empty() || s.size() > 12) return false;
    int64_t v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    out = v;
    return true;
}

// The openid is signed but not carried in the token, so a token made for one openid fails for
// another.
std::string signedText(const std::string& openId, const std::string& expires, const std::string& nonce) {
    return "v1." + openId + "." + expires + "." + nonce;
}

}  // namespace

std::string HmacQQTokenVerifier::sign(const std::string& key, const std::string& openId, int64_t expiresAt,
                                      const std::string& nonce) {
    std::string expires = std::to_string(expiresAt);
    return "v1." + expires + "." + nonce + "." +
           crypto::hmacSha256Hex(key, signedText(openId, expires, nonce));
}

bool HmacQQTokenVerifier::verify(const std::string& openId, const std::string& token, int64_t now,
                                 Grant& grant) {
    if (key_.empty() || token.size() > 256) return false;
    std::vector<std::string> parts = split(token, '.');
    int64_t expires = 0;
    if (parts.size() != 4 || parts[0] != "v1" || !parseSeconds(parts[1], expires) || !isNonce(parts[2]))
        return false;
    // A token expiring exactly now is refused; one expiring at now + 86400 still passes.
    if (expires <= now || expires > now + kMaxLifetime) return false;
    std::string mac = crypto::hmacSha256Hex(key_, signedText(openId, parts[1], parts[2]));
    // The empty test matters: if the digest failed, a token ending in "." would have an empty last
    // part, equal to the empty mac.
    if (mac.empty() || !crypto::constantTimeEquals(mac, parts[3])) return false;
    grant.nonce = parts[2];
    grant.expiresAt = expires;
    return true;
}

}  // namespace lumo::server
