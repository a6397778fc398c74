// Checks and decoding of the plane catalogue.
#include "game/state/PlaneCatalogue.h"

#include "game/state/PlaneStatistic.h"

namespace game {

// Decoding first turns the JSON text into records and then checks their numbers, handing the
// catalogue back only if both steps succeed. The check goes plane by plane and statistic by
// statistic and stops at the first fault, so one error is reported at a time. A catalogue without
// planes passes.
engine::IoStatus ValidateCatalogue(const AllPlane& catalogue) {
    for (size_t planeNo = 0; planeNo < catalogue.Plane.size(); ++planeNo) {
        const Planes& plane = catalogue.Plane[planeNo];
        for (const PlaneStatistic statistic : kPlaneStatistics) {
            const auto steps = static_cast<int64_t>(StatisticPriceTable(plane, statistic).size());
            const int32_t level = StatisticLevel(plane, statistic);
            const std::string where =
                "Plane[" + std::to_string(planeNo) + "]." + std::string(StatisticLevelFieldName(statistic));
            if (steps == 0) {
                return engine::IoError{where + ": its price table has no entry"};
            }
            // A level equal to the table length is valid and means fully upgraded: three prices
            // allow levels 0 to 3, with no price left to pay at 3.
            if (level < 0 || level > steps) {
                return engine::IoError{where + ": level " + std::to_string(level) + " is outside 0 to " +
                                       std::to_string(steps)};
            }
        }
    }
    return {};
}

engine::IoResult<AllPlane> DecodeCatalogue(std::string_view text) {
    engine::IoResult<AllPlane> catalogue = engine::FromJsonText<AllPlane>(text);
    if (!catalogue) {
        return catalogue;
    }
    if (engine::IoStatus valid = ValidateCatalogue(catalogue.Value()); !valid) {
        return engine::IoError{valid.Error()};
    }
    return catalogue;
}

}  // namespace game
