// AdView: one ad on screen, the root component of the ad templates (content/templates/Ad*.json): the
// creative's picture and headline, a countdown of the view's length in real time and a close button.
// A rewarded view completes by itself when the countdown ends; closing it before is an early close.
// Other views complete when they are closed after the countdown.
#pragma once

#include <functional>

#include "ads/AdFill.h"
#include "engine/core/Component.h"
#include "engine/core/References.h"
#include "engine/render/Image.h"
#include "engine/render/TextLabel.h"
#include "engine/ui/Button.h"

namespace ads {

enum class AdViewOutcome {
    Completed,  // watched to its end
    Closed,     // closed before its end
    NotShown,   // could not be put on screen
};

// Called once on the main thread when the view leaves the screen.
using AdViewFinished = std::function<void(AdViewOutcome)>;

class AdView : public engine::Component {
  public:
    // Scene fields of the template.
    engine::ComponentRef<engine::Image> Picture;
    engine::ComponentRef<engine::TextLabel> Headline;
    engine::ComponentRef<engine::TextLabel> Countdown;  // unset for banners
    engine::ComponentRef<engine::Button> CloseButton;   // unset for banners
    bool CompletesByItself = false;                     // rewarded views

    void Awake() override;
    void Update() override;
    // The view's end when the object goes without having finished (scene unload): an early close.
    void OnDestroy() override;

    // Shows `fill`; `finished` learns how the view ended (not for banners).
    void Begin(const AdFill& fill, AdViewFinished finished);
    void CloseClick();

    double Remaining() const { return remaining_; }

  private:
    void Finish(AdViewOutcome outcome, bool removeObject);
    void ShowRemaining();

    AdViewFinished finished_;
    double remaining_ = 0;
    bool begun_ = false;
    engine::ListenerId closeListener_ = 0;
};

}  // namespace ads
