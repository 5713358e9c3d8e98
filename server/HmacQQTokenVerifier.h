#pragma once
// HmacQQTokenVerifier: the QQ token check of this server, for the desktop host's simulated
// sign-in, which shares a key with the server. A token reads
//
//   v1.EXPIRES.NONCE.MAC
//
// EXPIRES: Unix seconds in decimal, at most a day after the check; NONCE: 16 to 64 letters,
// digits, '-' or '_'; MAC: HMAC-SHA256 under the key of "v1." + openid + "." + EXPIRES + "."
// + NONCE, as 64 lowercase hex digits. The caller keeps the nonce until EXPIRES so that a
// token is good once.

#include <string>

#include "server/QQTokenVerifier.h"

namespace lumo::server {

class HmacQQTokenVerifier : public QQTokenVerifier {
public:
    static constexpr int64_t kMaxLifetime = 86400;

    explicit HmacQQTokenVerifier(std::string key) : key_(std::move(key)) {}
    bool verify(const std::string& openId, const std::string& token, int64_t now, Grant& grant) override;

    // The token a sign-in of openId makes (the tests' and the load test's stand-in for it).
    static std::string sign(const std::string& key, const std::string& openId, int64_t expiresAt,
                            const std::string& nonce);

private:
    std::string key_;
};

}  // namespace lumo::server
