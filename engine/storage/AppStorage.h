// The process-wide storage that the app opens once at start-up: the app-private data directory and the
// preference store kept in it ("Preferences.json"). Until it is opened, the preference store lives in
// memory only and there is no data directory.
#pragma once

#include <filesystem>

#include "engine/storage/DataDirectory.h"
#include "engine/storage/IoResult.h"
#include "engine/storage/Preferences.h"

namespace engine {

inline constexpr const char* kPreferencesFileName = "Preferences.json";

// Opens (creating if needed) the data directory and loads the preference store from it.
IoStatus OpenAppStorage(const std::filesystem::path& dataDirectory);

// Back to an in-memory store and no data directory (a test's clean state).
void CloseAppStorage();

Preferences& AppPreferences();

// Null until OpenAppStorage succeeded.
const DataDirectory* AppDataDirectory();

}  // namespace engine
