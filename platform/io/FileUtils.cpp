/*
 * Reads, writes, copies and removes files by name, mostly through POSIX calls. Reading by name
 * goes through the search paths, while writing, folder work and listing resolve names under the
 * writable directory. The read side settles in readPath, which classes each outcome, and the write
 * side in writeAtomically, which runs a caller's filler on a temporary file and renames it into
 * place. The mutex guards the two path settings, the test hooks and the temporary name counter. It
 * is held only to copy or change them, not during file calls, so a slow disk does not block other
 * threads.
 */
#include "platform/io/FileUtils.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/base/Log.h"

namespace pf {

namespace {

// An empty path stays empty instead of becoming "/", which would turn an unset folder into the
// root. "assets" becomes "assets/" and "assets/" is unchanged, so names can be appended directly.
std::string withSlash(std::string path) {
    if (!path.empty() && path.back() != '/') path += '/';
    return path;
}

// Gives a folder that can be opened in each case: "/a/b.txt" gives "/a", "/b.txt" gives "/", and a
// bare "b.txt" gives ".".
std::string parentDir(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// stat follows symbolic links, so a link to a regular file counts as one, and a dangling link does
// not.
bool isRegularFile(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// ENOTDIR means a parent in the path is itself a file, so nothing can exist under that name. It
// counts as absent, and a search goes on to the next folder.
bool isAbsentError(int err) {
    return err == ENOENT || err == ENOTDIR;
}

std::string describeType(mode_t mode) {
    return S_ISDIR(mode) ? "a folder, not a file" : "not a regular file";
}

// The bytes of the file at path into r (status, data, reason). fault: an errno to fail with.
void readPath(const std::string& path, size_t maxBytes, int fault, FileRead& r) {
    r.path = path;
    r.data.clear();
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) {
        const int err = errno;
        r.status = isAbsentError(err) ? ReadStatus::kAbsent : ReadStatus::kUnreadable;
        if (r.status == ReadStatus::kUnreadable) r.reason = std::strerror(err);
        return;
    }
    // From here something exists at the path, so each early return below is a read failure unless
    // it sets another status. Those returns need only fill in the reason.
    r.status = ReadStatus::kUnreadable;
    // Checked before the open because opening a named pipe for reading can block until a writer
    // appears.
    if (!S_ISREG(st.st_mode)) {
        r.reason = describeType(st.st_mode);
        return;
    }
    // Tested after the stat, so an injected fault cannot turn an absent file into an unreadable
    // one.
    if (fault != 0) {
        r.reason = std::strerror(fault);
        return;
    }
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        r.reason = std::strerror(errno);
        return;
    }
    if (::fstat(fd, &st) != 0) {
        r.reason = std::strerror(errno);
        ::close(fd);
        return;
    }
    if (!S_ISREG(st.st_mode)) {  // replaced between the stat and the open
        r.reason = describeType(st.st_mode);
        ::close(fd);
        return;
    }
    const std::string tooLarge = "larger than " + std::to_string(maxBytes) + " bytes";
    // The size check rejects a large file before any memory is reserved for it. A file of exactly
    // maxBytes is accepted.
    if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
        ::close(fd);
        r.status = ReadStatus::kTooLarge;
        r.reason = tooLarge;
        return;
    }
    r.data.reserve(static_cast<size_t>(st.st_size));
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            r.reason = std::strerror(errno);
            ::close(fd);
            r.data.clear();
            return;
        }
        if (n == 0) break;
        // The size seen earlier is only a snapshot, so the limit is enforced again for each block.
        // With a limit of 100, 96 bytes held and 8 more read, the total of 104 drops the data and
        // gives kTooLarge.
        if (r.data.size() + static_cast<size_t>(n) > maxBytes) {  // it grew while read
            ::close(fd);
            r.data.clear();
            r.status = ReadStatus::kTooLarge;
            r.reason = tooLarge;
            return;
        }
        r.data.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    // Set only after end of file was reached, so kOk means that data holds everything read up to
    // that point.
    r.status = ReadStatus::kOk;
}

// "<name>.tmp<digits>-<digits>" with a non-empty name: the pid, else -1.
long tempFilePid(const std::string& name) {
    // Parses from the right, since the target's own name may contain dashes or ".tmp". For
    // "save.dat.tmp412-7" the dash is at 15 and ".tmp" at 8, so the digits from 12 to 14 give 412.
    const size_t dash = name.rfind('-');
    if (dash == std::string::npos || dash + 1 == name.size()) return -1;
    for (size_t i = dash + 1; i < name.size(); ++i)
        if (name[i] < '0' || name[i] > '9') return -1;
    const size_t tmp = name.rfind(".tmp", dash);
    if (tmp == std::string::npos || tmp == 0 || tmp + 4 == dash) return -1;
    // Nine digits fit even a 32-bit long, so the stol below cannot overflow and throw.
    if (dash - (tmp + 4) > 9) return -1;  // no pid has more digits
    for (size_t i = tmp + 4; i < dash; ++i)
        if (name[i] < '0' || name[i] > '9') return -1;
    return std::stol(name.substr(tmp + 4, dash - (tmp + 4)));
}

// Signal 0 delivers nothing and only checks that the process exists. EPERM also means it exists,
// but belongs to someone else. Zero and negative values would address process groups, so they are
// answered before the call.
bool isLiveProcess(long pid) {
    if (pid <= 0) return true;  // not a process id: leave the file
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

// write may accept only part of the data, so the loop advances by what was taken. A return of 0
// counts as failure, because retrying it could loop forever. With size 0 nothing is written and
// the result is true, which is how an empty file is made.
bool writeAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// A rename changes the folder, not the file, so the folder needs its own fsync for the new name to
// survive a power cut. This is best effort: the rename has already happened, and no failure is
// reported.
void syncDir(const std::string& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace

FileUtils::FileUtils() = default;

FileUtils* FileUtils::getInstance() {
    // Initialisation of a function static is thread-safe, and the object is never deleted, so it
    // stays usable while other statics are destroyed at exit.
    static FileUtils* instance = new FileUtils();
    return instance;
}

// --- packaged assets ----------------------------------------------------------------

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Clearing and refilling happen under one lock, so a reader on another thread gets the old
    // list or the new one, not a half-filled one.
    searchPaths_.clear();
    for (const auto& p : paths) searchPaths_.push_back(withSlash(p));
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
    std::lock_guard<std::mutex> lock(mutex_);
    std::string p = withSlash(path);
    if (front)
        searchPaths_.insert(searchPaths_.begin(), p);
    else
        searchPaths_.push_back(p);
}

std::vector<std::string> FileUtils::getSearchPaths() const {
    std::lock_guard<std::mutex> lock(mutex_);
    // Returns a copy, so callers walk the list and touch the disk without holding the lock.
    return searchPaths_;
}

bool FileUtils::isAbsolutePath(const std::string& path) {
    return !path.empty() && path[0] == '/';
}

// A folder with the wanted name is passed over here and the search goes on, whereas readFile stops
// at it and reports it unreadable.
std::string FileUtils::fullPathForFilename(const std::string& filename) const {
    if (filename.empty()) return "";
    if (isAbsolutePath(filename)) return isRegularFile(filename) ? filename : "";
    for (const auto& dir : getSearchPaths()) {
        std::string candidate = dir + filename;
        if (isRegularFile(candidate)) return candidate;
    }
    return "";
}

bool FileUtils::isFileExist(const std::string& filename) const {
    return !fullPathForFilename(filename).empty();
}

std::string FileUtils::getStringFromFile(const std::string& filename) const {
    return getDataFromFile(filename);
}

std::string FileUtils::getDataFromFile(const std::string& filename) const {
    std::string path = fullPathForFilename(filename);
    if (path.empty()) return "";
    FileRead r = readFile(path);
    return r.status == ReadStatus::kOk ? std::move(r.data) : std::string();
}

FileRead FileUtils::readFile(const std::string& filename, size_t maxBytes) const {
    FileRead r;
    // A fresh FileRead is already kAbsent with an empty path, which is the answer for an empty
    // name.
    if (filename.empty()) return r;
    if (isAbsolutePath(filename)) {
        readPath(filename, maxBytes, readFault(filename), r);
        return r;
    }
    for (const auto& dir : getSearchPaths()) {
        const std::string candidate = dir + filename;
        readPath(candidate, maxBytes, readFault(candidate), r);
        // Anything but absent ends the search. A damaged or oversized file in an earlier folder is
        // therefore reported, not hidden by a copy in a later one.
        if (r.status != ReadStatus::kAbsent) return r;
    }
    // readPath left the last candidate here, and no single path describes a name found nowhere.
    r.path.clear();
    return r;
}

int FileUtils::readFault(const std::string& path) const {
    ReadFaultHook hook;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // The hook is copied under the lock and called after it is released. std::mutex is not
        // recursive, so a hook that called back into this class would otherwise deadlock.
        hook = readFault_;
    }
    return hook ? hook(path) : 0;
}

bool FileUtils::isSameContent(const std::string& pathA, const std::string& pathB) const {
    struct stat a, b;
    if (::stat(pathA.c_str(), &a) != 0 || ::stat(pathB.c_str(), &b) != 0) return false;
    // Unequal sizes settle the answer without opening either file.
    if (!S_ISREG(a.st_mode) || !S_ISREG(b.st_mode) || a.st_size != b.st_size) return false;
    int fa = ::open(pathA.c_str(), O_RDONLY | O_CLOEXEC);
    int fb = fa < 0 ? -1 : ::open(pathB.c_str(), O_RDONLY | O_CLOEXEC);
    bool same = fa >= 0 && fb >= 0;
    static constexpr size_t kChunk = 65536;
    std::string bufA(kChunk, '\0'), bufB(kChunk, '\0');
    while (same) {
        ssize_t na = ::read(fa, &bufA[0], kChunk);
        if (na < 0 && errno == EINTR) continue;
        if (na <= 0) {
            // A has ended, so B must have no byte left either, which catches a B that grew after
            // the size check. A read error on A gives false.
            same = na == 0 && ::read(fb, &bufB[0], 1) == 0;
            break;
        }
        // Reads may return less than asked, so B is read until it matches A's block. If A gave
        // 65536 bytes and B gives 40000, the next read asks for 25536. If B ends early, got stays
        // short and the files differ.
        size_t got = 0;
        while (got < static_cast<size_t>(na)) {
            ssize_t nb = ::read(fb, &bufB[got], static_cast<size_t>(na) - got);
            if (nb < 0 && errno == EINTR) continue;
            if (nb <= 0) break;
            got += static_cast<size_t>(nb);
        }
        same = got == static_cast<size_t>(na) && std::memcmp(bufA.data(), bufB.data(), got) == 0;
    }
    if (fa >= 0) ::close(fa);
    if (fb >= 0) ::close(fb);
    return same;
}

long FileUtils::getFileSize(const std::string& filename) const {
    std::string path = fullPathForFilename(filename);
    struct stat st;
    if (path.empty() || ::stat(path.c_str(), &st) != 0) return -1;
    return static_cast<long>(st.st_size);
}

// --- writable directory ---------------------------------------------------------------

std::string FileUtils::getWritablePath() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return writablePath_;
}

void FileUtils::setWritablePath(const std::string& path) {
    std::string p = withSlash(path);
    // Done before taking the lock, because resolving a name inside createDirectory can take the
    // same mutex.
    if (!p.empty()) createDirectory(p);
    std::lock_guard<std::mutex> lock(mutex_);
    writablePath_ = p;
}

std::string FileUtils::resolveWritePath(const std::string& path) const {
    // An empty path stays empty so that callers can refuse it. Joined to the writable path it
    // would name the whole writable directory, which removeDirectory would then delete.
    if (path.empty() || isAbsolutePath(path)) return path;
    return getWritablePath() + path;
}

bool FileUtils::writeStringToFile(const std::string& data, const std::string& fullPath) {
    return writeDataToFile(data.data(), data.size(), fullPath);
}

bool FileUtils::writeDataToFile(const std::string& data, const std::string& fullPath) {
    return writeDataToFile(data.data(), data.size(), fullPath);
}

// The lambda keeps only the pointer and size. That is enough because writeAtomically runs it
// before returning, so the caller's buffer is still alive.
bool FileUtils::writeDataToFile(const void* data, size_t size, const std::string& fullPath) {
    const char* bytes = static_cast<const char*>(data);
    return writeAtomically(resolveWritePath(fullPath),
                           [bytes, size](int fd) { return writeAll(fd, bytes, size); });
}

bool FileUtils::writeAtomically(const std::string& target, const Filler& fill) {
    if (target.empty() || target.back() == '/') {
        log("FileUtils: cannot write to '%s': not a file path", target.c_str());
        return false;
    }
    std::string temp;
    BeforeRenameHook hook;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // The pid keeps processes apart and the counter keeps threads apart: the first write of
        // "a.dat" by process 412 uses "a.dat.tmp412-1". removeStaleTemporaryFiles parses this
        // form, so the two must change together. Staying in the target's folder keeps the rename
        // within one file system.
        temp = target + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(++tempCounter_);
        hook = beforeRename_;
    }
    // O_EXCL makes the open fail if the name is already taken, instead of truncating a file that
    // another write may own.
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        log("FileUtils: cannot write '%s': %s", target.c_str(), std::strerror(errno));
        return false;
    }
    // A filler can fail without setting errno, and a leftover value would then be logged as the
    // cause.
    errno = 0;
    // The bytes must reach the disk before the rename. Otherwise a power cut could leave the new
    // name pointing at incomplete data.
    bool ok = fill(fd) && ::fsync(fd) == 0;
    // Saved now because close may overwrite errno.
    int err = errno;
    // close comes first in the expression so that the descriptor is released even when writing
    // failed. An error from close also fails the write.
    ok = (::close(fd) == 0) && ok;
    if (!ok) {
        log("FileUtils: writing '%s' failed: %s", target.c_str(), std::strerror(err));
        ::unlink(temp.c_str());
        return false;
    }
    if (hook && !hook(temp, target)) {
        log("FileUtils: write of '%s' abandoned before rename", target.c_str());
        return false;  // as after a crash: the temporary file stays, the target is untouched
    }
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        log("FileUtils: cannot replace '%s': %s", target.c_str(), std::strerror(errno));
        ::unlink(temp.c_str());
        return false;
    }
    syncDir(parentDir(target));
    return true;
}

bool FileUtils::removeFile(const std::string& fullPath) {
    std::string path = resolveWritePath(fullPath);
    if (path.empty() || ::unlink(path.c_str()) != 0) return false;
    return true;
}

bool FileUtils::renameFile(const std::string& oldFullPath, const std::string& newFullPath) {
    std::string from = resolveWritePath(oldFullPath), to = resolveWritePath(newFullPath);
    if (::rename(from.c_str(), to.c_str()) != 0) {
        log("FileUtils: cannot rename '%s' to '%s': %s", from.c_str(), to.c_str(), std::strerror(errno));
        return false;
    }
    syncDir(parentDir(to));
    return true;
}

bool FileUtils::copyFile(const std::string& fromFullPath, const std::string& toFullPath) {
    const std::string from = resolveWritePath(fromFullPath);
    const int fault = readFault(from);
    // An injected fault leaves the descriptor at -1, so it takes the same failure branch as a real
    // open error.
    int in = fault != 0 ? -1 : ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st;
    if (in < 0 || ::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
        log("FileUtils: cannot copy '%s': %s", from.c_str(),
            fault != 0 ? std::strerror(fault)
            : in < 0   ? std::strerror(errno)
                       : "not a regular file");
        if (in >= 0) ::close(in);
        return false;
    }
    // The source is open and checked before any temporary file is made. Copying a file onto itself
    // works, since the descriptor keeps reading the old contents until the rename. A false from
    // the lambda makes writeAtomically discard the partial copy.
    const bool ok = writeAtomically(resolveWritePath(toFullPath), [in](int out) {
        char buf[65536];
        for (;;) {
            ssize_t n = ::read(in, buf, sizeof buf);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) return false;
            if (n == 0) return true;
            if (!writeAll(out, buf, static_cast<size_t>(n))) return false;
        }
    });
    ::close(in);
    return ok;
}

int FileUtils::removeStaleTemporaryFiles(const std::string& dirPath) {
    std::string p = resolveWritePath(dirPath);
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    DIR* dir = p.empty() ? nullptr : ::opendir(p.c_str());
    if (!dir) return 0;
    // Subfolders are collected first and visited after closedir, so the recursion holds one open
    // directory at a time however deep the tree is.
    std::vector<std::string> folders;
    int removed = 0;
    while (dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        const std::string child = p + "/" + name;
        struct stat st;
        // lstat does not follow links, so a linked folder is not entered and the clean-up stays
        // inside the given tree.
        if (::lstat(child.c_str(), &st) != 0) continue;
        if (S_ISDIR(st.st_mode)) {
            folders.push_back(child);
            continue;
        }
        const long pid = tempFilePid(name);
        // This process's own temporary files are kept, because another thread may be writing one
        // now. A negative pid means the name does not have the temporary form.
        if (!S_ISREG(st.st_mode) || pid < 0 || pid == static_cast<long>(::getpid()) || isLiveProcess(pid))
            continue;
        if (::unlink(child.c_str()) == 0) {
            log("FileUtils: removed '%s', left by an interrupted write", child.c_str());
            ++removed;
        }
    }
    ::closedir(dir);
    for (const auto& folder : folders) removed += removeStaleTemporaryFiles(folder);
    return removed;
}

bool FileUtils::isDirectoryExist(const std::string& path) const {
    std::string p = resolveWritePath(path);
    struct stat st;
    return !p.empty() && ::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool FileUtils::createDirectory(const std::string& path) {
    std::string p = resolveWritePath(path);
    if (p.empty()) return false;
    // Create each missing component in turn.
    for (size_t pos = 1; pos <= p.size(); ++pos) {
        // Stops at each slash and at the end of the string. For "/a/b" it handles "/a" and then
        // "/a/b", so a parent exists before its child is made.
        if (pos != p.size() && p[pos] != '/') continue;
        std::string part = p.substr(0, pos);
        if (part.empty() || part == "/") continue;
        struct stat st;
        if (::stat(part.c_str(), &st) == 0) {
            if (!S_ISDIR(st.st_mode)) {
                log("FileUtils: cannot create '%s': '%s' is not a folder", p.c_str(), part.c_str());
                return false;
            }
            continue;
        }
        // EEXIST is accepted because another thread or process may have created the folder since
        // the stat.
        if (::mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) {
            log("FileUtils: cannot create '%s': %s", part.c_str(), std::strerror(errno));
            return false;
        }
    }
    return true;
}

bool FileUtils::removeDirectory(const std::string& path) {
    std::string p = resolveWritePath(path);
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    // Refuses the root, and also an empty path, before anything is deleted.
    if (p.empty() || p == "/") return false;
    DIR* dir = ::opendir(p.c_str());
    if (!dir) return false;
    bool ok = true;
    while (dirent* e = ::readdir(dir)) {
        std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        std::string child = p + "/" + name;
        struct stat st;
        // With lstat, a link to a folder is unlinked as an entry, and the folder it points to
        // keeps its contents.
        if (::lstat(child.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
            ok = removeDirectory(child) && ok;
        else
            ok = (::unlink(child.c_str()) == 0) && ok;
    }
    ::closedir(dir);
    // One failed entry does not stop the others from being removed, but it is remembered in ok.
    // The rmdir is tried in any case and fails if something is still inside.
    return (::rmdir(p.c_str()) == 0) && ok;
}

std::vector<std::string> FileUtils::listFiles(const std::string& dirPath) const {
    std::vector<std::string> names;
    std::string p = resolveWritePath(dirPath);
    DIR* dir = ::opendir(p.c_str());
    if (!dir) return names;
    while (dirent* e = ::readdir(dir)) {
        std::string name = e->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    ::closedir(dir);
    // readdir gives no defined order, so sorting makes the result repeatable. Subfolder names are
    // included.
    std::sort(names.begin(), names.end());
    return names;
}

void FileUtils::setBeforeRenameHookForTesting(BeforeRenameHook hook) {
    // A write that has already copied the hook keeps using its copy, so a change applies to later
    // writes. An empty function turns the hook off.
    std::lock_guard<std::mutex> lock(mutex_);
    beforeRename_ = std::move(hook);
}

void FileUtils::setReadFaultHookForTesting(ReadFaultHook hook) {
    std::lock_guard<std::mutex> lock(mutex_);
    readFault_ = std::move(hook);
}

}  // namespace pf
