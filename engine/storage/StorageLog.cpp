// The storage layer's log sink.
#include "engine/storage/StorageLog.h"

#include <cstdio>
#include <string>
#include <utility>

namespace engine {
namespace {

// Routes each line to one process-wide sink, or to standard error while that sink is empty, as it
// is until one is set.
StorageLogSink& CurrentSink() {
    static StorageLogSink sink;
    return sink;
}

}  // namespace

StorageLogSink SetStorageLogSink(StorageLogSink sink) {
    return std::exchange(CurrentSink(), std::move(sink));
}

void StorageLog(std::string_view line) {
    if (CurrentSink()) {
        CurrentSink()(line);
        return;
    }
    // The length is passed explicitly because a string_view need not end in a null character.
    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

}  // namespace engine
