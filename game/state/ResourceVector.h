// The resource vector: the 22 resource kinds in their fixed order. Every count, price, reward, drop list
// and label list of resources is laid out in this order, and `PlayerResourcesTypes` (the kind stored in
// a pickup) is used directly as an index into it.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace game {

inline constexpr int kResourceKindCount = 22;

using ResourceVector = std::array<int32_t, kResourceKindCount>;

// The pickup kind. Values 0 to 17 are named (12 keeps its historical spelling `Electonics`); the four
// later kinds have no enumerator and travel as the plain numbers 18 to 21.
enum class PlayerResourcesTypes : int32_t {
    PlaneEngine = 0,
    BarrelOfOil = 1,
    BrokenHelicopterParts = 2,
    HelicopterEngine = 3,
    Wood = 4,
    CrateOfGas = 5,
    CrateOfOil = 6,
    PlaneParts = 7,
    Shield = 8,
    Iron = 9,
    BrokenPlaneParts = 10,
    Ammunition = 11,
    Electonics = 12,
    Weapon = 13,
    Plasma = 14,
    BarrelOfGas = 15,
    HelicopterParts = 16,
    Steel = 17,
};

// The kind names in vector order, as the fields of `PlaneResourcesName` and `GameManager` spell them.
inline constexpr std::array<std::string_view, kResourceKindCount> kResourceKindNames = {
    "PlaneEngine",
    "BarrelOfOil",
    "BrokenHelicopterParts",
    "HelicopterEngine",
    "Wood",
    "CrateOfGas",
    "CrateOfOil",
    "PlaneParts",
    "Shield",
    "Iron",
    "BrokenPlaneParts",
    "Ammunition",
    "Electronics",
    "Weapon",
    "Plasma",
    "BarrelOfGas",
    "HelicopterParts",
    "Steel",
    "Titanium",
    "ArmorPiercingRounds",
    "AdvancedElectronics",
    "Aluminium"};

// The vector index a pickup kind counts toward (the value itself, named or not).
constexpr int ResourceIndex(PlayerResourcesTypes kind) {
    return static_cast<int32_t>(kind);
}

constexpr bool IsResourceIndex(int index) {
    return index >= 0 && index < kResourceKindCount;
}

// Element-wise plain 32-bit arithmetic, index 0 to 21. Both operands hold 22 entries.
void AddResourceVector(std::span<int32_t, kResourceKindCount> totals,
                       std::span<const int32_t, kResourceKindCount> amounts);
void SubtractResourceVector(std::span<int32_t, kResourceKindCount> totals,
                            std::span<const int32_t, kResourceKindCount> amounts);

// True when every holding is at least the price of its kind (a price of all zeros is always affordable).
bool IsAffordable(std::span<const int32_t, kResourceKindCount> holdings,
                  std::span<const int32_t, kResourceKindCount> price);

}  // namespace game
