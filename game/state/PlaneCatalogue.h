// The plane catalogue: `AllPlane` holds one `Planes` record per plane; each plane has six upgradable
// statistics (levels, low and high values) and its prices in `PlaneUpgrade`/`UpgradeType`. The records
// are plain data, written to and read from JSON by member name in declaration order.
#pragma once

#include <cstdint>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include "engine/storage/IoResult.h"
#include "engine/storage/JsonRecord.h"
#include "game/state/PlaneResourcesName.h"

namespace game {

struct UpgradeType {
    PlaneResourcesName PlaneBuy;
    // Entry k of each table is the price of raising that statistic from level k to level k + 1.
    std::vector<PlaneResourcesName> PlaneFirePowerUpgrade;
    std::vector<PlaneResourcesName> PlaneFireRateUpgrade;
    std::vector<PlaneResourcesName> PlaneFirePositionsUpgrade;
    std::vector<PlaneResourcesName> PlaneDefenceUpgrade;
    std::vector<PlaneResourcesName> PlaneBombRateUpgrade;
    std::vector<PlaneResourcesName> PlaneBombDamageUpgrade;

    bool operator==(const UpgradeType&) const = default;
};

struct PlaneUpgrade {
    UpgradeType PlaneUpgradeType;

    bool operator==(const PlaneUpgrade&) const = default;
};

struct Planes {
    int32_t LevelNo = 0;
    std::string PlaneName;
    std::string PlaneDesc;
    bool isPlaneBuy = false;
    int32_t PlaneFirePowerLevel = 0;
    int32_t PlaneFireRateLevel = 0;
    int32_t PlaneFirePositionsLevel = 0;
    int32_t PlaneDefenceLevel = 0;
    int32_t PlaneBombRateLevel = 0;
    int32_t PlaneBombDamageLevel = 0;
    float PlaneFirePowerLowValue = 0;
    float PlaneFireRateLowValue = 0;
    float PlaneFirePositionsLowValue = 0;
    float PlaneDefenceLowValue = 0;
    float PlaneBombRateLowValue = 0;
    float PlaneBombDamageLowValue = 0;
    float PlaneFirePowerHighValue = 0;
    float PlaneFireRateHighValue = 0;
    float PlaneFirePositionsHighValue = 0;
    float PlaneDefenceHighValue = 0;
    float PlaneBombRateHighValue = 0;
    float PlaneBombDamageHighValue = 0;
    PlaneUpgrade Upgrade;

    bool operator==(const Planes&) const = default;
};

struct AllPlane {
    std::vector<Planes> Plane;

    bool operator==(const AllPlane&) const = default;
};

constexpr auto RecordMembers(std::type_identity<UpgradeType>) {
    using R = UpgradeType;
    using engine::Member;
    return std::tuple{Member("PlaneBuy", &R::PlaneBuy),
                      Member("PlaneFirePowerUpgrade", &R::PlaneFirePowerUpgrade),
                      Member("PlaneFireRateUpgrade", &R::PlaneFireRateUpgrade),
                      Member("PlaneFirePositionsUpgrade", &R::PlaneFirePositionsUpgrade),
                      Member("PlaneDefenceUpgrade", &R::PlaneDefenceUpgrade),
                      Member("PlaneBombRateUpgrade", &R::PlaneBombRateUpgrade),
                      Member("PlaneBombDamageUpgrade", &R::PlaneBombDamageUpgrade)};
}

constexpr auto RecordMembers(std::type_identity<PlaneUpgrade>) {
    return std::tuple{engine::Member("PlaneUpgradeType", &PlaneUpgrade::PlaneUpgradeType)};
}

constexpr auto RecordMembers(std::type_identity<Planes>) {
    using R = Planes;
    using engine::Member;
    return std::tuple{Member("LevelNo", &R::LevelNo),
                      Member("PlaneName", &R::PlaneName),
                      Member("PlaneDesc", &R::PlaneDesc),
                      Member("isPlaneBuy", &R::isPlaneBuy),
                      Member("PlaneFirePowerLevel", &R::PlaneFirePowerLevel),
                      Member("PlaneFireRateLevel", &R::PlaneFireRateLevel),
                      Member("PlaneFirePositionsLevel", &R::PlaneFirePositionsLevel),
                      Member("PlaneDefenceLevel", &R::PlaneDefenceLevel),
                      Member("PlaneBombRateLevel", &R::PlaneBombRateLevel),
                      Member("PlaneBombDamageLevel", &R::PlaneBombDamageLevel),
                      Member("PlaneFirePowerLowValue", &R::PlaneFirePowerLowValue),
                      Member("PlaneFireRateLowValue", &R::PlaneFireRateLowValue),
                      Member("PlaneFirePositionsLowValue", &R::PlaneFirePositionsLowValue),
                      Member("PlaneDefenceLowValue", &R::PlaneDefenceLowValue),
                      Member("PlaneBombRateLowValue", &R::PlaneBombRateLowValue),
                      Member("PlaneBombDamageLowValue", &R::PlaneBombDamageLowValue),
                      Member("PlaneFirePowerHighValue", &R::PlaneFirePowerHighValue),
                      Member("PlaneFireRateHighValue", &R::PlaneFireRateHighValue),
                      Member("PlaneFirePositionsHighValue", &R::PlaneFirePositionsHighValue),
                      Member("PlaneDefenceHighValue", &R::PlaneDefenceHighValue),
                      Member("PlaneBombRateHighValue", &R::PlaneBombRateHighValue),
                      Member("PlaneBombDamageHighValue", &R::PlaneBombDamageHighValue),
                      Member("Upgrade", &R::Upgrade)};
}

constexpr auto RecordMembers(std::type_identity<AllPlane>) {
    return std::tuple{engine::Member("Plane", &AllPlane::Plane)};
}

// Checks what the game relies on beyond the JSON shape: every price table has at least one entry (its
// length divides the statistic's range) and every level lies within 0 to its table's length (the hangar
// reads the price of the next step at that index). The error names the plane and the statistic.
engine::IoStatus ValidateCatalogue(const AllPlane& catalogue);

// Decodes and validates a catalogue from JSON text (the authored catalogue or the progress file).
engine::IoResult<AllPlane> DecodeCatalogue(std::string_view text);

}  // namespace game
