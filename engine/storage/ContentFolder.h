// The folder the app's authored content is read from (scene, levels, catalogue, ...). The app sets it
// once at start-up from its --content option; components that read content files by a path relative
// to it (a level file, the plane catalogue) resolve that path here.
#pragma once

#include <filesystem>

namespace engine {

void SetContentFolder(std::filesystem::path folder);
const std::filesystem::path& ContentFolder();

// `relative` inside the content folder; an absolute path is returned as it is.
std::filesystem::path ContentPath(const std::filesystem::path& relative);

}  // namespace engine
