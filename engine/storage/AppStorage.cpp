// The process-wide data directory and preference store.
#include "engine/storage/AppStorage.h"

#include <optional>

namespace engine {
namespace {

// Holds one shared state that opening fills, closing resets and the two accessors expose; before
// opening, the accessors already work on an empty store and a null directory.
struct AppStorageState {
    std::optional<DataDirectory> directory;
    Preferences preferences;
};

AppStorageState& State() {
    static AppStorageState state;
    return state;
}

}  // namespace

IoStatus OpenAppStorage(const std::filesystem::path& dataDirectory) {
    IoResult<DataDirectory> opened = DataDirectory::Open(dataDirectory);
    if (!opened) {
        return IoError{opened.Error()};
    }
    // Reads the path from `opened` before the next line moves the directory out of it.
    State().preferences = Preferences::OpenFile(opened.Value().FilePath(kPreferencesFileName));
    State().directory = std::move(opened.Value());
    return {};
}

void CloseAppStorage() {
    // Nothing is saved here, so unsaved preference changes are dropped.
    State() = AppStorageState{};
}

Preferences& AppPreferences() {
    return State().preferences;
}

const DataDirectory* AppDataDirectory() {
    return State().directory ? &*State().directory : nullptr;
}

}  // namespace engine
