#pragma once
// Layering: reads the project's table of allowed include edges and checks every #include of a
// source tree against it.
//
// The table is text, one row a module (see tests/layering/layers.txt):
//     module: the modules it may include besides itself | why
// A module is a folder; a file, and the path an include names, belong to the longest module
// that holds them. A row may name <std> (angle includes only from the C++ standard library) or
// <system> (the standard library and POSIX); a row without either may include any library.
// Every row must say why. A source file (.h, .hpp, .c, .cc, .cpp) outside every module, or a
// quoted include that names no module, is a violation too: includes are written from the
// repository root. Build trees (folders holding a CMakeCache.txt), .git and symbolic links are
// not read.

#include <map>
#include <set>
#include <string>
#include <vector>

namespace layering {

enum class Libraries { kAny, kStd, kSystem };

struct Rule {
    std::set<std::string> allowed;  // modules besides itself
    Libraries libraries = Libraries::kAny;
    std::string why;
};

struct Table {
    std::map<std::string, Rule> rules;  // by module folder
    // The longest module holding `path` (relative, '/'-separated); "" when none does.
    std::string moduleOf(const std::string& path) const;
};

// Parses the table's text; on a malformed row, returns false and says which in `error`.
bool parseTable(const std::string& text, Table& table, std::string& error);

struct Violation {
    std::string file;  // relative to the tree's root
    int line = 0;
    std::string message;  // e.g. "game/model includes platform (platform/base/Ref.h)"
};

// Every violation of the tree at `root`, in file order.
std::vector<Violation> checkTree(const std::string& root, const Table& table);

// True when `header` (as written between <>) is a standard C++ header; `posix` also admits
// the C and POSIX system headers.
bool isStandardHeader(const std::string& header, bool posix);

}  // namespace layering
