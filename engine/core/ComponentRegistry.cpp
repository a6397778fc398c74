// ComponentRegistry: the table of component types by name.
#include "engine/core/ComponentRegistry.h"

#include <cassert>

namespace engine {

// Looks up component types and their fields by name, creates components and copies their field
// values. Registration adds a type first and its fields afterwards, through the reference Add
// returns.
const FieldInfo* ComponentType::FindField(std::string_view fieldName) const {
    for (const FieldInfo& field : fields) {
        if (field.name == fieldName) {
            return &field;
        }
    }
    return nullptr;
}

void ComponentType::CopyFields(Component& to, const Component& from) const {
    for (const FieldInfo& field : fields) {
        field.copy(to, from);
    }
}

// The map holds the type through a pointer, so the returned reference stays valid when the pointer
// moves into the map and as more types are added.
ComponentType& ComponentRegistry::Add(std::string name, std::function<std::unique_ptr<Component>()> create) {
    assert(types_.find(name) == types_.end() &&
           "ComponentRegistry::Register: the name is already registered");
    auto type = std::make_unique<ComponentType>();
    type->name = name;
    type->create = std::move(create);
    ComponentType& added = *type;
    types_[std::move(name)] = std::move(type);
    return added;
}

const ComponentType* ComponentRegistry::Find(std::string_view name) const {
    const auto it = types_.find(name);
    return it == types_.end() ? nullptr : it->second.get();
}

std::unique_ptr<Component> ComponentRegistry::Create(const ComponentType& type) const {
    std::unique_ptr<Component> component = type.create();
    // The factory does not set the type name, so it is stamped here.
    component->typeName_ = type.name;
    return component;
}

}  // namespace engine
