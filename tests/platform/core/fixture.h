#pragma once
// A fresh engine stepped by the headless backend, and a component that records its hooks.

#include <string>
#include <vector>

#include "platform/backend/headless.h"
#include "platform/core/scene.h"
#include "platform/engine/engine.h"

namespace sw::test {

using Journal = std::vector<std::string>;

struct EngineFixture {
  Journal journal;  // before the engine: hooks still write to it while the engine shuts down
  Engine engine;
  HeadlessBackend backend{engine};
  Scene& scene() { return engine.ActiveScene(); }
  SceneObject& Make(std::string name, SceneObject* parent = nullptr) {
    return engine.CreateObject(std::move(name), parent);
  }
};

// Appends "<label>.<hook>" to a shared journal for every hook it gets.
class Recorder : public Behaviour<Recorder> {
 public:
  Recorder(std::vector<std::string>* journal, std::string label)
      : journal_(journal), label_(std::move(label)) {}

  void OnCreate() override { Note("create"); }
  void OnEnable() override { Note("enable"); }
  void OnDisable() override { Note("disable"); }
  void OnStart() override { Note("start"); }
  void OnStep() override { Note("step"); }
  void OnUpdate() override { Note("update"); }
  void OnLateUpdate() override { Note("late"); }
  void OnDestroy() override { Note("destroy"); }

  static void BindMethods(MethodTable<Recorder>& table) {
    table.Add("Ping", &Recorder::Ping);
    table.Add("Count", &Recorder::Count);
  }
  void Ping() { Note("ping"); }
  void Count(int n) { Note("count" + std::to_string(n)); }

 private:
  void Note(const std::string& hook) { journal_->push_back(label_ + "." + hook); }
  std::vector<std::string>* journal_;
  std::string label_;
};

}  // namespace sw::test
