/*
 * Turns a board layout into tables of cell masks and line data, after which a state is one integer
 * key and a move changes three bits of it. build and buildAny check a layout with different
 * strictness, then fill computes the tables and the starting key. The header's forEachMove walks
 * keys through those tables, while layout and moveBetween translate keys back into boards and hint
 * bytes. A key has meaning only with the board filled for it. The last two functions convert
 * layouts from and to text.
 */
#include "tools/levelgen/PackedBoard.h"

#include <map>
#include <vector>

#include "game/model/BoardRules.h"

// Built on first use and never deleted; the static initialisation runs once even when several
// threads ask together. Entries depend on length, position and line occupancy alone, so all boards
// share them.
const PackedBoard::ReachTable& PackedBoard::reachTable() {
    static const auto* table = [] {
        auto* t = new ReachTable[1];
        for (int length = 2; length <= 3; ++length) {
            for (int p = 0; p < 8; ++p) {
                for (unsigned line = 0; line < 64; ++line) {
                    unsigned moves = 0;
                    if (p <= kBoardSize - length) {
                        for (int q = p - 1; q >= 0 && !(line & (1u << q)); --q) moves |= 1u << q;
                        for (int q = p + 1; q <= kBoardSize - length && !(line & (1u << (q + length - 1)));
                             ++q)
                            moves |= 1u << q;
                    }
                    (*t)[length - 2][p][line] = static_cast<uint8_t>(moves);
                }
            }
        }
        return t;
    }();
    return *table;
}

bool PackedBoard::build(const GameState& layout, uint64_t& startKey, std::string* why) {
    if (!BoardRules::isValidLayout(layout, why)) return false;
    fill(layout, startKey);
    return true;
}

bool PackedBoard::buildAny(const GameState& layout, uint64_t& startKey, std::string* why) {
    // The fish takes one of the 18 slots, so 17 blocks pass and 18 are refused. fill relies on
    // this bound, since its arrays have kMaxPieces entries.
    if (layout.blocks.size() + 1 > static_cast<size_t>(kMaxPieces)) {
        if (why) *why = "more pieces than the board holds";
        return false;
    }
    // The block-count limit belongs to the level files; the other rules are the board's.
    GameState head = layout;
    head.blocks.clear();
    if (!BoardRules::isValidLayout(head, why)) return false;
    uint64_t used = BoardRules::occupancy(head);
    for (size_t i = 0; i < layout.blocks.size(); ++i) {
        GameState one;
        one.goalX = layout.goalX;
        one.goalY = layout.goalY;
        one.blocks.push_back(layout.blocks[i]);
        if (!BoardRules::isValidLayout(one, why)) return false;
        // The fish's cells are taken out, so the test below compares blocks with blocks; block
        // against fish is left to the isValidLayout call on the pair.
        const uint64_t cells = BoardRules::occupancy(one) & ~BoardRules::occupancy(head);
        if (cells & used) {
            if (why) *why = "block " + std::to_string(i) + " overlaps another piece";
            return false;
        }
        used |= cells;
    }
    fill(layout, startKey);
    return true;
}

void PackedBoard::fill(const GameState& layout, uint64_t& startKey) {
    *this = PackedBoard();  // unused piece slots: no cells, no moves
    count_ = static_cast<int>(layout.blocks.size()) + 1;
    fishInExitRow_ = layout.goalY == kExitRow;
    startKey = 0;
    for (int i = 0; i < count_; ++i) {
        const Block b = i == 0 ? layout.goalBlock() : layout.blocks[i - 1];
        type_[i] = b.type;
        horizontal_[i] = b.isHorizontal();
        const int length = horizontal_[i] ? b.width() : b.height();
        length_[i] = static_cast<int8_t>(length);
        fixed_[i] = horizontal_[i] ? b.y : b.x;
        lineShift_[i] = static_cast<int8_t>(horizontal_[i] ? b.y * kBoardSize : b.x);
        // A row's cells are six neighbouring bits; a column's lie 6 apart and are gathered
        // into bits 25-30 by one multiplication (the partial products never overlap).
        lineMask_[i] = horizontal_[i] ? 63 : 0x41041041ull;
        // A cell in row y of the column sits at bit 6y, and the factor's bit 5(5 - y) lifts it to
        // 25 + y. Row 2 goes from bit 12 to 27, and the shift by 25 brings it to bit 2.
        lineMul_[i] = horizontal_[i] ? 1 : 0x2108421ull;
        lineOut_[i] = horizontal_[i] ? 0 : 25;
        last_[i] = static_cast<int8_t>(kBoardSize - length);
        for (int p = 0; p < 8; ++p) {
            uint64_t m = 0;
            if (p <= last_[i]) {
                for (int k = 0; k < length; ++k) {
                    const int x = horizontal_[i] ? p + k : fixed_[i];
                    const int y = horizontal_[i] ? fixed_[i] : p + k;
                    m |= uint64_t{1} << (y * kBoardSize + x);
                }
            }
            mask_[i][p] = m;
            uint64_t ends = 0;
            if (p <= last_[i]) {
                const int before = p - 1, after = p + length;
                // Neighbours off the board are left out, so an empty cell among ends_ means at
                // least one real move. forEachMove depends on this: its do loop takes the lowest
                // set bit of the move set before testing for zero. A 2-cell piece at position 0
                // has one end, cell 2.
                for (int c : {before, after}) {
                    if (c < 0 || c >= kBoardSize) continue;
                    const int x = horizontal_[i] ? c : fixed_[i];
                    const int y = horizontal_[i] ? fixed_[i] : c;
                    ends |= uint64_t{1} << (y * kBoardSize + x);
                }
            }
            ends_[i][p] = ends;
        }
        startKey = withPosition(startKey, i, horizontal_[i] ? b.x : b.y);
    }
}

GameState PackedBoard::layout(uint64_t key) const {
    GameState s;
    for (int i = 0; i < count_; ++i) {
        const int p = position(key, i);
        const int x = horizontal_[i] ? p : fixed_[i];
        const int y = horizontal_[i] ? fixed_[i] : p;
        if (i == 0) {
            s.goalX = static_cast<uint8_t>(x);
            s.goalY = static_cast<uint8_t>(y);
        } else {
            s.blocks.emplace_back(type_[i], x, y);
        }
    }
    return s;
}

// Reports the first piece whose position differs, and 0 when the keys are equal. y grows upwards,
// so a vertical piece going from 1 to 3 is kMoveUp by 2.
HintAction PackedBoard::moveBetween(uint64_t from, uint64_t to) const {
    for (int i = 0; i < count_; ++i) {
        const int a = position(from, i), b = position(to, i);
        if (a == b) continue;
        const int number = i == 0 ? kHintGoalBlock : i - 1;
        const kMoveDirection dir =
            horizontal_[i] ? (b < a ? kMoveLeft : kMoveRight) : (b < a ? kMoveDown : kMoveUp);
        return makeHintAction(number, dir, b > a ? b - a : a - b);
    }
    return 0;
}

bool parseBoardText(const std::string& text, GameState& out, std::string* why, bool anyBlockCount) {
    auto fail = [why](const std::string& m) {
        if (why) *why = m;
        return false;
    };
    if (text.size() != 36) return fail("a board is 36 characters, got " + std::to_string(text.size()));
    std::map<char, std::vector<int>> cells;  // letter -> cells (x + 6y), rows from the bottom
    for (int i = 0; i < 36; ++i) {
        const char c = text[i];
        if (c == '.' || c == 'o') continue;
        if (c < 'A' || c > 'Z') return fail(std::string("unknown character '") + c + "'");
        // Index 0 is the top-left cell, x 0 and y 5; index 35 is the bottom right, x 5 and y 0.
        const int x = i % 6, y = 5 - i / 6;
        cells[c].push_back(x + 6 * y);
    }
    GameState s;
    bool haveFish = false;
    for (const auto& [letter, list] : cells) {
        int minX = 9, minY = 9, maxX = -1, maxY = -1;
        for (int c : list) {
            minX = std::min(minX, c % 6), maxX = std::max(maxX, c % 6);
            minY = std::min(minY, c / 6), maxY = std::max(maxY, c / 6);
        }
        const int w = maxX - minX + 1, h = maxY - minY + 1;
        // The cells are distinct, so they fill their bounding box exactly when the counts agree.
        // Two diagonal cells span 2 x 2, and 4 is not 2.
        if (w * h != static_cast<int>(list.size()))
            return fail(std::string("block ") + letter + " is not a bar");
        kBlockType type;
        if (w == 1 && h == 2)
            type = kBlock1x2;
        else if (w == 1 && h == 3)
            type = kBlock1x3;
        else if (w == 2 && h == 1)
            type = letter == 'A' ? kBlockGoal : kBlock2x1;
        else if (w == 3 && h == 1)
            type = kBlock3x1;
        else
            return fail(std::string("block ") + letter + " has no known shape");
        if (letter == 'A') {
            if (type != kBlockGoal) return fail("the fish A must be two cells side by side");
            s.goalX = static_cast<uint8_t>(minX);
            s.goalY = static_cast<uint8_t>(minY);
            haveFish = true;
        } else {
            s.blocks.emplace_back(type, minX, minY);
        }
    }
    if (!haveFish) return fail("no fish (A) on the board");
    PackedBoard board;
    uint64_t key = 0;
    if (anyBlockCount ? !board.buildAny(s, key, why) : !BoardRules::isValidLayout(s, why)) return false;
    out = s;
    return true;
}

// For a valid board this reverses parseBoardText: 17 blocks take the letters B to R in block
// order, so parsing the text lists them in the same order.
std::string boardText(const GameState& layout) {
    std::string t(36, '.');
    auto paint = [&t](const Block& b, char c) {
        for (int dy = 0; dy < b.height(); ++dy)
            for (int dx = 0; dx < b.width(); ++dx) {
                const int x = b.x + dx, y = b.y + dy;
                if (x >= 0 && x < 6 && y >= 0 && y < 6) t[(5 - y) * 6 + x] = c;
            }
    };
    paint(layout.goalBlock(), 'A');
    for (size_t i = 0; i < layout.blocks.size(); ++i) paint(layout.blocks[i], static_cast<char>('B' + i));
    return t;
}
