// Color: an RGBA colour with float channels in 0..1, as authored in content ("#rrggbb[aa]" or [r,g,b,a]).
#pragma once

namespace engine {

struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    friend constexpr bool operator==(const Color&, const Color&) = default;
};

}  // namespace engine
