// The "settings" store read from a file of any bytes. The first input byte chooses the file:
// odd = the rest enciphered with the store key (so the JSON reader behind the decryption is
// reached), even = the rest as it is. Every member is read with every getter; then one set
// rewrites the file, and after a reload every member must read as before (nothing lost).
#include <map>
#include <string>
#include <vector>

#include "app/SecureSettings.h"
#include "app/Xxtea.h"
#include "fuzz/FuzzEnv.h"
#include "fuzz/FuzzTargets.h"

namespace {

const char* const kKnownKeys[] = {"unlock", "sensiorUnlock", "curLvl", "sensiorLvl", "hints",
                                  "rated",  "skin",          "fish",   "t_skin",     "c_skin"};

struct Reading {
    int i = 0;
    bool b = false;
    bool operator==(const Reading& o) const { return i == o.i && b == o.b; }
};

}  // namespace

namespace lumofuzz {

int secureSettings(const uint8_t* data, size_t size) {
    FuzzEnv& env = FuzzEnv::get();
    if (size == 0) return 0;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::string file = (data[0] & 1) ? Xxtea::encrypt(text, Xxtea::storeKey()) : text;
    FuzzEnv::writeFile(env.writable() + SecureSettings::kFileName, file);
    SecureSettings::unload();

    std::vector<std::string> keys(std::begin(kKnownKeys), std::end(kKnownKeys));
    for (const std::string& k : FuzzEnv::quotedWords(text, 16))
        if (std::string(k.c_str()) != "fuzz") keys.push_back(k);
    std::map<std::string, Reading> before;
    for (const std::string& k : keys) {
        Reading r{SecureSettings::getInt(k.c_str(), -7), SecureSettings::getBool(k.c_str(), true)};
        (void)SecureSettings::getString(k.c_str());
        before[k] = r;
    }
    (void)SecureSettings::isRated();

    SecureSettings::setInt("fuzz", 42);
    SecureSettings::unload();
    fuzzCheck(SecureSettings::getInt("fuzz", 0) == 42, "a set value is read back after a reload");
    for (const auto& entry : before) {
        const char* k = entry.first.c_str();
        const Reading now{SecureSettings::getInt(k, -7), SecureSettings::getBool(k, true)};
        fuzzCheck(now == entry.second, "a save keeps every other member");
    }
    SecureSettings::unload();
    return 0;
}

}  // namespace lumofuzz
