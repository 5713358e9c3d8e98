#pragma once
// ServerUrls: where the game finds the maker's servers — the API server (accounts, remote
// configuration, cloud copies), the game's web host (level-time upload), the house-ad server
// and the wallpaper download server — and the house-ad registration signing key. Each base
// address ends with "/"; callers append their paths to it.
//
// The values are settings of the build (the maker's https servers); a program may point them
// elsewhere before the game starts talking (the desktop program's --api-url and friends, the
// tests' local server). A static interface; game thread only.

#include <string>

class ServerUrls {
public:
    static std::string getApiBase();
    static std::string getWebHost();
    static std::string getKovBase();
    static std::string getWallpaperBase();
    // 16 ASCII characters, the same as the house-ad server's.
    static std::string getKovSignKey();

    // Each takes an http:// or https:// address (a missing final "/" is added); false, and
    // nothing changes, for anything else.
    static bool setApiBase(const std::string& url);
    static bool setWebHost(const std::string& url);
    static bool setKovBase(const std::string& url);
    static bool setWallpaperBase(const std::string& url);

    // Points every server at one lumo-server by its layout: the API, the web host (it serves
    // "api/finishTime") and the wallpapers (under "wp/") at url, the house ads under url +
    // "kov/". False when url is not an http(s) address.
    static bool useServer(const std::string& url);

    // Back to the build's values.
    static void reset();

    // url with a final "/", or "" when it is not an http:// or https:// address with a host.
    static std::string normalize(const std::string& url);
};
