#pragma once
// StoreFile: how each store of the player's data (settings, coins, records, preferences) reads
// the one file it keeps, and whether it may write that file again. Every store follows the
// same rule, so a file that the game could not use is never lost:
//
//  - No file: a fresh store; saves go ahead.
//  - A file that exists but cannot be read (no access, an I/O error, a folder in its place):
//    one line is logged naming it, the store runs on its defaults in memory, and canWrite()
//    stays false until the store loads again (the next start), so nothing writes over it.
//  - A file that was read but cannot be decoded (the store calls markDamaged), or one larger
//    than the store's limit: one line is logged and the file is copied aside as
//    "<file>.bad" before anything else happens. Its data is lost to the store, which starts
//    fresh, and the next save replaces the file. When no copy can be made, canWrite() stays
//    false as for an unreadable file. An empty file has nothing to keep.
//
// The copy never destroys an older one: a "<file>.bad" of the same bytes is kept as it is;
// one of other bytes first moves to the first free "<file>.bad.<n>" (n = 1 .. 99), so
// "<file>.bad" is always the latest. A line already logged since the last reset() is not
// logged again (a store that re-reads its file says it once).

#include <cstddef>
#include <string>

namespace pf {

class StoreFile {
public:
    enum class State {
        kAbsent,      // no file: a fresh store
        kLoaded,      // data() holds the file; the store decodes it
        kUnreadable,  // left alone: canWrite() is false
        kDamaged,     // larger than the limit (or marked): copied aside, a fresh store
    };
    // What a store reads at most; a larger file is damaged.
    static constexpr size_t kDefaultLimit = 4u << 20;

    // Reads path for the store called `store` (the name in the log line).
    State load(const std::string& store, const std::string& path, size_t limit = kDefaultLimit);
    State state() const { return state_; }
    const std::string& data() const { return data_; }
    // The loaded bytes cannot be decoded (why: "cannot decrypt", ...): the copy rule above.
    void markDamaged(const std::string& why);
    // Whether a save may write the file now.
    bool canWrite() const { return canWrite_; }
    // Forgets the last load (the store is unloaded); the next load logs afresh.
    void reset();

    // The copy rule alone: copies the file at path aside. The copy's path, "" when none could
    // be made.
    static std::string keepBadCopy(const std::string& path);

private:
    void report(const std::string& line);

    std::string store_;
    std::string path_;
    std::string data_;
    State state_ = State::kAbsent;
    bool canWrite_ = true;
    std::string lastLine_;
};

}  // namespace pf
