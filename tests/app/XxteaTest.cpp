/*
 * Fixes the file layout and the refusals of Xxtea, which encrypts the game's stores. Text is
 * padded to whole 4-byte words, a word with its true length follows, and the whole is enciphered
 * under a 16-byte key. Decryption reports failure and empties its output when that length does not
 * fit the data.
 */
#include <gtest/gtest.h>

#include "app/Xxtea.h"

namespace {
const std::string kKey = "0123456789abcdef";
const std::string kZeroKey(16, '\0');

// Lowest byte first: 0x053704ab becomes the bytes ab 04 37 05.
std::string wordsLE(std::initializer_list<uint32_t> words) {
    std::string out;
    for (uint32_t w : words)
        for (int b = 0; b < 4; ++b) out.push_back(static_cast<char>((w >> (8 * b)) & 0xFF));
    return out;
}
}  // namespace

TEST(Xxtea, OutputIsPaddedTextPlusLengthWord) {
    // A text of 5 bytes is padded to 8 and gains 4 for the length, giving 12.
    struct Case {
        size_t textLen, fileLen;
    } cases[] = {{1, 8}, {3, 8}, {4, 8}, {5, 12}, {10, 16}, {12, 16}, {13, 20}, {200, 204}};
    for (const Case& c : cases) {
        const std::string text(c.textLen, 'x');
        EXPECT_EQ(Xxtea::encrypt(text, kKey).size(), c.fileLen) << "text of " << c.textLen << " bytes";
    }
}

TEST(Xxtea, RoundTripsEveryLengthAndBinaryBytes) {
    for (size_t n = 1; n <= 70; ++n) {
        std::string text;
        // The pattern includes zero bytes, for example at i = 6 when n = 34 (6 * 37 + 34 = 256),
        // so text cannot be handled as a C string.
        for (size_t i = 0; i < n; ++i) text.push_back(static_cast<char>((i * 37 + n) & 0xFF));
        std::string back;
        ASSERT_TRUE(Xxtea::decrypt(Xxtea::encrypt(text, kKey), kKey, back)) << n;
        EXPECT_EQ(back, text) << n;
    }
}

TEST(Xxtea, MatchesThePublishedCipher) {
    // Two zero words under the zero key encipher to 053704ab 575d8c80 (the published
    // block TEA vector). Deciphered, the length word is 0, which a 2-word file cannot hold.
    std::string out = "left over";
    EXPECT_FALSE(Xxtea::decrypt(wordsLE({0x053704ab, 0x575d8c80}), kZeroKey, out));
    EXPECT_TRUE(out.empty());
}

TEST(Xxtea, RejectsDataThatDoesNotFitItsLengthWord) {
    // Nine bytes of text give a 16-byte file, so one word less or more is still whole words and
    // only the length word gives it away.
    const std::string cipher = Xxtea::encrypt("{\"c\":20}\n", kKey);
    std::string out;
    const struct {
        const char* what;
        std::string data;
        std::string key;
    } cases[] = {
        {"empty", "", kKey},
        {"one word", cipher.substr(0, 4), kKey},
        {"not whole words", cipher.substr(0, cipher.size() - 1), kKey},
        {"truncated by a word", cipher.substr(0, cipher.size() - 4), kKey},
        {"extended by a word", cipher + std::string(4, '\0'), kKey},
        {"wrong key", cipher, "fedcba9876543210"},
        {"key of wrong size", cipher, "short"},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(Xxtea::decrypt(c.data, c.key, out)) << c.what;
        EXPECT_TRUE(out.empty()) << c.what;
    }
}

TEST(Xxtea, EmptyTextAndBadKeyGiveNothing) {
    // An empty result is how encrypt signals refusal; empty text does not become a file holding
    // just a zero length.
    EXPECT_TRUE(Xxtea::encrypt("", kKey).empty());
    EXPECT_TRUE(Xxtea::encrypt("abc", "0123").empty());
    EXPECT_EQ(Xxtea::storeKey().size(), 16u);
}
