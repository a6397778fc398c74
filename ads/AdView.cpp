// AdView: picture, headline, a real-time countdown and the close button of one ad on screen.
#include "ads/AdView.h"

#include <cmath>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/GameObjectInl.h"
#include "engine/core/Scene.h"

namespace ads {

// Takes one ad from Begin to a single outcome. Begin fills in the template's parts and sets the
// countdown, and Update runs it down; the countdown's end, a close click and the object's
// destruction can each lead to Finish, which reports only once per Begin. Parts the template
// leaves unset are skipped.
void AdView::Awake() {
    if (CloseButton) {
        closeListener_ = CloseButton->OnClick.AddListener([this] { CloseClick(); });
    }
}

void AdView::Begin(const AdFill& fill, AdViewFinished finished) {
    finished_ = std::move(finished);
    remaining_ = fill.seconds;
    begun_ = true;
    if (Picture) {
        Picture->SetSprite(engine::SpriteRef{fill.picture});
    }
    if (Headline) {
        Headline->SetText(fill.headline);
    }
    ShowRemaining();
}

void AdView::Update() {
    if (!begun_ || remaining_ <= 0) {
        return;
    }
    remaining_ -= GetTime().UnscaledDeltaTime();
    ShowRemaining();
    if (remaining_ <= 0 && CompletesByItself) {
        Finish(AdViewOutcome::Completed, true);
    }
}

void AdView::CloseClick() {
    Finish(remaining_ <= 0 ? AdViewOutcome::Completed : AdViewOutcome::Closed, true);
}

void AdView::OnDestroy() {
    if (CloseButton && closeListener_ != 0) {
        CloseButton->OnClick.RemoveListener(closeListener_);
    }
    Finish(AdViewOutcome::Closed, false);
}

void AdView::Finish(AdViewOutcome outcome, bool removeObject) {
    if (!begun_) {
        return;
    }
    // Cleared before the object is destroyed, so the OnDestroy that follows finds the view already
    // ended and cannot report Closed after Completed.
    begun_ = false;
    if (removeObject) {
        GetScene().Destroy(Handle());
    }
    if (auto finished = std::exchange(finished_, {})) {
        finished(outcome);
    }
}

void AdView::ShowRemaining() {
    if (!Countdown) {
        return;
    }
    // Rounded up: 4.2 seconds left reads 5 and 0.3 reads 1, so 0 is never shown.
    Countdown->SetText(remaining_ > 0 ? std::to_string(static_cast<int>(std::ceil(remaining_))) : "Close");
}

}  // namespace ads
