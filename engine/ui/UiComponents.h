// Registration of the UI widgets by name: Button, Toggle, ToggleGroup, TextInput, ChoiceList,
// ScrollView, VerticalLayout.
#pragma once

namespace engine {

class ComponentRegistry;

void RegisterUiComponents(ComponentRegistry& registry);

}  // namespace engine
