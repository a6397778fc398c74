// The app-private data directory: where the preference store and the progress file live. The app picks
// the path (its --data-dir option, else the default below); missing directories are created readable
// and writable by their owner only.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/storage/IoResult.h"

namespace engine {

class DataDirectory {
  public:
    // $XDG_DATA_HOME/skyward, else $HOME/.local/share/skyward, else ./skyward-data.
    static std::filesystem::path DefaultPath();

    // Creates the directory and any missing parents with mode 0700. Existing directories keep their
    // permissions (the player may point us at a shared folder; we never loosen or tighten it).
    static IoResult<DataDirectory> Open(const std::filesystem::path& path);

    const std::filesystem::path& Path() const { return path_; }
    // The directory followed by "/" and the file name, joined as strings.
    std::string FilePath(std::string_view name) const;

  private:
    explicit DataDirectory(std::filesystem::path path) : path_(std::move(path)) {}

    std::filesystem::path path_;
};

}  // namespace engine
