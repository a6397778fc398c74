// The default content folder: the installed one next to the running executable, else the built-in one.
#include "app/ContentLocation.h"

#include <system_error>

namespace app {

std::filesystem::path DefaultContentDir(const std::filesystem::path& installedRelative,
                                        const std::filesystem::path& builtIn) {
    std::error_code error;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        return builtIn;
    }
    const std::filesystem::path installed = (executable.parent_path() / installedRelative).lexically_normal();
    return std::filesystem::is_directory(installed, error) ? installed : builtIn;
}

}  // namespace app
