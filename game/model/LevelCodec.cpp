/*
 * Reads and writes level and hint files, which share one layout: a 4-byte header with the record
 * count, then records that each begin with their own length. Since records vary in size, they are
 * reached only by walking from the first. Readers check each record against the bytes left and
 * stop at the first that does not fit; writers refuse values too large for their bit fields.
 */
#include "game/model/LevelCodec.h"

namespace {

constexpr size_t kHeaderSize = 4;

const uint8_t* bytesOf(const std::string& s) {
    return reinterpret_cast<const uint8_t*>(s.data());
}

// Bytes of the record at `p` (a level record is N + 2 bytes, a hint record L + 1), or 0 when
// even its first byte lies past the end.
size_t recordLength(const std::string& bytes, size_t p, size_t fixedPart) {
    if (p >= bytes.size()) return 0;
    return static_cast<size_t>(bytesOf(bytes)[p]) + fixedPart;
}

// The count is stored low byte first: 300 becomes 0x2C, 0x01.
void writeHeader(std::string& out, size_t count) {
    out.push_back(0);
    out.push_back(0);
    out.push_back(static_cast<char>(count & 0xFF));
    out.push_back(static_cast<char>((count >> 8) & 0xFF));
}

}  // namespace

// This is the count the header claims; the file may hold fewer records, so callers still check
// each one.
int recordCount(const std::string& bytes) {
    if (bytes.size() < kHeaderSize) return 0;
    const uint8_t* b = bytesOf(bytes);
    return b[2] | (b[3] << 8);
}

bool readLevel(const LevelData* data, GameState& out) {
    if (data == nullptr || data->bytes == nullptr || data->size < 2) return false;
    const uint8_t* b = data->bytes;
    const size_t n = b[0];
    // A level takes n + 2 bytes: the block count, the goal byte and one byte per block. `out` is
    // untouched if they are not all there.
    if (n + 2 > data->size) return false;
    out.goalX = b[1] & 0x0F;
    out.goalY = (b[1] >> 4) & 0x0F;
    for (size_t i = 0; i < n; ++i) {
        const uint8_t v = b[2 + i];
        // 0x4E unpacks to type 2, x = 3, y = 2. Blocks are appended, so `out` should come in with
        // none.
        out.blocks.emplace_back(static_cast<kBlockType>(v & 0x03), (v >> 2) & 0x07, (v >> 5) & 0x07);
    }
    return true;
}

std::vector<GameState> decodeLevelFile(const std::string& bytes) {
    std::vector<GameState> levels;
    const int count = recordCount(bytes);
    size_t p = kHeaderSize;
    for (int i = 0; i < count; ++i) {
        if (p >= bytes.size()) break;
        LevelData data{bytesOf(bytes) + p, bytes.size() - p};
        GameState state;
        // A truncated record ends the reading, and the levels before it are kept.
        if (!readLevel(&data, state)) break;
        levels.push_back(std::move(state));
        p += recordLength(bytes, p, 2);
    }
    return levels;
}

// Appends the moves to `out`, and adds nothing when the index is out of range or a record up to it
// is cut short.
void decodeHint(const std::string& bytes, int index, std::vector<HintAction>& out) {
    if (index < 0 || index >= recordCount(bytes)) return;
    size_t p = kHeaderSize;
    for (int i = 0; i <= index; ++i) {
        const size_t len = recordLength(bytes, p, 1);
        // A length of 0 can only mean the end of the data, because an empty hint still has its
        // length byte and counts as 1.
        if (len == 0 || p + len > bytes.size()) return;
        if (i == index) {
            const uint8_t* b = bytesOf(bytes) + p + 1;
            out.insert(out.end(), b, b + (len - 1));
            return;
        }
        p += len;
    }
}

std::vector<std::vector<HintAction>> decodeHintFile(const std::string& bytes) {
    std::vector<std::vector<HintAction>> hints;
    const int count = recordCount(bytes);
    size_t p = kHeaderSize;
    for (int i = 0; i < count; ++i) {
        const size_t len = recordLength(bytes, p, 1);
        if (len == 0 || p + len > bytes.size()) break;
        const uint8_t* b = bytesOf(bytes) + p + 1;
        hints.emplace_back(b, b + (len - 1));
        p += len;
    }
    return hints;
}

// On failure `out` is left empty, never half written.
bool encodeLevelFile(const std::vector<GameState>& levels, std::string& out) {
    out.clear();
    if (levels.size() > 0xFFFF) return false;
    writeHeader(out, levels.size());
    for (const GameState& s : levels) {
        if (s.blocks.size() > 0xFF || s.goalX > 15 || s.goalY > 15) {
            out.clear();
            return false;
        }
        out.push_back(static_cast<char>(s.blocks.size()));
        out.push_back(static_cast<char>(s.goalX | (s.goalY << 4)));
        for (const Block& b : s.blocks) {
            // The limits are those of the bit fields, not of the board: two bits for the type and
            // three for each coordinate. A larger value would spill into its neighbour.
            if (b.type < 0 || b.type > 3 || b.x < 0 || b.x > 7 || b.y < 0 || b.y > 7) {
                out.clear();
                return false;
            }
            out.push_back(static_cast<char>(b.type | (b.x << 2) | (b.y << 5)));
        }
    }
    return true;
}

bool encodeHintFile(const std::vector<std::vector<HintAction>>& hints, std::string& out) {
    out.clear();
    if (hints.size() > 0xFFFF) return false;
    writeHeader(out, hints.size());
    for (const auto& h : hints) {
        // The length must fit in one byte, so a hint holds at most 255 moves.
        if (h.size() > 0xFF) {
            out.clear();
            return false;
        }
        out.push_back(static_cast<char>(h.size()));
        out.append(reinterpret_cast<const char*>(h.data()), h.size());
    }
    return true;
}
