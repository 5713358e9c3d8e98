/*
 * Searches puzzles one work unit at a time: a unit fixes the block lengths of the columns, rows()
 * adds those of the rows, and runClass() searches each cluster of that class holding a solved
 * state. searchCluster() fills the shared keys_, occ_, table_, depth_ and order_, which
 * movingBlocks(), minimalInCluster() and traitsOf() read, so forgetCluster() must come after them
 * and before the next search. seenSolved_ outlives a cluster and keeps a class from searching one
 * twice. analyze() and isMinimal() run the same steps for a single layout.
 */
#include "tools/levelgen/PlacementSearch.h"

#include <algorithm>

namespace {

// The block lengths a line of six cells can hold, in order along the line. The first four
// are also the choices left of the fish in the exit row.
constexpr int kSequences = 8;
// Sequence s uses the first kSeqCount[s] entries of kSeqLength[s]; the zeros after them are
// padding. run() reads sequence numbers out of the unit, so reordering these tables changes what a
// unit number means.
constexpr int kSeqCount[kSequences] = {0, 1, 1, 2, 2, 2, 2, 3};
constexpr int kSeqLength[kSequences][3] = {{0, 0, 0}, {2, 0, 0}, {3, 0, 0}, {2, 2, 0},
                                           {2, 3, 0}, {3, 2, 0}, {3, 3, 0}, {2, 2, 2}};
constexpr int kExitRowChoices = 4;
constexpr int kFishCells = 3 << kGoalExitX;  // the fish at the exit, in its row's six bits

// One way to lay a sequence on a line: its cells (six bits) and each block's position.
struct Place {
    // Bit x is cell x of the line; entries of `pos` past the sequence's block count stay 0.
    uint8_t cells;
    uint8_t pos[3];
};

// places[sequence][free cells]: every way to lay the sequence on those cells.
struct PlaceTable {
    std::vector<Place> places[kSequences][64];
    // Fills 8 x 64 lists. Sequence 0 gets one empty Place for any `free`, so a line without blocks
    // always fits; a list left empty means the blocks do not fit.
    PlaceTable() {
        for (int s = 0; s < kSequences; ++s) {
            for (int free = 0; free < 64; ++free) {
                Place p{};
                lay(s, free, 0, 0, p);
            }
        }
    }
    // Each block starts at or after the end of the one before it, so blocks stay in order and no
    // placement is listed twice. For lengths {2, 2} on free cells 0 to 4 the positions are (0, 2),
    // (0, 3) and (1, 3).
    void lay(int s, int free, int block, int from, Place& p) {
        if (block >= kSeqCount[s] || block >= 3) {
            places[s][free].push_back(p);
            return;
        }
        const int length = kSeqLength[s][block];
        const int cells = (1 << length) - 1;
        for (int x = from; x + length <= kBoardSize; ++x) {
            if (((cells << x) & free) != (cells << x)) continue;
            Place q = p;
            q.cells = static_cast<uint8_t>(q.cells | (cells << x));
            q.pos[block] = static_cast<uint8_t>(x);
            lay(s, free, block + 1, x + length, q);
        }
    }
};

const PlaceTable& placeTable() {
    // The static initialiser runs once even when several threads arrive together, and the table is
    // never deleted, so references to it stay valid.
    static const PlaceTable* table = new PlaceTable();
    return *table;
}

// Spreads six line bits over the board: cells 1 and 2 of column 2 become bits 8 and 14.
uint64_t columnCells(uint8_t cells, int column) {
    uint64_t m = 0;
    for (int y = 0; y < kBoardSize; ++y)
        if (cells & (1 << y)) m |= uint64_t{1} << (y * kBoardSize + column);
    return m;
}

}  // namespace

PlacementSearch::PlacementSearch(bool exitRowBlocks) : exitRowBlocks_(exitRowBlocks) {
    // One list for run() and one for each row, sized once so that the references rows() holds
    // across its recursion stay valid.
    levelLists_.resize(kBoardSize + 1);
}

void PlacementSearch::run(uint32_t unit, UnitReport& report) {
    report = UnitReport();
    report.unit = unit;
    const PlaceTable& table = placeTable();
    // Three bits per column: unit 10 is 2 + 1 * 8, so column 0 holds one block of 3, column 1 one
    // block of 2, and the others are empty.
    for (int c = 0; c < kBoardSize; ++c) colSeq_[c] = static_cast<int>((unit >> (3 * c)) & 7);

    // Every placement of the vertical blocks that leaves the fish room at the exit.
    vertCells_.clear();
    vertKey_.clear();
    struct Partial {
        uint64_t cells, key;
        int pieces;
    };
    std::vector<Partial> level{{0, 0, 0}}, next;
    for (int c = 0; c < kBoardSize; ++c) {
        next.clear();
        const int s = colSeq_[c];
        // A solved fish covers these columns in the exit row, so no vertical block may cross it
        // there.
        const uint8_t usable = static_cast<uint8_t>(c >= kGoalExitX ? 63 & ~(1 << kExitRow) : 63);
        for (const Partial& p : level) {
            for (const Place& place : table.places[s][usable]) {
                // The key numbers the vertical blocks from 0; runClass() shifts it past the fish
                // and the row blocks.
                Partial q{p.cells | columnCells(place.cells, c), p.key, p.pieces + kSeqCount[s]};
                for (int j = 0; j < kSeqCount[s]; ++j)
                    q.key |= uint64_t{place.pos[j]} << (3 * (p.pieces + j));
                next.push_back(q);
            }
        }
        level.swap(next);
    }
    for (const Partial& p : level) {
        vertCells_.push_back(p.cells);
        vertKey_.push_back(p.key);
    }
    // Happens when a sequence that needs all six cells, such as {3, 3}, is asked for in a column
    // the solved fish crosses.
    if (vertCells_.empty()) return;
    std::vector<uint32_t>& all = levelLists_[0];
    all.resize(vertCells_.size());
    for (uint32_t i = 0; i < all.size(); ++i) all[i] = i;
    int rowSeq[kBoardSize] = {};
    rows(0, all, rowSeq, report);
}

// Chooses the block lengths of each row in turn, keeping the vertical placements they fit.
void PlacementSearch::rows(int row, const std::vector<uint32_t>& verticals, int* rowSeq, UnitReport& report) {
    if (row == kBoardSize) {
        runClass(verticals, rowSeq, report);
        return;
    }
    const PlaceTable& table = placeTable();
    const bool exit = row == kExitRow;
    // Without exitRowBlocks_ only sequence 0 is tried in the exit row, so the fish is alone there.
    const int choices = exit ? (exitRowBlocks_ ? kExitRowChoices : 1) : kSequences;
    std::vector<uint32_t>& kept = levelLists_[static_cast<size_t>(row) + 1];
    for (int s = 0; s < choices; ++s) {
        kept.clear();
        for (uint32_t v : verticals) {
            int free = static_cast<int>(~(vertCells_[v] >> (row * kBoardSize)) & 63);
            if (exit) free &= ~kFishCells;
            // The filter keeps a vertical placement only if this row still has at least one way to
            // lay the sequence; runClass() relies on that for its lists.
            if (!table.places[s][free].empty()) kept.push_back(v);
        }
        // No vertical placement is left, so the deeper rows need no visit.
        if (kept.empty()) continue;
        rowSeq[row] = s;
        // `kept` is reused by the next choice of this row: the deeper rows work on a copy.
        const std::vector<uint32_t> mine = kept;
        rows(row + 1, mine, rowSeq, report);
    }
}

// The pieces and their order are the same for the whole class, so one board serves every key.
// Starting points are the states with the fish at the exit; a cluster that cannot be solved is
// therefore never met.
void PlacementSearch::runClass(const std::vector<uint32_t>& verticals, const int* rowSeq,
                               UnitReport& report) {
    const PlaceTable& table = placeTable();
    ++report.classes;
    // Piece order: the fish, the rows' blocks (bottom row first, left to right), then the
    // columns' blocks (left column first, bottom to top).
    int rowBase[kBoardSize];
    int pieces = 1;
    for (int r = 0; r < kBoardSize; ++r) {
        rowBase[r] = pieces;
        pieces += kSeqCount[rowSeq[r]];
    }
    // With 4 row blocks there are 5 pieces before the columns, so the first vertical block is
    // piece 5, at bits 15 to 17.
    const int columnShift = 3 * pieces;

    auto freeOf = [&](uint32_t v, int r) {
        int free = static_cast<int>(~(vertCells_[v] >> (r * kBoardSize)) & 63);
        if (r == kExitRow) free &= ~kFishCells;
        return free;
    };
    // The board of the class, from its first solved state.
    PackedBoard board;
    {
        // The blocks must be added in the same order as the key numbers them, because piece i is
        // block i - 1.
        GameState layout;
        layout.goalX = kGoalExitX;
        layout.goalY = kExitRow;
        const uint32_t v = verticals.front();
        for (int r = 0; r < kBoardSize; ++r) {
            const Place& p = table.places[rowSeq[r]][freeOf(v, r)].front();
            for (int j = 0; j < kSeqCount[rowSeq[r]]; ++j)
                layout.blocks.emplace_back(kSeqLength[rowSeq[r]][j] == 2 ? kBlock2x1 : kBlock3x1, p.pos[j],
                                           r);
        }
        int k = 0;
        for (int c = 0; c < kBoardSize; ++c) {
            for (int j = 0; j < kSeqCount[colSeq_[c]]; ++j, ++k) {
                const int y = static_cast<int>((vertKey_[v] >> (3 * k)) & 7);
                layout.blocks.emplace_back(kSeqLength[colSeq_[c]][j] == 2 ? kBlock1x2 : kBlock1x3, c, y);
            }
        }
        uint64_t start = 0;
        if (!board.buildAny(layout, start)) return;  // cannot happen: the placements are disjoint
    }

    // Removes the solved states of the class before: the same key means another board there.
    seenSolved_.clear(seenList_.data(), seenList_.size());
    seenList_.clear();
    const std::vector<Place>* lists[kBoardSize];
    size_t at[kBoardSize];
    for (uint32_t v : verticals) {
        for (int r = 0; r < kBoardSize; ++r) {
            lists[r] = &table.places[rowSeq[r]][freeOf(v, r)];
            at[r] = 0;
        }
        const uint64_t base = uint64_t{kGoalExitX} | (vertKey_[v] << columnShift);
        // Every combination of the rows' placements (an odometer over the six rows).
        while (true) {
            uint64_t key = base;
            for (int r = 0; r < kBoardSize; ++r) {
                const Place& p = (*lists[r])[at[r]];
                for (int j = 0; j < kSeqCount[rowSeq[r]]; ++j)
                    key |= uint64_t{p.pos[j]} << (3 * (rowBase[r] + j));
            }
            // searchCluster() records each solved state it meets, so later combinations from the
            // same cluster are skipped.
            if (seenSolved_.find(key) == StateTable::kMissing && searchCluster(board, key)) {
                ++report.clusters;
                report.states += keys_.size();
                ++report.clustersByLength[static_cast<size_t>(std::min(maxDepth_, kMaxLength))];
                bool moves = false;
                // At depth 0 every state of the cluster is solved, and there is no puzzle to
                // report.
                if (maxDepth_ >= 1 && minimalInCluster(board, hardestIndex_, &moves)) {
                    Puzzle puzzle;
                    puzzle.traits = traitsOf(board, moves);
                    puzzle.layout = board.layout(keys_[hardestIndex_]);
                    puzzle.length = maxDepth_;
                    puzzle.clusterSize = static_cast<uint32_t>(keys_.size());
                    report.minimal.push_back(std::move(puzzle));
                }
                forgetCluster();
            }
            // The last row turns fastest. A row that runs out of placements goes back to 0 and
            // carries to the row below it; a carry past row 0 ends the loop.
            int r = kBoardSize - 1;
            while (r >= 0 && ++at[r] == lists[r]->size()) at[r--] = 0;
            if (r < 0) break;
        }
    }
}

// Collects the states reachable from `start`, then measures each one's distance to the nearest
// solved state. table_ must be empty on entry. It is left filled even when the result is false, so
// the caller still owes a forgetCluster().
bool PlacementSearch::searchCluster(const PackedBoard& board, uint64_t start) {
    keys_.clear();
    occ_.clear();
    solved_.clear();
    bool inserted = false;
    movedAnywhere_ = 0;
    table_.insert(start, 0, inserted);
    keys_.push_back(start);
    occ_.push_back(board.occupancy(start));
    for (size_t head = 0; head < keys_.size(); ++head) {
        const uint64_t key = keys_[head];
        const uint64_t occ = occ_[head];
        if (board.solved(key)) {
            solved_.push_back(static_cast<uint32_t>(head));
            if (seenSolved_.insertKey(key)) seenList_.push_back(key);
        }
        board.forEachMove(key, occ, [&](uint64_t next, int piece, int pos) {
            movedAnywhere_ |= uint32_t{1} << piece;
            // The value stored with a key is its index in keys_, which also indexes occ_ and
            // depth_.
            table_.insert(next, static_cast<uint32_t>(keys_.size()), inserted);
            if (!inserted) return;
            keys_.push_back(next);
            // Takes the piece's old cells out and puts the new ones in, which saves a full
            // occupancy() for each state.
            occ_.push_back(occ ^ board.cells(piece, PackedBoard::position(key, piece)) ^
                           board.cells(piece, pos));
        });
    }
    maxDepth_ = -1;
    if (solved_.empty()) return false;

    // Backwards from every solved state at once.
    const uint32_t n = static_cast<uint32_t>(keys_.size());
    // 0xFF marks a state not reached yet. Any slide can be undone by one slide, so walking the
    // moves from the solved states gives true distances to them, and every state of the cluster is
    // reached.
    depth_.assign(n, 0xFF);
    order_.assign(solved_.begin(), solved_.end());
    for (uint32_t i : solved_) depth_[i] = 0;
    for (size_t head = 0; head < order_.size(); ++head) {
        const uint32_t cur = order_[head];
        const uint8_t d = depth_[cur];
        board.forEachMove(keys_[cur], occ_[cur], [&](uint64_t next, int, int) {
            const uint32_t j = table_.find(next);
            if (depth_[j] == 0xFF) {
                depth_[j] = static_cast<uint8_t>(d + 1);
                order_.push_back(j);
            }
        });
    }
    // order_ runs by rising depth, so the farthest states are its tail. The smallest key among
    // them is chosen, which makes the pick independent of the start state.
    maxDepth_ = depth_[order_.back()];
    hardestIndex_ = order_.back();
    for (size_t k = order_.size(); k-- > 0 && depth_[order_[k]] == maxDepth_;)
        if (keys_[order_[k]] < keys_[hardestIndex_]) hardestIndex_ = order_[k];
    return true;
}

void PlacementSearch::forgetCluster() {
    // keys_ must still hold the cluster here, since it names the entries to remove.
    table_.clear(keys_.data(), keys_.size());
}

// Returns the blocks, as piece bits without the fish, that move in at least one optimal solution
// from this state. With 4 pieces the full mask is binary 1110.
uint32_t PlacementSearch::movingBlocks(const PackedBoard& board, uint32_t index) {
    const uint32_t blocks = ((uint32_t{1} << board.pieceCount()) - 1) & ~uint32_t{1};
    // The optimal solutions are the paths down the distances from the state.
    uint32_t moved = 0;
    // A new stamp marks a new walk, so the marks need no clearing per walk.
    if (mark_.size() < keys_.size()) mark_.resize(keys_.size(), markStamp_);
    // When the stamp wraps to 0, old marks could match a new one, so they are wiped and counting
    // restarts at 1.
    if (++markStamp_ == 0) {
        std::fill(mark_.begin(), mark_.end(), 0);
        markStamp_ = 1;
    }
    stack_.assign(1, index);
    mark_[index] = markStamp_;
    while (!stack_.empty() && (moved & blocks) != blocks) {
        const uint32_t cur = stack_.back();
        stack_.pop_back();
        const uint8_t d = depth_[cur];
        board.forEachMove(keys_[cur], occ_[cur], [&](uint64_t next, int piece, int) {
            const uint32_t j = table_.find(next);
            // Only a step to a state exactly one closer to solved belongs to an optimal solution.
            if (depth_[j] + 1 != d) return;
            moved |= uint32_t{1} << piece;
            if (mark_[j] != markStamp_) {
                mark_[j] = markStamp_;
                stack_.push_back(j);
            }
        });
    }
    return moved & blocks;
}

// Tells whether removing any single block would make the puzzle shorter. `known` may pass in the
// result of movingBlocks() for the same state to save a second walk. The state must not be solved,
// as the limit below is its depth less one.
bool PlacementSearch::minimalInCluster(const PackedBoard& board, uint32_t index, bool* moves,
                                       const uint32_t* known) {
    const int pieces = board.pieceCount();
    const uint32_t blocks = ((uint32_t{1} << pieces) - 1) & ~uint32_t{1};
    // A block that moves in some optimal solution matters: that solution without its moves
    // (every other move only finds more room) is shorter.
    const uint32_t moved = known ? *known : movingBlocks(board, index);
    if (moves) *moves = moved == blocks;
    // A block that never moves in one may still block a shorter way: solve without it.
    const int length = depth_[index];
    for (int p = 1; p < pieces; ++p) {
        if (moved & (uint32_t{1} << p)) continue;
        GameState without = board.layout(keys_[index]);
        without.blocks.erase(without.blocks.begin() + (p - 1));
        // For a puzzle of 12 moves, the block matters only if the board without it is solved in 11
        // or fewer. This uses solveTable_, so the cluster in table_ stays intact.
        if (!solvesWithin(without, length - 1)) return false;
    }
    return true;
}

// Expects that the hardest state was already found minimal, with `moves` from that check; the
// flags start out true and the other farthest states can only clear them.
uint8_t PlacementSearch::traitsOf(const PackedBoard& board, bool moves) {
    const uint32_t blocks = ((uint32_t{1} << board.pieceCount()) - 1) & ~uint32_t{1};
    uint8_t traits = kEveryFarthestMinimal | kOneFarthest;
    if (moves) traits |= kEveryBlockMoves | kEveryFarthestMoves;
    if ((movedAnywhere_ & blocks) == blocks) traits |= kNoStillBlock;
    for (size_t k = order_.size(); k-- > 0 && depth_[order_[k]] == maxDepth_;) {
        const uint32_t f = order_[k];
        if (f == hardestIndex_) continue;
        traits &= static_cast<uint8_t>(~kOneFarthest);
        const uint32_t moved = movingBlocks(board, f);
        if (moved != blocks) traits &= static_cast<uint8_t>(~kEveryFarthestMoves);
        // If every block moves, the state is minimal already and the costlier check is skipped.
        if (moved != blocks && !minimalInCluster(board, f, nullptr, &moved))
            traits &= static_cast<uint8_t>(~kEveryFarthestMinimal);
        if (!(traits & kEveryFarthestMinimal)) break;  // kEveryFarthestMoves is gone too
    }
    return traits;
}

// A breadth-first search that stops at the first solution or after `limit` moves. With limit 0
// only a board already solved gives true.
bool PlacementSearch::solvesWithin(const GameState& layout, int limit) {
    PackedBoard board;
    uint64_t start = 0;
    if (!board.buildAny(layout, start) || !board.fishInExitRow()) return false;
    if (board.solved(start)) return true;
    solveKeys_.assign(1, start);
    solveTable_.insertKey(start);
    bool found = false;
    size_t layerStart = 0;
    // Each pass expands the states exactly `depth` moves from the start, which lie between
    // layerStart and layerEnd.
    for (int depth = 0; depth < limit && !found && layerStart < solveKeys_.size(); ++depth) {
        const size_t layerEnd = solveKeys_.size();
        for (size_t head = layerStart; head < layerEnd && !found; ++head) {
            board.forEachMove(solveKeys_[head], [&](uint64_t next, int piece, int pos) {
                // forEachMove() cannot be stopped midway, so the remaining moves are ignored once
                // a solution is found.
                if (found || !solveTable_.insertKey(next)) return;
                solveKeys_.push_back(next);
                if (piece == 0 && pos == kGoalExitX) found = true;
            });
        }
        layerStart = layerEnd;
    }
    // Runs on success and failure alike, because the next call expects an empty table.
    solveTable_.clear(solveKeys_.data(), solveKeys_.size());
    return found;
}

// Describes the whole cluster around `layout`, whichever of its states is given. False means an
// invalid board or a cluster without a solved state.
bool PlacementSearch::analyze(const GameState& layout, Cluster& cluster) {
    cluster = Cluster();
    PackedBoard board;
    uint64_t start = 0;
    if (!board.buildAny(layout, start)) return false;
    if (!searchCluster(board, start)) {
        // No solved state was found, so seenSolved_ gained nothing and only table_ needs emptying.
        forgetCluster();
        return false;
    }
    cluster.size = static_cast<uint32_t>(keys_.size());
    cluster.length = maxDepth_;
    cluster.hardest = board.layout(keys_[hardestIndex_]);
    bool moves = false;
    cluster.minimal = maxDepth_ >= 1 && minimalInCluster(board, hardestIndex_, &moves);
    if (cluster.minimal) cluster.traits = traitsOf(board, moves);
    forgetCluster();
    seenSolved_.clear(seenList_.data(), seenList_.size());
    seenList_.clear();
    return true;
}

// Judges the given state itself, not the hardest one of its cluster. `length` is written only when
// the board can be solved; a board already solved gives length 0 and false.
bool PlacementSearch::isMinimal(const GameState& layout, int* length) {
    PackedBoard board;
    uint64_t start = 0;
    if (!board.buildAny(layout, start)) return false;
    const bool solvable = searchCluster(board, start);
    bool minimal = false;
    if (solvable) {
        const int d = depth_[0];  // the start is the first state searched
        if (length) *length = d;
        minimal = d >= 1 && minimalInCluster(board, 0, nullptr);
    }
    forgetCluster();
    seenSolved_.clear(seenList_.data(), seenList_.size());
    seenList_.clear();
    return minimal;
}
