// The engine's log: diagnostic lines of the engine and of the game ("EXCEPTION: ...", content problems).
// Lines go to standard error until a sink is set; tests set a sink to capture them. Any thread may log;
// a sink must not log itself.
#pragma once

#include <functional>
#include <string_view>

namespace engine {

enum class LogLevel { Info, Warning, Error };

using LogSink = std::function<void(LogLevel level, std::string_view line)>;

// Replaces the sink; an empty sink restores the standard-error default. Returns the previous sink.
LogSink SetLogSink(LogSink sink);

void Log(LogLevel level, std::string_view line);
inline void LogInfo(std::string_view line) {
    Log(LogLevel::Info, line);
}
inline void LogWarning(std::string_view line) {
    Log(LogLevel::Warning, line);
}
inline void LogError(std::string_view line) {
    Log(LogLevel::Error, line);
}

}  // namespace engine
