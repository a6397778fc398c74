// How long the app may stay in the background before the player is signed out on return: more than
// five minutes, measured in fractional minutes (exactly five minutes away keeps the session).
#pragma once

#include <chrono>

namespace game {

inline constexpr std::chrono::duration<double, std::ratio<60>> kAwayLimit{5.0};

inline bool IsAwayTooLong(std::chrono::system_clock::time_point since,
                          std::chrono::system_clock::time_point now) {
    return std::chrono::duration<double, std::ratio<60>>(now - since) > kAwayLimit;
}

}  // namespace game
