// Reading level data files: placed enemies, missions and their waves.
#include "game/mission/LevelLayout.h"

#include <algorithm>
#include <cstdint>

#include <nlohmann/json.hpp>

namespace game {
namespace {

using Json = nlohmann::json;

// Upper limit of a wave's "count"; a larger number is reported as an error, not cut down.
constexpr int kMostInWave = 12;
// Where the side waves fly: the play area is 540 wide, the planes about 80.
constexpr float kSideX = 200.0f;
// Serves twice: the x of ground waves, and the limit of an authored wave "x" (-225 to 225).
constexpr float kEdgeX = 225.0f;
constexpr float kScatterHalfWidth = 210.0f;
// A sweep drifts toward these heights on the far side of the screen.
constexpr float kSweepHighY = 300.0f;
constexpr float kSweepLowY = 60.0f;

// `entry` is the path to the faulty value, such as "missions[0].waves[2].y"; ParseLevelLayout puts
// the file name in front of it.
struct EntryError {
    std::string entry;
    std::string problem;
};

using Problem = std::optional<EntryError>;

// Must hold before Point is called, since Point reads both elements without checking them.
bool IsPoint(const Json& value) {
    return value.is_array() && value.size() == 2 && value[0].is_number() && value[1].is_number();
}

engine::Vec2 Point(const Json& value) {
    return {value[0].get<float>(), value[1].get<float>()};
}

// The optional fields of a wave, read with their defaults.
class WaveFields {
  public:
    // Keeps a reference to `wave`, so the JSON value has to outlive this reader.
    WaveFields(const Json& wave, std::string entry) : wave_(wave), entry_(std::move(entry)) {}

    // Writes the fallback first, so an absent key still leaves `out` set. Both limits are allowed
    // values, and a value outside them is an error and is never clamped.
    Problem Number(const char* key, float fallback, float low, float high, float& out) const {
        out = fallback;
        const auto found = wave_.find(key);
        if (found == wave_.end()) {
            return std::nullopt;
        }
        if (!found->is_number() || found->get<float>() < low || found->get<float>() > high) {
            return Error(key, "expected a number from " + Text(low) + " to " + Text(high));
        }
        out = found->get<float>();
        return std::nullopt;
    }

    // Works like Number but also refuses numbers written with a fraction, so 3.0 fails where 3
    // passes. The limits are compared as 64-bit values before narrowing to int, so a huge number
    // can't wrap into the range.
    Problem Whole(const char* key, int fallback, int low, int high, int& out) const {
        out = fallback;
        const auto found = wave_.find(key);
        if (found == wave_.end()) {
            return std::nullopt;
        }
        if (!found->is_number_integer() || found->get<int64_t>() < low || found->get<int64_t>() > high) {
            return Error(
                key, "expected a whole number from " + std::to_string(low) + " to " + std::to_string(high));
        }
        out = found->get<int>();
        return std::nullopt;
    }

    // "from": -1 for "left", +1 for "right".
    Problem Side(float& out) const {
        // A wave that names no side comes from the left.
        out = -1;
        const auto found = wave_.find("from");
        if (found == wave_.end()) {
            return std::nullopt;
        }
        if (*found == "left" || *found == "right") {
            out = *found == "left" ? -1.0f : 1.0f;
            return std::nullopt;
        }
        return Error("from", "expected \"left\" or \"right\"");
    }

    // An absent key passes unless `required`, but a key that is present must hold at least one
    // point, even when optional. Points are appended to `out`, and a bad one is reported by its
    // index, such as "patrol[1]".
    Problem Points(const char* key, bool required, std::vector<engine::Vec2>& out) const {
        const auto found = wave_.find(key);
        if (found == wave_.end()) {
            return required ? Problem(Error(key, "expected a list of [x, y] points")) : std::nullopt;
        }
        if (!found->is_array() || found->empty()) {
            return Error(key, "expected a list of [x, y] points");
        }
        for (size_t i = 0; i < found->size(); ++i) {
            if (!IsPoint((*found)[i])) {
                return Error(std::string(key) + "[" + std::to_string(i) + "]", "expected [x, y]");
            }
            out.push_back(Point((*found)[i]));
        }
        return std::nullopt;
    }

    EntryError Error(const std::string& key, std::string problem) const {
        return EntryError{entry_ + "." + key, std::move(problem)};
    }

  private:
    // Drops the fraction, which loses nothing in the messages because the limits passed to Number
    // are whole.
    static std::string Text(float value) { return std::to_string(static_cast<int64_t>(value)); }

    const Json& wave_;
    std::string entry_;
};

// Shared by placed enemies and waves. The template name is required and can't be empty; without a
// "sprite" key `out.sprite` is left as it was.
Problem ReadTemplateAndSprite(const Json& value, const std::string& entry, PlacedEnemy& out) {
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
    return std::nullopt;
}

// Reads one enemy with an explicit position, used for the "enemies" list and for bosses. "patrol"
// is optional here, unlike in a patrol wave.
Problem ReadPlacedEnemy(const Json& value, const std::string& entry, PlacedEnemy& out) {
    if (!value.is_object()) {
        return EntryError{entry, "expected an object"};
    }
    if (auto error = ReadTemplateAndSprite(value, entry, out)) {
        return error;
    }
    out.entry = entry;
    const auto position = value.find("position");
    if (position == value.end() || !IsPoint(*position)) {
        return EntryError{entry + ".position", "expected [x, y]"};
    }
    out.position = Point(*position);
    return WaveFields(value, entry).Points("patrol", false, out.patrol);
}

// A missing key and an explicit null both mean no boss and leave `out` untouched. `out` is set
// only once the whole entry has been read without error.
Problem ReadBoss(const Json& root, const std::string& prefix, const char* key,
                 std::optional<PlacedEnemy>& out) {
    const auto boss = root.find(key);
    if (boss == root.end() || boss->is_null()) {
        return std::nullopt;
    }
    PlacedEnemy placed;
    if (auto error = ReadPlacedEnemy(*boss, prefix + key, placed)) {
        return error;
    }
    out = std::move(placed);
    return std::nullopt;
}

// ---- waves ----

enum class WaveKind { Line, Vee, Column, Sweep, Patrol, Ground, Stragglers };

// The names accepted in a wave's "wave" field. A new kind needs a row here, a case in ExpandWave's
// switch and a mention in its error text.
constexpr std::pair<std::string_view, WaveKind> kWaveKinds[] = {{"line", WaveKind::Line},
                                                                {"vee", WaveKind::Vee},
                                                                {"column", WaveKind::Column},
                                                                {"sweep", WaveKind::Sweep},
                                                                {"patrol", WaveKind::Patrol},
                                                                {"ground", WaveKind::Ground},
                                                                {"stragglers", WaveKind::Stragglers}};

// A fixed scatter: the same seed always gives the same places (a small integer hash, not the game's
// random generator, so loading a level never changes the fight's draws).
float Scatter(int seed, int index, int axis) {
    // Unsigned arithmetic wraps by definition, so the result is the same on every platform. `axis`
    // separates the two draws made for one plane: 0 for x, 1 for y.
    uint32_t h = static_cast<uint32_t>(seed) * 747796405u + static_cast<uint32_t>(index) * 2891336453u +
                 static_cast<uint32_t>(axis) * 277803737u;
    h ^= h >> 16;
    h *= 2246822519u;
    h ^= h >> 13;
    // Gives steps of 0.0001 from 0 up to 0.9999, so 1 is never reached.
    return static_cast<float>(h % 10000u) / 10000.0f;
}

// Expands one wave entry into `count` placed enemies. Every field is checked before the first
// plane is appended, so a faulty wave adds nothing to `out`.
Problem ExpandWave(const Json& wave, const std::string& entry, std::vector<PlacedEnemy>& out) {
    if (!wave.is_object()) {
        return EntryError{entry, "expected an object"};
    }
    const auto kindName = wave.find("wave");
    // A missing name, a name that isn't a string and an unknown name all end as the table's end,
    // and so share one error.
    const auto* kind =
        kindName != wave.end() && kindName->is_string()
            ? std::find_if(std::begin(kWaveKinds), std::end(kWaveKinds),
                           [&](const auto& k) { return k.first == kindName->get<std::string>(); })
            : std::end(kWaveKinds);
    if (kind == std::end(kWaveKinds)) {
        return EntryError{entry + ".wave",
                          "expected a wave kind (line, vee, column, sweep, patrol, ground or stragglers)"};
    }
    PlacedEnemy plane;
    if (auto error = ReadTemplateAndSprite(wave, entry, plane)) {
        return error;
    }
    plane.entry = entry;
    // Required, because unlike the fields below it has no default.
    const auto y = wave.find("y");
    if (y == wave.end() || !y->is_number()) {
        return EntryError{entry + ".y", "expected a number"};
    }
    const WaveFields fields(wave, entry);
    int count = 1;
    int seed = 0;
    float x = 0;
    float spacing = 0;
    float depth = 0;
    float height = 0;
    float side = -1;
    std::vector<engine::Vec2> patrol;
    const bool needsPatrol = kind->second == WaveKind::Patrol;
    // The braced list runs every read, left to right, before the loop looks at the results, so the
    // first failure in this order is the one reported. Ranges are checked even for fields the
    // wave's kind doesn't use.
    for (Problem error :
         {fields.Whole("count", 1, 1, kMostInWave, count), fields.Number("x", 0, -kEdgeX, kEdgeX, x),
          fields.Number("spacing", 100, 20, 400, spacing), fields.Number("depth", 60, 0, 400, depth),
          fields.Number("height", 600, 0, 3000, height), fields.Whole("seed", 0, 0, 1 << 20, seed),
          fields.Side(side), fields.Points("patrol", needsPatrol, patrol)}) {
        if (error) {
            return error;
        }
    }
    const float top = y->get<float>();
    // A sweep without its own patrol crosses to the other side: from the left (side -1) its points
    // are (200, 300) and (200, 60). An authored patrol takes precedence.
    if (kind->second == WaveKind::Sweep && patrol.empty()) {
        patrol = {{-side * kSideX, kSweepHighY}, {-side * kSideX, kSweepLowY}};
    }
    plane.patrol = patrol;
    for (int i = 0; i < count; ++i) {
        const float fi = static_cast<float>(i);
        // Offsets from the middle of the row: 4 planes get -1.5, -0.5, 0.5 and 1.5, which at
        // spacing 100 and x 0 gives -150, -50, 50 and 150. A single plane gets 0.
        const float centred = fi - static_cast<float>(count - 1) / 2.0f;
        switch (kind->second) {
            case WaveKind::Line:
            case WaveKind::Patrol:
                // Both kinds form the same row; they differ only in that a patrol wave must list
                // its points.
                plane.position = {x + centred * spacing, top};
                break;
            case WaveKind::Vee: {
                // Plane 0 leads at rank 0, then each rank takes a pair, odd indexes on the left.
                // With x 0, spacing 100 and depth 60, three planes stand at (0, top), (-100, top +
                // 60) and (100, top + 60).
                const float rank = static_cast<float>((i + 1) / 2);
                const float hand = i % 2 == 1 ? -1.0f : 1.0f;
                plane.position = {x + hand * rank * spacing, top + rank * depth};
                break;
            }
            case WaveKind::Column:
                // `spacing` is vertical here and in the sweep and ground kinds, so the planes
                // follow one another at a constant x.
                plane.position = {x, top + fi * spacing};
                break;
            case WaveKind::Sweep:
                plane.position = {side * kSideX, top + fi * spacing};
                break;
            case WaveKind::Ground:
                // Only "from" picks the edge; an authored "x" has no effect on this kind or on a
                // sweep.
                plane.position = {side * kEdgeX, top + fi * spacing};
                break;
            case WaveKind::Stragglers:
                // Maps the 0 to 1 draw onto -210 to 210 for x, so 0.75 gives 105. For y, 0.75 with
                // height 600 gives top + 450. "spacing" isn't used, so planes may overlap.
                plane.position = {(Scatter(seed, i, 0) * 2.0f - 1.0f) * kScatterHalfWidth,
                                  top + Scatter(seed, i, 1) * height};
                break;
        }
        // Copies the prepared plane, so the whole wave shares one template, sprite, patrol and
        // entry path; the path names the wave, not the single plane.
        out.push_back(plane);
    }
    return std::nullopt;
}

// Waves are expanded in file order into one flat enemy list. "waves" must be present but may be
// empty, which allows a mission with only bosses.
Problem ReadMission(const Json& value, const std::string& entry, MissionLayout& mission) {
    if (!value.is_object()) {
        return EntryError{entry, "expected an object with \"waves\""};
    }
    const auto waves = value.find("waves");
    if (waves == value.end() || !waves->is_array()) {
        return EntryError{entry + ".waves", "expected a list of waves"};
    }
    for (size_t i = 0; i < waves->size(); ++i) {
        if (auto error =
                ExpandWave((*waves)[i], entry + ".waves[" + std::to_string(i) + "]", mission.enemies)) {
            return error;
        }
    }
    if (auto error = ReadBoss(value, entry + ".", "miniBoss", mission.miniBoss)) {
        return error;
    }
    return ReadBoss(value, entry + ".", "mainBoss", mission.mainBoss);
}

// Accepts "enemies", "missions" or both, but a file with neither is refused even if it names
// bosses. Reading stops at the first error.
Problem ReadLayout(const Json& root, LevelLayout& layout) {
    if (!root.is_object()) {
        return EntryError{"(file)", "expected an object with \"missions\" or \"enemies\""};
    }
    const auto missions = root.find("missions");
    const auto enemies = root.find("enemies");
    if (missions == root.end() && enemies == root.end()) {
        return EntryError{"missions", "expected a list of missions (or \"enemies\")"};
    }
    if (enemies != root.end()) {
        if (!enemies->is_array()) {
            return EntryError{"enemies", "expected a list of placed enemies"};
        }
        for (size_t i = 0; i < enemies->size(); ++i) {
            PlacedEnemy placed;
            if (auto error = ReadPlacedEnemy((*enemies)[i], "enemies[" + std::to_string(i) + "]", placed)) {
                return error;
            }
            layout.enemies.push_back(std::move(placed));
        }
    }
    if (missions != root.end()) {
        // An empty mission list is refused, while an empty "enemies" list passes.
        if (!missions->is_array() || missions->empty()) {
            return EntryError{"missions", "expected a list of missions"};
        }
        for (size_t i = 0; i < missions->size(); ++i) {
            MissionLayout mission;
            if (auto error = ReadMission((*missions)[i], "missions[" + std::to_string(i) + "]", mission)) {
                return error;
            }
            layout.missions.push_back(std::move(mission));
        }
    }
    // Bosses at the top level apply to every mission that doesn't name its own; ForMission makes
    // that choice.
    if (auto error = ReadBoss(root, "", "miniBoss", layout.miniBoss)) {
        return error;
    }
    return ReadBoss(root, "", "mainBoss", layout.mainBoss);
}

}  // namespace

// Turns a mission number counted from 1 into a vector index, or -1 without missions. Numbers out
// of range use the nearest mission: with 3 missions, 0 gives index 0 and 5 gives index 2.
int LevelLayout::MissionIndex(int mission) const {
    if (missions.empty()) {
        return -1;
    }
    return std::clamp(mission, 1, static_cast<int>(missions.size())) - 1;
}

// Builds a fresh copy from the level-wide content and the chosen mission, leaving the layout
// unchanged. Level-wide enemies come first, then the mission's own.
MissionLayout LevelLayout::ForMission(int mission) const {
    MissionLayout placed{enemies, miniBoss, mainBoss};
    const int index = MissionIndex(mission);
    if (index < 0) {
        return placed;
    }
    const MissionLayout& own = missions[static_cast<size_t>(index)];
    placed.enemies.insert(placed.enemies.end(), own.enemies.begin(), own.enemies.end());
    // A mission's boss replaces the level-wide one of the same kind, whereas enemies are added
    // together.
    if (own.miniBoss) {
        placed.miniBoss = own.miniBoss;
    }
    if (own.mainBoss) {
        placed.mainBoss = own.mainBoss;
    }
    return placed;
}

engine::IoResult<LevelLayout> ParseLevelLayout(std::string_view text, std::string_view file) {
    // With exceptions off, bad syntax yields a discarded value, which has to be tested before
    // anything is read from it.
    const Json root = Json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (root.is_discarded()) {
        return engine::IoError{std::string(file) + ": not valid JSON"};
    }
    LevelLayout layout;
    // On an error the partly filled layout is dropped, so a caller gets either a complete layout
    // or a message such as "file: missions[0].waves[2].y: expected a number".
    if (const auto error = ReadLayout(root, layout)) {
        return engine::IoError{std::string(file) + ": " + error->entry + ": " + error->problem};
    }
    return layout;
}

}  // namespace game
