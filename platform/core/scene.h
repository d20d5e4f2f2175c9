#pragma once
// A scene: the objects of one loaded scene (or of the persistent set), in creation order, with
// the index that serves lookups by name. Hooks of objects made between BeginBatch and EndBatch
// (a scene build, an instantiation) wait for EndBatch, so every create hook of the batch runs
// before any start hook and sees the whole batch.

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/scene_context.h"
#include "platform/core/scene_object.h"

namespace sw {

class Scene {
 public:
  Scene(const SceneContext& context, std::string name);
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;
  // Unloads: disable and destroy hooks of every object, then frees them.
  ~Scene();

  const std::string& Name() const { return name_; }
  const SceneContext& Context() const { return *context_; }
  Engine& GetEngine() const { return context_->GetEngine(); }

  SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
  // Copies `original` and its subtree (components included) under `parent`, or as a root of
  // this scene. Handles inside the copy that pointed into the original subtree point into the
  // copy. The copy keeps the original's local pose.
  SceneObject& Instantiate(const SceneObject& original, SceneObject* parent = nullptr);

  // The first-created object with this exact name that is active in the hierarchy.
  SceneObject* Find(std::string_view name) const;
  // Every object with this exact name, active or not, in creation order.
  std::vector<SceneObject*> FindAll(std::string_view name) const;
  // The first-created active object with this tag (a scan: for set-up code, not per frame).
  SceneObject* FindWithTag(std::string_view tag) const;
  std::vector<SceneObject*> Roots() const;

  // Creation order, including objects waiting for removal.
  const std::vector<std::unique_ptr<SceneObject>>& Objects() const { return objects_; }
  size_t ObjectCount() const { return objects_.size(); }

  void BeginBatch();
  void EndBatch();
  bool InBatch() const { return batch_depth_ > 0; }

  // Work of a scene's build that may wait for a later frame, so that a heavy scene loaded behind
  // a loading screen never stalls one frame with all of it. An asynchronous load runs one step
  // per frame (steps may add more, which run after those already waiting); every other load
  // runs them all before the switch. Steps run in the build's batch, in the order they came.
  void AddBuildStep(std::function<void()> step);
  size_t BuildStepsLeft() const { return build_steps_.size(); }
  size_t BuildStepsRun() const { return build_steps_run_; }
  void RunBuildStep();

  // Engine side.
  // Started components that use a repeating hook, in hook order (objects by creation, then
  // component order); rebuilt when components come, start or go. Entries stay valid until
  // RemoveDestroyed.
  const std::vector<Component*>& HookList(Component::RepeatingHook hook);
  void InvalidateHookLists() { hook_lists_dirty_ = true; }
  // Components enabled since the last call that have not started, in the order they were
  // enabled.
  std::vector<Ref<Component>> TakePendingStarts() { return std::exchange(pending_starts_, {}); }
  void RemoveDestroyed();
  bool HasPendingRemovals() const { return removals_pending_; }
  // Moves `root` and its subtree into `target` (persistence across scene changes).
  void MoveTo(SceneObject& root, Scene& target);

 private:
  friend class SceneObject;
  friend class Component;

  void Index(SceneObject& object);
  void Unindex(SceneObject& object);
  void ActivateComponents(SceneObject& object);
  void ActivateComponent(Component& component);
  void DeactivateComponent(Component& component);
  void DestroyComponent(Component& component);
  SceneObject& MakeObject(std::string name, SceneObject* parent, SlotId reserved);
  SceneObject& CopyTree(const SceneObject& original, SceneObject* parent, const CloneMap& map);

  const SceneContext* context_;
  std::string name_;
  std::vector<std::unique_ptr<SceneObject>> objects_;
  std::unordered_map<std::string, std::vector<SceneObject*>> by_name_;  // creation order
  int batch_depth_ = 0;
  std::vector<Ref<SceneObject>> batch_;
  bool removals_pending_ = false;
  bool hook_lists_dirty_ = true;
  bool hook_sleepers_ = false;  // a listed component went to sleep since the lists were read
  std::vector<Component*> step_list_, update_list_, late_update_list_;
  std::vector<Ref<Component>> pending_starts_;
  std::deque<std::function<void()>> build_steps_;
  size_t build_steps_run_ = 0;
};

}  // namespace sw
