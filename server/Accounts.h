#pragma once
// Accounts: the maker's API for players who signed in with QQ.
//
//   loginByQQ     {"gameid": 2, "openid", "token", "name", "avatar"}: the QQ token is checked
//                 by the verifier and good once; the user of the openid is found or created
//                 and gets a new session token (256 random bits as hex, stored only as its
//                 SHA-256, good for `sessionLifetime` seconds):
//                 {"user": {"sessionToken", "name", "avatar", "openid"}}
//   session       the user of an X-KOV-SESSION-TOKEN header; 403 for an unknown or expired one
//   postProgress  {"last_level", "last_senior"}: each counter only rises;
//                 {"state": {"last_level", "last_senior"}} with the counters now stored
//   postValues    unlocks {"s_N" | "f_N": true or non-zero}: stored; an unlock is never taken
//                 back, the balance "c" and other keys from a device are left out; answers
//                 the stored copy as getValues does
//   getValues     the stored copy: {"s_2": 1, "f_3": true, ...}
//   finishTime    {"level", "time"}: one clear time, with or without an account
//
// Malformed bodies answer 400, database failures 503. Safe on any request thread.

#include <cstdint>
#include <string>

#include "server/QQTokenVerifier.h"
#include "server/Reply.h"
#include "server/Store.h"

namespace lumo::server {

class Accounts {
public:
    struct Settings {
        int64_t sessionLifetime = 30 * 86400;
        std::string defaultAvatar;  // absolute URL answered for a user without an avatar
    };
    Accounts(Store& store, QQTokenVerifier& verifier, Settings settings);

    Reply loginByQQ(const std::string& body, int64_t now);
    // 200 with userId set, or the error reply.
    Reply session(const std::string& sessionToken, int64_t now, int64_t& userId);
    Reply postProgress(int64_t userId, const std::string& body);
    Reply getProgress(int64_t userId);
    Reply postValues(int64_t userId, const std::string& body);
    Reply getValues(int64_t userId);
    // userId 0: no account.
    Reply finishTime(int64_t userId, const std::string& body, int64_t now);

private:
    Store& store_;
    QQTokenVerifier& verifier_;
    Settings settings_;
};

}  // namespace lumo::server
