// The level's restart, scrolling and placement of the enemies of its level data file.
#include "game/mission/LevelScrolling.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/storage/ContentFolder.h"
#include "engine/storage/TextFile.h"
#include "game/mission/EnemyPlane.h"
#include "game/state/GameManager.h"

namespace game {
namespace {}  // namespace

// Loads the level data once and places the mission being flown; later shows go through OnEnable,
// which places again only if the layout entry differs. With an empty LevelFile, an unreadable file
// or a malformed one, layout_ stays empty, so the scene's authored enemies stay in use.
void LevelScrolling::Awake() {
    if (LevelFile.empty()) {
        return;
    }
    const engine::IoResult<std::string> text = engine::ReadTextFile(engine::ContentPath(LevelFile));
    if (!text) {
        engine::LogError("LevelScrolling: level data " + LevelFile + " cannot be read: " + text.Error());
        return;
    }
    engine::IoResult<LevelLayout> layout = ParseLevelLayout(text.Value(), LevelFile);
    if (!layout) {
        engine::LogError("LevelScrolling: " + layout.Error());
        return;
    }
    layout_ = std::move(layout.Value());
    // These copies must be taken before PlaceMission, because RemovePlaced, its first step, resets
    // the three public references from them.
    authoredEnemies_ = AllEnemyObj;
    authoredMiniBoss_ = MiniBossEnemyObj;
    authoredBigBoss_ = BigBossEnemyObj;
    PlaceMission(GameManager::GetCurrentPlayingMissionNo);
}

// Needs layout_ to be set. It first returns to the authored enemies and then appends the file's,
// so repeated calls do not pile up planes.
void LevelScrolling::PlaceMission(int mission) {
    RemovePlaced();
    placedIndex_ = layout_->MissionIndex(mission);
    const MissionLayout placed = layout_->ForMission(mission);
    const engine::ObjectHandle level = Handle();
    for (const PlacedEnemy& plane : placed.enemies) {
        // A missing template yields an empty reference, which is skipped, so one bad entry does
        // not stop the rest of the mission from being placed.
        if (engine::ObjectRef enemy = PlaceEnemy(plane, plane.entry, level)) {
            AllEnemyObj.push_back(enemy);
            placed_.push_back(enemy);
        }
    }
    if (placed.miniBoss) {
        MiniBossEnemyObj = PlaceEnemy(*placed.miniBoss, placed.miniBoss->entry, level);
        if (MiniBossEnemyObj) {
            // In AllEnemyObj as well, so Restart switches the mini boss off and on with the other
            // enemies.
            AllEnemyObj.push_back(MiniBossEnemyObj);
            placed_.push_back(MiniBossEnemyObj);
        }
    }
    if (placed.mainBoss) {
        // The main boss sits in a container at its place, so hiding the container hides the boss.
        engine::Scene& scene = GetScene();
        const engine::ObjectHandle container = scene.CreateObject("MainBoss", level);
        scene.Get(container)->GetTransform().SetLocalPosition(placed.mainBoss->position);
        // Recorded before the boss is made, so RemovePlaced also clears the container when the
        // boss template is missing. The main boss stays out of AllEnemyObj, otherwise Restart's
        // loop would show it again after hiding it.
        placed_.emplace_back(scene, container);
        PlacedEnemy boss = *placed.mainBoss;
        // The container already carries the offset. Keeping it here too would put a boss written
        // at y 5900 at 11800 in the level.
        boss.position = {0, 0};
        if (PlaceEnemy(boss, boss.entry, container)) {
            BigBossEnemyObj = engine::ObjectRef(scene, container);
        }
    }
}

void LevelScrolling::RemovePlaced() {
    for (const engine::ObjectRef& made : placed_) {
        // An object that is already gone gives null here and is skipped.
        if (engine::GameObject* object = made.Get()) {
            object->SetActive(false);
            GetScene().Destroy(object->Handle());
        }
    }
    placed_.clear();
    AllEnemyObj = authoredEnemies_;
    MiniBossEnemyObj = authoredMiniBoss_;
    BigBossEnemyObj = authoredBigBoss_;
}

engine::ObjectRef LevelScrolling::PlaceEnemy(const PlacedEnemy& placed, const std::string& entry,
                                             engine::ObjectHandle parent) {
    engine::Scene& scene = GetScene();
    const engine::ObjectHandle made =
        scene.Instantiate(engine::TemplateRef{placed.templateName}, parent, {0, 0});
    engine::GameObject* enemy = scene.Get(made);
    if (enemy == nullptr) {
        engine::LogError("LevelScrolling: " + LevelFile + ": " + entry + ".template: no template \"" +
                         placed.templateName + "\"");
        return {};
    }
    // Set as a local position after creation, so the file's coordinates count from the parent: the
    // level, or the boss container.
    enemy->GetTransform().SetLocalPosition(placed.position);
    if (!placed.patrol.empty()) {
        if (auto* plane = enemy->GetComponent<EnemyPlane>()) {
            plane->PatrolingPoint = placed.patrol;
        }
    }
    if (!placed.sprite.empty()) {
        if (auto* sprite = enemy->GetComponentInChildren<engine::SpriteRenderer>()) {
            sprite->SetSprite(engine::SpriteRef{placed.sprite});
        }
    }
    return engine::ObjectRef(scene, made);
}

void LevelScrolling::OnEnable() {
    instance = this;
    // Compares layout entries, not mission numbers: two missions that share an entry keep the
    // planes already placed. Placing comes before Restart so that new planes are restarted too.
    if (layout_ && layout_->MissionIndex(GameManager::GetCurrentPlayingMissionNo) != placedIndex_) {
        PlaceMission(GameManager::GetCurrentPlayingMissionNo);
    }
    Restart();
}

void LevelScrolling::OnDisable() {
    // If another level has taken over instance in the meantime, its claim is left alone.
    if (instance == this) {
        instance = nullptr;
    }
}

void LevelScrolling::Restart() {
    engine::Transform& transform = GetTransform();
    transform.SetLocalPosition({transform.LocalPosition().x, DownLimit});
    MiniBossEnemyObj.SetActive(true);
    BigBossEnemyObj.SetActive(false);
    for (const engine::ObjectRef& enemy : AllEnemyObj) {
        // Switching off first gives an enemy that is already active a real change from inactive to
        // active.
        enemy.SetActive(false);
        enemy.SetActive(true);
    }
}

void LevelScrolling::Update() {
    if (!GameManager::isGamePlayRunning) {
        return;
    }
    engine::Transform& transform = GetTransform();
    const engine::Vec2 position = transform.LocalPosition();
    // The limit is tested before the step, so the last step can pass it: with UpperLimit -100 and
    // Speed 3, y goes from -99 to -102 and then stays.
    if (position.y > UpperLimit) {
        transform.SetLocalPosition({position.x, position.y - Speed});
    }
}

}  // namespace game
