// `SaveLoadData`: the scene component that keeps the live plane catalogue (GamePlayManager's AllPlane)
// in the progress file. At creation it restores the saved catalogue, or on a first start writes the
// authored one; afterwards it saves whenever the app is paused or resumed, and the hangar saves through
// `instance` after every purchase, upgrade or plane choice. The mission controller must come before it
// in the scene, as both load and save go through GamePlayManager::instance.
#pragma once

#include <optional>

#include "engine/core/Component.h"
#include "engine/storage/IoResult.h"
#include "game/state/ProgressFile.h"

namespace game {

class SaveLoadData : public engine::Component {
  public:
    static inline SaveLoadData* instance = nullptr;

    // Saving on pause and resume is enabled once start-up has loaded or first saved the catalogue.
    bool canSave = false;

    void Awake() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

    // Writes the live catalogue over the progress file. Failures are returned, not logged.
    engine::IoStatus SaveData();
    // Replaces the live catalogue with the saved one (see ProgressFile::LoadData).
    ProgressFile::LoadOutcome LoadData();
    // Logs "Data Cleared" and makes the next start a first start.
    void ClearData();

  private:
    std::optional<ProgressFile> file_;
};

}  // namespace game
