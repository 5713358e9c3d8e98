/*
 * Writes unit reports as text blocks and reads them back, so that a stopped run can resume.
 * Opening parses the existing file, cuts it back to its last whole block and keeps it open for
 * appending; a missing file is created with its header. The formatter and the parser must agree on
 * every tag and on the field order, and a change to either calls for a new version number.
 */
#include "tools/levelgen/EnumerationFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>

#include "tools/levelgen/PackVerifier.h"

namespace {

const std::string kMagic = "lumo-levelgen-enumeration";

// The newline belongs to the compared header: without it, version 2 would also match the start of
// version 20.
std::string headerLine() {
    return kMagic + " " + std::to_string(EnumerationFile::kVersion) + "\n";
}

// Expects the label and then its number, and moves the stream past both, so calls must follow the
// order in which the fields are written.
bool readCount(std::istringstream& in, const char* name, uint64_t& out) {
    std::string word;
    return (in >> word) && word == name && (in >> out);
}

}  // namespace

EnumerationFile::~EnumerationFile() {
    close();
}

// Clearing the pointer makes repeated calls harmless; open() and the destructor both call this
// whatever the state.
void EnumerationFile::close() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
}

std::string EnumerationFile::format(const PlacementSearch::UnitReport& r) {
    std::string s = "unit " + std::to_string(r.unit) + " classes " + std::to_string(r.classes) +
                    " clusters " + std::to_string(r.clusters) + " states " + std::to_string(r.states) +
                    " lengths";
    // Zero counts are left out: 4 clusters of length 0 and 2 of length 7 give " 0:4 7:2".
    for (size_t l = 0; l < r.clustersByLength.size(); ++l)
        if (r.clustersByLength[l]) s += " " + std::to_string(l) + ":" + std::to_string(r.clustersByLength[l]);
    s += "\n";
    for (const PlacementSearch::Puzzle& p : r.minimal)
        s += "p " + std::to_string(p.length) + " " + std::to_string(p.clusterSize) + " " +
             boardText(p.layout) + " " + std::to_string(p.traits) + "\n";
    s += "end " + std::to_string(r.unit) + "\n";
    return s;
}

// Goes line by line, with `open` telling whether a unit block has begun. A report reaches `units`
// only at its matching end line, so a block left open at the end of the text is no error; it is
// merely not returned. A complete line that doesn't fit the format fails the whole parse.
bool EnumerationFile::parse(const std::string& text, std::vector<PlacementSearch::UnitReport>& units,
                            size_t& complete, std::string& why) {
    complete = 0;
    const std::string header = headerLine();
    // An empty text or one shorter than the header also compares unequal and is refused.
    if (text.compare(0, header.size(), header) != 0) {
        why = "not an enumeration file of version " + std::to_string(kVersion);
        return false;
    }
    size_t at = header.size();
    complete = at;
    PlacementSearch::UnitReport current;
    bool open = false;
    int lineNo = 1;
    while (at < text.size()) {
        const size_t eol = text.find('\n', at);
        // Without this, "end 12" cut from "end 123" would be refused as a mismatch instead of
        // being dropped as unfinished.
        if (eol == std::string::npos) break;  // a line cut short by a stopped run
        const std::string line = text.substr(at, eol - at);
        at = eol + 1;
        ++lineNo;
        std::istringstream in(line);
        std::string tag;
        in >> tag;
        // Returns false so that a caller can set the reason and leave in one statement.
        auto bad = [&](const std::string& what) {
            why = "line " + std::to_string(lineNo) + ": " + what;
            return false;
        };
        if (tag == "unit") {
            if (open) return bad("a unit inside a unit");
            current = PlacementSearch::UnitReport();
            uint64_t unit = 0;
            // Read as 64 bits and checked before the narrowing below, so a huge number can't wrap
            // into a valid unit.
            if (!(in >> unit) || unit >= PlacementSearch::kUnits ||
                !readCount(in, "classes", current.classes) || !readCount(in, "clusters", current.clusters) ||
                !readCount(in, "states", current.states))
                return bad("a malformed unit line");
            current.unit = static_cast<uint32_t>(unit);
            std::string word;
            if (!(in >> word) || word != "lengths") return bad("a malformed unit line");
            while (in >> word) {
                const size_t colon = word.find(':');
                if (colon == std::string::npos) return bad("a malformed length count");
                // strtol stops at the colon, so "12:345" gives length 12 here and count 345 on the
                // next line.
                const long length = std::strtol(word.c_str(), nullptr, 10);
                const unsigned long long n = std::strtoull(word.c_str() + colon + 1, nullptr, 10);
                // The length becomes an index, so it is checked first.
                if (length < 0 || length > PlacementSearch::kMaxLength) return bad("a length out of range");
                current.clustersByLength[static_cast<size_t>(length)] = n;
            }
            open = true;
        } else if (tag == "p") {
            PlacementSearch::Puzzle p;
            std::string board, error;
            unsigned traits = 0;
            // `open` is tested first, so a puzzle line outside a unit is refused. The length has
            // no upper limit here; Enumeration::add caps it when it picks a bucket.
            if (!open || !(in >> p.length >> p.clusterSize >> board >> traits) || p.length < 1 ||
                traits > PlacementSearch::kAllTraits || !parseBoardText(board, p.layout, &error, true))
                return bad("a malformed puzzle line " + error);
            p.traits = static_cast<uint8_t>(traits);
            current.minimal.push_back(std::move(p));
        } else if (tag == "end") {
            uint64_t unit = 0;
            if (!open || !(in >> unit) || unit != current.unit) return bad("an end line without its unit");
            // The moved-from report is not used again before the next unit line assigns a fresh
            // one.
            units.push_back(std::move(current));
            open = false;
            // Moves only past an end line, so the prefix never includes part of a block.
            complete = at;
        } else {
            return bad("an unknown line");
        }
    }
    return true;
}

// Unlike open(), this ignores `complete` and leaves an unfinished tail in the file.
bool EnumerationFile::read(const std::string& path, std::vector<PlacementSearch::UnitReport>& units,
                           std::string& why) {
    std::string text;
    if (!readWholeFile(path, text)) {
        why = "cannot read " + path;
        return false;
    }
    size_t complete = 0;
    units.clear();
    return parse(text, units, complete, why);
}

bool EnumerationFile::open(const std::string& path, std::vector<PlacementSearch::UnitReport>& done,
                           std::string& why) {
    close();
    done.clear();
    struct stat st {};
    if (stat(path.c_str(), &st) == 0) {
        std::string text;
        // Only a regular file is accepted; a directory or a pipe is refused before any reading.
        if (!S_ISREG(st.st_mode) || !readWholeFile(path, text)) {
            why = "cannot read " + path + "; it is left as it is";
            return false;
        }
        size_t complete = 0;
        if (!parse(text, done, complete, why)) {
            why = path + ": " + why + "; it is left as it is";
            return false;
        }
        // Cut off the block of a unit that a stopped run did not finish.
        if (complete < text.size() && truncate(path.c_str(), static_cast<off_t>(complete)) != 0) {
            why = "cannot cut the unfinished unit off " + path;
            return false;
        }
        // Opened after the cut, so the next block directly follows the last complete one.
        file_ = std::fopen(path.c_str(), "ab");
    } else {
        file_ = std::fopen(path.c_str(), "wb");
        // The header is flushed at once, so a run stopped before its first unit leaves a file that
        // can be reopened. On failure close() clears `file_`, and the check below reports it.
        if (file_ && (std::fputs(headerLine().c_str(), file_) < 0 || std::fflush(file_) != 0)) close();
    }
    if (!file_) {
        why = "cannot write " + path;
        return false;
    }
    return true;
}

// Builds the whole block before writing. A short write or a failed flush returns false, which
// makes Enumeration::run stop.
bool EnumerationFile::append(const PlacementSearch::UnitReport& report) {
    if (!file_) return false;
    const std::string block = format(report);
    return std::fwrite(block.data(), 1, block.size(), file_) == block.size() && std::fflush(file_) == 0;
}
