#pragma once
// XXTEA (the corrected block TEA) as the game's encrypted files use it.
//
// A text of n bytes is packed into little-endian 32-bit words (the last one zero-filled),
// one more word holding n is appended, and the whole array is enciphered with a 16-byte key.
// The result is the words in little-endian byte order: 4 bytes more than the padded text.
// Decryption reverses this and accepts the data only when the length word fits the word
// count, so truncated, padded or wrong-key data is rejected instead of read past its end.
//
// Pure functions, no state; callable from any thread.

#include <string>

class Xxtea {
public:
    // Enciphers text with a 16-byte key. An empty text gives an empty result (there is
    // nothing to store; decrypt rejects it). A key of another length gives an empty result.
    static std::string encrypt(const std::string& text, const std::string& key);

    // Deciphers data made by encrypt with the same key into out and answers true; answers
    // false and leaves out empty when the data is not a whole number of words, shorter than
    // two words, or its length word n does not satisfy 4w - 7 <= n <= 4w - 4 (w words).
    static bool decrypt(const std::string& data, const std::string& key, std::string& out);

    // The key of the game's stores ("settings", "sp"), a build setting of 16 letters and digits.
    static const std::string& storeKey();
};
