// UiEventSystem: hit testing, press/click/drag routing and keyboard focus.
#include "engine/ui/UiEventSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/EventPump.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"

#include <algorithm>
#include <vector>

namespace engine {
namespace {

// Turns pointer, wheel and key events into calls on widget handlers. HitTest finds the top object,
// FindUpwards looks from there through its ancestors for a handler, and Resolve turns a kept
// handle back into a pointer just before a call, because an earlier callback may have destroyed or
// hidden the widget. PointerDown stores the press and drag targets, PointerMove may turn the press
// into a drag, and PointerUp finishes whichever it became. Keys go to the focused field first, and
// those it declines may move the focus or press a button.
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

// Null covers an object that is gone, one that is inactive and one without an enabled T, so
// callers need a single test.
template <class T>
T* Resolve(const Scene& scene, ObjectHandle handle) {
    const GameObject* object = scene.Get(handle);
    return object != nullptr && object->ActiveInHierarchy() ? FindOn<T>(*object) : nullptr;
}

}  // namespace

ObjectHandle UiEventSystem::HitTest(const Scene& scene, Vec2 point) {
    // Collected anew on every call, so hits follow the current scene. This also refills list_, so
    // no caller may be walking the list while it hit-tests.
    list_.Collect(scene);
    const DrawView uiView{};
    const auto& items = list_.Items();
    // Items drawn later lie on top, so the walk runs backwards and the first match wins.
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
    // Cleared before OnBlur, so a callback that takes the focus away again returns at the top
    // instead of blurring the same field twice.
    focused_ = {};
    if (KeyboardTarget* old = Resolve<KeyboardTarget>(scene, previous)) {
        old->OnBlur();
    }
    // Looked up only after OnBlur, whose listeners may have destroyed or disabled the new target.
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
    // A press away from any field passes an unset handle, which ends the editing. This runs before
    // OnPointerDown, so the press handler is resolved afterwards, when the blur callbacks are
    // done.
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
    // With a press at x = 100, a move to 105 stays a press (5 is below 8). A further move to 109
    // starts the drag, and the first OnDrag gets the full 9, not the last step of 4.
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
        // A release that ends a drag returns below without a click.
        dragging_ = false;
        if (DragHandler* drag = Resolve<DragHandler>(scene, dragged_)) {
            drag->OnEndDrag(data);
        }
        dragged_ = {};
        return;
    }
    // Copied and cleared before the callbacks, so a new press made from inside one of them is not
    // wiped when it returns.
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
    // The wheel goes to whatever lies under the pointer, whether or not a press or drag is under
    // way.
    const ObjectHandle target = FindUpwards<DragHandler>(scene, HitTest(scene, point));
    if (DragHandler* drag = Resolve<DragHandler>(scene, target)) {
        drag->OnScroll(notches);
    }
}

void UiEventSystem::Keyboard(Scene& scene, const InputEvent& event) {
    // Kept because SetFocus below clears focused_, while FocusNext still needs the field to start
    // from.
    const ObjectHandle focused = focused_;
    KeyboardTarget* target = Resolve<KeyboardTarget>(scene, focused);
    if (target == nullptr) {
        focused_ = {};
    }
    if (event.kind == InputKind::TextEntered) {
        if (target != nullptr) {
            target->OnTextEntered(event.text);
        }
        return;
    }
    if (target != nullptr) {
        if (target->OnKey(event.key)) {
            return;
        }
        // The blur comes before the button press, so the field has ended its editing by the time
        // the button's handler runs.
        SetFocus(scene, {});  // the key ends the editing
    }
    switch (event.key) {
        case EditKey::Tab:
        case EditKey::BackTab:
            FocusNext(scene, focused, event.key == EditKey::Tab);
            break;
        case EditKey::Enter:
        case EditKey::Escape:
            PressKeyButton(scene, event.key);
            break;
        default:
            break;
    }
}

template <class T>
bool UiEventSystem::Reachable(Scene& scene, ObjectHandle object, Vec2 centre) {
    // Comparing the handler's object, not the hit itself, lets a label drawn on top of its own
    // button count as the button, while an unrelated image over it does not.
    return FindUpwards<T>(scene, HitTest(scene, centre)) == object;
}

void UiEventSystem::FocusNext(Scene& scene, ObjectHandle from, bool forward) {
    struct Field {
        ObjectHandle object;
        Vec2 centre;
    };
    std::vector<Field> candidates;
    list_.Collect(scene);
    for (const auto& item : list_.Items()) {
        const GameObject* object = scene.Get(item.renderer->Handle());
        const KeyboardTarget* target = object != nullptr ? FindOn<KeyboardTarget>(*object) : nullptr;
        if (item.layer == int(DrawLayer::Ui) && target != nullptr && target->AcceptsFocus()) {
            candidates.push_back({object->Handle(), item.renderer->ScreenBounds(DrawView{}).Center()});
        }
    }
    std::vector<ObjectHandle> fields;
    // A separate pass, because Reachable hit-tests and so refills list_. Doing it in the loop
    // above would change the list being walked.
    for (const Field& field : candidates) {
        if (Reachable<KeyboardTarget>(scene, field.object, field.centre)) {
            fields.push_back(field.object);
        }
    }
    if (fields.empty()) {
        return;
    }
    const auto at = std::find(fields.begin(), fields.end(), from);
    // Used when the starting field is unset or no longer among the fields: Tab then begins at the
    // first, Shift+Tab at the last.
    std::size_t next = forward ? 0 : fields.size() - 1;
    if (at != fields.end()) {
        const std::size_t index = std::size_t(at - fields.begin());
        // Adding the size first keeps the unsigned index from going below zero: with 3 fields,
        // going back from 0 gives (0 + 3 - 1) % 3 = 2.
        next = forward ? (index + 1) % fields.size() : (index + fields.size() - 1) % fields.size();
    }
    SetFocus(scene, fields[next]);
}

void UiEventSystem::PressKeyButton(Scene& scene, EditKey key) {
    struct Candidate {
        ObjectHandle object;
        Vec2 centre;
    };
    std::vector<Candidate> candidates;  // top-most first
    list_.Collect(scene);
    const auto& items = list_.Items();
    for (auto item = items.rbegin(); item != items.rend(); ++item) {
        const GameObject* object = scene.Get(item->renderer->Handle());
        const Button* button = object != nullptr ? FindOn<Button>(*object) : nullptr;
        if (item->layer != int(DrawLayer::Ui) || button == nullptr || !button->Interactable) {
            continue;
        }
        if (key == EditKey::Enter ? button->PressedByEnter : button->PressedByEscape) {
            candidates.push_back({object->Handle(), item->renderer->ScreenBounds(DrawView{}).Center()});
        }
    }
    // Tried from the top down, after list_ is no longer being walked. A covered button is passed
    // over, and the return after the first reachable one limits a key to one button.
    for (const Candidate& candidate : candidates) {
        if (Reachable<PointerHandler>(scene, candidate.object, candidate.centre)) {
            if (Button* button = Resolve<Button>(scene, candidate.object)) {
                button->Click();
            }
            return;
        }
    }
}

}  // namespace engine
