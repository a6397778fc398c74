// The engine log's sink, standard error by default.
#include "engine/core/Log.h"

#include <iostream>
#include <utility>

namespace engine {

namespace {

LogSink& Sink() {
    static LogSink sink;
    return sink;
}

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "";
}

}  // namespace

LogSink SetLogSink(LogSink sink) {
    return std::exchange(Sink(), std::move(sink));
}

void Log(LogLevel level, std::string_view line) {
    if (Sink()) {
        Sink()(level, line);
        return;
    }
    std::cerr << "[" << LevelName(level) << "] " << line << '\n';
}

}  // namespace engine
