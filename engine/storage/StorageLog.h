// Where the storage layer sends its diagnostic lines (a recovered corrupt file, a file moved aside).
// The storage layer sits below the engine's log, so the app connects the two with SetStorageLogSink;
// until then lines go to standard error.
#pragma once

#include <functional>
#include <string_view>

namespace engine {

using StorageLogSink = std::function<void(std::string_view line)>;

// Replaces the sink; an empty sink restores the standard-error default. Returns the previous sink so a
// test can capture lines and put the old sink back.
StorageLogSink SetStorageLogSink(StorageLogSink sink);

void StorageLog(std::string_view line);

}  // namespace engine
