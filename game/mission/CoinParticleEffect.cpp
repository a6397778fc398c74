// The coin's fling, fall and end.
#include "game/mission/CoinParticleEffect.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/mission/GameRandom.h"

namespace game {
namespace {

constexpr double kFloatSeconds = 0.5;
constexpr double kFallSeconds = 3.0;

}  // namespace

void CoinParticleEffect::OnEnable() {
    if (auto* body = GetComponent<engine::Rigidbody2D>()) {
        // The coin is reused, so its old velocity and place are cleared while the body is static,
        // before it turns dynamic and takes the new force.
        body->SetBodyType(engine::BodyType::Static);
        body->SetVelocity({0, 0});
        GetTransform().SetLocalPosition({0, 0});
        body->SetBodyType(engine::BodyType::Dynamic);
        // CoinFalse leaves the fall gravity on the body, so a coin shown again would drop at once
        // without this reset.
        body->SetGravityScale(0);
        // The sideways range is symmetric around zero and the upward one starts above it, so coins
        // spread both ways but none is flung downward.
        const float fx = static_cast<float>(RandomRange(-20000, 20000));
        const float fy = static_cast<float>(RandomRange(5000, 50000));
        body->AddForce({fx, fy});
    }
    StartTask(CoinFalse());
}

engine::Task CoinParticleEffect::CoinFalse() {
    co_await engine::WaitRealSeconds(kFloatSeconds);
    // Looked up again after the wait instead of keeping a pointer across the suspension. A coin
    // without a body skips the fall but is still hidden at the end.
    if (auto* body = GetComponent<engine::Rigidbody2D>()) {
        body->SetGravityScale(static_cast<float>(RandomRange(100, 150)));
    }
    co_await engine::WaitRealSeconds(kFallSeconds);
    Object().SetActive(false);
}

}  // namespace game
