// Where the game's content folder is when no --content option names one: beside an installed game
// (<prefix>/bin/skyward reads <prefix>/share/skyward/content), else the source tree it was built from.
#pragma once

#include <filesystem>

namespace app {

// `installedRelative` is the content folder's path relative to the executable's folder; `builtIn` the
// folder baked in at build time.
std::filesystem::path DefaultContentDir(const std::filesystem::path& installedRelative,
                                        const std::filesystem::path& builtIn);

}  // namespace app
