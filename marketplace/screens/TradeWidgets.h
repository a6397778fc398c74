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

// The game's own picture of the item `itemId` (one of its resource kinds, as the resources screen shows
// it), or none for an item of no kind or a scene without the pictures.
engine::SpriteRef GameItemSprite(const std::optional<std::string>& itemId);

// Shows the picture a row holds (the game's own, or the downloaded one) in `image`.
template <class Row>
void ShowRowPicture(const engine::ComponentRef<engine::Image>& image, const Row& row) {
    if (engine::Image* target = image.Get(); target != nullptr && row.itemSprite) {
        target->SetSprite(row.itemSprite);
        return;
    }
    ShowPicture(image, row.picture);
}

// The row's item picture: the game's own for its resource kinds (kept in the row's `itemSprite`);
// otherwise the picture at `url`, downloaded as a task of `row` (it ends with the row) into the row's
// `itemImage` and kept in its `picture` for the popups the row opens. No URL, no connection or bytes
// that are not a picture: the image stays as authored.
template <class Row>
void LoadRowPicture(Row& row, const std::optional<std::string>& itemId,
                    const std::optional<std::string>& url) {
    if (const engine::SpriteRef sprite = GameItemSprite(itemId)) {
        row.itemSprite = sprite;
        ShowRowPicture(row.itemImage, row);
        return;
    }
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

// The answer to a request about one row (a purchase, a cancel) asked from `popup`: none or no data shows
// "Something went wrong!"; a yes removes the row and closes the popup, which showed the lot just
// consumed; the input blocker comes down in every case.
template <class T>
void RowAnswered(const engine::ComponentRef<T>& row, const engine::ObjectRef& popup, bool answered,
                 bool accepted) {
    if (!answered) {
        APIManager::ShowSomethingWentWrong();
        return;
    }
    if (accepted) {
        if (T* item = row.Get()) {
            item->GetScene().Destroy(item->Handle());
        }
        popup.SetActive(false);
    }
    APIManager::BlockInput(false);
}

}  // namespace Halvorn
