// The progress component: restoring and saving the plane catalogue.
#include "game/mission/SaveLoadData.h"

#include "engine/core/Log.h"
#include "engine/storage/AppStorage.h"
#include "game/mission/GamePlayManager.h"

namespace game {

// Ties the live plane catalogue to a progress file in the app's data directory. Waking opens the
// file and passes the catalogue to its start-up, whose result decides whether pausing may save. If
// the directory or the controller is missing, that permission stays off, so a pause writes
// nothing. Direct saves and loads check the file and the controller themselves on each call.
void SaveLoadData::Awake() {
    instance = this;
    const engine::DataDirectory* directory = engine::AppDataDirectory();
    if (directory == nullptr) {
        engine::LogError("Error Loading Data:the app's data directory is not open");
        return;
    }
    file_.emplace(directory->Path().string(), [](std::string_view line) { engine::LogInfo(line); });
    if (GamePlayManager::instance == nullptr) {
        engine::LogError("Error Loading Data:no GamePlayManager before SaveLoadData in the scene");
        return;
    }
    canSave = file_->StartUp(GamePlayManager::instance->AllPlane);
}

void SaveLoadData::OnDestroy() {
    // Clears the pointer only if it is still this component's, so one that registered later stays
    // reachable.
    if (instance == this) {
        instance = nullptr;
    }
}

void SaveLoadData::OnApplicationPause(bool /*paused*/) {
    if (!canSave) {
        return;
    }
    if (engine::IoStatus saved = SaveData(); !saved) {
        engine::LogError("Error Saving Data:" + saved.Error());
    }
}

engine::IoStatus SaveLoadData::SaveData() {
    if (!file_) {
        return engine::IoError{"the app's data directory is not open"};
    }
    if (GamePlayManager::instance == nullptr) {
        return engine::IoError{"there is no live plane catalogue (no GamePlayManager)"};
    }
    return file_->SaveData(GamePlayManager::instance->AllPlane);
}

ProgressFile::LoadOutcome SaveLoadData::LoadData() {
    if (!file_ || GamePlayManager::instance == nullptr) {
        engine::LogError("Error Loading Data:no data directory or no live plane catalogue");
        // Also stands for a load that was never tried; the catalogue is then left as it was.
        return ProgressFile::LoadOutcome::Unreadable;
    }
    return file_->LoadData(GamePlayManager::instance->AllPlane);
}

void SaveLoadData::ClearData() {
    if (file_) {
        file_->ClearData();
    }
}

}  // namespace game
