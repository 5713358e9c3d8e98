// The preferences file "UserDefault.json" with any bytes. Every getter is asked for the
// member names the input quotes; then one set rewrites the file. Nothing may be lost: either
// the file could not be read and its bytes were kept aside as "UserDefault.json.bad", or
// after a reload every member reads as before.
#include <string>
#include <vector>

#include "fuzz/FuzzEnv.h"
#include "fuzz/FuzzTargets.h"
#include "platform/io/UserDefault.h"

namespace {

struct Reading {
    bool has = false;
    bool b = false;
    int i = 0;
    double d = 0;
    std::string s;
    bool operator==(const Reading& o) const {
        return has == o.has && b == o.b && i == o.i && (d == o.d || (d != d && o.d != o.d)) && s == o.s;
    }
};

Reading read(pf::UserDefault* ud, const std::string& key) {
    const char* k = key.c_str();
    Reading r;
    r.has = ud->hasKey(k);
    r.b = ud->getBoolForKey(k, true);
    r.i = ud->getIntegerForKey(k, -7);
    r.d = ud->getDoubleForKey(k, -7.5);
    (void)ud->getFloatForKey(k, -7.5f);
    r.s = ud->getStringForKey(k, "none");
    return r;
}

}  // namespace

namespace lumofuzz {

int userDefault(const uint8_t* data, size_t size) {
    FuzzEnv& env = FuzzEnv::get();
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string path = env.writable() + pf::UserDefault::FILE_NAME;
    FuzzEnv::removeFile(path + ".bad");
    FuzzEnv::writeFile(path, text);
    pf::UserDefault* ud = pf::UserDefault::getInstance();
    ud->reload();

    std::vector<std::string> keys = {"sound", "music", "", "fuzz-other"};
    for (const std::string& k : FuzzEnv::quotedWords(text, 16))
        if (std::string(k.c_str()) != "fuzz") keys.push_back(k);
    std::vector<Reading> before;
    for (const std::string& k : keys) before.push_back(read(ud, k));

    ud->setIntegerForKey("fuzz", 42);
    ud->reload();
    fuzzCheck(ud->getIntegerForKey("fuzz", 0) == 42, "a set value is read back after a reload");
    if (FuzzEnv::fileExists(path + ".bad")) {
        fuzzCheck(FuzzEnv::readFile(path + ".bad") == text, "an unreadable file is kept aside whole");
    } else {
        for (size_t i = 0; i < keys.size(); ++i)
            fuzzCheck(read(ud, keys[i]) == before[i], "a save keeps every other member");
    }
    ud->reload();
    return 0;
}

}  // namespace lumofuzz
