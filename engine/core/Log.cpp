// The engine log's sink, standard error by default. Lines may come from worker threads (the sign-in
// continuation), so writing a line and replacing the sink take one lock.
#include "engine/core/Log.h"

#include <iostream>
#include <mutex>
#include <utility>

namespace engine {

namespace {

LogSink& Sink() {
    static LogSink sink;
    return sink;
}

std::mutex& SinkLock() {
    static std::mutex lock;
    return lock;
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
    const std::lock_guard<std::mutex> hold(SinkLock());
    return std::exchange(Sink(), std::move(sink));
}

void Log(LogLevel level, std::string_view line) {
    const std::lock_guard<std::mutex> hold(SinkLock());
    if (Sink()) {
        Sink()(level, line);
        return;
    }
    std::cerr << "[" << LevelName(level) << "] " << line << '\n';
}

}  // namespace engine
