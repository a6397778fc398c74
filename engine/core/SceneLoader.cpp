// Building scene objects from content: scene files, template instances, reference resolution, and
// waking the built components. One SceneBuilder per build; any error stops it with a ContentError.
#include "engine/core/SceneLoader.h"

#include <unordered_map>

#include "engine/core/ContentJson.h"
#include "engine/core/Engine.h"
#include "engine/core/FieldContext.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

// Deeper trees are a broken file (or a template that includes itself), and would exhaust the stack.
constexpr int kMaxDepth = 64;

// Members an inline object may have. BuildObject fails on a key outside the list, so a misspelt
// member is reported instead of silently ignored; a new member must be added here as well as read.
const char* const kObjectMembers[] = {"name",     "id",    "tag",        "active",   "position",
                                      "rotation", "scale", "components", "children", "template"};
// Members a template instance may override on the template's root. Components and children are
// left out, so a placement can move, rename or deactivate an instance but not change its
// structure.
const char* const kPlacementMembers[] = {"template", "name",     "id",       "tag",
                                         "active",   "position", "rotation", "scale"};

// N is deduced from the array, so a member list can grow without a count to keep in step.
template <std::size_t N>
bool IsOneOf(const std::string& key, const char* const (&names)[N]) {
    for (const char* name : names) {
        if (key == name) {
            return true;
        }
    }
    return false;
}

}  // namespace

// Runs one build in a fixed order: BuildScene or BuildTemplate creates the objects and collects
// their references, Resolve binds those, then WakeAndEnable starts the result or Abandon discards
// it. Resolve has to wait for the whole tree, because a field may name an object that is built
// later.
class SceneBuilder {
  public:
    SceneBuilder(Scene& scene) : scene_(scene), context_(scene.GetEngine(), references_) {}

    ContentStatus BuildScene(const nlohmann::json& document, const std::string& file);
    // Builds a template instance under `parent`; `placement` (may be null) overrides the root's members.
    ObjectHandle BuildTemplate(std::string_view name, ObjectHandle parent, const nlohmann::json* placement,
                               const std::string& placementFile, const std::string& entry);
    ContentStatus Resolve();
    void WakeAndEnable();
    // Marks what was built for destruction; nothing was woken, so no callbacks run.
    void Abandon();
    ContentStatus Status() const { return error_ ? ContentStatus(*error_) : ContentStatus(); }

  private:
    // The namespace in which a reference's text is looked up: one for the scene file and one per
    // template instance. Two instances of a template can therefore use the same ids without
    // clashing.
    struct Scope {
        // Set for template scopes; the scene scope leaves it unset and looks its paths up in the
        // scene.
        ObjectHandle root;
        bool isScene = false;
        std::unordered_map<std::string, ObjectHandle> ids;
    };

    ObjectHandle BuildObject(const nlohmann::json& node, ObjectHandle parent, const std::string& file,
                             const std::string& entry, std::size_t scope, int depth);
    bool ApplyPlacement(GameObject& object, const nlohmann::json& node, const std::string& file,
                        const std::string& entry, std::size_t scope, bool inScene);
    bool BuildComponents(GameObject& object, const nlohmann::json& list, const std::string& file,
                         const std::string& entry, std::size_t scope);
    ObjectHandle BuildTemplateAt(std::string_view name, ObjectHandle parent, const nlohmann::json* placement,
                                 const std::string& placementFile, const std::string& entry, int depth);
    // Keeps the first error, so a failure that follows from it cannot hide the cause. The constant
    // false lets bool callers return the call directly; others use the comma operator to return a
    // value of their own.
    bool Fail(const std::string& file, const std::string& entry, std::string problem) {
        if (!error_) {
            error_ = ContentError{file, entry, std::move(problem)};
        }
        return false;
    }
    ObjectHandle FindInScope(const Scope& scope, const std::string& text) const;

    Scene& scene_;
    // Must stay declared before context_, whose constructor is handed this vector.
    std::vector<PendingReference> references_;
    FieldContext context_;
    // Refer to entries by index across a nested build: each template instance appends a scope,
    // which can reallocate the vector and invalidate references into it.
    std::vector<Scope> scopes_;
    // In build order, which is also the Awake order: an object's components come before those of
    // its children.
    std::vector<Component*> built_;
    // Each object created by this build, nested ones included, recorded before its members are
    // read so that Abandon can reach it after a failure.
    std::vector<ObjectHandle> objects_;
    // Just the top objects of the build; the root of a template nested inside another object is
    // not listed.
    std::vector<ObjectHandle> roots_;
    std::optional<ContentError> error_;
};

// Adds the file's objects to whatever the scene already holds. On failure the objects built so far
// remain, and the caller has to call Abandon.
ContentStatus SceneBuilder::BuildScene(const nlohmann::json& document, const std::string& file) {
    if (!document.is_object()) {
        return Fail(file, "", "a scene file holds { \"name\": ..., \"objects\": [...] }"), Status();
    }
    for (const auto& [key, value] : document.items()) {
        if (key != "name" && key != "objects") {
            return Fail(file, "", "unknown member '" + key + "'"), Status();
        }
    }
    if (!document.contains("objects") || !document["objects"].is_array()) {
        return Fail(file, "objects", "expected an array of objects"), Status();
    }
    // Becomes scope 0, the index passed to BuildObject below, so this must be the builder's first
    // scope.
    scopes_.push_back({{}, true, {}});
    const nlohmann::json& objects = document["objects"];
    for (std::size_t i = 0; i < objects.size() && !error_; ++i) {
        const ObjectHandle root =
            BuildObject(objects[i], {}, file, "objects[" + std::to_string(i) + "]", 0, 0);
        // A root that failed part way still comes back as a set handle and is recorded, so Abandon
        // can remove it.
        if (root.IsSet()) {
            roots_.push_back(root);
        }
    }
    return Status();
}

// Returns an unset handle when nothing was created, but a set one when the object exists and a
// later step failed. A set handle is therefore no proof of success; callers have to look at
// error_.
ObjectHandle SceneBuilder::BuildObject(const nlohmann::json& node, ObjectHandle parent,
                                       const std::string& file, const std::string& entry, std::size_t scope,
                                       int depth) {
    if (!node.is_object()) {
        return Fail(file, entry, "expected an object { \"name\": ... }"), ObjectHandle{};
    }
    // Both children and template instances add a level. A template whose child places the same
    // template has its roots at depths 1, 3, 5 and so on, and stops at 65, the first depth over
    // the limit.
    if (depth > kMaxDepth) {
        return Fail(file, entry,
                    "objects nest deeper than " + std::to_string(kMaxDepth) +
                        " levels (does a template include itself?)"),
               ObjectHandle{};
    }
    // Tested before the name check, because an instance may leave out "name" and keep the
    // template's own.
    if (node.contains("template")) {
        if (!node["template"].is_string()) {
            return Fail(file, entry + ".template", "expected a template name"), ObjectHandle{};
        }
        for (const auto& [key, value] : node.items()) {
            if (!IsOneOf(key, kPlacementMembers)) {
                return Fail(file, entry, "a template instance cannot set '" + key + "'"), ObjectHandle{};
            }
        }
        const ObjectHandle instance =
            BuildTemplateAt(node["template"].get<std::string>(), parent, &node, file, entry, depth + 1);
        if (instance.IsSet() && node.contains("id") && node["id"].is_string()) {
            // The instance's authored id names it in the scope it is placed in.
            const std::string id = node["id"].get<std::string>();
            // Indexed afresh here because the nested build above has added scopes. emplace leaves
            // an existing entry alone and reports it, which is how a duplicate id shows up.
            if (!scopes_[scope].ids.emplace(id, instance).second) {
                return Fail(file, entry + ".id", "the id '" + id + "' is used twice"), instance;
            }
            if (scopes_[scope].isScene) {
                scene_.RegisterId(id, instance);
            }
        }
        return instance;
    }
    if (!node.contains("name") || !node["name"].is_string()) {
        return Fail(file, entry, "every object needs a \"name\" string"), ObjectHandle{};
    }
    for (const auto& [key, value] : node.items()) {
        if (!IsOneOf(key, kObjectMembers)) {
            return Fail(file, entry, "unknown member '" + key + "'"), ObjectHandle{};
        }
    }
    // Builds the path shown in error messages. Entry "objects[0]" and name "Player" give
    // "objects[0]/Player", and its second child starts from "objects[0]/Player.children[1]". A
    // template's root has an empty entry, so its path is just its name.
    const std::string here = (entry.empty() ? "" : entry + "/") + node["name"].get<std::string>();
    const ObjectHandle handle = scene_.Allocate(node["name"].get<std::string>());
    GameObject& object = *scene_.Get(handle);
    scene_.Attach(object, parent);
    objects_.push_back(handle);
    if (!ApplyPlacement(object, node, file, here, scope, scopes_[scope].isScene)) {
        return handle;
    }
    if (node.contains("components") && !BuildComponents(object, node["components"], file, here, scope)) {
        return handle;
    }
    if (node.contains("children")) {
        const nlohmann::json& children = node["children"];
        if (!children.is_array()) {
            Fail(file, here + ".children", "expected an array of objects");
            return handle;
        }
        // The returned handles can be dropped: each child is already attached to this object and
        // listed in objects_.
        for (std::size_t i = 0; i < children.size() && !error_; ++i) {
            BuildObject(children[i], handle, file, here + ".children[" + std::to_string(i) + "]", scope,
                        depth + 1);
        }
    }
    return handle;
}

// Runs once with an object's own node and, for a template instance, again with the placement's
// overrides. The locals start from the object's current values, so a missing member changes
// nothing: a placement giving just "position" keeps the template's scale.
bool SceneBuilder::ApplyPlacement(GameObject& object, const nlohmann::json& node, const std::string& file,
                                  const std::string& entry, std::size_t scope, bool inScene) {
    context_.Begin(file, entry, scope);
    const auto read = [&](const char* member, auto& out) {
        if (!node.contains(member)) {
            return true;
        }
        // Extends the error path with the member, as in "objects[0]/Player.position".
        context_.Begin(file, entry + "." + member, scope);
        if (!ReadField(node[member], out, context_)) {
            error_ = context_.Error();
            return false;
        }
        return true;
    };
    std::string name = object.name_;
    Transform& transform = object.GetTransform();
    Vec2 position = transform.LocalPosition();
    Vec2 scale = transform.LocalScale();
    float rotation = transform.LocalRotation();
    bool active = object.activeSelf_;
    std::string tag = object.tag_;
    std::string id;
    // Everything is read before anything is stored, so a bad value leaves the object as it was.
    // The chain stops at the first failure, which is the one reported.
    if (!read("name", name) || !read("tag", tag) || !read("active", active) || !read("position", position) ||
        !read("rotation", rotation) || !read("scale", scale) || !read("id", id)) {
        return false;
    }
    object.name_ = std::move(name);
    object.tag_ = std::move(tag);
    object.activeSelf_ = active;
    transform.SetLocalPosition(position);
    transform.SetLocalRotation(rotation);
    transform.SetLocalScale(scale);
    if (!id.empty()) {
        auto& ids = scopes_[scope].ids;
        // The same id on the same object passes; on a different object in this scope it is an
        // error.
        if (ids.count(id) != 0 && ids[id] != object.Handle()) {
            return Fail(file, entry + ".id", "the id '" + id + "' is used twice");
        }
        ids[id] = object.Handle();
        object.id_ = id;
        if (inScene) {
            scene_.RegisterId(id, object.Handle());
        }
    }
    return true;
}

// Creates and attaches the components in list order and sets their fields. It stops at the first
// error, leaving the earlier components attached for Abandon to remove with the object.
bool SceneBuilder::BuildComponents(GameObject& object, const nlohmann::json& list, const std::string& file,
                                   const std::string& entry, std::size_t scope) {
    if (!list.is_array()) {
        return Fail(file, entry + ".components", "expected an array of components");
    }
    const ComponentRegistry& registry = scene_.GetEngine().Registry();
    for (std::size_t i = 0; i < list.size(); ++i) {
        std::string here = entry + ".components[" + std::to_string(i) + "]";
        const nlohmann::json& item = list[i];
        if (!item.is_object() || !item.contains("type") || !item["type"].is_string()) {
            return Fail(file, here, "expected { \"type\": \"ComponentName\", \"fields\": { ... } }");
        }
        const std::string typeName = item["type"].get<std::string>();
        const ComponentType* type = registry.Find(typeName);
        if (type == nullptr) {
            return Fail(file, here, "unknown component type '" + typeName + "'");
        }
        here += "(" + typeName + ")";
        for (const auto& [key, value] : item.items()) {
            if (key != "type" && key != "fields" && key != "enabled") {
                return Fail(file, here, "unknown member '" + key + "'");
            }
        }
        Component& component = object.Attach(registry.Create(*type));
        // Recorded before the fields are set; WakeAndEnable goes through this list to call Awake
        // once the whole build has succeeded.
        built_.push_back(&component);
        if (item.contains("enabled")) {
            context_.Begin(file, here + ".enabled", scope);
            // Writes the flag directly, so no enable or disable callback runs while the component
            // is half built.
            if (!ReadField(item["enabled"], component.enabled_, context_)) {
                return error_ = context_.Error(), false;
            }
        }
        if (!item.contains("fields")) {
            continue;
        }
        const nlohmann::json& fields = item["fields"];
        if (!fields.is_object()) {
            return Fail(file, here + ".fields", "expected an object of field values");
        }
        for (const auto& [fieldName, value] : fields.items()) {
            const FieldInfo* field = type->FindField(fieldName);
            if (field == nullptr) {
                return Fail(file, here, "unknown field '" + fieldName + "'");
            }
            // Gives paths such as "objects[0]/Player.components[1](Mover).speed". The scope goes
            // along so that a reference in this field is later looked up among the right ids.
            context_.Begin(file, here + "." + fieldName, scope);
            if (!field->set(component, value, context_)) {
                error_ = context_.Error();
                return false;
            }
        }
    }
    return true;
}

// Entry point for a template that is the top of a build. Nested instances go straight to
// BuildTemplateAt and stay out of roots_, since their enclosing object covers them.
ObjectHandle SceneBuilder::BuildTemplate(std::string_view name, ObjectHandle parent,
                                         const nlohmann::json* placement, const std::string& placementFile,
                                         const std::string& entry) {
    const ObjectHandle root = BuildTemplateAt(name, parent, placement, placementFile, entry, 1);
    if (root.IsSet()) {
        roots_.push_back(root);
    }
    return root;
}

ObjectHandle SceneBuilder::BuildTemplateAt(std::string_view name, ObjectHandle parent,
                                           const nlohmann::json* placement, const std::string& placementFile,
                                           const std::string& entry, int depth) {
    const TemplateLibrary::Entry* templ = scene_.GetEngine().Templates().Find(name);
    if (templ == nullptr) {
        return Fail(placementFile, entry, "unknown template '" + std::string(name) + "'"), ObjectHandle{};
    }
    // Taken before the push, so it is the index of the new scope; scopes_.size() will have moved
    // on if the template contains other templates.
    const std::size_t scope = scopes_.size();
    scopes_.push_back({{}, false, {}});
    // Errors inside the template name the template's file and start at its root, while errors in
    // the overrides below name the placement's file.
    const ObjectHandle root = BuildObject(*templ->root, parent, templ->file, "", scope, depth);
    scopes_[scope].root = root;
    if (!error_ && root.IsSet() && placement != nullptr) {
        // The placement's id belongs to the enclosing scope; the caller records it.
        nlohmann::json overrides = *placement;
        overrides.erase("template");
        // Left in, the id would be entered in the template's own scope by ApplyPlacement, where
        // the enclosing file's references could not find it.
        overrides.erase("id");
        ApplyPlacement(*scene_.Get(root), overrides, placementFile, entry, scope, false);
    }
    return root;
}

// Understands "#gun" as the id "gun" in this scope, in both kinds of scope. Other text is a path:
// from the scene's roots for a scene file, or from the instance's root for a template, where "."
// is the root itself. Starting at the root means a placement that renames it does not break the
// template's references.
ObjectHandle SceneBuilder::FindInScope(const Scope& scope, const std::string& text) const {
    if (!text.empty() && text[0] == '#') {
        const auto it = scope.ids.find(text.substr(1));
        return it == scope.ids.end() ? ObjectHandle{} : it->second;
    }
    if (scope.isScene) {
        return scene_.Find(text);
    }
    if (text == ".") {
        return scope.root;
    }
    const GameObject* root = scene_.Get(scope.root);
    return root != nullptr ? root->GetTransform().Find(text) : ObjectHandle{};
}

// Binds the collected references in order and stops at the first that fails. Must run before
// WakeAndEnable, so that Awake finds its references set.
ContentStatus SceneBuilder::Resolve() {
    for (const PendingReference& reference : references_) {
        if (error_) {
            break;
        }
        const ObjectHandle target = FindInScope(scopes_[reference.scope], reference.text);
        if (!target.IsSet()) {
            Fail(reference.file, reference.entry, "no object '" + reference.text + "'");
            break;
        }
        const ObjectRef object(scene_, target);
        // A set object pointer marks a plain object reference, which needs no more than the
        // target. Otherwise the field wants a component, and match has to find one on the target
        // before it is bound.
        if (reference.object != nullptr) {
            *reference.object = object;
            continue;
        }
        if (reference.match(*scene_.Get(target)) == nullptr) {
            Fail(reference.file, reference.entry,
                 "the object '" + reference.text + "' has no component of the type this field needs");
            break;
        }
        reference.component->Bind(object);
    }
    return Status();
}

// Works in passes over the whole build, not object by object, so that Awake has run throughout
// before activation spreads from the roots. Call it only after Resolve has succeeded.
void SceneBuilder::WakeAndEnable() {
    for (ObjectHandle handle : objects_) {
        if (GameObject* object = scene_.Get(handle)) {
            object->placed_ = true;
        }
    }
    // Awake may destroy or build objects; the pointers stay valid until the end of the frame.
    for (std::size_t i = 0; i < built_.size(); ++i) {
        Component& component = *built_[i];
        // An earlier Awake may already have woken this component or torn its object down. The flag
        // is set before the call so that a nested pass reaching the same component does not wake
        // it twice.
        if (!component.awake_ && !component.Object().tornDown_) {
            component.awake_ = true;
            component.Awake();
        }
    }
    for (ObjectHandle root : roots_) {
        if (GameObject* object = scene_.Get(root)) {
            // Starts from the parent's state, so an instance placed under an inactive parent does
            // not become active.
            object->PropagateActive(object->ParentActiveInHierarchy());
        }
    }
    // Catches components whose object Awake already activated while some of them were not awake yet.
    for (Component* component : built_) {
        // Called for each built component, including those enabled just above, so CallEnable has
        // to pass over the ones that need nothing.
        component->Object().CallEnable(*component);
    }
}

void SceneBuilder::Abandon() {
    for (ObjectHandle root : roots_) {
        if (GameObject* object = scene_.Get(root)) {
            scene_.MarkForDestruction(*object);
        }
    }
    // A failed root may not have been recorded in roots_; its objects are all in objects_.
    for (ObjectHandle handle : objects_) {
        if (GameObject* object = scene_.Get(handle)) {
            // Objects with a living parent are skipped, because destroying the parent takes its
            // descendants along.
            if (!scene_.Get(object->GetTransform().Parent())) {
                scene_.MarkForDestruction(*object);
            }
        }
    }
}

// All or nothing for the new objects: a parse error returns before any are created, and a build or
// reference error removes those already made. Objects that were in the scene before are not rolled
// back or replaced.
ContentStatus LoadSceneText(Scene& scene, std::string_view jsonText, const std::string& file) {
    nlohmann::json document;
    if (ContentStatus parsed = ParseContentJson(jsonText, file, document); !parsed) {
        return parsed;
    }
    SceneBuilder builder(scene);
    ContentStatus status = builder.BuildScene(document, file);
    if (status) {
        status = builder.Resolve();
    }
    if (!status) {
        builder.Abandon();
        // Frees the abandoned objects now instead of at the end of the frame. It handles the
        // scene's whole pending list, so objects marked earlier go too.
        scene.DestroyPending();
        return status;
    }
    builder.WakeAndEnable();
    return {};
}

ContentStatus LoadSceneFile(Scene& scene, const std::filesystem::path& file) {
    std::string text;
    if (ContentStatus read = ReadContentFile(file, text); !read) {
        return read;
    }
    return LoadSceneText(scene, text, file.string());
}

// Trial build that is discarded whether it succeeds or not. Building and resolving exercise the
// component types, fields and references, while Awake is never reached, so no game code in
// callbacks runs.
ContentStatus CheckTemplate(Scene& scene, std::string_view name) {
    SceneBuilder builder(scene);
    builder.BuildTemplate(name, {}, nullptr, "", std::string(name));
    ContentStatus status = builder.Status();
    if (status) {
        status = builder.Resolve();
    }
    builder.Abandon();
    scene.DestroyPending();
    return status;
}

// With `active` false the root is built inactive through a one-member placement. Its components
// still get Awake, which does not depend on activity, but the instance is not enabled.
ObjectHandle InstantiateTemplate(Scene& scene, std::string_view name, ObjectHandle parent, Vec2 worldPosition,
                                 float worldRotation, bool active) {
    if (!scene.GetEngine().Templates().Contains(name)) {
        LogError("Instantiate: unknown template '" + std::string(name) + "'");
        return {};
    }
    SceneBuilder builder(scene);
    static const nlohmann::json inactive = {{"active", false}};
    const ObjectHandle root =
        builder.BuildTemplate(name, parent, active ? nullptr : &inactive, "Instantiate", std::string(name));
    ContentStatus status = builder.Status();
    if (status) {
        status = builder.Resolve();
    }
    if (!status) {
        LogError("cannot instantiate template '" + std::string(name) + "': " + status.Error().Message());
        // Only marks the objects, without DestroyPending as in LoadSceneText: this can be called
        // from a component in the middle of a frame, when other marked objects may still be in
        // use.
        builder.Abandon();
        return {};
    }
    // The world position and rotation replace those the template gives its root. They are set
    // before waking, so Awake and OnEnable already see the final placement.
    Transform& transform = scene.Get(root)->GetTransform();
    transform.SetPosition(worldPosition);
    transform.SetRotation(worldRotation);
    builder.WakeAndEnable();
    return root;
}

}  // namespace engine
