// Reading the plane catalogue authored in content/catalogue/: the same JSON layout as the progress file
// (it may be indented), checked the same way.
#pragma once

#include <filesystem>

#include "engine/storage/IoResult.h"
#include "game/state/PlaneCatalogue.h"

namespace game {

// The error names the file and the entry at fault.
engine::IoResult<AllPlane> LoadAuthoredCatalogue(const std::filesystem::path& file);

}  // namespace game
