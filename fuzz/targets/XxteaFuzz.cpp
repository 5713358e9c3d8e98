// XXTEA over any bytes: deciphering arbitrary data with the store key must stay within the
// data and answer a length the format allows; enciphering any text (with the store key and
// with a key taken from the input) must decipher back to that text.
#include <string>

#include "app/Xxtea.h"
#include "fuzz/FuzzEnv.h"
#include "fuzz/FuzzTargets.h"

namespace lumofuzz {

int xxtea(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::string out = "stale";
    if (Xxtea::decrypt(bytes, Xxtea::storeKey(), out)) {
        fuzzCheck(bytes.size() % 4 == 0 && bytes.size() >= 8, "only whole words of at least two decrypt");
        fuzzCheck(out.size() + 7 >= bytes.size() && out.size() + 4 <= bytes.size(),
                  "the length word fits the word count");
    } else {
        fuzzCheck(out.empty(), "a rejected decryption leaves nothing");
    }

    const std::string sealed = Xxtea::encrypt(bytes, Xxtea::storeKey());
    fuzzCheck(bytes.empty() == sealed.empty(), "any non-empty text enciphers");
    if (!bytes.empty()) {
        fuzzCheck(sealed.size() == (bytes.size() + 3) / 4 * 4 + 4,
                  "the cipher text is the padded text and a word");
        fuzzCheck(Xxtea::decrypt(sealed, Xxtea::storeKey(), out) && out == bytes, "the store key round trip");
    }
    if (bytes.size() > 16) {
        const std::string key = bytes.substr(0, 16), text = bytes.substr(16);
        fuzzCheck(Xxtea::decrypt(Xxtea::encrypt(text, key), key, out) && out == text, "any key round trips");
    }
    fuzzCheck(Xxtea::encrypt(bytes, "short key").empty(), "a key of another length gives nothing");
    return 0;
}

}  // namespace lumofuzz
