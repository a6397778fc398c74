// The level's restart, scrolling and placement of the enemies of its level data file.
#include "game/mission/LevelScrolling.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/storage/ContentFolder.h"
#include "engine/storage/TextFile.h"
#include "game/state/GameManager.h"

namespace game {
namespace {

void SetObjectActive(const engine::ObjectRef& ref, bool active) {
    if (engine::GameObject* object = ref.Get()) {
        object->SetActive(active);
    }
}

}  // namespace

void LevelScrolling::Awake() {
    if (LevelFile.empty()) {
        return;
    }
    const engine::IoResult<std::string> text = engine::ReadTextFile(engine::ContentPath(LevelFile));
    if (!text) {
        engine::LogError("LevelScrolling: level data " + LevelFile + " cannot be read: " + text.Error());
        return;
    }
    const engine::IoResult<LevelLayout> layout = ParseLevelLayout(text.Value(), LevelFile);
    if (!layout) {
        engine::LogError("LevelScrolling: " + layout.Error());
        return;
    }
    PlaceEnemies(layout.Value());
}

void LevelScrolling::PlaceEnemies(const LevelLayout& layout) {
    const engine::ObjectHandle level = Handle();
    for (size_t i = 0; i < layout.enemies.size(); ++i) {
        if (engine::ObjectRef enemy =
                PlaceEnemy(layout.enemies[i], "enemies[" + std::to_string(i) + "]", level)) {
            AllEnemyObj.push_back(enemy);
        }
    }
    if (layout.miniBoss) {
        MiniBossEnemyObj = PlaceEnemy(*layout.miniBoss, "miniBoss", level);
        if (MiniBossEnemyObj) {
            AllEnemyObj.push_back(MiniBossEnemyObj);
        }
    }
    if (layout.mainBoss) {
        // The main boss sits in a container at its place, so hiding the container hides the boss.
        engine::Scene& scene = GetScene();
        const engine::ObjectHandle container = scene.CreateObject("MainBoss", level);
        scene.Get(container)->GetTransform().SetLocalPosition(layout.mainBoss->position);
        PlacedEnemy boss = *layout.mainBoss;
        boss.position = {0, 0};
        if (PlaceEnemy(boss, "mainBoss", container)) {
            BigBossEnemyObj = engine::ObjectRef(scene, container);
        }
    }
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
    enemy->GetTransform().SetLocalPosition(placed.position);
    if (!placed.sprite.empty()) {
        if (auto* sprite = enemy->GetComponentInChildren<engine::SpriteRenderer>()) {
            sprite->SetSprite(engine::SpriteRef{placed.sprite});
        }
    }
    return engine::ObjectRef(scene, made);
}

void LevelScrolling::OnEnable() {
    instance = this;
    Restart();
}

void LevelScrolling::OnDisable() {
    if (instance == this) {
        instance = nullptr;
    }
}

void LevelScrolling::Restart() {
    engine::Transform& transform = GetTransform();
    transform.SetLocalPosition({transform.LocalPosition().x, DownLimit});
    SetObjectActive(MiniBossEnemyObj, true);
    SetObjectActive(BigBossEnemyObj, false);
    for (const engine::ObjectRef& enemy : AllEnemyObj) {
        SetObjectActive(enemy, false);
        SetObjectActive(enemy, true);
    }
}

void LevelScrolling::Update() {
    if (!GameManager::isGamePlayRunning) {
        return;
    }
    engine::Transform& transform = GetTransform();
    const engine::Vec2 position = transform.LocalPosition();
    if (position.y > UpperLimit) {
        transform.SetLocalPosition({position.x, position.y - Speed});
    }
}

}  // namespace game
