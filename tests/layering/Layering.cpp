/*
 * Turns the text table into one rule a module, then walks a source tree and holds each include
 * line against the rule of the file's module. Files and quoted include paths go through the same
 * longest-folder lookup, so both must be written relative to the root with '/' between the parts.
 * Angle includes are judged by the header lists here instead. The table has to be parsed before a
 * tree is checked. A bad table is reported as one error string, whereas the check gathers all
 * violations and goes on.
 */
#include "tests/layering/Layering.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

namespace fs = std::filesystem;

namespace layering {

namespace {

// Stripping '\r' as well lets a table with Windows line ends parse the same; a string of blanks
// only gives "".
std::string trim(const std::string& s) {
    const size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return "";
    const size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

// The extension must match exactly, case included; other files are passed over without a
// violation.
bool isSource(const fs::path& p) {
    static const std::set<std::string> kExtensions = {".h", ".hpp", ".c", ".cc", ".cpp"};
    return kExtensions.count(p.extension().string()) != 0;
}

// The C++17 standard library's headers, with the C library's under their C++ names.
const std::set<std::string>& standardHeaders() {
    // Names such as string.h are absent on purpose of the check: under <std> only the C++
    // spelling, cstring, passes.
    static const std::set<std::string> kHeaders = {"algorithm",
                                                   "any",
                                                   "array",
                                                   "atomic",
                                                   "bitset",
                                                   "cassert",
                                                   "cctype",
                                                   "cerrno",
                                                   "cfenv",
                                                   "cfloat",
                                                   "charconv",
                                                   "chrono",
                                                   "cinttypes",
                                                   "climits",
                                                   "clocale",
                                                   "cmath",
                                                   "codecvt",
                                                   "complex",
                                                   "condition_variable",
                                                   "csetjmp",
                                                   "csignal",
                                                   "cstdarg",
                                                   "cstddef",
                                                   "cstdint",
                                                   "cstdio",
                                                   "cstdlib",
                                                   "cstring",
                                                   "ctime",
                                                   "cuchar",
                                                   "cwchar",
                                                   "cwctype",
                                                   "deque",
                                                   "exception",
                                                   "execution",
                                                   "filesystem",
                                                   "forward_list",
                                                   "fstream",
                                                   "functional",
                                                   "future",
                                                   "initializer_list",
                                                   "iomanip",
                                                   "ios",
                                                   "iosfwd",
                                                   "iostream",
                                                   "istream",
                                                   "iterator",
                                                   "limits",
                                                   "list",
                                                   "locale",
                                                   "map",
                                                   "memory",
                                                   "memory_resource",
                                                   "mutex",
                                                   "new",
                                                   "numeric",
                                                   "optional",
                                                   "ostream",
                                                   "queue",
                                                   "random",
                                                   "ratio",
                                                   "regex",
                                                   "scoped_allocator",
                                                   "set",
                                                   "shared_mutex",
                                                   "sstream",
                                                   "stack",
                                                   "stdexcept",
                                                   "streambuf",
                                                   "string",
                                                   "string_view",
                                                   "system_error",
                                                   "thread",
                                                   "tuple",
                                                   "type_traits",
                                                   "typeindex",
                                                   "typeinfo",
                                                   "unordered_map",
                                                   "unordered_set",
                                                   "utility",
                                                   "valarray",
                                                   "variant",
                                                   "vector"};
    return kHeaders;
}

}  // namespace

// unistd.h is refused with posix false and accepted with it true. Any header under sys/ counts as
// POSIX, so sys/stat.h needs no entry of its own; rfind with position 0 tests only the start of
// the string.
bool isStandardHeader(const std::string& header, bool posix) {
    if (standardHeaders().count(header)) return true;
    if (!posix) return false;
    static const std::set<std::string> kPosix = {
        "assert.h",  "ctype.h",  "dirent.h", "errno.h", "fcntl.h",  "limits.h", "math.h", "poll.h",
        "pthread.h", "signal.h", "stdint.h", "stdio.h", "stdlib.h", "string.h", "time.h", "unistd.h"};
    return kPosix.count(header) != 0 || header.rfind("sys/", 0) == 0;
}

// With rows for platform and platform/backend/gl, the path platform/backend/gl/GlApi.h fits both
// and goes to the longer one, while platform/core/Node.h goes to platform.
std::string Table::moduleOf(const std::string& path) const {
    std::string best;
    for (const auto& [module, rule] : rules) {
        (void)rule;
        // The added '/' makes the match end at a folder border: without it application/Utils.h
        // would belong to app.
        const bool holds = path == module || path.rfind(module + "/", 0) == 0;
        if (holds && module.size() > best.size()) best = module;
    }
    return best;
}

// Rows are added as they are read and the table is not cleared first. After a false return it can
// hold the rows before the bad one, and a module already in it counts as a second row.
bool parseTable(const std::string& text, Table& table, std::string& error) {
    std::istringstream in(text);
    std::string line;
    // Blank and comment lines are counted too, so the number in an error is the line of the text.
    for (int number = 1; std::getline(in, line); ++number) {
        const std::string row = trim(line);
        if (row.empty() || row[0] == '#') continue;
        const size_t colon = row.find(':');
        const size_t bar = row.find('|');
        const std::string where = "row " + std::to_string(number) + ": ";
        // The first colon and the first bar count, and the colon must come first. "app: platform |
        // reason: x" is fine, since its second colon belongs to the reason, but "platform | why:
        // x" is refused.
        if (colon == std::string::npos || bar == std::string::npos || bar < colon) {
            error = where + "expected \"module: modules | why\"";
            return false;
        }
        const std::string module = trim(row.substr(0, colon));
        Rule rule;
        rule.why = trim(row.substr(bar + 1));
        if (module.empty() || rule.why.empty()) {
            error = where + "a module and its reason are both needed";
            return false;
        }
        if (table.rules.count(module)) {
            error = where + module + " has two rows";
            return false;
        }
        // Takes what lies between colon and bar. In "app: platform | above" they stand at 3 and
        // 14, so 10 characters are read, " platform ", and the stream drops the blanks. Nothing
        // between them means no other module is allowed.
        std::istringstream deps(row.substr(colon + 1, bar - colon - 1));
        for (std::string dep; deps >> dep;) {
            // The two library words set one field, so if a row names both, the later one holds;
            // with neither it stays kAny.
            if (dep == "<std>") {
                rule.libraries = Libraries::kStd;
            } else if (dep == "<system>") {
                rule.libraries = Libraries::kSystem;
            } else {
                rule.allowed.insert(dep);
            }
        }
        table.rules[module] = rule;
    }
    // Done only after all rows are in, so a row may name a module whose own row comes further
    // down. It catches a misspelled name, which would otherwise be an allowance that matches
    // nothing.
    for (const auto& [module, rule] : table.rules)
        for (const std::string& dep : rule.allowed)
            if (!table.rules.count(dep)) {
                error = module + " may include " + dep + ", which has no row";
                return false;
            }
    return true;
}

// First collects the source files, then reads them line by line. The directory calls are the
// throwing ones, so a root that does not exist ends in a filesystem_error, not an empty result.
std::vector<Violation> checkTree(const std::string& root, const Table& table) {
    std::vector<std::string> files;
    const fs::path base(root);
    for (auto it = fs::recursive_directory_iterator(base); it != fs::recursive_directory_iterator(); ++it) {
        const fs::path& p = it->path();
        // Must come before the other tests, which follow links: a linked source file would pass as
        // a regular one and be checked again under its second name.
        if (it->is_symlink()) {
            if (it->is_directory()) it.disable_recursion_pending();
            continue;
        }
        if (it->is_directory()) {
            // Stops the walk from entering this one folder; its neighbours are still visited. The
            // root itself is not tested, as the iterator yields only what is inside it, so a
            // CMakeCache.txt directly in the root does not stop the check.
            if (p.filename() == ".git" || fs::exists(p / "CMakeCache.txt")) it.disable_recursion_pending();
            continue;
        }
        // generic_string gives '/' on every platform, the form moduleOf compares with.
        if (it->is_regular_file() && isSource(p)) files.push_back(fs::relative(p, base).generic_string());
    }
    // Directory order is unspecified; sorting keeps the report the same from run to run.
    std::sort(files.begin(), files.end());

    // Blanks may stand before and after the '#'. The match is tied to the start of the line, so an
    // include behind // is not taken. Group 1 is the opening sign, which tells library from quoted
    // includes, and group 2 the path.
    static const std::regex kInclude(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    std::vector<Violation> found;
    for (const std::string& file : files) {
        const std::string module = table.moduleOf(file);
        if (module.empty()) {
            found.push_back({file, 0, "belongs to no module of the table"});
            continue;
        }
        // at() finds the rule, because moduleOf returns either a key of this map or the empty
        // string handled above.
        const Rule& rule = table.rules.at(module);
        std::ifstream in(base / file);
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            std::smatch m;
            if (!std::regex_search(line, m, kInclude)) continue;
            const std::string path = m[2];
            if (m[1] == "<") {
                // kAny accepts any library header, kStd only the C++ ones, and kSystem the C and
                // POSIX ones too.
                if (rule.libraries != Libraries::kAny &&
                    !isStandardHeader(path, rule.libraries == Libraries::kSystem))
                    found.push_back({file, number, module + " includes the library header <" + path + ">"});
                continue;
            }
            // The path is only compared with the module names, not looked up on disk, so an
            // included file need not exist. "Board.h" beside game/Game.cpp has no folder in it and
            // so names no module.
            const std::string target = table.moduleOf(path);
            if (target.empty()) {
                found.push_back(
                    {file, number, "\"" + path + "\" names no module (write includes from the root)"});
            } else if (target != module && !rule.allowed.count(target)) {
                found.push_back({file, number, module + " includes " + target + " (" + path + ")"});
            }
        }
    }
    return found;
}

}  // namespace layering
