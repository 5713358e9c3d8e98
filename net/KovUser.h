#pragma once
// KovUser: the player as the login button shows them — the QQ open id, the name and the URL
// of the avatar picture. All empty when nobody is signed in. A plain value, owned by
// AccountManager.

#include <string>

struct KovUser {
    std::string openId;
    std::string name;
    std::string avatar;  // an image URL; "" = the built-in avatar
};
