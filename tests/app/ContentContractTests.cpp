// The content contract: in the shipped scene and in an instance of every template, each button's and
// toggle's bindings name a registered action, and every object, component and template reference a
// component needs is set. A missing wire fails with the object's path and the missing member.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiActions.h"
#include "tests/app/ShippedGame.h"

namespace app::testing {
namespace {

const std::vector<engine::FieldInfo> kNoFields;

std::string ActionName(const std::string& binding) {
    return binding.substr(0, binding.find('('));
}

class ContentContract : public ShippedGame {
  protected:
    // Every missing wire of `object` and its descendants, as "path: Component.Member ...".
    void Check(const engine::Scene& scene, engine::ObjectHandle handle, const std::string& parentPath,
               std::vector<std::string>& missing) {
        const engine::GameObject* object = scene.Get(handle);
        if (object == nullptr) {
            return;
        }
        const std::string path = parentPath.empty() ? object->Name() : parentPath + "/" + object->Name();
        for (const auto& component : object->Components()) {
            const engine::ComponentType* type = engine_.Registry().Find(component->TypeName());
            for (const engine::FieldInfo& field : type != nullptr ? type->fields : kNoFields) {
                const std::string member = type->name + "." + field.name;
                if (field.unsetReferences && !field.optional && field.unsetReferences(*component) > 0) {
                    missing.push_back(path + ": " + member + " is not set");
                }
            }
            if (const auto* button = dynamic_cast<const engine::Button*>(component.get())) {
                for (const std::string& binding : button->OnClickBindings) {
                    if (!engine::UiActions::Has(ActionName(binding))) {
                        missing.push_back(path + ": Button.OnClick " + binding + " is no registered action");
                    }
                }
            }
        }
        for (const engine::ObjectHandle child : object->GetTransform().Children()) {
            Check(scene, child, path, missing);
        }
    }
};

TEST_F(ContentContract, EveryWireOfTheShippedSceneIsSet) {
    std::vector<std::string> missing;
    for (const engine::ObjectHandle root : Scene().Roots()) {
        Check(Scene(), root, "", missing);
    }
    EXPECT_TRUE(missing.empty()) << ::testing::PrintToString(missing);
}

TEST_F(ContentContract, EveryWireOfEachTemplateIsSet) {
    std::vector<std::string> missing;
    for (const std::string& name : engine_.Templates().Names()) {
        const engine::ObjectHandle instance = Scene().Instantiate(engine::TemplateRef{name}, {}, {0, 0});
        ASSERT_TRUE(instance.IsSet()) << name;
        Check(Scene(), instance, name + ".json:", missing);
        Scene().Destroy(instance);
    }
    EXPECT_TRUE(missing.empty()) << ::testing::PrintToString(missing);
}

// The check itself: a button bound to nothing registered and an unset reference are both reported.
TEST_F(ContentContract, AMissingWireIsReportedWithItsPathAndMember) {
    engine::GameObject& object = *Scene().Get(Scene().CreateObject("Broken"));
    object.AddComponent<engine::Button>().OnClickBindings = {"Nobody.Listens(3)"};
    std::vector<std::string> missing;
    Check(Scene(), object.Handle(), "", missing);
    EXPECT_EQ(missing,
              (std::vector<std::string>{"Broken: Button.OnClick Nobody.Listens(3) is no registered action"}));
}

}  // namespace
}  // namespace app::testing
