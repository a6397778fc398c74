// TakeSlot: the index allocation shared by the scene's objects and the scheduler's tasks: a freed
// index is reused before the vector grows, so slots keep their generation counters.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

template <class Slot>
std::uint32_t TakeSlot(std::vector<Slot>& slots, std::vector<std::uint32_t>& freeSlots) {
    if (!freeSlots.empty()) {
        const std::uint32_t index = freeSlots.back();
        freeSlots.pop_back();
        return index;
    }
    slots.emplace_back();
    return std::uint32_t(slots.size() - 1);
}

}  // namespace engine
