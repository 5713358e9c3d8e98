#pragma once
// QQTokenVerifier: decides whether the access token a device hands over at "user/loginByQQ"
// really comes from a QQ sign-in of that openid. The live service would ask QQ's server; the
// one used here is HmacQQTokenVerifier. Implementations are safe on any request thread.

#include <cstdint>
#include <string>

namespace lumo::server {

class QQTokenVerifier {
public:
    // What a good token proves: a one-time value and when the token stops being good. The
    // caller refuses a nonce it has seen before (a replayed token).
    struct Grant {
        std::string nonce;
        int64_t expiresAt = 0;
    };

    virtual ~QQTokenVerifier() = default;
    // True when token proves a sign-in of openId that has not expired at now.
    virtual bool verify(const std::string& openId, const std::string& token, int64_t now, Grant& grant) = 0;
};

}  // namespace lumo::server
