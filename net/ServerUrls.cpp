/*
 * Holds the four base addresses in one object built on first use from the build's macros. The
 * setters go through normalize, so a replacement ends with "/" and a rejected one leaves the old
 * value in place; the build's own values are taken as they are. Getters return copies, so a change
 * affects later reads only and has to come before the requests that should use it.
 */
#include "net/ServerUrls.h"

#if !defined(LUMO_API_URL) || !defined(LUMO_WEB_HOST_URL) || !defined(LUMO_KOV_URL) || \
    !defined(LUMO_WALLPAPER_URL) || !defined(LUMO_KOV_SIGN_KEY)
#error "the servers' base addresses and the house-ad signing key must be defined by the build"
#endif

namespace {

struct Urls {
    std::string api = LUMO_API_URL;
    std::string web = LUMO_WEB_HOST_URL;
    std::string kov = LUMO_KOV_URL;
    std::string wallpaper = LUMO_WALLPAPER_URL;
};

Urls& urls() {
    static Urls values;
    return values;
}

bool assign(std::string& slot, const std::string& url) {
    const std::string normal = ServerUrls::normalize(url);
    if (normal.empty()) return false;
    slot = normal;
    return true;
}

bool startsWith(const std::string& s, const char* prefix) {
    return s.compare(0, std::char_traits<char>::length(prefix), prefix) == 0;
}

}  // namespace

std::string ServerUrls::getApiBase() {
    return urls().api;
}

std::string ServerUrls::getWebHost() {
    return urls().web;
}

std::string ServerUrls::getKovBase() {
    return urls().kov;
}

std::string ServerUrls::getWallpaperBase() {
    return urls().wallpaper;
}

// Read from the macro and not from Urls, so neither useServer nor reset touches it.
std::string ServerUrls::getKovSignKey() {
    return LUMO_KOV_SIGN_KEY;
}

bool ServerUrls::setApiBase(const std::string& url) {
    return assign(urls().api, url);
}

bool ServerUrls::setWebHost(const std::string& url) {
    return assign(urls().web, url);
}

bool ServerUrls::setKovBase(const std::string& url) {
    return assign(urls().kov, url);
}

bool ServerUrls::setWallpaperBase(const std::string& url) {
    return assign(urls().wallpaper, url);
}

bool ServerUrls::useServer(const std::string& url) {
    const std::string base = normalize(url);
    if (base.empty()) return false;
    // The address is checked before any slot changes, so the four move together or not at all.
    // base already ends with "/", hence "kov/" without a leading one.
    Urls& u = urls();
    u.api = base;
    u.web = base;
    u.kov = base + "kov/";
    u.wallpaper = base;
    return true;
}

void ServerUrls::reset() {
    urls() = Urls();
}

std::string ServerUrls::normalize(const std::string& url) {
    size_t hostStart = 0;
    if (startsWith(url, "https://"))
        hostStart = 8;
    else if (startsWith(url, "http://"))
        hostStart = 7;
    else
        return "";
    if (url.size() <= hostStart || url[hostStart] == '/') return "";
    // Control characters and spaces never belong in an address (they would end up in a
    // request line).
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7F) return "";
    return url.back() == '/' ? url : url + "/";
}
