#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "game/model/GameState.h"
#include "game/model/HintAction.h"

// The binary level and hint files, as pure functions over bytes (no file access: the caller
// reads the file and hands over its contents).
//
// Both files: a 4-byte header (2 unused bytes written as 0, then the record count, u16
// little-endian) and records back to back.
//   level record: N, goal byte (x bits 0-3, y bits 4-7), N block bytes
//                 (type bits 0-1, x bits 2-4, y bits 5-7)
//   hint record:  L, then L HintAction bytes (15 = the fish, n = element n of the blocks)
//
// Damaged data never makes a reader look past the end of the bytes: a file shorter than its
// header holds no records, and reading stops before the first record that runs past the end
// (or at the header's count, whichever comes first).

// A view of one level record inside a file's bytes; `size` is how many bytes remain from
// `bytes` to the end of the data (the record may be shorter than that).
struct LevelData {
    const uint8_t* bytes = nullptr;
    size_t size = 0;
};

// Decodes one level record into `out` (goal, then the blocks appended in record order).
// False, with `out` untouched, when the record is null or runs past `size`.
bool readLevel(const LevelData* data, GameState& out);

// Every layout of a level file, in file order. Empty for empty, short or foreign data.
std::vector<GameState> decodeLevelFile(const std::string& bytes);

// Appends the moves of hint record `index` to `out` (which is not cleared). Leaves `out`
// unchanged when index is negative, at or above the record count, or when the walk meets a
// record that runs past the end of the data before reaching it (or that record itself).
void decodeHint(const std::string& bytes, int index, std::vector<HintAction>& out);

// Every record of a hint file, in file order (the level tool's reader).
std::vector<std::vector<HintAction>> decodeHintFile(const std::string& bytes);

// The record count of the header; 0 when the data is shorter than the header.
int recordCount(const std::string& bytes);

// Writers. False (and `out` cleared) when something cannot be stored in the format: more than
// 65535 records, a record longer than 255 entries, a block type outside 0-3, a block
// coordinate outside 0-7, a goal coordinate outside 0-15.
bool encodeLevelFile(const std::vector<GameState>& levels, std::string& out);
bool encodeHintFile(const std::vector<std::vector<HintAction>>& hints, std::string& out);
