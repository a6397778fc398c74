// APIManager: the marketplace's service desk around requests: the modal error dialog with its one
// button, the input blocker raised while a request is pending, the connectivity check and picture
// downloads. The scene holds one, reached as APIManager::Instance(). The dialog's state (shown,
// message, caption, kind) is readable here and shown by the scene's widgets.
#pragma once

#include <functional>
#include <string>

#include "engine/core/References.h"
#include "engine/core/Task.h"
#include "engine/render/TextLabel.h"
#include "engine/ui/Button.h"
#include "marketplace/client/ErrorType.h"
#include "marketplace/client/PictureCache.h"
#include "marketplace/client/Singleton.h"

namespace Halvorn {

class APIManager : public Singleton<APIManager> {
  public:
    // Scene fields.
    engine::ComponentRef<engine::Button>
        okayButton;  // the dialog's button; its first child holds the caption
    engine::ComponentRef<engine::TextLabel> errorText;  // the dialog's message
    engine::ObjectRef errorDialog;
    engine::ObjectRef raycastBlocker;  // while active, touches do not reach the screens beneath
    ErrorType type = ErrorType::InternetError;

    // Registers the singleton, then attaches OkayButton to the button's click.
    void Awake() override;
    void OnDestroy() override;

    // Shows the dialog with a message, a caption and a kind; a second call replaces all three.
    void SetError(std::string errorMessage, std::string buttonText, ErrorType errorType);
    // The dialog button's action.
    void OkayButton();
    // Raises or lowers the input blocker. Calls do not nest: one false lowers it.
    void RaycastBlock(bool setActive);

    // Checks connectivity with a GET of "connectivity.probeUrl" and calls `action` with the outcome. No
    // answer or an HTTP error status: action(false), the "Try Again" dialog, the blocker lowered. Run
    // the task on one of your components.
    engine::Task CheckInternet(std::function<void(bool)> action);
    // Runs CheckInternet on this component, lowering the blocker when connected.
    void CheckConnection();
    // Downloads the picture at `url` (once: later calls use PictureCache::Shared()) and calls `texture`
    // with it. No connection: one log line and no call. An error status, a refused URL or bytes that are
    // not an image: one log line and the placeholder.
    static engine::Task GetImageFromUrl(std::string url,
                                        std::function<void(const DownloadedPicture&)> texture);

    // The common failure of a marketplace request: the dialog "Something went wrong!" with "Okay", and
    // the input blocker lowered. ShowFailure says another message. Both do nothing with no APIManager.
    static constexpr const char* kSomethingWentWrong = "Something went wrong!";
    static void ShowSomethingWentWrong();
    static void ShowFailure(const std::string& message);
    // Raises or lowers the input blocker of the scene's APIManager, when there is one.
    static void BlockInput(bool raised);

    bool IsDialogShown() const;
    bool IsInputBlocked() const;
    const std::string& ErrorMessage() const { return errorMessage_; }
    const std::string& ButtonCaption() const { return buttonCaption_; }

  private:
    engine::TextLabel* Caption() const;

    std::string errorMessage_;
    std::string buttonCaption_;
    engine::ListenerId okayListener_ = 0;
};

}  // namespace Halvorn
