// ComponentRegistry: components by name, so content can attach them and set their fields. Each module
// registers its components in a Register...Components(ComponentRegistry&) function that the app calls
// (no static-initialiser magic). A field is declared with its content name and its member:
//
//   registry.Register<EnemyPlane>("EnemyPlane", [](engine::Fields<EnemyPlane>& f) {
//       f.Field("Health", &EnemyPlane::Health)
//        .Field("BulletPrefab", &EnemyPlane::BulletPrefab)          // engine::TemplateRef
//        .Field("FireOrigins", &EnemyPlane::FireOrigins)            // std::vector<engine::ObjectRef>
//        .Enum("PlaneType", &EnemyPlane::PlaneType, {"Normal", "MiniBoss", "MainBoss"});
//   });
//
// Field member types: std::int32_t, float, bool, std::string, Vec2, Color, ObjectRef, ComponentRef<T>,
// TemplateRef, SpriteRef, SoundRef, FontRef, std::vector of any of these; enums through Enum() with
// their names in value order (content gives the name or the number). A field absent from content
// keeps the member's initial value; an unknown field name is a content error.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/References.h"
#include "engine/core/Vec2.h"

namespace engine {

// Where a field's value is read: reports errors with the entry being read and records references to
// resolve once everything is built. Defined by the scene builder.
class FieldContext;

// The readers of one value each; false (with the error recorded in the context) on a bad value.
bool ReadField(const nlohmann::json& value, std::int32_t& out, FieldContext& context);
bool ReadField(const nlohmann::json& value, float& out, FieldContext& context);
bool ReadField(const nlohmann::json& value, bool& out, FieldContext& context);
bool ReadField(const nlohmann::json& value, std::string& out, FieldContext& context);
bool ReadField(const nlohmann::json& value, Vec2& out, FieldContext& context);
bool ReadField(const nlohmann::json& value, Color& out, FieldContext& context);
bool ReadField(const nlohmann::json& value, ObjectRef& out, FieldContext& context);
bool ReadField(const nlohmann::json& value, TemplateRef& out, FieldContext& context);
bool ReadAsset(const nlohmann::json& value, AssetKind kind, std::string& name, FieldContext& context);
bool ReadComponentRef(const nlohmann::json& value, ComponentRefBase& out, ComponentRefBase::Matcher match,
                      FieldContext& context);
bool ReadEnum(const nlohmann::json& value, const std::vector<std::string>& names, std::int32_t& out,
              FieldContext& context);
// Array support: checks `value` is an array and gives its size; ReadElement names entry [i] in errors.
bool ReadArraySize(const nlohmann::json& value, std::size_t& size, FieldContext& context);
const nlohmann::json& ArrayElement(const nlohmann::json& array, std::size_t index);
void EnterElement(FieldContext& context, std::size_t index);
void LeaveElement(FieldContext& context);

template <AssetKind kKind>
bool ReadField(const nlohmann::json& value, AssetRef<kKind>& out, FieldContext& context) {
    return ReadAsset(value, kKind, out.name, context);
}

template <class T>
bool ReadField(const nlohmann::json& value, ComponentRef<T>& out, FieldContext& context) {
    return ReadComponentRef(value, out, &ComponentRef<T>::Match, context);
}

template <class Element, class ReadOne>
bool ReadArray(const nlohmann::json& value, std::vector<Element>& out, FieldContext& context,
               ReadOne readOne) {
    std::size_t size = 0;
    if (!ReadArraySize(value, size, context)) {
        return false;
    }
    out.assign(size, Element{});  // sized once: references recorded into elements stay valid
    for (std::size_t i = 0; i < size; ++i) {
        EnterElement(context, i);
        const bool ok = readOne(ArrayElement(value, i), out[i]);
        LeaveElement(context);
        if (!ok) {
            return false;
        }
    }
    return true;
}

template <class Element>
bool ReadField(const nlohmann::json& value, std::vector<Element>& out, FieldContext& context) {
    return ReadArray(value, out, context, [&context](const nlohmann::json& item, Element& slot) {
        return ReadField(item, slot, context);
    });
}

using FieldSetter =
    std::function<bool(Component& component, const nlohmann::json& value, FieldContext& context)>;

// How many of a reference field's references (an object, component or template reference, or a list of
// them) are not set on a component; content checks use it to find missing wires.
using UnsetReferenceCount = std::function<std::size_t(const Component& component)>;

inline std::size_t UnsetReferences(const ObjectRef& ref) {
    return ref.Handle().IsSet() ? 0 : 1;
}
inline std::size_t UnsetReferences(const ComponentRefBase& ref) {
    return ref.Target().Handle().IsSet() ? 0 : 1;
}
inline std::size_t UnsetReferences(const TemplateRef& ref) {
    return ref.name.empty() ? 1 : 0;
}
template <class Element>
requires requires(const Element& ref) {
    UnsetReferences(ref);
}
std::size_t UnsetReferences(const std::vector<Element>& refs) {
    std::size_t unset = 0;
    for (const Element& ref : refs) {
        unset += UnsetReferences(ref);
    }
    return unset;
}

template <class M>
concept ReferenceField = requires(const M& member) {
    { UnsetReferences(member) } -> std::same_as<std::size_t>;
};

// Copies a field's value from one component of the type to another (a pooled instance takes its
// template's values again this way).
using FieldCopier = std::function<void(Component& to, const Component& from)>;

struct FieldInfo {
    std::string name;
    FieldSetter set;
    FieldCopier copy;
    UnsetReferenceCount unsetReferences{};  // reference fields only
    bool optional = false;                  // a reference the component works without
};

struct ComponentType {
    std::string name;
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldInfo> fields;

    const FieldInfo* FindField(std::string_view fieldName) const;
    // Every field of `to` takes the value it has in `from` (both of this type).
    void CopyFields(Component& to, const Component& from) const;
};

template <class T>
class Fields {
  public:
    explicit Fields(ComponentType& type) : type_(type) {}

    template <class M, class C>
    Fields& Field(std::string name, M C::*member) {
        static_assert(std::is_base_of_v<C, T>,
                      "Fields<T>::Field: the member must belong to T or a base of T");
        static_assert(!std::is_enum_v<M>,
                      "declare enum fields with Enum(name, member, {names in value order})");
        type_.fields.push_back({std::move(name),
                                [member](Component& c, const nlohmann::json& v, FieldContext& ctx) {
                                    return ReadField(v, static_cast<T&>(c).*member, ctx);
                                },
                                Copier(member)});
        if constexpr (ReferenceField<M>) {
            type_.fields.back().unsetReferences = [member](const Component& c) {
                return UnsetReferences(static_cast<const T&>(c).*member);
            };
        }
        return *this;
    }

    // Marks the field declared last as a reference the component works without (content checks let it
    // be unset).
    Fields& Optional() {
        type_.fields.back().optional = true;
        return *this;
    }

    template <class E, class C>
    requires std::is_enum_v<E> Fields& Enum(std::string name, E C::*member,
                                            std::vector<std::string> namesInValueOrder) {
        static_assert(std::is_base_of_v<C, T>, "Fields<T>::Enum: the member must belong to T or a base of T");
        type_.fields.push_back({std::move(name),
                                [member, names = std::move(namesInValueOrder)](
                                    Component& c, const nlohmann::json& v, FieldContext& ctx) {
                                    std::int32_t number = 0;
                                    if (!ReadEnum(v, names, number, ctx)) {
                                        return false;
                                    }
                                    static_cast<T&>(c).*member = static_cast<E>(number);
                                    return true;
                                },
                                Copier(member)});
        return *this;
    }

    template <class E, class C>
    requires std::is_enum_v<E> Fields& Enum(std::string name, std::vector<E> C::*member,
                                            std::vector<std::string> namesInValueOrder) {
        static_assert(std::is_base_of_v<C, T>, "Fields<T>::Enum: the member must belong to T or a base of T");
        type_.fields.push_back({std::move(name),
                                [member, names = std::move(namesInValueOrder)](
                                    Component& c, const nlohmann::json& v, FieldContext& ctx) {
                                    return ReadArray(v, static_cast<T&>(c).*member, ctx,
                                                     [&](const nlohmann::json& item, E& slot) {
                                                         std::int32_t number = 0;
                                                         const bool ok = ReadEnum(item, names, number, ctx);
                                                         slot = static_cast<E>(number);
                                                         return ok;
                                                     });
                                },
                                Copier(member)});
        return *this;
    }

  private:
    template <class M, class C>
    static FieldCopier Copier(M C::*member) {
        return [member](Component& to, const Component& from) {
            static_cast<T&>(to).*member = static_cast<const T&>(from).*member;
        };
    }

    ComponentType& type_;
};

class ComponentRegistry {
  public:
    // Registers T under `name` (asserts the name is new). `declareFields` lists the content fields.
    template <class T>
    void Register(std::string name, const std::function<void(Fields<T>&)>& declareFields = {}) {
        static_assert(std::is_base_of_v<Component, T>, "Register<T>: T must derive from engine::Component");
        static_assert(std::is_default_constructible_v<T>, "Register<T>: T needs a default constructor");
        ComponentType& type = Add(std::move(name), [] {
            auto component = std::make_unique<T>();
            component->template NoteOverrides<T>();
            return std::unique_ptr<Component>(std::move(component));
        });
        if (declareFields) {
            Fields<T> fields(type);
            declareFields(fields);
        }
    }

    const ComponentType* Find(std::string_view name) const;
    // Makes a registered component (TypeName() set); asserts the name is registered.
    std::unique_ptr<Component> Create(const ComponentType& type) const;

  private:
    ComponentType& Add(std::string name, std::function<std::unique_ptr<Component>()> create);
    std::map<std::string, std::unique_ptr<ComponentType>, std::less<>> types_;
};

}  // namespace engine
