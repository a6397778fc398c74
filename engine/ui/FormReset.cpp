// FormReset: empties a form's fields and hides its message lines when the form is shown.
#include "engine/ui/FormReset.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/TextInput.h"

namespace engine {

// Clears the text fields beneath the object, inactive ones included, and then switches the listed
// message objects off, each time the component is enabled or Reset is called directly.
void FormReset::OnEnable() {
    Reset();
}

void FormReset::Reset() {
    std::vector<TextInput*> fields;
    Object().GetComponentsInChildren<TextInput>(fields, /*includeInactive=*/true);
    for (TextInput* field : fields) {
        const bool kept = std::any_of(Keep.begin(), Keep.end(), [field](const ObjectRef& keep) {
            // Matches only the field's own object; listing a parent of the field in Keep does not
            // preserve its text.
            return keep.Get() == &field->Object();
        });
        if (!kept) {
            field->SetText("");
        }
    }
    for (const ObjectRef& message : Messages) {
        message.SetActive(false);
    }
}

void RegisterFormReset(ComponentRegistry& registry) {
    registry.Register<FormReset>("FormReset", [](Fields<FormReset>& f) {
        f.Field("Messages", &FormReset::Messages).Field("Keep", &FormReset::Keep).Optional();
    });
}

}  // namespace engine
