// LogicalScreen: the fixed portrait canvas every screen is authored for. Drawing happens on this canvas
// in logical pixels (origin top-left, y down); the window shows it scaled and letterboxed.
#pragma once

namespace engine {

inline constexpr int kLogicalWidth = 540;
inline constexpr int kLogicalHeight = 960;

}  // namespace engine
