// Fuzz target: the authored plane catalogue of content/catalogue/, read from its file.
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzScratch.h"
#include "game/state/AuthoredCatalogue.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path file = fuzz::WriteScratchFile("Planes.json", data, size);
    static_cast<void>(game::LoadAuthoredCatalogue(file));
    return 0;
}
