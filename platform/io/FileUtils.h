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
// logs one line and removes its temporary file. The temporary file is named
// "<target>.tmp<pid>-<n>"; one left by a process that died mid-write is stale, and
// removeStaleTemporaryFiles clears those (the game does so at launch).
//
// Reads: getStringFromFile / getDataFromFile give "" for a missing file and for one that
// cannot be read alike; readFile tells the two apart (and a file larger than a limit), for
// the game's stores, which must never take a file they could not read for no file.
//
// Thread-safe: the search paths and writable path are guarded, so worker threads may read and
// write files (downloads, picture saves) while the game thread does.

#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace pf {

// What readFile found.
enum class ReadStatus {
    kOk,          // the whole file is in data (possibly empty)
    kAbsent,      // nothing by that name
    kUnreadable,  // something is there but could not be read (not a file, no access, I/O error)
    kTooLarge,    // a file larger than the limit: nothing read
};

struct FileRead {
    ReadStatus status = ReadStatus::kAbsent;
    std::string data;    // the bytes when kOk
    std::string path;    // the path looked at ("" when a relative name was found nowhere)
    std::string reason;  // why, when not kOk (the system's error text, "a folder", ...)
};

class FileUtils {
public:
    static FileUtils* getInstance();
    static constexpr size_t kNoLimit = static_cast<size_t>(-1);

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
    // Whole file with the outcome. A relative name is the first search-path entry that
    // exists by that name (a folder there is kUnreadable); an absolute one is used as it is.
    FileRead readFile(const std::string& filename, size_t maxBytes = kNoLimit) const;
    // Size in bytes, -1 when missing.
    long getFileSize(const std::string& filename) const;
    // Both are regular files with the same bytes.
    bool isSameContent(const std::string& pathA, const std::string& pathB) const;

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
    // Copies a regular file, written atomically like any write; false (logged) on failure.
    bool copyFile(const std::string& fromFullPath, const std::string& toFullPath);
    // Removes, in dirPath and the folders below it, the regular files named exactly
    // "<name>.tmp<pid>-<n>" (decimal pid and n) whose pid is not a live process: temporary
    // files of writes that were cut by a crash. Nothing else is touched. Returns the count.
    int removeStaleTemporaryFiles(const std::string& dirPath);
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
    // Called before each read of a file's bytes; a non-zero errno makes that read fail with
    // it, as a failing disk would (EIO, EACCES; root reads through chmod 000). 0 reads.
    using ReadFaultHook = std::function<int(const std::string& path)>;
    void setReadFaultHookForTesting(ReadFaultHook hook);

    // Absolute path for writing: relative names go under the writable directory.
    std::string resolveWritePath(const std::string& path) const;

private:
    FileUtils();
    using Filler = std::function<bool(int fd)>;
    // Writes through a temporary file renamed over target; fill writes the bytes.
    bool writeAtomically(const std::string& target, const Filler& fill);
    // The errno the read fault hook gives for path (0: none).
    int readFault(const std::string& path) const;
    mutable std::mutex mutex_;
    std::vector<std::string> searchPaths_;
    std::string writablePath_;
    BeforeRenameHook beforeRename_;
    ReadFaultHook readFault_;
    unsigned long tempCounter_ = 0;
};

}  // namespace pf
