// Saving and restoring the plane catalogue through the progress file.
#include "game/state/ProgressFile.h"

#include "engine/storage/AppStorage.h"
#include "engine/storage/TextFile.h"

namespace game {

ProgressFile::ProgressFile(std::string directory, LogLine log)
    : directory_(std::move(directory)),
      path_(directory_ + "/" + std::string(kProgressFileName)),
      log_(std::move(log)) {}

bool ProgressFile::StartUp(AllPlane& live) {
    engine::RemoveAbandonedTemporaries(path_);
    engine::Preferences& preferences = engine::AppPreferences();
    if (preferences.GetInt(kGameStartFirstTimeKey, 0) == 1) {
        const LoadOutcome outcome = LoadData(live);
        if (outcome == LoadOutcome::Loaded) {
            return true;
        }
        if (outcome == LoadOutcome::Unreadable) {
            return false;
        }
    }
    if (engine::IoStatus saved = SaveData(live); !saved) {
        log_("Error Saving Data:" + saved.Error());
        return false;
    }
    preferences.SetInt(kGameStartFirstTimeKey, 1);
    if (engine::IoStatus saved = preferences.Save(); !saved) {
        log_("Error Saving Data:" + saved.Error());
    }
    return true;
}

engine::IoStatus ProgressFile::SaveData(const AllPlane& live) {
    engine::IoStatus written = engine::WriteTextFileAtomic(path_, engine::ToJsonText(live));
    if (written) {
        log_(directory_);
    }
    return written;
}

ProgressFile::LoadOutcome ProgressFile::LoadData(AllPlane& live) {
    engine::IoResult<std::string> text = engine::ReadTextFile(path_);
    if (!text) {
        log_("Error Loading Data:" + text.Error());
        return LoadOutcome::Unreadable;
    }
    engine::IoResult<AllPlane> saved = DecodeCatalogue(text.Value());
    if (!saved) {
        engine::IoResult<std::filesystem::path> aside = engine::MoveFileAside(path_);
        log_("Error Loading Data:" + saved.Error() + "; the progress file " +
             (aside ? "was moved to " + aside.Value().string()
                    : "could not be moved aside: " + aside.Error()) +
             " and the authored catalogue is kept");
        return LoadOutcome::SetAside;
    }
    AllPlane& loaded = saved.Value();
    // One line of what was read: the whole catalogue is tens of kilobytes.
    std::string owned;
    for (const Planes& plane : loaded.Plane) {
        if (plane.isPlaneBuy) {
            owned += (owned.empty() ? "" : ", ") + plane.PlaneName;
        }
    }
    log_("Load: " + path_ + ": " + std::to_string(loaded.Plane.size()) +
         " planes, owned: " + (owned.empty() ? "none" : owned));
    if (loaded.Plane.size() < live.Plane.size()) {
        log_("Load: the progress file has " + std::to_string(loaded.Plane.size()) + " planes; the other " +
             std::to_string(live.Plane.size() - loaded.Plane.size()) + " come from the authored catalogue");
        loaded.Plane.insert(loaded.Plane.end(),
                            live.Plane.begin() + static_cast<std::ptrdiff_t>(loaded.Plane.size()),
                            live.Plane.end());
    }
    live = std::move(loaded);
    log_("Data Loaded");
    return LoadOutcome::Loaded;
}

void ProgressFile::ClearData() {
    log_("Data Cleared");
    engine::Preferences& preferences = engine::AppPreferences();
    preferences.SetInt(kGameStartFirstTimeKey, 0);
    if (engine::IoStatus saved = preferences.Save(); !saved) {
        log_("Error Saving Data:" + saved.Error());
    }
}

}  // namespace game
