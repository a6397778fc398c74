// ObjectHandle: the way to refer to a scene object across frames. An index into the scene's slots plus
// the slot's generation when the object was made; once the object is destroyed its slot's generation
// moves on, so a kept handle resolves to null instead of to a dead or reused object.
#pragma once

#include <cstdint>
#include <functional>

namespace engine {

struct ObjectHandle {
    static constexpr std::uint32_t kNoIndex = 0xffffffffu;

    std::uint32_t index = kNoIndex;
    std::uint32_t generation = 0;

    // True when the handle was ever set; says nothing about whether the object still lives
    // (use Scene::Get or Scene::IsAlive for that).
    constexpr bool IsSet() const { return index != kNoIndex; }
    friend constexpr bool operator==(ObjectHandle, ObjectHandle) = default;
};

}  // namespace engine

template <>
struct std::hash<engine::ObjectHandle> {
    std::size_t operator()(engine::ObjectHandle h) const noexcept {
        return std::hash<std::uint64_t>{}((std::uint64_t{h.generation} << 32) | h.index);
    }
};
