// TradeWidgets: the few widget operations the trading rows and popups share: texts, visibility, a
// button's one action, the input blocker and the error dialog.
#pragma once

#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/GameObjectInl.h"
#include "engine/core/References.h"
#include "engine/render/Graphics.h"
#include "engine/render/Image.h"
#include "engine/render/TextLabel.h"
#include "engine/ui/Button.h"
#include "marketplace/client/APIManager.h"
#include "marketplace/screens/UIManager.h"

namespace Halvorn {

void SetLabel(const engine::ComponentRef<engine::TextLabel>& label, std::string text);
std::string LabelText(const engine::ComponentRef<engine::TextLabel>& label);
// The button's action becomes `action`; earlier ones are removed first. An empty action unbinds it.
void BindButton(const engine::ComponentRef<engine::Button>& button, std::function<void()> action);

// The popup component T on the shell's popup object `popup` (a UIManager field), or none.
template <class T>
T* SharedPopup(engine::ObjectRef UIManager::*popup) {
    UIManager* shell = UIManager::instance;
    engine::GameObject* object = shell != nullptr ? (shell->*popup).Get() : nullptr;
    return object != nullptr ? object->GetComponent<T>() : nullptr;
}

// Shows `picture` in `image` when both are there.
inline void ShowPicture(const engine::ComponentRef<engine::Image>& image, const engine::Picture& picture) {
    if (engine::Image* target = image.Get(); target != nullptr && picture != nullptr) {
        target->SetPicture(picture);
    }
}

inline constexpr const char* kNotSufficientBalance = "Not sufficient balance.";

// A handle to `component` that resolves to nothing once its object is gone.
template <class T>
engine::ComponentRef<T> RefTo(const T& component) {
    engine::ComponentRef<T> ref;
    ref.Bind(engine::ObjectRef(component.GetScene(), component.Handle()));
    return ref;
}

// Downloads the item picture at `url` as a task of `row` (it ends with the row) into the row's
// `itemImage`, and keeps it in the row's `picture` for the popups the row opens. No URL, no connection
// or bytes that are not a picture: the image stays as authored.
template <class Row>
void LoadRowPicture(Row& row, const std::optional<std::string>& url) {
    if (!url || url->empty()) {
        return;
    }
    row.StartTask(APIManager::GetImageFromUrl(*url, [self = RefTo(row)](const DownloadedPicture& download) {
        Row* target = self.Get();
        if (target == nullptr || download.IsPlaceholder()) {
            return;
        }
        if (auto picture = engine::Graphics::PictureFromBytes(*download.bytes)) {
            target->picture = picture.Value();
            ShowPicture(target->itemImage, target->picture);
        }
    }));
}

// The answer to a request about one row (a purchase, a cancel): none or no data shows "Something went
// wrong!"; a yes removes the row; the input blocker comes down in every case.
template <class T>
void RowAnswered(const engine::ComponentRef<T>& row, bool answered, bool accepted) {
    if (!answered) {
        APIManager::ShowSomethingWentWrong();
        return;
    }
    if (T* item = accepted ? row.Get() : nullptr) {
        item->GetScene().Destroy(item->Handle());
    }
    APIManager::BlockInput(false);
}

}  // namespace Halvorn
