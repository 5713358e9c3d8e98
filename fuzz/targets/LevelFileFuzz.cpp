// The same bytes read as a level file and as a hint file. Whatever was decoded must encode
// again and decode to the same thing; walking the hint file to an index must give exactly the
// record the whole-file reader found there (and nothing past the readable records).
#include <string>
#include <vector>

#include "fuzz/FuzzEnv.h"
#include "fuzz/FuzzTargets.h"
#include "game/model/LevelCodec.h"

namespace lumofuzz {

int levelFile(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const int count = recordCount(bytes);
    fuzzCheck(count >= 0 && count <= 0xFFFF, "the record count is a u16");

    const std::vector<GameState> levels = decodeLevelFile(bytes);
    fuzzCheck(int(levels.size()) <= count, "no more levels than the header promises");
    std::string encoded;
    fuzzCheck(encodeLevelFile(levels, encoded), "decoded levels can be stored again");
    fuzzCheck(decodeLevelFile(encoded) == levels, "the level round trip keeps every layout");

    const std::vector<std::vector<HintAction>> hints = decodeHintFile(bytes);
    fuzzCheck(int(hints.size()) <= count, "no more hints than the header promises");
    fuzzCheck(encodeHintFile(hints, encoded), "decoded hints can be stored again");
    fuzzCheck(decodeHintFile(encoded) == hints, "the hint round trip keeps every record");

    // Every readable index, the first unreadable ones, the header's last ones and the
    // indexes outside the count (walking all 65535 indexes of a short file is quadratic).
    std::vector<int> indexes = {-1, count - 1, count, count + 1};
    for (int i = 0; i <= int(hints.size()) + 1; ++i) indexes.push_back(i);
    for (int index : indexes) {
        std::vector<HintAction> out = {0x5A};
        decodeHint(bytes, index, out);
        std::vector<HintAction> expected = {0x5A};
        if (index >= 0 && index < int(hints.size()))
            expected.insert(expected.end(), hints[size_t(index)].begin(), hints[size_t(index)].end());
        fuzzCheck(out == expected, "decodeHint appends exactly the record decodeHintFile read");
    }
    return 0;
}

}  // namespace lumofuzz
