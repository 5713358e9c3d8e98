#include "platform/io/FileUtils.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/base/Log.h"

namespace pf {

namespace {

std::string withSlash(std::string path) {
    if (!path.empty() && path.back() != '/') path += '/';
    return path;
}

std::string parentDir(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

bool isRegularFile(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool readWhole(const std::string& path, std::string& out) {
    out.clear();
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    out.reserve(static_cast<size_t>(st.st_size));
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(fd);
            out.clear();
            return false;
        }
        if (n == 0) break;
        out.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    return true;
}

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
    static FileUtils* instance = new FileUtils();
    return instance;
}

// --- packaged assets ----------------------------------------------------------------

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    std::lock_guard<std::mutex> lock(mutex_);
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
    return searchPaths_;
}

bool FileUtils::isAbsolutePath(const std::string& path) {
    return !path.empty() && path[0] == '/';
}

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
    std::string data;
    if (path.empty() || !readWhole(path, data)) return "";
    return data;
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
    if (!p.empty()) createDirectory(p);
    std::lock_guard<std::mutex> lock(mutex_);
    writablePath_ = p;
}

std::string FileUtils::resolveWritePath(const std::string& path) const {
    if (path.empty() || isAbsolutePath(path)) return path;
    return getWritablePath() + path;
}

bool FileUtils::writeStringToFile(const std::string& data, const std::string& fullPath) {
    return writeDataToFile(data.data(), data.size(), fullPath);
}

bool FileUtils::writeDataToFile(const std::string& data, const std::string& fullPath) {
    return writeDataToFile(data.data(), data.size(), fullPath);
}

bool FileUtils::writeDataToFile(const void* data, size_t size, const std::string& fullPath) {
    std::string target = resolveWritePath(fullPath);
    if (target.empty() || target.back() == '/') {
        log("FileUtils: cannot write to '%s': not a file path", fullPath.c_str());
        return false;
    }
    std::string temp;
    BeforeRenameHook hook;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        temp = target + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(++tempCounter_);
        hook = beforeRename_;
    }
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        log("FileUtils: cannot write '%s': %s", target.c_str(), std::strerror(errno));
        return false;
    }
    bool ok = writeAll(fd, static_cast<const char*>(data), size) && ::fsync(fd) == 0;
    int err = errno;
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
    if (p.empty() || p == "/") return false;
    DIR* dir = ::opendir(p.c_str());
    if (!dir) return false;
    bool ok = true;
    while (dirent* e = ::readdir(dir)) {
        std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        std::string child = p + "/" + name;
        struct stat st;
        if (::lstat(child.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
            ok = removeDirectory(child) && ok;
        else
            ok = (::unlink(child.c_str()) == 0) && ok;
    }
    ::closedir(dir);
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
    std::sort(names.begin(), names.end());
    return names;
}

void FileUtils::setBeforeRenameHookForTesting(BeforeRenameHook hook) {
    std::lock_guard<std::mutex> lock(mutex_);
    beforeRename_ = std::move(hook);
}

}  // namespace pf
