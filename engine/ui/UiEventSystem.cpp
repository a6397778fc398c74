// UiEventSystem: hit testing, press/click/drag routing and keyboard focus.
#include "engine/ui/UiEventSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/EventPump.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {

template <class T>
T* FindOn(const GameObject& object) {
    for (const auto& component : object.Components()) {
        if (component->IsActiveAndEnabled()) {
            if (auto* found = dynamic_cast<T*>(component.get())) {
                return found;
            }
        }
    }
    return nullptr;
}

// The nearest object from `start` up through its ancestors that has an enabled T.
template <class T>
ObjectHandle FindUpwards(const Scene& scene, ObjectHandle start) {
    for (const GameObject* object = scene.Get(start); object != nullptr;
         object = scene.Get(object->GetTransform().Parent())) {
        if (FindOn<T>(*object) != nullptr) {
            return object->Handle();
        }
    }
    return {};
}

template <class T>
T* Resolve(const Scene& scene, ObjectHandle handle) {
    const GameObject* object = scene.Get(handle);
    return object != nullptr && object->ActiveInHierarchy() ? FindOn<T>(*object) : nullptr;
}

}  // namespace

ObjectHandle UiEventSystem::HitTest(const Scene& scene, Vec2 point) {
    list_.Collect(scene);
    const DrawView uiView{};
    const auto& items = list_.Items();
    for (auto item = items.rbegin(); item != items.rend(); ++item) {
        if (item->layer != int(DrawLayer::Ui) || !item->renderer->IsRaycastTarget()) {
            continue;
        }
        if (item->clipped && !item->clip.Contains(point)) {
            continue;
        }
        if (item->renderer->ScreenBounds(uiView).Contains(point)) {
            return item->renderer->Handle();
        }
    }
    return {};
}

void UiEventSystem::Route(Scene& scene, const InputEvent& event) {
    switch (event.kind) {
        case InputKind::PointerDown:
            PointerDown(scene, event.position);
            break;
        case InputKind::PointerMove:
            PointerMove(scene, event.position);
            break;
        case InputKind::PointerUp:
            PointerUp(scene, event.position);
            break;
        case InputKind::Wheel:
            Scroll(scene, event.position, event.wheel);
            break;
        case InputKind::TextEntered:
        case InputKind::Key:
            Keyboard(scene, event);
            break;
    }
}

void UiEventSystem::Click(Scene& scene, Vec2 point) {
    PointerDown(scene, point);
    PointerUp(scene, point);
}

bool UiEventSystem::ClickObject(Scene& scene, ObjectHandle object) {
    const GameObject* target = scene.Get(object);
    const Image* image =
        target != nullptr && target->ActiveInHierarchy() ? target->GetComponent<Image>() : nullptr;
    if (image == nullptr) {
        return false;
    }
    Click(scene, image->ScreenBounds(DrawView{}).Center());
    return true;
}

void UiEventSystem::SetFocus(Scene& scene, ObjectHandle object) {
    if (object == focused_) {
        return;
    }
    const ObjectHandle previous = focused_;
    focused_ = {};
    if (KeyboardTarget* old = Resolve<KeyboardTarget>(scene, previous)) {
        old->OnBlur();
    }
    KeyboardTarget* target = Resolve<KeyboardTarget>(scene, object);
    if (target != nullptr && target->AcceptsFocus()) {
        focused_ = object;
        target->OnFocus();
    }
    EventPump::SetTextInputActive(focused_.IsSet());
}

void UiEventSystem::PointerDown(Scene& scene, Vec2 point) {
    const ObjectHandle hit = HitTest(scene, point);
    pointerHeld_ = true;
    dragging_ = false;
    pressPosition_ = point;
    lastPosition_ = point;
    pressed_ = FindUpwards<PointerHandler>(scene, hit);
    dragged_ = FindUpwards<DragHandler>(scene, hit);
    SetFocus(scene, FindUpwards<KeyboardTarget>(scene, hit));
    if (PointerHandler* handler = Resolve<PointerHandler>(scene, pressed_)) {
        handler->OnPointerDown({point, pressPosition_, {}});
    }
}

void UiEventSystem::PointerMove(Scene& scene, Vec2 point) {
    const Vec2 delta = point - lastPosition_;
    lastPosition_ = point;
    if (!pointerHeld_) {
        return;
    }
    const PointerEventData data{point, pressPosition_, delta};
    if (!dragging_ && dragged_.IsSet() && Distance(point, pressPosition_) >= kDragThreshold) {
        DragHandler* drag = Resolve<DragHandler>(scene, dragged_);
        if (drag == nullptr) {
            return;
        }
        dragging_ = true;
        // The press becomes a drag: the pressed widget lets go without a click.
        if (PointerHandler* handler = Resolve<PointerHandler>(scene, pressed_)) {
            handler->OnPointerUp(data);
        }
        pressed_ = {};
        // The content catches up with the finger at once: the drag covers the whole way from the press.
        const PointerEventData sincePress{point, pressPosition_, point - pressPosition_};
        drag->OnBeginDrag(sincePress);
        drag->OnDrag(sincePress);
        return;
    }
    if (dragging_) {
        if (DragHandler* drag = Resolve<DragHandler>(scene, dragged_)) {
            drag->OnDrag(data);
        }
    }
}

void UiEventSystem::PointerUp(Scene& scene, Vec2 point) {
    if (!pointerHeld_) {
        return;
    }
    pointerHeld_ = false;
    const PointerEventData data{point, pressPosition_, point - lastPosition_};
    lastPosition_ = point;
    if (dragging_) {
        dragging_ = false;
        if (DragHandler* drag = Resolve<DragHandler>(scene, dragged_)) {
            drag->OnEndDrag(data);
        }
        dragged_ = {};
        return;
    }
    const ObjectHandle pressed = pressed_;
    pressed_ = {};
    dragged_ = {};
    PointerHandler* handler = Resolve<PointerHandler>(scene, pressed);
    if (handler == nullptr) {
        return;
    }
    handler->OnPointerUp(data);
    // A click needs the release on the same widget; the handler may have been destroyed by OnPointerUp.
    if (FindUpwards<PointerHandler>(scene, HitTest(scene, point)) == pressed) {
        if (PointerHandler* still = Resolve<PointerHandler>(scene, pressed)) {
            still->OnPointerClick(data);
        }
    }
}

void UiEventSystem::Scroll(Scene& scene, Vec2 point, float notches) {
    const ObjectHandle target = FindUpwards<DragHandler>(scene, HitTest(scene, point));
    if (DragHandler* drag = Resolve<DragHandler>(scene, target)) {
        drag->OnScroll(notches);
    }
}

void UiEventSystem::Keyboard(Scene& scene, const InputEvent& event) {
    KeyboardTarget* target = Resolve<KeyboardTarget>(scene, focused_);
    if (target == nullptr) {
        focused_ = {};
        return;
    }
    if (event.kind == InputKind::TextEntered) {
        target->OnTextEntered(event.text);
    } else if (!target->OnKey(event.key)) {
        SetFocus(scene, {});
    }
}

}  // namespace engine
