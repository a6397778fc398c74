// The app-private data directory.
#include "engine/storage/DataDirectory.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace engine {

// Picks a default location from the environment, creates a directory level by level, and builds
// file paths inside it. A DataDirectory comes only from a successful Open, so holding one means
// the directory existed at that moment.
std::filesystem::path DataDirectory::DefaultPath() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0') {
        return std::filesystem::path(xdg) / "skyward";
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        return std::filesystem::path(home) / ".local" / "share" / "skyward";
    }
    return "skyward-data";
}

IoResult<DataDirectory> DataDirectory::Open(const std::filesystem::path& path) {
    if (path.empty()) {
        return IoError{"data directory path is empty"};
    }
    std::filesystem::path partial;
    // Grows the path one part at a time: "/a/b" tries "/", "/a", then "/a/b".
    for (const auto& part : path) {
        partial /= part;
        if (::mkdir(partial.c_str(), S_IRWXU) != 0 && errno != EEXIST) {
            return IoError{"cannot create data directory " + partial.string() + ": " + std::strerror(errno)};
        }
    }
    std::error_code error;
    // EEXIST is also reported for a plain file, so the final path still has to prove it is a
    // directory.
    if (!std::filesystem::is_directory(path, error)) {
        return IoError{"data directory " + path.string() + " is not a directory"};
    }
    return DataDirectory(path);
}

std::string DataDirectory::FilePath(std::string_view name) const {
    return path_.string() + "/" + std::string(name);
}

}  // namespace engine
