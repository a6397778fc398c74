// Fuzz target: a level data file of content/levels/.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "game/mission/LevelLayout.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static_cast<void>(game::ParseLevelLayout(std::string_view(reinterpret_cast<const char*>(data), size),
                                             "levels/Fuzz.json"));
    return 0;
}
