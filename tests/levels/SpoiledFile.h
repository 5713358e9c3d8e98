#pragma once
// The ways a device spoils a file, shared by the bad-file tables of the saved files and of the
// packaged assets, and the one function that spoils a file on disk in each way.

#include <functional>
#include <string>

enum class Spoil { kDamaged, kTruncated, kEmpty, kHuge, kFolder, kUnreadable };

struct SpoilKind {
    Spoil spoil;
    const char* name;  // the table's case name: "damaged", "truncated", ...
};
extern const SpoilKind kSpoils[6];

// Puts at `path` (which may be a file or a link: it is removed first, so a link's target is
// never touched) the file whose good content is `bytes`, spoiled, and leaves in `bytes` what
// it wrote (before the zeros of huge): damage(bytes) when damaged,
// its first half when truncated, nothing when empty, the bytes followed by zeros up to 64 MB
// when huge, a folder holding one file in its place. Unreadable writes the bytes as they are:
// the caller makes the read fail with FileUtils' read-fault hook (root reads through chmod).
// False when a step failed.
bool spoilFile(const std::string& path, std::string& bytes, Spoil spoil,
               const std::function<void(std::string&)>& damage);
