// `LevelScrolling`: a campaign's level, one long object holding its enemies at fixed places. Each time
// the level object is shown it restarts: back to DownLimit, the mini boss shown, the main boss hidden,
// every enemy restarted. While a mission runs it slides down by Speed every frame until it reaches
// UpperLimit. The enemies are the level's children; when LevelFile names a level data file
// (content/levels/), the level places the enemies written there for the mission being flown: when it
// is created, and again at a restart for a mission whose layout is another one (the previous
// mission's planes are taken away first).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/References.h"
#include "game/mission/LevelBounds.h"
#include "game/mission/LevelLayout.h"

namespace game {

class LevelScrolling : public LevelBounds {
  public:
    // The level currently shown; null while no level is shown.
    static inline LevelScrolling* instance = nullptr;

    // DownLimit and UpperLimit come from LevelBounds.
    std::vector<engine::ObjectRef> AllEnemyObj;
    engine::ObjectRef MiniBossEnemyObj;
    engine::ObjectRef BigBossEnemyObj;  // container; its first child carries the main boss
    float Speed = 0;                    // distance per frame, not scaled by the frame's duration
    std::string LevelFile;  // relative to the content folder; empty: enemies authored in the scene

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  private:
    void PlaceMission(int mission);
    void RemovePlaced();
    engine::ObjectRef PlaceEnemy(const PlacedEnemy& placed, const std::string& entry,
                                 engine::ObjectHandle parent);
    void Restart();

    std::optional<LevelLayout> layout_;
    int placedIndex_ = -1;  // the layout's mission entry placed now
    // What the scene authored, kept when placed enemies are taken away.
    std::vector<engine::ObjectRef> authoredEnemies_;
    engine::ObjectRef authoredMiniBoss_;
    engine::ObjectRef authoredBigBoss_;
    std::vector<engine::ObjectRef> placed_;  // objects made from the file (enemies and the boss container)
};

}  // namespace game
