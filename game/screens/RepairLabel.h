// The repair animation's label cycles "Repairing..." -> "Repairing" -> "Repairing." -> "Repairing.." and
// back to "Repairing..."; any other text starts the cycle at "Repairing...".
#pragma once

#include <string>
#include <string_view>

namespace game {

inline std::string NextRepairLabel(std::string_view current) {
    if (current == "Repairing...") {
        return "Repairing";
    }
    if (current == "Repairing") {
        return "Repairing.";
    }
    if (current == "Repairing.") {
        return "Repairing..";
    }
    return "Repairing...";
}

}  // namespace game
