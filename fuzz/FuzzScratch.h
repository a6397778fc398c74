// FuzzScratch: a private temporary folder for targets that read their input from a file, emptied
// before each input (scripts/fuzz.sh removes it when the fuzzer has ended).
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fuzz {

// In memory where the machine offers it, so the stores' flushes to disk do not slow every run down.
inline const std::filesystem::path& ScratchFolderPath() {
    static const std::filesystem::path path =
        (std::filesystem::is_directory("/dev/shm") ? std::filesystem::path("/dev/shm")
                                                   : std::filesystem::temp_directory_path()) /
        ("skyward-fuzz-" + std::to_string(getpid()));
    return path;
}

// The folder, empty.
inline const std::filesystem::path& FreshScratchFolder() {
    std::filesystem::remove_all(ScratchFolderPath());
    std::filesystem::create_directories(ScratchFolderPath());
    return ScratchFolderPath();
}

// Writes the input as `name` in the emptied folder and returns its path.
inline std::filesystem::path WriteScratchFile(const char* name, const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path file = FreshScratchFolder() / name;
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return file;
}

}  // namespace fuzz
