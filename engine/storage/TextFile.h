// Whole-file text reading and writing. Writes are atomic: the text goes to a temporary file in the same
// directory, which is flushed to disk and then renamed over the target, so a reader (or the next start
// after a crash) sees either the old or the new content, never a torn file.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/storage/IoResult.h"

namespace engine {

IoResult<std::string> ReadTextFile(const std::filesystem::path& file);

// Temporary file, write, fsync, rename over `file`, fsync of the directory. The new file is readable
// and writable by its owner only. On failure the previous content of `file` is untouched.
IoStatus WriteTextFileAtomic(const std::filesystem::path& file, std::string_view text);

// Removes the temporary files that atomic writes of `file` left behind when their process died in the
// middle of a write (a temporary of a process still running is left alone). Returns how many went.
int RemoveAbandonedTemporaries(const std::filesystem::path& file);

// Renames a file that could not be used to "<name>.bad" (or "<name>.bad2", ... when taken) in the same
// directory, so it is kept for inspection and no longer read. Returns the new path.
IoResult<std::filesystem::path> MoveFileAside(const std::filesystem::path& file);

}  // namespace engine
