// ScrollController: one next-page request per departure of the view from its top.
#include "marketplace/screens/ScrollController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "marketplace/client/Events.h"

namespace Halvorn {

// Awake subscribes to the ScrollView on the same object and OnDestroy takes the subscription back,
// because the listener captures this object's bare pointer. In between, _dataLoadingStarted limits
// the event to one per departure from the top.
void ScrollController::Awake() {
    _scrollRect = GetComponent<engine::ScrollView>();
    if (_scrollRect == nullptr) {
        engine::LogError("ScrollController: no ScrollView on " + Object().Name());
        return;
    }
    listener_ =
        _scrollRect->OnValueChanged.AddListener([this](float position) { OnScrollValueChanged(position); });
}

void ScrollController::OnDestroy() {
    if (engine::ScrollView* view = GetComponent<engine::ScrollView>()) {
        view->OnValueChanged.RemoveListener(listener_);
    }
}

void ScrollController::OnScrollValueChanged(float verticalPosition) {
    if (verticalPosition >= 1.0f) {
        _dataLoadingStarted = false;
        return;
    }
    // Positions 1, 0.9, 0.4, 1, 0.8 raise the event at 0.9 and at 0.8.
    if (!_dataLoadingStarted) {
        Events::OnScrolledToBottom.Invoke(scrollPanel);
        _dataLoadingStarted = true;
    }
}

}  // namespace Halvorn
