// `PlaneResourcesName`: the record form of a resource vector (a price in the plane catalogue), with one
// int32 field per resource kind in vector order.
#pragma once

#include <cstdint>
#include <tuple>
#include <type_traits>

#include "engine/storage/JsonRecord.h"
#include "game/state/ResourceVector.h"

namespace game {

// Gives a price two forms: named fields for JSON and an indexed vector for code that loops over
// resource kinds. RecordMembers links the two, since ToArray and FromArray both walk its list,
// pairing the i-th listed member with entry i. A new resource kind therefore needs a field, a list
// entry at the matching position and a larger kResourceKindCount.
struct PlaneResourcesName {
    int32_t PlaneEngine = 0;
    int32_t BarrelOfOil = 0;
    int32_t BrokenHelicopterParts = 0;
    int32_t HelicopterEngine = 0;
    int32_t Wood = 0;
    int32_t CrateOfGas = 0;
    int32_t CrateOfOil = 0;
    int32_t PlaneParts = 0;
    int32_t Shield = 0;
    int32_t Iron = 0;
    int32_t BrokenPlaneParts = 0;
    int32_t Ammunition = 0;
    int32_t Electronics = 0;
    int32_t Weapon = 0;
    int32_t Plasma = 0;
    int32_t BarrelOfGas = 0;
    int32_t HelicopterParts = 0;
    int32_t Steel = 0;
    int32_t Titanium = 0;
    int32_t ArmorPiercingRounds = 0;
    int32_t AdvancedElectronics = 0;
    int32_t Aluminium = 0;

    // The fields copied in declaration order.
    ResourceVector ToArray() const;
    // The inverse of ToArray: converting a vector to a record and back yields the same counts.
    static PlaneResourcesName FromArray(const ResourceVector& counts);

    // Compares every field, and the defaulted comparisons of the catalogue records that contain
    // prices depend on it.
    bool operator==(const PlaneResourcesName&) const = default;
};

// The type_identity argument is an empty tag that selects the overload for this record, so the
// list can be obtained without an object and evaluated at compile time.
constexpr auto RecordMembers(std::type_identity<PlaneResourcesName>) {
    using R = PlaneResourcesName;
    using engine::Member;
    // This order decides the vector index: Wood is the fifth entry and so lands at index 4. Moving
    // an entry shifts prices against the holdings in GameManager.
    return std::tuple{Member("PlaneEngine", &R::PlaneEngine),
                      Member("BarrelOfOil", &R::BarrelOfOil),
                      Member("BrokenHelicopterParts", &R::BrokenHelicopterParts),
                      Member("HelicopterEngine", &R::HelicopterEngine),
                      Member("Wood", &R::Wood),
                      Member("CrateOfGas", &R::CrateOfGas),
                      Member("CrateOfOil", &R::CrateOfOil),
                      Member("PlaneParts", &R::PlaneParts),
                      Member("Shield", &R::Shield),
                      Member("Iron", &R::Iron),
                      Member("BrokenPlaneParts", &R::BrokenPlaneParts),
                      Member("Ammunition", &R::Ammunition),
                      Member("Electronics", &R::Electronics),
                      Member("Weapon", &R::Weapon),
                      Member("Plasma", &R::Plasma),
                      Member("BarrelOfGas", &R::BarrelOfGas),
                      Member("HelicopterParts", &R::HelicopterParts),
                      Member("Steel", &R::Steel),
                      Member("Titanium", &R::Titanium),
                      Member("ArmorPiercingRounds", &R::ArmorPiercingRounds),
                      Member("AdvancedElectronics", &R::AdvancedElectronics),
                      Member("Aluminium", &R::Aluminium)};
}

// Stops the build when an entry is missing or surplus. It compares counts alone, so two swapped
// entries would pass.
static_assert(std::tuple_size_v<decltype(RecordMembers(std::type_identity<PlaneResourcesName>{}))> ==
                  kResourceKindCount,
              "PlaneResourcesName must describe exactly one member per resource kind");

}  // namespace game
