/*
 * Turns the outcome of one file read into a state and a permission to write. load() keeps the
 * bytes or passes an oversized file to markDamaged(), which a store also calls when the bytes make
 * no sense to it. Both paths settle canWrite_, which a store has to consult before it saves.
 * Messages go through report(), which drops a line equal to the last one logged.
 */
#include "platform/io/StoreFile.h"

#include <sys/stat.h>

#include "platform/base/Log.h"
#include "platform/io/FileUtils.h"

namespace pf {

namespace {

// lstat does not follow links, so even a dangling link counts as a name already taken.
bool exists(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

}  // namespace

StoreFile::State StoreFile::load(const std::string& store, const std::string& path, size_t limit) {
    store_ = store;
    data_.clear();
    canWrite_ = true;
    FileRead r = FileUtils::getInstance()->readFile(path, limit);
    path_ = r.path.empty() ? path : r.path;
    switch (r.status) {
        case ReadStatus::kAbsent:
            state_ = State::kAbsent;
            break;
        case ReadStatus::kOk:
            state_ = State::kLoaded;
            data_ = std::move(r.data);
            break;
        case ReadStatus::kUnreadable:
            state_ = State::kUnreadable;
            canWrite_ = false;
            report(store_ + ": '" + path_ + "' cannot be read: " + r.reason +
                   "; running on defaults, not saving over it");
            break;
        case ReadStatus::kTooLarge:
            markDamaged(r.reason);
            break;
    }
    return state_;
}

void StoreFile::markDamaged(const std::string& why) {
    state_ = State::kDamaged;
    // Worked out before data_ is cleared. The size on disk is asked as well because an oversized
    // file also arrives here with data_ empty, yet it has bytes to keep.
    const bool empty = data_.empty() && FileUtils::getInstance()->getFileSize(path_) == 0;
    data_.clear();
    const std::string head = store_ + ": '" + path_ + "' cannot be read: damaged (" + why + ")";
    if (empty) {
        canWrite_ = true;
        report(head + ", empty; starting fresh");
        return;
    }
    const std::string copy = keepBadCopy(path_);
    canWrite_ = !copy.empty();
    if (canWrite_)
        report(head + "; kept as '" + copy + "', starting fresh");
    else
        report(head + " and no copy could be kept; running on defaults, not saving over it");
}

void StoreFile::reset() {
    data_.clear();
    state_ = State::kAbsent;
    canWrite_ = true;
    lastLine_.clear();
}

void StoreFile::report(const std::string& line) {
    if (line == lastLine_) return;
    lastLine_ = line;
    log("%s", line.c_str());
}

std::string StoreFile::keepBadCopy(const std::string& path) {
    FileUtils* fu = FileUtils::getInstance();
    const std::string bad = path + ".bad";
    if (fu->isSameContent(path, bad)) return bad;
    if (exists(bad)) {
        std::string older;
        for (int n = 1; n < 100 && older.empty(); ++n)
            if (!exists(bad + "." + std::to_string(n))) older = bad + "." + std::to_string(n);
        // With .bad.1 to .bad.99 all taken, or the move refused, the copy is given up rather than
        // written over the older .bad, and markDamaged() then forbids saving.
        if (older.empty() || !fu->renameFile(bad, older)) return "";
    }
    return fu->copyFile(path, bad) ? bad : "";
}

}  // namespace pf
