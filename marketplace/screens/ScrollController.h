// ScrollController: sits on a marketplace list's ScrollView and reports, through
// Events::OnScrolledToBottom, that the list left its top, once per departure from the top, so the shell
// can ask for the next page.
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/ScrollView.h"
#include "marketplace/client/ScrollPanel.h"

namespace Halvorn {

class ScrollController : public engine::Component {
  public:
    SCROLL_PANEL scrollPanel = SCROLL_PANEL::BUY;  // scene field: which list this view shows

    void Awake() override;
    void OnDestroy() override;
    // The scroll view's position changed: 1 is the top of the content, 0 its bottom.
    void OnScrollValueChanged(float verticalPosition);

  private:
    engine::ScrollView* _scrollRect = nullptr;
    engine::ListenerId listener_ = 0;
    bool _dataLoadingStarted = false;
};

}  // namespace Halvorn
