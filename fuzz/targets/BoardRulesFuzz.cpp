// A level record followed by move bytes: the record is decoded as the game reads it and the
// moves are played one by one. A refused move must leave the board as it was; an accepted one
// must give a valid layout that its reverse move restores (unless the fish left). The whole
// sequence checked at once must agree with the moves played one by one.
#include <string>
#include <vector>

#include "fuzz/FuzzEnv.h"
#include "fuzz/FuzzTargets.h"
#include "game/model/BoardRules.h"
#include "game/model/LevelCodec.h"

namespace {

int cellCount(const GameState& s) {
    int n = s.goalBlock().width() * s.goalBlock().height();
    for (const Block& b : s.blocks) n += b.width() * b.height();
    return n;
}

}  // namespace

namespace lumofuzz {

int boardRules(const uint8_t* data, size_t size) {
    LevelData record{data, size};
    GameState start;
    if (!readLevel(&record, start)) return 0;
    const size_t recordSize = size_t(data[0]) + 2;
    const std::vector<HintAction> moves(data + recordSize, data + size);

    const bool valid = BoardRules::isValidLayout(start);
    if (valid)
        fuzzCheck(__builtin_popcountll(BoardRules::occupancy(start)) == cellCount(start),
                  "the pieces of a valid layout cover distinct cells");

    GameState s = start;
    bool allLegal = true;
    for (HintAction move : moves) {
        GameState next = s;
        std::string why;
        const bool legal = BoardRules::isLegalMove(s, move);
        const bool ok = BoardRules::applyMove(s, move, next, &why);
        fuzzCheck(legal == ok, "isLegalMove agrees with applyMove");
        if (!ok) {
            fuzzCheck(next == s, "a refused move changes nothing");
            fuzzCheck(!why.empty(), "a refused move has a reason");
            allLegal = false;
            break;
        }
        fuzzCheck(valid, "only a valid layout takes moves");
        fuzzCheck(BoardRules::isValidLayout(next), "a legal move keeps the layout valid");
        fuzzCheck(next.blocks.size() == s.blocks.size(), "a move keeps every block");
        GameState inPlace = s;
        fuzzCheck(BoardRules::applyMove(inPlace, move, inPlace) && inPlace == next,
                  "playing in place gives the same board");
        if (!BoardRules::isSolved(next)) {
            GameState back;
            fuzzCheck(BoardRules::applyMove(next, reverseHintAction(move), back) && back == s,
                      "the reverse move undoes a move");
        }
        s = next;
    }

    GameState end;
    std::string why;
    const bool solved = BoardRules::checkSolution(start, moves, &end, &why);
    if (allLegal && valid) {
        fuzzCheck(solved == BoardRules::isSolved(s), "checkSolution agrees with the moves played one by one");
        fuzzCheck(end == s, "checkSolution ends where the moves lead");
    } else {
        fuzzCheck(!solved && !why.empty(), "a sequence with a bad move is no solution");
    }
    return 0;
}

}  // namespace lumofuzz
