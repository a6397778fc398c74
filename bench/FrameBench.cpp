// One engine frame of a scene of 400 active objects, 200 of them with bodies whose trigger contacts
// begin and end every few frames, measured beside a bare Box2D world stepping the same bodies with the
// same motion. Reports heap allocations per frame in steady state and, at the end, the ratio of the
// two times from this same run.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <string>

#include "bench/AllocationCounter.h"
#include "bench/RatioReporter.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

namespace {

constexpr int kEnemies = 100;      // static trigger boxes in a grid
constexpr int kBullets = 100;      // dynamic trigger circles flying up through them
constexpr int kDecorations = 200;  // objects without bodies that update every frame
// At 600 units a second and 60 frames a second a bullet climbs 10 units a frame. A 30-unit box and
// a circle of radius 6 overlap over 42 units of travel, so a contact lasts about four frames.
constexpr float kBulletSpeed = 600.0f;
constexpr float kTop = 480.0f;
constexpr float kBottom = -480.0f;
constexpr double kFrame = 1.0 / 60.0;

// Ten columns 50 apart and, with EnemyY, ten rows 90 apart. Enemy 37 takes column 7 and row 3, so
// it stands at (125, -130).
float EnemyX(int i) {
    return -225.0f + float(i % 10) * 50.0f;
}
float EnemyY(int i) {
    return -400.0f + float(i / 10) * 90.0f;
}
// The columns must match EnemyX: each bullet then flies through the centres of the boxes above it.
float BulletX(int i) {
    return -225.0f + float(i % 10) * 50.0f;
}
// Ten rows 96 apart divide the 960 units between kBottom and kTop evenly, so the bullets start
// spread over the whole height.
float BulletY(int i) {
    return kBottom + float(i / 10) * 96.0f;
}

// Bullets leaving the top come back in at the bottom, keeping the contacts going.
class Wrap : public engine::Component {
  public:
    // Only y is reset, so a bullet stays in its column. BareBox2DStep applies the same rule by
    // hand, and the two must change together for the motions to match.
    void Update() override {
        engine::Transform& t = GetTransform();
        if (t.Position().y > kTop) {
            t.SetPosition({t.Position().x, kBottom});
        }
    }
    void OnTriggerEnter2D(engine::ObjectHandle) override { ++hits; }
    int hits = 0;
};

// Writes its transform each frame, which gives the engine work that has no counterpart in the bare
// world.
class Spinner : public engine::Component {
  public:
    void Update() override { GetTransform().SetLocalRotation(GetTransform().LocalRotation() + 1.0f); }
};

std::string SceneJson() {
    std::string objects;
    // The separator goes in front of each object but the first, which leaves no trailing comma in
    // the JSON array.
    const auto add = [&](const std::string& object) { objects += (objects.empty() ? "" : ", ") + object; };
    for (int i = 0; i < kEnemies; ++i) {
        add(R"({ "name": "Enemy", "tag": "Enemy", "position": [)" + std::to_string(EnemyX(i)) + ", " +
            std::to_string(EnemyY(i)) +
            R"(], "components": [ { "type": "BoxCollider2D", "fields": { "Size": [30, 30], "IsTrigger": true } } ] })");
    }
    // The type names in this text must match those EngineFrame registers, and the sizes, radius
    // and velocity must match the bodies BareBox2DStep builds.
    for (int i = 0; i < kBullets; ++i) {
        add(R"({ "name": "Bullet", "position": [)" + std::to_string(BulletX(i)) + ", " +
            std::to_string(BulletY(i)) +
            R"(], "components": [ { "type": "Rigidbody2D", "fields": { "GravityScale": 0, "Velocity": [0, )" +
            std::to_string(kBulletSpeed) +
            R"(] } }, { "type": "CircleCollider2D", "fields": { "Radius": 6, "IsTrigger": true } }, { "type": "Wrap" } ] })");
    }
    for (int i = 0; i < kDecorations; ++i) {
        add(R"({ "name": "Decoration", "components": [ { "type": "Spinner" } ] })");
    }
    return R"({ "objects": [ )" + objects + " ] }";
}

void EngineFrame(benchmark::State& state) {
    engine::Engine engine;
    // Registration comes before loading because the scene text refers to these component types by
    // name.
    engine::RegisterPhysicsComponents(engine.Registry());
    engine.Registry().Register<Wrap>("Wrap");
    engine.Registry().Register<Spinner>("Spinner");
    if (const engine::ContentStatus loaded = engine.LoadSceneText(SceneJson()); !loaded) {
        state.SkipWithError(loaded.Error().Message().c_str());
        return;
    }
    for (int i = 0; i < 240; ++i) {  // reach steady state: every buffer at its working size
        engine.Step(kFrame);
    }
    // Read after the warm-up, so building the scene and growing the buffers stay out of the
    // per-frame figure.
    const std::uint64_t before = bench::AllocationCount();
    for (auto _ : state) {
        engine.Step(kFrame);
    }
    const double frames = double(state.iterations());
    state.counters["allocs_per_frame"] = double(bench::AllocationCount() - before) / frames;
    state.counters["objects"] = double(engine.GetScene().ObjectCount());
    state.counters["bodies"] = double(engine.GetScene().System<engine::PhysicsWorld>().BodyCount());
}

void BareBox2DStep(benchmark::State& state) {
    constexpr float kMeters = engine::PhysicsWorld::kPixelsPerMeter;
    b2World world(b2Vec2(0.0f, engine::PhysicsWorld::kDefaultGravity.y / kMeters));
    for (int i = 0; i < kEnemies; ++i) {
        b2BodyDef definition;
        definition.position.Set(EnemyX(i) / kMeters, EnemyY(i) / kMeters);
        b2Body* body = world.CreateBody(&definition);
        b2PolygonShape box;
        // SetAsBox takes half extents, so 15 gives the 30 by 30 box of the scene text.
        box.SetAsBox(15.0f / kMeters, 15.0f / kMeters);
        b2FixtureDef fixture;
        fixture.shape = &box;
        fixture.isSensor = true;
        body->CreateFixture(&fixture);
    }
    // The world owns these bodies; the pointers are kept only to wrap the bullets after each step.
    std::vector<b2Body*> bullets;
    for (int i = 0; i < kBullets; ++i) {
        b2BodyDef definition;
        definition.type = b2_dynamicBody;
        definition.gravityScale = 0.0f;
        definition.position.Set(BulletX(i) / kMeters, BulletY(i) / kMeters);
        definition.linearVelocity.Set(0.0f, kBulletSpeed / kMeters);
        b2Body* body = world.CreateBody(&definition);
        b2CircleShape circle;
        circle.m_radius = 6.0f / kMeters;
        b2FixtureDef fixture;
        fixture.shape = &circle;
        fixture.isSensor = true;
        fixture.density = 1.0f;
        // CreateFixture clones the shape, so the local circle may go out of scope.
        body->CreateFixture(&fixture);
        bullets.push_back(body);
    }
    const auto step = [&] {
        world.Step(float(kFrame), 8, 3);
        for (b2Body* body : bullets) {
            if (body->GetPosition().y * kMeters > kTop) {
                // SetTransform leaves the linear velocity alone, so the bullet keeps climbing. It
                // must run after Step has returned, since Box2D does not allow it while the world
                // is stepping.
                body->SetTransform({body->GetPosition().x, kBottom / kMeters}, 0.0f);
            }
        }
    };
    // The same 240 frames as EngineFrame: at 10 units each a bullet covers 2400 units, about two
    // and a half trips up the field, before timing starts.
    for (int i = 0; i < 240; ++i) {
        step();
    }
    for (auto _ : state) {
        step();
    }
}

}  // namespace

BENCHMARK(BareBox2DStep);
BENCHMARK(EngineFrame);

int main(int argc, char** argv) {
    // The two names must equal the registered benchmark names, with the engine's time divided by
    // the bare world's.
    return bench::RunWithRatios(
        argc, argv,
        bench::RatioReporter(
            {{"EngineFrame", "BareBox2DStep", "engine frame / bare Box2D step", "(aim: at most 1.5)"}}));
}
