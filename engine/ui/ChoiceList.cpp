// ChoiceList: value, caption and the open option list built from run-time objects.
#include "engine/ui/ChoiceList.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Image.h"
#include "engine/render/LogicalScreen.h"
#include "engine/render/TextLabel.h"

namespace engine {
namespace {

// Pressing the blocker (anywhere outside the open list) closes it; pressing an option chooses it.
class ChoicePick final : public Component, public PointerHandler {
  public:
    // The dropdown is held by handle, not by pointer, so a click that arrives once it is gone
    // finds no ChoiceList and does nothing.
    ChoicePick(ObjectHandle owner, std::int32_t index) : owner_(owner), index_(index) {}
    void OnPointerClick(const PointerEventData& /*data*/) override {
        GameObject* owner = GetScene().Get(owner_);
        ChoiceList* list = owner != nullptr ? owner->GetComponent<ChoiceList>() : nullptr;
        if (list == nullptr) {
            return;
        }
        if (index_ >= 0) {
            // OnValueChanged listeners run inside this call, while the list is still open.
            list->SetValue(index_);
        }
        // Reached by the blocker and by options alike, so picking the current option again closes
        // the list without a notification.
        list->Close();
    }

  private:
    ObjectHandle owner_;
    std::int32_t index_;  // -1: the blocker
};

Image& AddPanel(GameObject& object, Vec2 size, Color color, std::int32_t order) {
    auto& image = object.AddComponent<Image>();
    image.Size = size;
    image.Color = color;
    image.SortingOrder = order;
    return image;
}

}  // namespace

void ChoiceList::Start() {
    // Brings the value loaded from content into range silently: 7 with three options becomes 2.
    SetValue(Value, /*notify=*/false);
    ShowCaption();
}

// The index is carried over, not the chosen text. With three new options, a Value of 4 becomes 2
// and notifies, -1 becomes 0 and notifies, and 1 stays 1 without a notification although its text
// may differ.
void ChoiceList::SetOptions(std::vector<std::string> options) {
    Options = std::move(options);
    SetValue(Value);
    ShowCaption();
}

void ChoiceList::SetValue(std::int32_t value, bool notify) {
    // std::clamp needs its lower bound not to exceed the upper one; with no options the upper
    // bound would be -1, so that case is split off.
    const std::int32_t clamped =
        Options.empty() ? -1 : std::clamp(value, 0, std::int32_t(Options.size()) - 1);
    const bool changed = clamped != Value;
    Value = clamped;
    ShowCaption();
    if (changed && notify) {
        OnValueChanged.Invoke(Value);
    }
}

void ChoiceList::ShowCaption() {
    TextLabel* caption = Caption.Get();
    if (caption == nullptr) {
        caption = Object().GetComponentInChildren<TextLabel>(true);
    }
    if (caption != nullptr) {
        caption->SetText(Value >= 0 && Value < std::int32_t(Options.size()) ? Options[std::size_t(Value)]
                                                                            : "");
    }
}

void ChoiceList::OnPointerClick(const PointerEventData& /*data*/) {
    if (Interactable) {
        Open();
    }
}

// The open list is created outside this widget's object, so it would stay on screen if it were not
// closed here.
void ChoiceList::OnDisable() {
    Close();
    Selectable::OnDisable();
}

void ChoiceList::Open() {
    // At most one overlay exists at a time, and an empty list never opens.
    if (IsOpen() || Options.empty()) {
        return;
    }
    Scene& scene = GetScene();
    const ObjectHandle self = Handle();
    overlay_ = scene.CreateObject(Object().Name() + " options");
    GameObject& blocker = *scene.Get(overlay_);
    // Invisible but as large as the logical screen, so it receives presses outside the list. The
    // list panel, rows and labels take the next three sorting orders above it.
    AddPanel(blocker, {float(kLogicalWidth), float(kLogicalHeight)}, {0.0f, 0.0f, 0.0f, 0.0f}, kOverlayOrder);
    blocker.AddComponent<ChoicePick>(self, -1);

    // The list hangs under the widget, as wide as it.
    const Image* own = Object().GetComponent<Image>();
    const float width = own != nullptr ? own->Size.x : 240.0f;
    const float ownHalfHeight = own != nullptr ? own->Size.y * 0.5f : 0.0f;
    // The lower edge of the widget, with y pointing up. With this edge at 80 and three items of
    // height 44, the list is 132 high and centred at 14, and the rows are centred at 58, 14 and
    // -30.
    const Vec2 top = GetTransform().Position() - Vec2{0.0f, ownHalfHeight};
    const float listHeight = ItemHeight * float(Options.size());
    const ObjectHandle listHandle = scene.CreateObject("list", overlay_);
    GameObject& list = *scene.Get(listHandle);
    list.GetTransform().SetPosition(top - Vec2{0.0f, listHeight * 0.5f});
    AddPanel(list, {width, listHeight}, ListColor, kOverlayOrder + 1);

    for (std::size_t i = 0; i < Options.size(); ++i) {
        GameObject& row = *scene.Get(scene.CreateObject(Options[i], listHandle));
        row.GetTransform().SetPosition(top - Vec2{0.0f, ItemHeight * (float(i) + 0.5f)});
        // Four units smaller than its slot both ways, so the list colour shows as a gap between
        // rows.
        AddPanel(row, {width - 4.0f, ItemHeight - 4.0f}, ItemColor, kOverlayOrder + 2);
        row.AddComponent<ChoicePick>(self, std::int32_t(i));
        auto& label = row.AddComponent<TextLabel>();
        label.Text = Options[i];
        label.FontSize = ItemFontSize;
        label.Color = ItemTextColor;
        label.SortingOrder = kOverlayOrder + 3;
    }
}

void ChoiceList::Close() {
    // Also true when the overlay was destroyed by something else; the stale handle is then
    // dropped.
    if (!IsOpen()) {
        overlay_ = {};
        return;
    }
    Scene& scene = GetScene();
    scene.Get(overlay_)->SetActive(false);  // gone for input at once, freed at the end of the frame
    scene.Destroy(overlay_);
    overlay_ = {};
}

void RegisterChoiceList(ComponentRegistry& registry) {
    registry.Register<ChoiceList>("ChoiceList", [](Fields<ChoiceList>& f) {
        f.Field("Options", &ChoiceList::Options)
            .Field("Value", &ChoiceList::Value)
            .Field("Caption", &ChoiceList::Caption)
            .Field("ItemHeight", &ChoiceList::ItemHeight)
            .Field("ItemFontSize", &ChoiceList::ItemFontSize)
            .Field("ListColor", &ChoiceList::ListColor)
            .Field("ItemColor", &ChoiceList::ItemColor)
            .Field("ItemTextColor", &ChoiceList::ItemTextColor);
        DeclareSelectableFields(f);
    });
}

}  // namespace engine
