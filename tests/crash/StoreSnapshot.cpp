/*
 * Builds a picture of the saved stores in one pass over a folder. Each store file is read whole,
 * deciphered if needed and parsed, and its members go into a single map under a joined name. A
 * failure at any of these stages adds one entry to the damaged list, and the file contributes no
 * members. A second pass over the directory then sorts leftover file names, and lookups afterwards
 * use only the map.
 */
#include "tests/crash/StoreSnapshot.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>

#include <json/json.h>

#include "app/Xxtea.h"

namespace {

// The whole file; false with why when it cannot be opened or read.
bool readWhole(const std::string& path, std::string& out, std::string& why) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        why = std::strerror(errno);
        return false;
    }
    // The check uses the open descriptor, so it applies to the very file that is read next.
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        why = "not a regular file";
        ::close(fd);
        return false;
    }
    out.clear();
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        // An error part way leaves the earlier chunks in out, so callers must ignore it when the
        // result is false.
        if (n < 0) {
            why = std::strerror(errno);
            ::close(fd);
            return false;
        }
        if (n == 0) break;
        out.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return true;
}

bool parseObject(const std::string& text, Json::Value& out, std::string& why) {
    Json::CharReaderBuilder builder;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    std::string errors;
    if (!reader->parse(text.data(), text.data() + text.size(), &out, &errors)) {
        why = "not JSON";
        return false;
    }
    // A bare number or an array is valid JSON too, but it has no member names to record.
    if (!out.isObject()) {
        why = "not a JSON object";
        return false;
    }
    return true;
}

bool enciphered(const std::string& file) {
    return file == "settings" || file == "sp";
}

// The empty test is needed because all_of is true for an empty range. Taking unsigned char keeps
// isdigit defined for bytes above 127.
bool allDigits(const std::string& s) {
    return !s.empty() &&
           std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

}  // namespace

const std::vector<std::string>& StoreSnapshot::storeFiles() {
    static const std::vector<std::string> files{"settings", "sp", "states", "steps", "UserDefault.json"};
    return files;
}

// For "sp.tmp4321-2" the text after ".tmp" is "4321-2", which splits at the dash into 4321 and 2,
// and 4321 is returned. "sp.tmp4321" and "sp.tmp-2" both give 0, since each part must be present
// and all digits.
long StoreSnapshot::temporaryFileOwner(const std::string& name) {
    const size_t at = name.rfind(".tmp");
    if (at == std::string::npos) return 0;
    const std::string rest = name.substr(at + 4);
    const size_t dash = rest.find('-');
    if (dash == std::string::npos) return 0;
    const std::string pid = rest.substr(0, dash);
    if (!allDigits(pid) || !allDigits(rest.substr(dash + 1))) return 0;
    return std::stol(pid);
}

StoreSnapshot StoreSnapshot::read(const std::string& folder) {
    StoreSnapshot snapshot;
    // An empty folder is left alone, because adding a slash would turn it into the root directory.
    const std::string dir = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    for (const std::string& file : storeFiles()) {
        std::string data, why;
        // Checked first because readWhole() would report a missing file as an error and so as
        // damage.
        if (::access((dir + file).c_str(), F_OK) != 0) continue;
        if (!readWhole(dir + file, data, why)) {
            snapshot.damaged_.push_back(file + ": " + why);
            continue;
        }
        // Plain stores go on to the parser with this copy, while for enciphered ones decrypt()
        // supplies the text.
        std::string text = data;
        if (enciphered(file) && !Xxtea::decrypt(data, Xxtea::storeKey(), text)) {
            snapshot.damaged_.push_back(file + ": cannot be deciphered (" + std::to_string(data.size()) +
                                        " bytes)");
            continue;
        }
        Json::Value root;
        if (!parseObject(text, root, why)) {
            snapshot.damaged_.push_back(file + ": " + why);
            continue;
        }
        // Only this store drops its extension, so that its member reads "UserDefault.sound".
        const std::string store = file == "UserDefault.json" ? "UserDefault" : file;
        for (auto it = root.begin(); it != root.end(); ++it) snapshot.members_[store + "." + it.name()] = *it;
    }
    if (DIR* d = ::opendir(dir.c_str())) {
        while (dirent* entry = ::readdir(d)) {
            const std::string name = entry->d_name;
            // The temporary pattern is tested first, so a name that matches both is listed once,
            // as temporary.
            if (temporaryFileOwner(name) != 0)
                snapshot.temporary_.push_back(name);
            else if (name.find(".bad") != std::string::npos)
                snapshot.badCopies_.push_back(name);
        }
        ::closedir(d);
    }
    // readdir promises no order, so sorting makes the lists repeatable.
    std::sort(snapshot.temporary_.begin(), snapshot.temporary_.end());
    std::sort(snapshot.badCopies_.begin(), snapshot.badCopies_.end());
    return snapshot;
}

// A member stored as JSON null cannot be told apart from a missing one here.
Json::Value StoreSnapshot::get(const std::string& name) const {
    auto it = members_.find(name);
    return it == members_.end() ? Json::Value() : it->second;
}
