#pragma once
// Files: resource search paths, the writable folder, whole-file reads and writes.
//
// Resources are looked up along the search paths in order; the writable "patch" folder is put first so a
// hot update overrides what the app shipped. Relative names only: a name that is absolute or climbs with
// ".." is refused by every lookup, so data from outside cannot reach other files.

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class FileUtils {
public:
    // Search paths, highest priority first.
    void setSearchPaths(std::vector<std::string> paths);
    void addSearchPath(std::string path, bool front = false);
    const std::vector<std::string>& searchPaths() const { return searchPaths_; }

    // The folder the app may write to (created on demand); ends without a slash.
    void setWritablePath(std::string path);
    const std::string& writablePath() const { return writablePath_; }

    // Full path of a resource along the search paths, or nullopt. An absolute path is returned as it is
    // when the file exists.
    std::optional<std::string> fullPathFor(std::string_view name) const;
    bool isFileExist(std::string_view name) const { return fullPathFor(name).has_value(); }
    std::optional<std::string> readResource(std::string_view name) const;

    // Plain file operations on full paths.
    static bool exists(const std::string& path);
    static bool isDirectory(const std::string& path);
    static std::optional<std::string> readFile(const std::string& path);
    // Writes to a temporary file beside the target and renames it over, so a reader never sees half a file.
    static bool writeFile(const std::string& path, std::string_view bytes);
    static bool createDirectory(const std::string& path);  // with parents; true when it exists afterwards
    static bool removeDirectory(const std::string& path);  // recursive; true when it is gone afterwards
    static bool removeFile(const std::string& path);

    // A relative name with no "..", no NUL and no leading slash or drive.
    static bool isSafeRelativeName(std::string_view name);

    // Grows whenever the files a lookup could find may have changed: the search paths, or a file written,
    // renamed or removed through this class (code that renames files itself calls noteFilesChanged), so a
    // cache of failed lookups knows when to forget them.
    static uint64_t filesGeneration() { return generation_.load(std::memory_order_relaxed); }
    static void noteFilesChanged() { generation_.fetch_add(1, std::memory_order_relaxed); }

private:
    static inline std::atomic<uint64_t> generation_{0};
    std::vector<std::string> searchPaths_;
    std::string writablePath_;
};

}  // namespace eng
