// APIManager: the error dialog, the input blocker, the connectivity check and picture downloads.
#include "marketplace/client/APIManager.h"

#include "engine/config/Settings.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpWait.h"

namespace Halvorn {
namespace {

constexpr const char* kDefaultProbeUrl = "http://127.0.0.1:4100/health";

// A reference that resolves to no object counts as inactive, so the state queries below answer
// false for an unset scene field.
bool IsActive(const engine::ObjectRef& ref) {
    const engine::GameObject* object = ref.Get();
    return object != nullptr && object->ActiveSelf();
}

// A URL for the log without its query, which may carry a signature.
std::string WithoutQuery(const std::string& url) {
    // Without a "?" find returns npos, and substr then keeps the whole URL.
    return url.substr(0, url.find('?'));
}

// The failures that GetImageFromUrl treats as having no connection: it logs them and does not call
// back. Other failures lead to the placeholder.
bool IsConnectionFailure(engine::HttpFailure failure) {
    return failure == engine::HttpFailure::Connection || failure == engine::HttpFailure::Timeout ||
           failure == engine::HttpFailure::Tls;
}

}  // namespace

void APIManager::ShowSomethingWentWrong() {
    ShowFailure(kSomethingWentWrong);
}

void APIManager::ShowFailure(const std::string& message) {
    if (APIManager* api = Instance()) {
        // CustomMessage makes the button close the dialog instead of probing again. The blocker is
        // lowered next because the failed request may have left it raised.
        api->SetError(message, "Okay", ErrorType::CustomMessage);
        api->RaycastBlock(false);
    }
}

void APIManager::BlockInput(bool raised) {
    if (APIManager* api = Instance()) {
        api->RaycastBlock(raised);
    }
}

void APIManager::Awake() {
    Singleton::Awake();
    // An instance that is not the registered one attaches no listener, so its okayListener_ stays
    // 0 and OnDestroy has nothing to remove.
    if (!IsRegisteredInstance()) {
        return;
    }
    if (engine::Button* button = okayButton.Get()) {
        okayListener_ = button->OnClick.AddListener([this] { OkayButton(); });
    }
}

void APIManager::OnDestroy() {
    // The listener's lambda holds this component's address, so it has to come off the button
    // before the component goes.
    if (engine::Button* button = okayButton.Get(); button && okayListener_ != 0) {
        button->OnClick.RemoveListener(okayListener_);
    }
    Singleton::OnDestroy();
}

// Looks the label up on each call, through the button's first child. Null when the button, the
// child or its label is absent; SetError then skips the caption widget.
engine::TextLabel* APIManager::Caption() const {
    const engine::Button* button = okayButton.Get();
    if (button == nullptr || button->GetTransform().ChildCount() == 0) {
        return nullptr;
    }
    engine::GameObject* child = GetScene().Get(button->GetTransform().GetChild(0));
    return child ? child->GetComponent<engine::TextLabel>() : nullptr;
}

void APIManager::SetError(std::string errorMessage, std::string buttonText, ErrorType errorType) {
    // The texts are stored before the widgets are touched, so ErrorMessage() and ButtonCaption()
    // answer even when a label is not set.
    errorMessage_ = std::move(errorMessage);
    buttonCaption_ = std::move(buttonText);
    if (engine::TextLabel* message = errorText.Get()) {
        message->SetText(errorMessage_);
    }
    if (engine::TextLabel* caption = Caption()) {
        caption->SetText(buttonCaption_);
    }
    type = errorType;
    errorDialog.SetActive(true);
}

void APIManager::OkayButton() {
    // Only the connectivity dialog retries on a click; other kinds just hide it.
    if (type == ErrorType::InternetError) {
        CheckConnection();
    } else {
        errorDialog.SetActive(false);
    }
}

void APIManager::RaycastBlock(bool setActive) {
    raycastBlocker.SetActive(setActive);
}

bool APIManager::IsDialogShown() const {
    return IsActive(errorDialog);
}

bool APIManager::IsInputBlocked() const {
    return IsActive(raycastBlocker);
}

engine::Task APIManager::CheckInternet(std::function<void(bool)> action) {
    RaycastBlock(true);
    const std::string probeUrl =
        engine::Settings::Current().GetString("connectivity.probeUrl", kDefaultProbeUrl);
    const engine::HttpCall call = engine::HttpClient::Current().Get(probeUrl);
    co_await engine::Answered(call);
    const engine::HttpResponse& response = call.Response();
    // Any answered status below 400 counts as connected, so a 302 passes while a 404 or 503 does
    // not. The blocker stays raised on this path, and lowering it is left to the caller's action,
    // as CheckConnection does.
    if (response.Answered() && response.status < 400) {
        action(true);
        co_return;
    }
    // The action runs before the dialog is set, so a message it shows itself is replaced by the
    // one below.
    action(false);
    // The manager may have gone while the check ran on another component.
    if (APIManager* manager = Instance()) {
        manager->SetError("Internet connection is required.", "Try Again", ErrorType::InternetError);
        manager->RaycastBlock(false);
    }
}

void APIManager::CheckConnection() {
    // The lambda looks the manager up again instead of capturing this, so it does not depend on
    // this component still existing when the answer comes.
    StartTask(CheckInternet([](bool connected) {
        if (connected) {
            if (APIManager* manager = Instance()) {
                manager->RaycastBlock(false);
            }
        }
    }));
}

// The URL and callback are taken by value because the coroutine keeps its own copies across the
// wait; references could dangle by then.
engine::Task APIManager::GetImageFromUrl(std::string url,
                                         std::function<void(const DownloadedPicture&)> texture) {
    // A cached picture is handed over without waiting, so the pointer into the cache is not held
    // across a suspension.
    if (const DownloadedPicture* cached = PictureCache::Shared().Find(url)) {
        texture(*cached);
        co_return;
    }
    const engine::HttpCall call = engine::HttpClient::Current().Download(url);
    co_await engine::Answered(call);
    const engine::HttpResponse& response = call.Response();
    if (IsConnectionFailure(response.failure)) {
        engine::LogError(response.error);
        co_return;
    }
    if (!response.Succeeded() || !LooksLikeImage(response.body)) {
        // The first test that applies names the cause: the client's error without an answer, then
        // the status, such as "status 404", then the content.
        const std::string reason = !response.Answered()    ? response.error
                                   : !response.Succeeded() ? "status " + std::to_string(response.status)
                                                           : std::string("not an image");
        engine::LogWarning("picture " + WithoutQuery(url) + ": " + reason + ", showing the placeholder");
        // The placeholder is not stored under the URL, so a later call tries the download again.
        texture(DownloadedPicture::Placeholder());
        co_return;
    }
    DownloadedPicture picture{std::make_shared<const std::string>(response.body)};
    // The cache is filled only after the bytes pass the image check. Calls for the same URL that
    // overlap therefore each download it.
    PictureCache::Shared().Store(url, picture);
    texture(picture);
}

}  // namespace Halvorn
