/*
 * Prepares broken files for tests that load damaged data. It clears the path, lets the switch
 * change the bytes in memory, then writes them in one shared step at the end. A folder leaves the
 * switch early, since it has no bytes to write.
 */
#include "tests/levels/SpoiledFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>

const SpoilKind kSpoils[6] = {
    {Spoil::kDamaged, "damaged"}, {Spoil::kTruncated, "truncated"}, {Spoil::kEmpty, "empty"},
    {Spoil::kHuge, "huge"},       {Spoil::kFolder, "folder"},       {Spoil::kUnreadable, "unreadable"},
};

bool spoilFile(const std::string& path, std::string& bytes, Spoil spoil,
               const std::function<void(std::string&)>& damage) {
    // A path with nothing there is fine. unlink refuses a folder, so one left by kFolder must be
    // removed before this path is spoiled again.
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) return false;
    switch (spoil) {
        case Spoil::kDamaged:
            damage(bytes);
            break;
        case Spoil::kTruncated:
            bytes.resize(bytes.size() / 2);
            break;
        case Spoil::kEmpty:
            bytes.clear();
            break;
        case Spoil::kHuge:
        case Spoil::kUnreadable:
            break;
        case Spoil::kFolder:
            if (::mkdir(path.c_str(), 0755) != 0) return false;
            return static_cast<bool>(std::ofstream(path + "/inside") << "x");
    }
    {
        // The inner scope closes the stream, so the good bytes reach the file before truncate
        // extends it.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        if (!out || !(out << bytes)) return false;
    }
    if (spoil == Spoil::kHuge && ::truncate(path.c_str(), 64 << 20) != 0) return false;  // 64 MB
    return true;
}
