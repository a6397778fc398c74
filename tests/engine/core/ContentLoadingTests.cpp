// Loading scenes and templates from JSON: fields of every kind, references, instances, and errors
// that name the file and the entry.
#include <fstream>
#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectPool.h"
#include "tests/engine/core/Probe.h"

namespace engine {
namespace {

using testing::JournalScope;
using testing::Probe;

// Checks that scene and template JSON becomes live objects with their fields set, and that bad
// JSON gives one error line and no scene. The fixture registers the component types Probe and
// Everything, adds a Bullet template and an asset check, and binds a journal where Probe callbacks
// leave their names. Registration comes before any load, since content refers to component types
// by name. Tests load text or files, then read the objects through the scene and the order of
// callbacks through the journal.
enum class PlaneType { Normal, MiniBoss, MainBoss };

// A component with one field of each kind content can set.
class Everything : public Component {
  public:
    // Starts at something other than the -3 the content sets, so a field the loader skipped would
    // show.
    std::int32_t count = 7;
    float speed = 0.0f;
    bool flag = false;
    std::string text;
    Vec2 point;
    Color tint;
    PlaneType type = PlaneType::Normal;
    ObjectRef target;
    // Content names an object here, and the loader looks for a Probe on it; an object without one
    // is a load error.
    ComponentRef<Probe> probe;
    TemplateRef bullet;
    SpriteRef sprite;
    std::vector<ObjectRef> origins;
    std::vector<float> rates;
    std::vector<PlaneType> kinds;

    // A copy of target as it stood during Awake, so a test can tell whether references were
    // resolved by then or later.
    ObjectHandle targetSeenInAwake;
    void Awake() override { targetSeenInAwake = target.Handle(); }
};

void RegisterTestComponents(ComponentRegistry& registry) {
    testing::RegisterProbe(registry);
    // Binds the names used in JSON to members. The enum names are listed in the order of
    // PlaneType's values, as a position in the list is also accepted as a number: 2 means
    // MainBoss. Changing the order of the enum or of either list alone would map content to the
    // wrong value.
    registry.Register<Everything>("Everything", [](Fields<Everything>& f) {
        f.Field("Count", &Everything::count)
            .Field("Speed", &Everything::speed)
            .Field("Flag", &Everything::flag)
            .Field("Text", &Everything::text)
            .Field("Point", &Everything::point)
            .Field("Tint", &Everything::tint)
            .Enum("Type", &Everything::type, {"Normal", "MiniBoss", "MainBoss"})
            .Field("Target", &Everything::target)
            .Field("Probe", &Everything::probe)
            .Field("Bullet", &Everything::bullet)
            .Field("Sprite", &Everything::sprite)
            .Field("Origins", &Everything::origins)
            .Field("Rates", &Everything::rates)
            .Enum("Kinds", &Everything::kinds, {"Normal", "MiniBoss", "MainBoss"});
    });
}

// Shows three ways to refer to an object from inside a template: "Tip" is a path from the
// template's root, "#tip" is an id, and "." is the object that holds the component.
constexpr const char* kBulletTemplate = R"({
  "name": "Bullet", "tag": "Enemy",
  "components": [ { "type": "Probe" },
                  { "type": "Everything", "fields": { "Target": "Tip", "Origins": ["#tip", "."] } } ],
  "children": [ { "name": "Tip", "id": "tip", "position": [0, 10] } ]
})";

class ContentTest : public ::testing::Test {
  protected:
    // The scope is given the journal by reference to fill, so journal is declared before
    // journalScope and outlives it.
    ContentTest() : journalScope(journal) {
        previousSink = SetLogSink([this](LogLevel, std::string_view line) { logLines.emplace_back(line); });
        RegisterTestComponents(engine.Registry());
        // EXPECT and not ASSERT, because ASSERT returns from the function on failure and cannot be
        // used in a constructor.
        EXPECT_TRUE(engine.Templates().Add("Bullet", kBulletTemplate, "templates/Bullet.json").Ok());
        // Accepts one sprite name and refuses any other asset, so the tests need no image files
        // and an unknown sprite is easy to produce.
        engine.SetAssetCheck([](AssetKind kind, std::string_view name) {
            return kind == AssetKind::Sprite && name == "plane.png";
        });
    }
    // Folds the result into one string. A success becomes "loaded", so a malformed case that loads
    // by mistake fails the comparison with a readable difference. The path passed on is just a
    // label for messages; no such file is read.
    std::string LoadError(const std::string& text) {
        const ContentStatus status = engine.LoadSceneText(text, "scene/Main.json");
        return status ? std::string("loaded") : status.Error().Message();
    }

    ~ContentTest() override { SetLogSink(previousSink); }

    std::vector<std::string> logLines;
    LogSink previousSink;
    Engine engine;
    std::vector<std::string> journal;
    JournalScope journalScope;
};

TEST_F(ContentTest, FieldsOfEveryKindAndReferencesAreSet) {
    // Game refers to Player by path and by id before Player appears in the text, so references
    // cannot be resolved until the objects have been built.
    const ContentStatus status = engine.LoadSceneText(R"({
      "name": "Main",
      "objects": [
        { "name": "Game", "id": "game", "position": [1, 2], "rotation": 90, "scale": [2, 3],
          "components": [ { "type": "Everything", "fields": {
              "Count": -3, "Speed": 2.5, "Flag": true, "Text": "hi", "Point": {"x": 1, "y": -1},
              "Tint": "#ff000080", "Type": "MiniBoss", "Target": "Game/Player", "Probe": "#player",
              "Bullet": "Bullet", "Sprite": "plane.png", "Origins": ["#player", null, "Game"],
              "Rates": [0.5, 1], "Kinds": [2, "Normal"] } } ],
          "children": [ { "name": "Player", "id": "player", "tag": "Player", "active": false,
                          "components": [ { "type": "Probe", "enabled": false } ] } ] } ] })");
    ASSERT_TRUE(status.Ok()) << status.Error().Message();
    Scene& scene = engine.GetScene();
    const GameObject& game = *scene.Get(scene.FindById("game"));
    const auto& e = *game.GetComponent<Everything>();
    // Player is inactive, and Find still returns it.
    const ObjectHandle player = scene.Find("Game/Player");
    EXPECT_EQ(e.count, -3);
    EXPECT_FLOAT_EQ(e.speed, 2.5f);
    EXPECT_TRUE(e.flag);
    EXPECT_EQ(e.text, "hi");
    EXPECT_EQ(e.point, (Vec2{1, -1}));
    EXPECT_FLOAT_EQ(e.tint.r, 1.0f);
    // The tint is written as red, green, blue, alpha in hex: ff gives 1.0 for red, and the last
    // pair, 80, is 128 of 255.
    EXPECT_NEAR(e.tint.a, 128.0f / 255.0f, 1e-6f);
    EXPECT_EQ(e.type, PlaneType::MiniBoss);
    EXPECT_EQ(e.target.Handle(), player);
    EXPECT_EQ(e.targetSeenInAwake, player) << "references resolve before Awake";
    // The reference finds the Probe although it is disabled and its object is inactive.
    EXPECT_EQ(e.probe.Get(), scene.Get(player)->GetComponent<Probe>());
    EXPECT_EQ(e.bullet.name, "Bullet");
    EXPECT_EQ(e.sprite.name, "plane.png");
    // The null in the middle keeps its slot as an empty reference, so the size is 3 and later
    // entries do not shift.
    ASSERT_EQ(e.origins.size(), 3u);
    EXPECT_EQ(e.origins[0].Handle(), player);
    EXPECT_FALSE(e.origins[1]);
    EXPECT_EQ(e.origins[2].Handle(), game.Handle());
    EXPECT_EQ(e.rates, (std::vector<float>{0.5f, 1.0f}));
    // The number 2 and the name "Normal" are mixed in one array; 2 is MainBoss, counting from 0.
    EXPECT_EQ(e.kinds, (std::vector<PlaneType>{PlaneType::MainBoss, PlaneType::Normal}));
    EXPECT_EQ(game.GetTransform().LocalScale(), (Vec2{2, 3}));
    EXPECT_FALSE(scene.Get(player)->GetComponent<Probe>()->IsEnabled());
    EXPECT_EQ(scene.Get(player)->Tag(), "Player");
}

TEST_F(ContentTest, EveryComponentWakesBeforeAnyIsEnabled) {
    ASSERT_TRUE(engine
                    .LoadSceneText(R"({ "objects": [
          { "name": "a", "components": [ { "type": "Probe" } ] },
          { "name": "b", "active": false, "components": [ { "type": "Probe" } ] },
          { "name": "c", "components": [ { "type": "Probe" } ] } ] })")
                    .Ok());
    // The inactive b gets Awake but no OnEnable. The Awake calls finish for the whole scene first,
    // so an OnEnable can rely on other objects having woken.
    EXPECT_EQ(journal,
              (std::vector<std::string>{"a:Awake", "b:Awake", "c:Awake", "a:OnEnable", "c:OnEnable"}));
}

TEST_F(ContentTest, TemplateInstancesHaveLocalReferencesAndPlacement) {
    ASSERT_TRUE(engine
                    .LoadSceneText(R"({ "objects": [
          { "name": "Level", "position": [0, 100], "children": [
              { "template": "Bullet", "name": "Placed", "id": "placed", "position": [5, 0] } ] } ] })")
                    .Ok());
    Scene& scene = engine.GetScene();
    const ObjectHandle placed = scene.FindById("placed");
    ASSERT_TRUE(placed.IsSet());
    EXPECT_EQ(scene.Get(placed)->Name(), "Placed");
    // The position in the content is local: (5, 0) under a parent at (0, 100) gives (5, 100). The
    // name and id given with the instance apply to the template's root.
    EXPECT_EQ(scene.Get(placed)->GetTransform().Position(), (Vec2{5, 100}));

    // The empty handle means no parent, so the position given is also the world position.
    const ObjectHandle shot = scene.Instantiate({"Bullet"}, {}, {50, -20}, 0.0f);
    ASSERT_TRUE(shot.IsSet());
    const GameObject& bullet = *scene.Get(shot);
    const auto& fields = *bullet.GetComponent<Everything>();
    const ObjectHandle tip = bullet.GetTransform().GetChild(0);
    EXPECT_EQ(fields.target.Handle(), tip) << "a path in a template starts at its root";
    EXPECT_EQ(fields.origins[0].Handle(), tip);
    // "." resolves to this instance, not to the template or to the instance placed by the scene.
    EXPECT_EQ(fields.origins[1].Handle(), shot);
    // Tip sits at (0, 10) in the template, so under a root at (50, -20) it ends at (50, -10).
    EXPECT_EQ(scene.Get(tip)->GetTransform().Position(), (Vec2{50, -10}));
    EXPECT_EQ(journal.back(), "Bullet:OnEnable") << "Awake and OnEnable run inside Instantiate";
    // An unknown template at run time is no hard failure: the caller gets an unset handle and one
    // log line. The exact match below also shows that the earlier steps logged nothing.
    EXPECT_FALSE(scene.Instantiate({"NoSuchTemplate"}, {}, {}, 0.0f).IsSet());
    EXPECT_EQ(logLines, (std::vector<std::string>{"Instantiate: unknown template 'NoSuchTemplate'"}));
}

TEST_F(ContentTest, FillPoolMakesInactiveInstancesThatTakeFromPoolHandsOut) {
    ASSERT_TRUE(engine.LoadSceneText(R"({ "objects": [ { "name": "Pool", "position": [0, -50] } ] })").Ok());
    Scene& scene = engine.GetScene();
    const ObjectHandle pool = scene.Find("Pool");
    EXPECT_EQ(FillPool(scene, pool, {"Bullet"}, 3), 3);
    std::int32_t next = 0;
    const ObjectHandle first = TakeFromPool(scene, pool, next);
    GameObject& bullet = *scene.Get(first);
    // The object is handed out still inactive, so the caller can place it and set it up before
    // SetActive runs OnEnable.
    EXPECT_FALSE(bullet.ActiveSelf());
    EXPECT_EQ(bullet.GetTransform().Position(), (Vec2{0, -50}));
    // Drops what the callbacks wrote while the pool was filled, so the next check sees just the
    // activation. Awake is not among it, since activating an instance does not wake it again.
    journal.clear();
    bullet.SetActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"Bullet:OnEnable"}));
}

// One bad scene and the error it must give. The name becomes part of the test's name, so it must
// be unique in the list and hold just letters, digits and underscores, as GoogleTest requires.
struct MalformedCase {
    const char* name;
    const char* json;
    const char* message;  // the whole line the app would print
};

// Adds the parameter in a subclass, because GoogleTest does not let TEST_F and TEST_P share one
// fixture class and ContentTest serves the plain tests.
class MalformedContentTest : public ContentTest, public ::testing::WithParamInterface<MalformedCase> {};

TEST_P(MalformedContentTest, FailsWithOneLineNamingFileAndEntry) {
    // Compares the whole message, so a change of wording or of the entry path anywhere in the
    // loader shows up here.
    EXPECT_EQ(LoadError(GetParam().json), GetParam().message);
    EXPECT_FALSE(engine.HasScene()) << "a failed load leaves no half-built scene";
}

// An entry path runs from array index and object name down to component, type and field, as in
// objects[0]/a.components[0](Everything).Speed; an unnamed template instance has its index alone.
// Of the integers, 4294967296 is 2^32, one past the unsigned 32-bit range, and
// 18446744073709551615 is 2^64 - 1, which would turn into -1 and seem to fit if it were read as
// signed. 1e999 is refused by the JSON parser itself, so its message has no entry path.
INSTANTIATE_TEST_SUITE_P(
    Errors, MalformedContentTest,
    ::testing::Values(
        MalformedCase{
            "NotJson", R"({ "objects": [ )",
            "scene/Main.json: is not valid JSON: parse error at line 1, column 16: syntax error while "
            "parsing value - unexpected end of input; expected '[', '{', or a literal"},
        MalformedCase{"NoObjects", R"({ "name": "x" })",
                      "scene/Main.json: objects: expected an array of objects"},
        MalformedCase{"UnknownMember", R"({ "objects": [ { "name": "a", "colour": 1 } ] })",
                      "scene/Main.json: objects[0]: unknown member 'colour'"},
        MalformedCase{"NoName", R"({ "objects": [ { "tag": "a" } ] })",
                      "scene/Main.json: objects[0]: every object needs a \"name\" string"},
        MalformedCase{
            "UnknownComponent",
            R"({ "objects": [ { "name": "a", "children": [ { "name": "b", "components": [ { "type": "Nope" } ] } ] } ] })",
            "scene/Main.json: objects[0]/a.children[0]/b.components[0]: unknown component type 'Nope'"},
        MalformedCase{
            "UnknownField",
            R"({ "objects": [ { "name": "a", "components": [ { "type": "Everything", "fields": { "Sped": 1 } } ] } ] })",
            "scene/Main.json: objects[0]/a.components[0](Everything): unknown field 'Sped'"},
        MalformedCase{
            "WrongType",
            R"({ "objects": [ { "name": "a", "components": [ { "type": "Everything", "fields": { "Speed": "fast" } } ] } ] })",
            "scene/Main.json: objects[0]/a.components[0](Everything).Speed: expected a number, found "
            "\"fast\""},
        MalformedCase{
            "IntegerTooBig",
            R"({ "objects": [ { "name": "a", "components": [ { "type": "Everything", "fields": { "Count": 4294967296 } } ] } ] })",
            "scene/Main.json: objects[0]/a.components[0](Everything).Count: the integer 4294967296 does not "
            "fit in 32 bits"},
        MalformedCase{
            "IntegerBeyondSigned64Bits",
            R"({ "objects": [ { "name": "a", "components": [ { "type": "Everything", "fields": { "Count": 18446744073709551615 } } ] } ] })",
            "scene/Main.json: objects[0]/a.components[0](Everything).Count: the integer 18446744073709551615 "
            "does "
            "not fit in 32 bits"},
        MalformedCase{"NumberBeyondDouble", R"({ "objects": [ { "name": "a", "position": [1e999, 0] } ] })",
                      "scene/Main.json: is not valid JSON: number overflow parsing '1e999'"},
        MalformedCase{
            "NegativeEnumNumber",
            R"({ "objects": [ { "name": "a", "components": [ { "type": "Everything", "fields": { "Type": -1 } } ] } ] })",
            "scene/Main.json: objects[0]/a.components[0](Everything).Type: expected one of Normal, MiniBoss, "
            "MainBoss (or its number), found -1"},
        MalformedCase{
            "BadArrayElement",
            R"({ "objects": [ { "name": "a", "components": [ { "type": "Everything", "fields": { "Rates": [1, true] } } ] } ] })",
            "scene/Main.json: objects[0]/a.components[0](Everything).Rates[1]: expected a number, found "
            "true"},
        MalformedCase{
            "BadEnum",
            R"({ "objects": [ { "name": "a", "components": [ { "type": "Everything", "fields": { "Type": "Giant" } } ] } ] })",
            "scene/Main.json: objects[0]/a.components[0](Everything).Type: expected one of Normal, MiniBoss, "
            "MainBoss (or its number), found \"Giant\""},
        MalformedCase{
            "DanglingReference",
            R"({ "objects": [ { "name": "a", "components": [ { "type": "Everything", "fields": { "Origins": ["#x"] } } ] } ] })",
            "scene/Main.json: objects[0]/a.components[0](Everything).Origins[0]: no object '#x'"},
        MalformedCase{
            "ReferenceToWrongComponent",
            R"({ "objects": [ { "name": "a", "components": [ { "type": "Everything", "fields": { "Probe": "a" } } ] } ] })",
            "scene/Main.json: objects[0]/a.components[0](Everything).Probe: the object 'a' has no component "
            "of the type this field needs"},
        MalformedCase{
            "UnknownTemplate",
            R"({ "objects": [ { "name": "a", "components": [ { "type": "Everything", "fields": { "Bullet": "Missile" } } ] } ] })",
            "scene/Main.json: objects[0]/a.components[0](Everything).Bullet: unknown template 'Missile'"},
        MalformedCase{
            "UnknownSprite",
            R"({ "objects": [ { "name": "a", "components": [ { "type": "Everything", "fields": { "Sprite": "boat.png" } } ] } ] })",
            "scene/Main.json: objects[0]/a.components[0](Everything).Sprite: unknown sprite 'boat.png'"},
        MalformedCase{"DuplicateId",
                      R"({ "objects": [ { "name": "a", "id": "x" }, { "name": "b", "id": "x" } ] })",
                      "scene/Main.json: objects[1]/b.id: the id 'x' is used twice"},
        MalformedCase{"DuplicateIdOnInstance",
                      R"({ "objects": [ { "name": "a", "id": "x" }, { "template": "Bullet", "id": "x" } ] })",
                      "scene/Main.json: objects[1].id: the id 'x' is used twice"},
        MalformedCase{"TemplateInstanceWithComponents",
                      R"({ "objects": [ { "template": "Bullet", "components": [] } ] })",
                      "scene/Main.json: objects[0]: a template instance cannot set 'components'"}),
    testing_support::NameMember);

TEST_F(ContentTest, BrokenTemplateIsReportedAtLoadWithItsOwnFile) {
    const std::filesystem::path dir =
        std::filesystem::path(::testing::TempDir()) / "skyward-broken-templates";
    std::filesystem::create_directories(dir);
    {
        // Wing names no child of this template, so the path cannot be resolved.
        std::ofstream(dir / "Enemy.json") << R"({ "name": "Enemy", "components": [ { "type": "Everything",
            "fields": { "Target": "Wing" } } ] })";
        std::ofstream(dir / "scene.json") << R"({ "objects": [] })";
    }
    // The scene is valid, empty and does not use Enemy, yet the load fails: templates are checked
    // when loaded and not at their first use.
    const ContentStatus status = engine.LoadContent(dir, dir / "scene.json");
    ASSERT_FALSE(status.Ok());
    // Inside a template the entry path starts at the root's name, Enemy, where a scene's would
    // start at objects[0].
    EXPECT_EQ(status.Error().Message(),
              (dir / "Enemy.json").string() + ": Enemy.components[0](Everything).Target: no object 'Wing'");
    EXPECT_TRUE(journal.empty()) << "checking a template wakes none of its components";
    std::filesystem::remove_all(dir);
}

TEST_F(ContentTest, HostileValuesGiveShortErrorsWithoutRecursing) {
    // 100000 nested arrays, where the outermost holds one element. The message says "an array of
    // 1" without looking deeper; code that walked or printed the value by recursion could exhaust
    // the stack.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    EXPECT_EQ(
        LoadError(
            R"({ "objects": [ { "name": "a", "components": [ { "type": "Everything", "fields": { "Speed": )" +
            deep + " } } ] } ] }"),
        "scene/Main.json: objects[0]/a.components[0](Everything).Speed: expected a number, found an array of "
        "1");
    // The quoted text is cut to its first 60 characters and marked with "...", so a long value
    // cannot flood the log line.
    const std::string longText(5000, 'z');
    EXPECT_EQ(
        LoadError(
            R"({ "objects": [ { "name": "a", "components": [ { "type": "Everything", "fields": { "Count": ")" +
            longText + R"(" } } ] } ] })"),
        "scene/Main.json: objects[0]/a.components[0](Everything).Count: expected an integer, found \"" +
            std::string(60, 'z') + "\"...");
}

TEST_F(ContentTest, SelfIncludingTemplateIsAnErrorNotAStackOverflow) {
    // Adding the template succeeds although it includes itself; the loop comes to light when a
    // scene expands it.
    ASSERT_TRUE(engine.Templates()
                    .Add("Loop", R"({ "name": "Loop", "children": [ { "template": "Loop" } ] })",
                         "templates/Loop.json")
                    .Ok());
    // Each Loop contains another Loop, so the expansion ends just because of the limit of 64
    // levels. The error names the template's file, not the scene's.
    const std::string error = LoadError(R"({ "objects": [ { "template": "Loop" } ] })");
    EXPECT_NE(error.find("templates/Loop.json: "), std::string::npos) << error;
    EXPECT_NE(error.find("objects nest deeper than 64 levels (does a template include itself?)"),
              std::string::npos)
        << error;
}

TEST_F(ContentTest, MissingSceneFileIsNamed) {
    // Neither path exists, and the error is about the scene file: a missing templates folder is
    // not what gets reported.
    const ContentStatus status = engine.LoadContent("/nonexistent/templates", "/nonexistent/Main.json");
    ASSERT_FALSE(status.Ok());
    EXPECT_EQ(status.Error().Message(), "/nonexistent/Main.json: is missing");
}

TEST_F(ContentTest, SceneReloadRebuildsFromTheFile) {
    const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "skyward-reload";
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "Main.json")
        << R"({ "objects": [ { "name": "a", "components": [ { "type": "Probe" } ] } ] })";
    // The templates folder is not created, and the load still succeeds, so a scene without
    // templates needs none.
    ASSERT_TRUE(engine.LoadContent(dir / "templates", dir / "Main.json").Ok());
    Scene& scene = engine.GetScene();
    const ObjectHandle before = scene.Find("a");
    const ObjectHandle kept = scene.CreateObject("service");
    scene.KeepAcrossReload(kept);
    // The refusal logs a line and changes nothing else. The child still survives the reload below,
    // because it belongs to a parent that is kept.
    scene.KeepAcrossReload(scene.CreateObject("child", kept));  // refused: not a root
    EXPECT_EQ(
        logLines,
        (std::vector<std::string>{"'child' is not a root object and cannot be kept across scene reloads"}));
    // Made before the reload, so it points at the old "a" and must not move to the new object of
    // the same name.
    const ObjectRef oldReference(scene, before);
    scene.Destroy(kept, 0.5f);  // a timed destruction survives the reload with its object
    // This just asks for the reload. It happens within the next Step, after that frame's Start and
    // Update, as the journal below shows.
    engine.RequestSceneReload();
    engine.Step(1.0 / 60.0);
    // The reload refills the same Scene object, so the reference held here stays valid while
    // handles to its old objects do not.
    EXPECT_EQ(&engine.GetScene(), &scene);
    EXPECT_TRUE(scene.Find("a").IsSet());
    // The new "a" has a handle of its own; the old one does not come back to life with it.
    EXPECT_FALSE(scene.IsAlive(before));
    EXPECT_FALSE(oldReference) << "references into the old objects resolve to null";
    EXPECT_TRUE(scene.IsAlive(kept));
    EXPECT_TRUE(scene.Find("service/child").IsSet());
    // The first six entries are the old object's whole life and the last two belong to its
    // replacement, which has not had Start yet because that waits for the next step.
    const std::vector<std::string> expected{"a:Awake",     "a:OnEnable",  "a:Start", "a:Update",
                                            "a:OnDisable", "a:OnDestroy", "a:Awake", "a:OnEnable"};
    EXPECT_EQ(journal, expected);
    // The delay of 0.5 s is 30 frames of 1/60 s. One step ran with the reload and 28 run here, so
    // after 29 the object is still alive; the next one is the 30th and destroys it. A timer that
    // started again at the reload would need one more.
    for (int frame = 1; frame < 29; ++frame) {
        engine.Step(1.0 / 60.0);
    }
    EXPECT_TRUE(scene.IsAlive(kept));
    engine.Step(1.0 / 60.0);
    EXPECT_FALSE(scene.IsAlive(kept));
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace engine
