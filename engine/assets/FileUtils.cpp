/*
 * Finds resources along an ordered list of folders and reads, writes and removes whole files with
 * the standard library. A lookup checks the name first, then takes the first folder that has it,
 * and readResource passes that path to readFile. File system errors come back as false or nullopt
 * instead of exceptions. The search paths belong to one object, but the change counter is shared
 * by the whole process, so the static operations that change files raise it as well.
 */
#include "engine/assets/FileUtils.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>
#include <unistd.h>

namespace eng {
namespace fs = std::filesystem;

void FileUtils::setSearchPaths(std::vector<std::string> paths) {
    searchPaths_ = std::move(paths);
    noteFilesChanged();
}

void FileUtils::addSearchPath(std::string path, bool front) {
    noteFilesChanged();
    if (front)
        searchPaths_.insert(searchPaths_.begin(), std::move(path));
    else
        searchPaths_.push_back(std::move(path));
}

void FileUtils::setWritablePath(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    writablePath_ = std::move(path);
}

bool FileUtils::isSafeRelativeName(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.front() == '\\') return false;
    if (name.find('\0') != std::string_view::npos) return false;
    if (name.size() > 1 && name[1] == ':') return false;
    size_t start = 0;
    // The bound includes size() so that an empty last part, as after "a/", is still a valid substr
    // call.
    while (start <= name.size()) {
        size_t end = name.find_first_of("/\\", start);
        if (end == std::string_view::npos) end = name.size();
        // Only a whole part counts: "a/../b" is refused at its second part, while "a..b" passes.
        if (name.substr(start, end - start) == "..") return false;
        start = end + 1;
    }
    return true;
}

std::optional<std::string> FileUtils::fullPathFor(std::string_view name) const {
    if (!name.empty() && name.front() == '/') {
        std::string path(name);
        if (path.find('\0') == std::string::npos && exists(path)) return path;
        return std::nullopt;
    }
    if (!isSafeRelativeName(name)) return std::nullopt;
    for (const auto& dir : searchPaths_) {
        // An empty folder entry means the working directory; joining it with a slash would make
        // the path absolute.
        std::string path = dir.empty() ? std::string(name) : dir + "/" + std::string(name);
        if (exists(path)) return path;
    }
    return std::nullopt;
}

std::optional<std::string> FileUtils::readResource(std::string_view name) const {
    auto path = fullPathFor(name);
    if (!path) return std::nullopt;
    return readFile(*path);
}

bool FileUtils::exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

bool FileUtils::isDirectory(const std::string& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

std::optional<std::string> FileUtils::readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // On Linux a folder can be opened for reading, so the stream alone does not tell it from a
    // file.
    if (!in || isDirectory(path)) return std::nullopt;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return std::move(bytes).str();
}

bool FileUtils::writeFile(const std::string& path, std::string_view bytes) {
    fs::path target(path);
    std::error_code ec;
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
    // The process id keeps two processes that write the same target off each other's temporary
    // file.
    std::string temp = path + ".tmp" + std::to_string(::getpid());
    {
        // The inner scope closes the stream before the rename below.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.flush();
        if (!out) {
            out.close();
            fs::remove(temp, ec);
            return false;
        }
    }
    fs::rename(temp, target, ec);
    noteFilesChanged();
    if (ec) {
        // The target keeps its former contents when the rename fails; only the temporary goes.
        fs::remove(temp, ec);
        return false;
    }
    return true;
}

bool FileUtils::createDirectory(const std::string& path) {
    std::error_code ec;
    fs::create_directories(path, ec);
    noteFilesChanged();
    return isDirectory(path);
}

bool FileUtils::removeDirectory(const std::string& path) {
    std::error_code ec;
    fs::remove_all(path, ec);
    noteFilesChanged();
    return !exists(path);
}

bool FileUtils::removeFile(const std::string& path) {
    std::error_code ec;
    fs::remove(path, ec);
    noteFilesChanged();
    // A file that was not there to begin with also counts as removed.
    return !exists(path);
}

}  // namespace eng
