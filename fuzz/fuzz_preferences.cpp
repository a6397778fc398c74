// Fuzz target: the preference store's file. Any file opens (a damaged one is set aside as an empty
// store), and what the store writes back opens again to the same text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/storage/Preferences.h"
#include "fuzz/FuzzScratch.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path file = fuzz::WriteScratchFile("Preferences.json", data, size);
    const engine::Preferences opened = engine::Preferences::OpenFile(file);
    static_cast<void>(opened.GetInt("GameStartFirstTime"));
    static_cast<void>(opened.GetString("email"));
    if (!opened.Save()) {
        std::abort();
    }
    if (engine::Preferences::OpenFile(file).ToText() != opened.ToText()) {
        std::abort();
    }
    return 0;
}
