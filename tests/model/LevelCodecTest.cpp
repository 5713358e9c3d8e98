/*
 * Tests reading and writing of the two packed files, levels and hints. Both start with a 4-byte
 * header whose bytes 2 and 3 hold the record count, low byte first. The records follow without an
 * index, each starting with its own length, so a reader must walk past the earlier ones to find
 * the next. That is why the tests dwell on lengths that run past the end, and why the writers must
 * refuse values that do not fit.
 */
#include "game/model/LevelCodec.h"

#include <gtest/gtest.h>

namespace {
// Takes ints so that values above 0x7F need no cast in the tests. Zero bytes are kept, where a
// plain C string would end at the first one.
std::string bytes(std::initializer_list<int> v) {
    std::string s;
    for (int b : v) s.push_back(static_cast<char>(b));
    return s;
}
}  // namespace

TEST(LevelCodec, ReadLevelDecodesGoalAndBlockBytes) {
    // Two blocks, then the fish, then the blocks. The fish byte 0x32 has the column in the low
    // half (2) and the row in the high half (3).
    const std::string rec = bytes({2, 0x32, 0x6D, 0x00});
    LevelData data{reinterpret_cast<const uint8_t*>(rec.data()), rec.size()};
    GameState s;
    ASSERT_TRUE(readLevel(&data, s));
    EXPECT_EQ(s.goalX, 2);
    EXPECT_EQ(s.goalY, 3);
    ASSERT_EQ(s.blocks.size(), 2u);
    EXPECT_EQ(s.blocks[0], Block(kBlock1x3, 3, 3));  // 0x6D = 011 011 01
    EXPECT_EQ(s.blocks[1], Block(kBlock1x2, 0, 0));
    EXPECT_FALSE(readLevel(nullptr, s));
}

TEST(LevelCodec, LevelFileWithEmptyRecordAndRecordBoundaries) {
    // Three records: N = 0 (only the fish), N = 1, N = 0; the next record starts N + 2 later.
    const std::string file = bytes({0, 0, 3, 0, 0, 0x30, 1, 0x13, 0xFF, 0, 0x42});
    const std::vector<GameState> levels = decodeLevelFile(file);
    // The records start at offsets 4, 6 and 9 and end at 11, the size of the file.
    ASSERT_EQ(levels.size(), 3u);
    EXPECT_TRUE(levels[0].blocks.empty());
    EXPECT_EQ(levels[0].goalY, 3);
    EXPECT_EQ(levels[1].goalX, 3);
    EXPECT_EQ(levels[1].goalY, 1);
    ASSERT_EQ(levels[1].blocks.size(), 1u);
    // 0xFF is type 3 with both coordinates 7, off the 6 by 6 board. The decoder only unpacks;
    // judging the layout is left to the board rules.
    EXPECT_EQ(levels[1].blocks[0], Block(kBlock3x1, 7, 7));
    EXPECT_EQ(levels[2].goalX, 2);
    EXPECT_EQ(levels[2].goalY, 4);
}

TEST(LevelCodec, DamagedLevelFilesNeverReadPastTheEnd) {
    struct Case {
        const char* what;
        std::string file;
        size_t expected;
    };
    // Decoding keeps the whole records read so far and stops at the first that does not fit. With
    // N = 3 a record needs 5 bytes; the one that runs past the end has 4 and is dropped. Bytes
    // after the counted records are ignored.
    const Case cases[] = {
        {"empty", "", 0},
        {"shorter than the header", bytes({0, 0, 5}), 0},
        {"header only, count 0", bytes({0, 0, 0, 0}), 0},
        {"count above the records", bytes({0, 0, 9, 0, 0, 0x30}), 1},
        {"last record runs past the end", bytes({0, 0, 2, 0, 0, 0x30, 3, 0x30, 1, 2}), 1},
        {"record cut after its count byte", bytes({0, 0, 1, 0, 0}), 0},
        {"count below the records", bytes({0, 0, 1, 0, 0, 0x30, 0, 0x30}), 1},
    };
    for (const Case& c : cases) EXPECT_EQ(decodeLevelFile(c.file).size(), c.expected) << c.what;
}

TEST(LevelCodec, HintRecordsByIndex) {
    // Records: L = 2 (0x9F, 0xDF), L = 0, L = 1 (0x30).
    const std::string file = bytes({0, 0, 3, 0, 2, 0x9F, 0xDF, 0, 1, 0x30});
    struct Case {
        int index;
        std::vector<HintAction> expected;
    };
    // Record 1 is a real but empty solution, and an index outside the file gives the same empty
    // result, so a caller cannot tell the two apart from the output.
    const Case cases[] = {{0, {0x9F, 0xDF}}, {1, {}}, {2, {0x30}}, {3, {}}, {5, {}}, {-1, {}}};
    for (const Case& c : cases) {
        std::vector<HintAction> out;
        decodeHint(file, c.index, out);
        EXPECT_EQ(out, c.expected) << "index " << c.index;
    }
    std::vector<HintAction> out = {0x01};
    decodeHint(file, 2, out);  // appends, does not clear
    EXPECT_EQ(out, (std::vector<HintAction>{0x01, 0x30}));
}

TEST(LevelCodec, DamagedHintFilesGiveEmptySolutions) {
    struct Case {
        const char* what;
        std::string file;
        int index;
    };
    // A bad length also hides what comes after it: when record 0 claims 9 moves and has 1, the
    // start of record 1 cannot be found.
    const Case cases[] = {
        {"missing", "", 0},
        {"shorter than the header", bytes({0, 0}), 0},
        {"record runs past the end", bytes({0, 0, 1, 0, 5, 0x30, 0x30}), 0},
        {"earlier record runs past the end", bytes({0, 0, 2, 0, 9, 0x30}), 1},
        {"count above the records", bytes({0, 0, 4, 0, 1, 0x30}), 1},
    };
    for (const Case& c : cases) {
        std::vector<HintAction> out;
        decodeHint(c.file, c.index, out);
        EXPECT_TRUE(out.empty()) << c.what;
    }
    // The first record is whole. The second claims 4 moves with one byte left, so only one
    // solution comes back.
    EXPECT_EQ(decodeHintFile(bytes({0, 0, 3, 0, 1, 0x30, 4, 1})).size(), 1u);
}

TEST(LevelCodec, WritersRoundTrip) {
    GameState a;
    a.goalX = 1;
    a.goalY = 3;
    a.blocks = {Block(kBlock1x2, 0, 0), Block(kBlock1x3, 5, 3), Block(kBlock2x1, 4, 5),
                Block(kBlock3x1, 0, 2)};
    GameState b;  // only the fish
    b.goalX = 0;
    b.goalY = 3;
    std::string file;
    ASSERT_TRUE(encodeLevelFile({a, b, a}, file));
    // Header 4, then N + 2 for each level: 6 for four blocks, 2 for the fish alone, and 6 again.
    EXPECT_EQ(file.size(), 4u + 6 + 2 + 6);
    EXPECT_EQ(decodeLevelFile(file), (std::vector<GameState>{a, b, a}));

    const std::vector<std::vector<HintAction>> hints = {{0x9F, 0xDF}, {}, {0x30, 0x21, 0xD5}};
    ASSERT_TRUE(encodeHintFile(hints, file));
    EXPECT_EQ(recordCount(file), 3);
    EXPECT_EQ(decodeHintFile(file), hints);
}

TEST(LevelCodec, WritersRefuseWhatTheFormatCannotHold) {
    // Starts non-empty to show that a refused write clears the output instead of leaving old
    // bytes.
    std::string file = "x";
    GameState s;
    // A block byte has two bits for the type, all taken by the four other types, so the fish's
    // type cannot be written.
    s.blocks = {Block(kBlockGoal, 0, 0)};
    EXPECT_FALSE(encodeLevelFile({s}, file));
    EXPECT_TRUE(file.empty());
    // Coordinates have three bits each, so 7 is the largest; 8 would spill into a neighbouring
    // field.
    s.blocks = {Block(kBlock1x2, 8, 0)};
    EXPECT_FALSE(encodeLevelFile({s}, file));
    s.blocks.clear();
    // The fish's column has four bits, so 15 is the largest.
    s.goalX = 16;
    EXPECT_FALSE(encodeLevelFile({s}, file));
    // The length of a hint is a single byte, so 255 moves is the most a record can hold.
    EXPECT_FALSE(encodeHintFile({std::vector<HintAction>(256, 0x30)}, file));
}

TEST(LevelCodec, RandomBytesDecodeWithinTheData) {
    // Whatever the bytes, the decoded records fit inside them: every level record took N + 2
    // bytes after the header, every hint record L + 1.
    uint32_t x = 12345;
    // A small xorshift generator with a fixed start, so a failing round comes back on every run.
    // The start must not be 0, which would give only zeros.
    auto next = [&x]() {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        return x;
    };
    for (int round = 0; round < 3000; ++round) {
        std::string file(next() % 48, '\0');
        // Extra zero bytes make short and empty records common, so the walk gets further than with
        // evenly spread values.
        for (char& c : file) c = static_cast<char>(next() % 7 == 0 ? 0 : next() & 0xFF);
        if (file.size() >= 4 && round % 2) file[3] = 0;  // small counts, so records are reached
        size_t used = 4;
        for (const GameState& s : decodeLevelFile(file)) used += s.blocks.size() + 2;
        // A file shorter than its header must decode to nothing, which leaves `used` at 4; hence
        // the floor of 4.
        EXPECT_LE(used, std::max<size_t>(file.size(), 4));
        used = 4;
        for (const auto& h : decodeHintFile(file)) used += h.size() + 1;
        EXPECT_LE(used, std::max<size_t>(file.size(), 4));
        std::vector<HintAction> out;
        decodeHint(file, static_cast<int>(next() % 4), out);
        EXPECT_LE(out.size() + 5, std::max<size_t>(file.size(), 5) + 1);
    }
}
