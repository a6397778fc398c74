// Registration of every UI widget.
#include "engine/ui/UiComponents.h"

#include "engine/ui/Button.h"
#include "engine/ui/ChoiceList.h"
#include "engine/ui/FormReset.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TextInput.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/VerticalLayout.h"

namespace engine {

// Hands the same registry to each widget's own register function in turn. Names and fields are
// declared there, as for Toggle and VerticalLayout, so this list needs no knowledge of them.
void RegisterUiComponents(ComponentRegistry& registry) {
    RegisterButton(registry);
    RegisterToggle(registry);
    RegisterToggleGroup(registry);
    RegisterTextInput(registry);
    RegisterChoiceList(registry);
    RegisterFormReset(registry);
    RegisterScrollView(registry);
    RegisterVerticalLayout(registry);
}

}  // namespace engine
