// Camera: world <-> canvas conversion and the main camera of a scene.
#include "engine/render/Camera.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"

namespace engine {

DrawView Camera::View() const {
    return {GetTransform().Position()};
}

Camera* Camera::Main(const Scene& scene) {
    for (Camera* camera : enabled_) {
        // The list holds the enabled cameras of every scene together, so each one is matched by
        // the address of its scene.
        if (&camera->GetScene() == &scene) {
            return camera;
        }
    }
    return nullptr;
}

void Camera::OnEnable() {
    enabled_.push_back(this);
}

void Camera::OnDisable() {
    // Erasing keeps the order of the remaining cameras, so when a main camera is disabled, Main
    // moves on to the scene's next one in enabling order.
    std::erase(enabled_, this);
}

DrawView WorldView(const Scene& scene) {
    const Camera* camera = Camera::Main(scene);
    return camera != nullptr ? camera->View() : DrawView{};
}

void RegisterCamera(ComponentRegistry& registry) {
    registry.Register<Camera>(
        "Camera", [](Fields<Camera>& f) { f.Field("BackgroundColor", &Camera::BackgroundColor); });
}

}  // namespace engine
