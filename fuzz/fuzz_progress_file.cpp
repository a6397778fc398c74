// Fuzz target: the progress file "ShopData.json" as the game reads it back at start-up, from the text
// and through the file (a damaged file is set aside; a loaded catalogue must pass the catalogue checks).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "fuzz/FuzzScratch.h"
#include "game/state/PlaneCatalogue.h"
#include "game/state/ProgressFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    static_cast<void>(game::DecodeCatalogue(text));

    const std::filesystem::path written = fuzz::WriteScratchFile("ShopData.json", data, size);
    game::ProgressFile file(written.parent_path().string(), [](std::string_view) {});
    game::AllPlane live;
    if (file.LoadData(live) == game::ProgressFile::LoadOutcome::Loaded && !game::ValidateCatalogue(live)) {
        std::abort();
    }
    return 0;
}
