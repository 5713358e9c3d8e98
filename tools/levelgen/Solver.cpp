/*
 * Searches sliding-block boards breadth first over packed states, either up to the first solved
 * state or through the whole reachable cluster. keys_ serves as both the queue and the list of
 * states found, while the table rejects repeats and, in analyze, also gives a state's index in
 * keys_. The two searches share these members, so a search that fills the table empties it again
 * from keys_ before returning.
 */
#include "tools/levelgen/Solver.h"

#include <algorithm>

std::string canonicalForm(const GameState& layout) {
    std::vector<uint8_t> codes;
    codes.reserve(layout.blocks.size());
    // One byte per block: x = 2, y = 3, type 1 gives (3 * 6 + 2) * 4 + 1 = 81. Types must stay
    // within 0 to 3, or two different blocks could share a code.
    for (const Block& b : layout.blocks) codes.push_back(static_cast<uint8_t>((b.y * 6 + b.x) * 4 + b.type));
    std::sort(codes.begin(), codes.end());
    std::string s;
    s.push_back(static_cast<char>(layout.goalY * 6 + layout.goalX));
    for (uint8_t c : codes) s.push_back(static_cast<char>(c));
    return s;
}

bool Solver::solve(const GameState& layout, Result& result, std::string* why) {
    PackedBoard board;
    uint64_t start = 0;
    result = Result();
    if (!board.build(layout, start, why)) return false;
    solve(board, start, result);
    return true;
}

void Solver::solve(const PackedBoard& board, uint64_t start, Result& result) {
    result = Result();
    if (board.solved(start)) {
        result.solvable = true;
        result.explored = 1;
        return;
    }
    if (!board.fishInExitRow()) {
        result.explored = 1;
        return;
    }
    keys_.clear();
    parent_.clear();
    occ_.clear();
    bool inserted = false;
    table_.insert(start, 0, inserted);
    keys_.push_back(start);
    // The start is its own parent, so index 0 ends the walk back along parent_.
    parent_.push_back(0);
    occ_.push_back(board.occupancy(start));

    bool found = false;
    uint32_t foundParent = 0;
    uint64_t foundKey = 0;
    for (size_t head = 0; head < keys_.size() && !found; ++head) {
        // Copied rather than referenced, because the callback appends to keys_ and occ_, which may
        // move their storage.
        const uint64_t key = keys_[head];
        const uint64_t occ = occ_[head];
        const uint64_t back = keys_[parent_[head]];  // known: no need to ask the table
        board.forEachMove(key, occ, [&](uint64_t next, int piece, int pos) {
            if (found || next == back || !table_.insertKey(next)) return;
            if (piece == 0 && pos == kGoalExitX) {
                found = true;
                foundParent = static_cast<uint32_t>(head);
                foundKey = next;
                return;
            }
            keys_.push_back(next);
            parent_.push_back(static_cast<uint32_t>(head));
            // The XOR takes the piece off its old cells and puts it on the new ones. A cell
            // covered both before and after stays set, as 1 ^ 1 ^ 1 = 1.
            occ_.push_back(occ ^ board.cells(piece, PackedBoard::position(key, piece)) ^
                           board.cells(piece, pos));
        });
    }
    result.explored = static_cast<uint32_t>(table_.size());
    if (found) {
        result.solvable = true;
        // Moves are collected from the end: a chain 0, 3, 7, found gives 7 to found, 3 to 7, 0 to
        // 3, hence the reverse below.
        result.moves.push_back(board.moveBetween(keys_[foundParent], foundKey));
        for (uint32_t i = foundParent; i != 0; i = parent_[i]) {
            result.moves.push_back(board.moveBetween(keys_[parent_[i]], keys_[i]));
        }
        std::reverse(result.moves.begin(), result.moves.end());
    }
    // The solution's final state was inserted into the table but not into keys_.
    if (found) keys_.push_back(foundKey);
    table_.clear(keys_.data(), keys_.size());
}

void Solver::analyze(const PackedBoard& board, uint64_t start, uint32_t limit, Cluster& cluster) {
    cluster = Cluster();
    keys_.clear();
    bool inserted = false;
    table_.insert(start, 0, inserted);
    keys_.push_back(start);
    for (size_t head = 0; head < keys_.size(); ++head) {
        board.forEachMove(keys_[head], [&](uint64_t next, int, int) {
            // The value offered is the index next will have in keys_ if it is new.
            table_.insert(next, static_cast<uint32_t>(keys_.size()), inserted);
            if (inserted) keys_.push_back(next);
        });
        // Tested once per expanded state, so the reported size can pass the limit by more than
        // one.
        if (keys_.size() > limit) {
            cluster.truncated = true;
            cluster.size = static_cast<uint32_t>(keys_.size());
            table_.clear(keys_.data(), keys_.size());
            return;
        }
    }
    const uint32_t n = static_cast<uint32_t>(keys_.size());
    cluster.size = n;

    // Backwards from every solved state.
    depth_.assign(n, 0xFF);
    order_.clear();
    if (board.fishInExitRow()) {
        for (uint32_t i = 0; i < n; ++i) {
            if (board.solved(keys_[i])) {
                depth_[i] = 0;
                order_.push_back(i);
            }
        }
    }
    if (order_.empty()) {
        table_.clear(keys_.data(), keys_.size());
        return;
    }
    for (size_t head = 0; head < order_.size(); ++head) {
        const uint32_t cur = order_[head];
        const uint8_t d = depth_[cur];
        board.forEachMove(keys_[cur], [&](uint64_t next, int, int) {
            // The forward search ran to completion, so find has an entry for every neighbour.
            const uint32_t j = table_.find(next);
            if (depth_[j] == 0xFF) {
                depth_[j] = static_cast<uint8_t>(d + 1);
                order_.push_back(j);
            }
        });
    }
    const uint8_t maxDepth = depth_[order_.back()];
    cluster.maxDepth = maxDepth;
    std::string best;
    // order_ is filled in rising depth, so the farthest states sit together at its end.
    for (size_t k = order_.size(); k-- > 0;) {
        const uint32_t i = order_[k];
        if (depth_[i] != maxDepth) break;
        ++cluster.farthestCount;
        std::string form = canonicalForm(board.layout(keys_[i]));
        if (best.empty() || form < best) {
            best = std::move(form);
            cluster.hardest = keys_[i];
        }
    }
    table_.clear(keys_.data(), keys_.size());
}
