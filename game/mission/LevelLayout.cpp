// Reading level data files.
#include "game/mission/LevelLayout.h"

#include <nlohmann/json.hpp>

namespace game {
namespace {

using Json = nlohmann::json;

struct EntryError {
    std::string entry;
    std::string problem;
};

std::optional<EntryError> ReadPlacedEnemy(const Json& value, const std::string& entry, PlacedEnemy& out) {
    if (!value.is_object()) {
        return EntryError{entry, "expected an object"};
    }
    const auto templ = value.find("template");
    if (templ == value.end() || !templ->is_string() || templ->get<std::string>().empty()) {
        return EntryError{entry + ".template", "expected a template name"};
    }
    out.templateName = templ->get<std::string>();
    if (const auto sprite = value.find("sprite"); sprite != value.end()) {
        if (!sprite->is_string()) {
            return EntryError{entry + ".sprite", "expected a sprite name"};
        }
        out.sprite = sprite->get<std::string>();
    }
    const auto position = value.find("position");
    if (position == value.end() || !position->is_array() || position->size() != 2 ||
        !(*position)[0].is_number() || !(*position)[1].is_number()) {
        return EntryError{entry + ".position", "expected [x, y]"};
    }
    out.position = {(*position)[0].get<float>(), (*position)[1].get<float>()};
    return std::nullopt;
}

std::optional<EntryError> ReadBoss(const Json& root, const char* key, std::optional<PlacedEnemy>& out) {
    const auto boss = root.find(key);
    if (boss == root.end() || boss->is_null()) {
        return std::nullopt;
    }
    PlacedEnemy placed;
    if (auto error = ReadPlacedEnemy(*boss, key, placed)) {
        return error;
    }
    out = std::move(placed);
    return std::nullopt;
}

std::optional<EntryError> ReadLayout(const Json& root, LevelLayout& layout) {
    if (!root.is_object()) {
        return EntryError{"(file)", "expected an object with \"enemies\""};
    }
    const auto enemies = root.find("enemies");
    if (enemies == root.end() || !enemies->is_array()) {
        return EntryError{"enemies", "expected a list of placed enemies"};
    }
    for (size_t i = 0; i < enemies->size(); ++i) {
        PlacedEnemy placed;
        if (auto error = ReadPlacedEnemy((*enemies)[i], "enemies[" + std::to_string(i) + "]", placed)) {
            return error;
        }
        layout.enemies.push_back(std::move(placed));
    }
    if (auto error = ReadBoss(root, "miniBoss", layout.miniBoss)) {
        return error;
    }
    return ReadBoss(root, "mainBoss", layout.mainBoss);
}

}  // namespace

engine::IoResult<LevelLayout> ParseLevelLayout(std::string_view text, std::string_view file) {
    const Json root = Json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (root.is_discarded()) {
        return engine::IoError{std::string(file) + ": not valid JSON"};
    }
    LevelLayout layout;
    if (const auto error = ReadLayout(root, layout)) {
        return engine::IoError{std::string(file) + ": " + error->entry + ": " + error->problem};
    }
    return layout;
}

}  // namespace game
