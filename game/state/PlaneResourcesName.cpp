// Conversion between the price record and the resource vector, driven by the record's member list so the
// order is written down once.
#include "game/state/PlaneResourcesName.h"

namespace game {

ResourceVector PlaneResourcesName::ToArray() const {
    ResourceVector counts{};
    int index = 0;
    std::apply([&](const auto&... member) { ((counts[index++] = this->*member.pointer), ...); },
               RecordMembers(std::type_identity<PlaneResourcesName>{}));
    return counts;
}

PlaneResourcesName PlaneResourcesName::FromArray(const ResourceVector& counts) {
    PlaneResourcesName record;
    int index = 0;
    std::apply([&](const auto&... member) { ((record.*member.pointer = counts[index++]), ...); },
               RecordMembers(std::type_identity<PlaneResourcesName>{}));
    return record;
}

}  // namespace game
