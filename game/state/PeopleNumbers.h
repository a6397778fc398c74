// Numbers as a player reads them: whole numbers without decimals, others rounded to at most two
// decimals with trailing zeros dropped ("14", "3.17", "0.2", "0.05"), and a held amount against a
// needed one ("4 / 20").
#pragma once

#include <cstdint>
#include <string>

namespace game {

std::string FormatForPeople(double value);
std::string FormatHaveNeed(int64_t have, int64_t need);

}  // namespace game
