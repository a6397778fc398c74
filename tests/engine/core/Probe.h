// Probe: a test component that writes every engine callback it receives, as "name:Callback", into a
// shared journal, so tests can check the order of callbacks across objects.
#pragma once

#include <string>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"

namespace engine::testing {

class Probe : public Component {
  public:
    static std::vector<std::string>* journal;

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnTriggerEnter2D(ObjectHandle other) override { Note("TriggerEnter " + NameOf(other)); }
    void OnTriggerExit2D(ObjectHandle other) override { Note("TriggerExit " + NameOf(other)); }
    void OnCollisionEnter2D(ObjectHandle other) override { Note("CollisionEnter " + NameOf(other)); }
    void OnApplicationPause(bool paused) override { Note(paused ? "Pause" : "Resume"); }

    std::string label;  // content field "Label"; the object's name when empty

  private:
    std::string NameOf(ObjectHandle other) const {
        const GameObject* object = GetScene().Get(other);
        return object != nullptr ? object->Name() : "<gone>";
    }
    void Note(const std::string& what) const {
        if (journal != nullptr) {
            journal->push_back((label.empty() ? Object().Name() : label) + ":" + what);
        }
    }
};

inline std::vector<std::string>* Probe::journal = nullptr;

inline void RegisterProbe(ComponentRegistry& registry) {
    registry.Register<Probe>("Probe", [](Fields<Probe>& f) { f.Field("Label", &Probe::label); });
}

// Keeps the journal pointed at a test's vector for the test's duration.
class JournalScope {
  public:
    explicit JournalScope(std::vector<std::string>& entries) { Probe::journal = &entries; }
    ~JournalScope() { Probe::journal = nullptr; }
};

}  // namespace engine::testing
