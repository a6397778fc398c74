// SceneSystem: a per-scene service that takes part in the frame (the physics world is one). Made on
// first use through Scene::System<T>(), which constructs T(Scene&); destroyed with the scene, after
// every object is gone. Simulate runs in the frame's simulation phase, in creation order.
#pragma once

namespace engine {

class Time;

class SceneSystem {
  public:
    virtual ~SceneSystem() = default;
    virtual void Simulate(const Time& time) = 0;
};

}  // namespace engine
