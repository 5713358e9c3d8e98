/*
 * XXTEA encryption of byte strings under a 16-byte key. encrypt packs the text into 32-bit words,
 * appends its byte length as a last word and scrambles the whole block; decrypt undoes this and
 * uses the recovered length to check the result. Both sides must agree on byte order, round count
 * and the place of the length word, or saved data becomes unreadable.
 */
#include "app/Xxtea.h"

#include <cstdint>
#include <vector>

#ifndef LUMO_XXTEA_KEY
#error "LUMO_XXTEA_KEY (16 letters and digits) must be defined by the build"
#endif
// The size is 17 because a string literal includes its closing NUL.
static_assert(sizeof(LUMO_XXTEA_KEY) == 17, "LUMO_XXTEA_KEY must be exactly 16 characters");

namespace {

const uint32_t kDelta = 0x9E3779B9u;

uint32_t mx(uint32_t sum, uint32_t y, uint32_t z, uint32_t p, uint32_t e, const uint32_t* k) {
    // Mixes a word's two neighbours with the round sum and one key word. The low two bits of p,
    // XORed with e, keep the key index within 0 to 3.
    return (((z >> 5) ^ (y << 2)) + ((y >> 3) ^ (z << 4))) ^ ((sum ^ y) + (k[(p & 3) ^ e] ^ z));
}

void encipher(std::vector<uint32_t>& v, const uint32_t* k) {
    const uint32_t n = static_cast<uint32_t>(v.size());
    if (n < 2) return;
    // Short blocks get more rounds: 2 words take 32, 3 words take 23, and from 53 words on it is
    // 6. decipher must use the same formula.
    uint32_t rounds = 6 + 52 / n;
    uint32_t sum = 0;
    uint32_t z = v[n - 1];
    uint32_t y = 0;
    do {
        sum += kDelta;
        const uint32_t e = (sum >> 2) & 3;
        uint32_t p = 0;
        for (; p < n - 1; ++p) {
            y = v[p + 1];
            // z takes the word just changed, so each step depends on the one before and the order
            // of the loop matters.
            z = v[p] += mx(sum, y, z, p, e, k);
        }
        // The last word wraps round and takes the first as its right neighbour.
        y = v[0];
        z = v[n - 1] += mx(sum, y, z, p, e, k);
    } while (--rounds);
}

void decipher(std::vector<uint32_t>& v, const uint32_t* k) {
    const uint32_t n = static_cast<uint32_t>(v.size());
    if (n < 2) return;
    uint32_t rounds = 6 + 52 / n;
    // Starts at the sum encipher ended with; unsigned wrap-around makes the two equal. Rounds and
    // words are then undone in reverse order.
    uint32_t sum = rounds * kDelta;
    uint32_t y = v[0];
    uint32_t z = 0;
    do {
        const uint32_t e = (sum >> 2) & 3;
        uint32_t p = n - 1;
        for (; p > 0; --p) {
            z = v[p - 1];
            y = v[p] -= mx(sum, y, z, p, e, k);
        }
        z = v[n - 1];
        y = v[0] -= mx(sum, y, z, p, e, k);
        sum -= kDelta;
    } while (--rounds);
}

bool keyWords(const std::string& key, uint32_t out[4]) {
    if (key.size() != 16) return false;
    for (int i = 0; i < 4; ++i) {
        out[i] = 0;
        // Bytes are packed lowest first by shifting, so the result does not depend on the
        // processor's byte order: "abcd" becomes 0x64636261.
        for (int b = 0; b < 4; ++b)
            out[i] |= static_cast<uint32_t>(static_cast<unsigned char>(key[i * 4 + b])) << (8 * b);
    }
    return true;
}

}  // namespace

std::string Xxtea::encrypt(const std::string& text, const std::string& key) {
    uint32_t k[4];
    if (text.empty() || !keyWords(key, k)) return std::string();
    const size_t n = text.size();
    // Words for the text, rounded up, plus one for the length. 5 bytes need 2 + 1 words, so the
    // output is 12 bytes; the zero fill pads the gap.
    std::vector<uint32_t> v((n + 3) / 4 + 1, 0);
    for (size_t i = 0; i < n; ++i)
        v[i / 4] |= static_cast<uint32_t>(static_cast<unsigned char>(text[i])) << (8 * (i % 4));
    v.back() = static_cast<uint32_t>(n);
    encipher(v, k);
    std::string out(v.size() * 4, '\0');
    for (size_t i = 0; i < out.size(); ++i) out[i] = static_cast<char>((v[i / 4] >> (8 * (i % 4))) & 0xFF);
    return out;
}

bool Xxtea::decrypt(const std::string& data, const std::string& key, std::string& out) {
    // Cleared before data is read, so out and data must be different strings.
    out.clear();
    uint32_t k[4];
    if (!keyWords(key, k)) return false;
    // The smallest output of encrypt is one text word and the length word, 8 bytes.
    if (data.size() < 8 || data.size() % 4 != 0) return false;
    std::vector<uint32_t> v(data.size() / 4, 0);
    for (size_t i = 0; i < data.size(); ++i)
        v[i / 4] |= static_cast<uint32_t>(static_cast<unsigned char>(data[i])) << (8 * (i % 4));
    decipher(v, k);
    const uint64_t w = v.size();
    const uint64_t n = v.back();
    // The length must fit the word count exactly: with 3 words only 5 to 8 bytes are possible. A
    // wrong key or damaged data usually gives a number outside that range, but the check is no
    // full proof of integrity.
    if (n + 7 < 4 * w || n > 4 * w - 4) return false;
    out.resize(static_cast<size_t>(n));
    for (size_t i = 0; i < out.size(); ++i) out[i] = static_cast<char>((v[i / 4] >> (8 * (i % 4))) & 0xFF);
    return true;
}

const std::string& Xxtea::storeKey() {
    static const std::string key(LUMO_XXTEA_KEY);
    return key;
}
