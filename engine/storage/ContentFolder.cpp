// The process-wide content folder.
#include "engine/storage/ContentFolder.h"

namespace engine {
namespace {

// Keeps one process-wide path that the setter replaces and the other functions read; while it is
// still empty, ContentPath returns a relative path unchanged.
std::filesystem::path& Folder() {
    static std::filesystem::path folder;
    return folder;
}

}  // namespace

void SetContentFolder(std::filesystem::path folder) {
    Folder() = std::move(folder);
}

const std::filesystem::path& ContentFolder() {
    return Folder();
}

std::filesystem::path ContentPath(const std::filesystem::path& relative) {
    return Folder() / relative;
}

}  // namespace engine
