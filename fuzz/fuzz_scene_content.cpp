// Fuzz target: authored content through the engine's scene loader. The input is a template file and a
// scene file separated by a line "===" (no separator: the whole input is the scene). The template is
// added as "Piece" and checked; the scene is built and runs two frames. Content may use the physics
// components and "FuzzProbe", which declares a field of every kind the loader reads.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"
#include "engine/physics/PhysicsComponents.h"

namespace {

enum class Kind { Normal, MiniBoss, MainBoss };

class FuzzProbe : public engine::Component {
  public:
    void Update() override {
        if (Spawn && Spawns-- > 0) {
            GetScene().Instantiate(Spawn, Handle(), GetTransform().Position(), 0.0f);
        }
    }

    std::int32_t Count = 0;
    std::int32_t Spawns = 1;
    float Speed = 0.0f;
    bool Flag = false;
    std::string Text;
    engine::Vec2 Point;
    engine::Color Tint;
    engine::ObjectRef Target;
    engine::ComponentRef<FuzzProbe> Peer;
    engine::TemplateRef Spawn;
    std::vector<engine::ObjectRef> Targets;
    std::vector<float> Values;
    Kind Type = Kind::Normal;
    std::vector<Kind> Types;
};

engine::Engine& FuzzEngine() {
    static engine::Engine* const instance = [] {
        auto* built = new engine::Engine();  // lives for the whole fuzzing run
        engine::RegisterPhysicsComponents(built->Registry());
        built->Registry().Register<FuzzProbe>("FuzzProbe", [](engine::Fields<FuzzProbe>& f) {
            f.Field("Count", &FuzzProbe::Count)
                .Field("Spawns", &FuzzProbe::Spawns)
                .Field("Speed", &FuzzProbe::Speed)
                .Field("Flag", &FuzzProbe::Flag)
                .Field("Text", &FuzzProbe::Text)
                .Field("Point", &FuzzProbe::Point)
                .Field("Tint", &FuzzProbe::Tint)
                .Field("Target", &FuzzProbe::Target)
                .Field("Peer", &FuzzProbe::Peer)
                .Field("Spawn", &FuzzProbe::Spawn)
                .Field("Targets", &FuzzProbe::Targets)
                .Field("Values", &FuzzProbe::Values)
                .Enum("Type", &FuzzProbe::Type, {"Normal", "MiniBoss", "MainBoss"})
                .Enum("Types", &FuzzProbe::Types, {"Normal", "MiniBoss", "MainBoss"});
        });
        return built;
    }();
    return *instance;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::SetLogSink([](engine::LogLevel, std::string_view) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    constexpr std::string_view kSeparator = "\n===\n";
    const std::size_t split = input.find(kSeparator);
    const std::string_view scene =
        split == std::string_view::npos ? input : input.substr(split + kSeparator.size());

    engine::Engine& engine = FuzzEngine();
    engine.Templates().Clear();
    if (split != std::string_view::npos &&
        engine.Templates().Add("Piece", input.substr(0, split), "templates/Piece.json")) {
        engine.ResetScene();
        static_cast<void>(engine::CheckTemplate(engine.GetScene(), "Piece"));
    }
    if (engine.LoadSceneText(scene, "scene/Fuzz.json")) {
        engine.Step(1.0 / 60.0);
        engine.Step(1.0 / 60.0);
    }
    return 0;
}
