#pragma once
// FileUtils: the game's file access. Packaged assets are found through search paths; the
// game's own files live in the writable directory.
//
// Naming: an absolute path is used as it is. A relative name is looked up in each search path
// in order (for reading), and is taken relative to the writable directory (for writing,
// removing and creating directories).
//
// Every whole-file write is atomic: the data goes to a temporary file in the same folder,
// which is flushed to disk (fsync) and then renamed over the target. A crash or failure at any
// point leaves either the old file or the new one, never a mix; a failed write returns false,
// logs one line and removes its temporary file. Reads of missing files give empty data.
//
// Thread-safe: the search paths and writable path are guarded, so worker threads may read and
// write files (downloads, picture saves) while the game thread does.

#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace pf {

class FileUtils {
public:
    static FileUtils* getInstance();

    // --- packaged assets ------------------------------------------------------------
    // Folders searched in order for relative names; a missing trailing '/' is added.
    void setSearchPaths(const std::vector<std::string>& paths);
    void addSearchPath(const std::string& path, bool front = false);
    std::vector<std::string> getSearchPaths() const;
    // The path of the first file found under that name; "" when none (absolute names: the
    // name itself if that file exists).
    std::string fullPathForFilename(const std::string& filename) const;
    bool isFileExist(const std::string& filename) const;
    static bool isAbsolutePath(const std::string& path);

    // Whole file, bytes in a string (binary safe); "" when missing or unreadable.
    std::string getStringFromFile(const std::string& filename) const;
    std::string getDataFromFile(const std::string& filename) const;
    // Size in bytes, -1 when missing.
    long getFileSize(const std::string& filename) const;

    // --- the writable directory -------------------------------------------------------
    // Always ends with '/'. Set by the host (and by tests); created when set.
    std::string getWritablePath() const;
    void setWritablePath(const std::string& path);

    bool writeStringToFile(const std::string& data, const std::string& fullPath);
    bool writeDataToFile(const std::string& data, const std::string& fullPath);
    bool writeDataToFile(const void* data, size_t size, const std::string& fullPath);
    bool removeFile(const std::string& fullPath);
    // Atomic rename of an existing file over another (same file system).
    bool renameFile(const std::string& oldFullPath, const std::string& newFullPath);
    // Creates the folder and any missing parents; true when it exists afterwards.
    bool createDirectory(const std::string& path);
    bool isDirectoryExist(const std::string& path) const;
    // Removes a folder and everything in it.
    bool removeDirectory(const std::string& path);
    // Names of the entries of a folder (no "." or ".."), sorted; empty when missing.
    std::vector<std::string> listFiles(const std::string& dirPath) const;

    // --- testing ----------------------------------------------------------------------
    // Called after the temporary file of a write has been written and synced, before the
    // rename. Returning false abandons the write there, as a crash at that moment would
    // (the temporary file stays, the target is untouched; the write returns false).
    using BeforeRenameHook = std::function<bool(const std::string& tempPath, const std::string& targetPath)>;
    void setBeforeRenameHookForTesting(BeforeRenameHook hook);

    // Absolute path for writing: relative names go under the writable directory.
    std::string resolveWritePath(const std::string& path) const;

private:
    FileUtils();
    mutable std::mutex mutex_;
    std::vector<std::string> searchPaths_;
    std::string writablePath_;
    BeforeRenameHook beforeRename_;
    unsigned long tempCounter_ = 0;
};

}  // namespace pf
