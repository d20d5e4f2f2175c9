/*
 * Owns the objects of a scene and decides when their components' hooks run. Objects are made or
 * copied in creation order and indexed by name. Their first hooks run at once, or at the outermost
 * EndBatch while a batch is open. Destroyed objects are only marked and stay in place until
 * RemoveDestroyed runs their last hooks and frees them. The object and name lists stay sorted by
 * serial, which lookups and hook order rely on.
 */
#include "platform/core/scene.h"

#include <algorithm>

#include "platform/core/clone_map.h"
#include "platform/core/log.h"
#include "platform/core/routine.h"
#include "platform/core/timed_calls.h"

namespace sw {
namespace {

// One counter serves all scenes, so serials stay comparable when MoveTo merges objects into
// another scene. The first is 1.
uint64_t NextSerial() {
  static uint64_t serial = 0;
  return ++serial;
}

// Adds the whole subtree before anything is copied, so a handle to a part copied later can already
// be mapped. Parts waiting for removal are added too, though CopyTree skips them.
void AddSubtreeIds(const SceneObject& object, CloneMap& map) {
  map.Add(object.Id());
  for (const auto& c : object.Components())
    map.Add(c->Id());
  for (const SceneObject* child : object.Children())
    AddSubtreeIds(*child, map);
}

}  // namespace

Scene::Scene(const SceneContext& context, std::string name)
    : context_(&context), name_(std::move(name)) {}

// The disable pass ends before the first destroy hook, and nothing is freed until both are over,
// so hooks can still reach other objects.
Scene::~Scene() {
  SceneObject::MarkTreeChanged();
  for (auto& object : objects_) {
    if (object->active_in_hierarchy_ && !object->destroy_pending_) {
      for (auto& c : object->components_)
        DeactivateComponent(*c);
    }
  }
  for (auto& object : objects_) {
    for (auto& c : object->components_)
      DestroyComponent(*c);
  }
  SceneObject::MarkTreeChanged();
}

SceneObject& Scene::CreateObject(std::string name, SceneObject* parent) {
  return MakeObject(std::move(name), parent, SlotId{});
}

SceneObject& Scene::MakeObject(std::string name, SceneObject* parent, SlotId reserved) {
  auto object =
      std::unique_ptr<SceneObject>(new SceneObject(*this, std::move(name), NextSerial(), reserved));
  SceneObject& ref = *object;
  // A new serial is higher than all earlier ones, so appending keeps objects_ sorted.
  objects_.push_back(std::move(object));
  SceneObject::MarkTreeChanged();
  Index(ref);
  if (InBatch()) batch_.emplace_back(&ref);
  if (parent) {
    ref.parent_ = parent;
    parent->children_.push_back(&ref);
  }
  ref.active_in_hierarchy_ = !parent || parent->active_in_hierarchy_;
  return ref;
}

SceneObject& Scene::Instantiate(const SceneObject& original, SceneObject* parent) {
  // Inside an open batch the copy's hooks wait for the outer EndBatch; otherwise they have run
  // before the copy is returned.
  BeginBatch();
  SceneObject* copy = nullptr;
  {
    // Only handles copied along with the tree are remapped: the map is gone before any hook of
    // the copy runs and copies handles of its own.
    CloneMap map;
    AddSubtreeIds(original, map);
    copy = &CopyTree(original, parent, map);
  }
  EndBatch();
  return *copy;
}

SceneObject& Scene::CopyTree(const SceneObject& original, SceneObject* parent,
                             const CloneMap& map) {
  // The copy takes the slot reserved for it, so handles to the original are remapped to it.
  SceneObject& ref = MakeObject(original.name_, parent, map.Map(original.Id()));
  ref.tag_ = original.tag_;
  ref.layer_ = original.layer_;
  ref.local_position_ = original.local_position_;
  ref.local_rotation_ = original.local_rotation_;
  ref.local_scale_ = original.local_scale_;
  ref.active_self_ = original.active_self_;
  // Parents are copied before their children, so the parent's state is already final here.
  ref.active_in_hierarchy_ = ref.active_self_ && (!parent || parent->active_in_hierarchy_);
  for (const auto& c : original.components_) {
    if (c->destroy_pending_) continue;
    auto clone = c->Clone();
    clone->object_ = &ref;
    ref.components_.push_back(std::move(clone));
    hook_lists_dirty_ = true;
  }
  for (const SceneObject* child : original.children_) {
    if (!child->destroy_pending_) CopyTree(*child, &ref, map);
  }
  return ref;
}

SceneObject* Scene::Find(std::string_view name) const {
  const auto it = by_name_.find(std::string(name));
  if (it == by_name_.end()) return nullptr;
  for (SceneObject* object : it->second) {
    if (object->active_in_hierarchy_ && !object->destroy_pending_) return object;
  }
  return nullptr;
}

std::vector<SceneObject*> Scene::FindAll(std::string_view name) const {
  const auto it = by_name_.find(std::string(name));
  if (it == by_name_.end()) return {};
  std::vector<SceneObject*> out;
  for (SceneObject* object : it->second) {
    if (!object->destroy_pending_) out.push_back(object);
  }
  return out;
}

SceneObject* Scene::FindWithTag(std::string_view tag) const {
  for (const auto& object : objects_) {
    if (object->active_in_hierarchy_ && !object->destroy_pending_ && object->tag_ == tag) {
      return object.get();
    }
  }
  return nullptr;
}

std::vector<SceneObject*> Scene::Roots() const {
  std::vector<SceneObject*> out;
  for (const auto& object : objects_) {
    if (!object->parent_ && !object->destroy_pending_) out.push_back(object.get());
  }
  return out;
}

void Scene::BeginBatch() {
  ++batch_depth_;
}

// Only the outermost call runs hooks: at depth 2 the first EndBatch leaves 1 and returns, the
// second reaches 0 and activates. Each BeginBatch needs its EndBatch.
void Scene::EndBatch() {
  if (--batch_depth_ > 0) return;
  // Hooks may make more objects (not batched any more); take the list first.
  auto batch = std::move(batch_);
  batch_.clear();
  for (const Ref<SceneObject>& ref : batch) {
    SceneObject* object = ref.Get();
    // Activity is read now, so an object switched off during the batch gets no hooks here.
    if (object && object->active_in_hierarchy_ && !object->destroy_pending_) {
      ActivateComponents(*object);
    }
  }
}

void Scene::AddBuildStep(std::function<void()> step) {
  build_steps_.push_back(std::move(step));
}

void Scene::RunBuildStep() {
  if (build_steps_.empty()) return;
  // The step is moved out and popped before it runs, because it may add steps to this queue.
  std::function<void()> step = std::move(build_steps_.front());
  build_steps_.pop_front();
  ++build_steps_run_;
  step();
}

void Scene::Index(SceneObject& object) {
  auto& list = by_name_[object.name_];
  // Renamed and moved objects arrive late, so the place comes from the serial: with 3 and 9
  // listed, 5 goes between them.
  const auto at = std::upper_bound(
      list.begin(), list.end(), &object,
      [](const SceneObject* a, const SceneObject* b) { return a->serial_ < b->serial_; });
  list.insert(at, &object);
}

// Finds the list through the current name, so it must run before name_ changes.
void Scene::Unindex(SceneObject& object) {
  const auto it = by_name_.find(object.name_);
  if (it == by_name_.end()) return;
  std::erase(it->second, &object);
  if (it->second.empty()) by_name_.erase(it);
}

void Scene::ActivateComponents(SceneObject& object) {
  // A hook may add components to this object; they activate as they are attached.
  const size_t count = object.components_.size();
  for (size_t i = 0; i < count && i < object.components_.size(); ++i) {
    // A hook may have switched the object off; the remaining components wait for its next
    // activation.
    if (!object.active_in_hierarchy_) return;
    ActivateComponent(*object.components_[i]);
  }
}

// OnCreate runs once, even for a disabled component, and may itself disable it, so the enable test
// comes after. Each flag is set before its hook, so a hook that leads back here does not run it
// twice.
void Scene::ActivateComponent(Component& component) {
  if (component.destroy_pending_) return;
  if (!component.created_) {
    component.created_ = true;
    component.OnCreate();
  }
  if (component.enabled_ && !component.on_enable_called_ &&
      component.object_->active_in_hierarchy_) {
    component.on_enable_called_ = true;
    component.OnEnable();
    // Starts are only queued here. A component switched off and on again before its start is
    // queued again.
    if (!component.started_) pending_starts_.emplace_back(&component);
  }
}

void Scene::DeactivateComponent(Component& component) {
  if (!component.on_enable_called_) return;
  component.on_enable_called_ = false;
  // Stopped routines do not go on when the component is enabled again. Timed calls are left until
  // DestroyComponent.
  context_->Routines().StopAll(&component);
  component.OnDisable();
}

// Stops routines here too, because DeactivateComponent returns early for a component that was not
// enabled. One never created gets no destroy hook.
void Scene::DestroyComponent(Component& component) {
  context_->Routines().StopAll(&component);
  context_->Calls().CancelAll(component);
  if (component.created_) component.OnDestroy();
}

// Refreshes all three lists whichever one is asked for, because they share the two flags.
const std::vector<Component*>& Scene::HookList(Component::RepeatingHook hook) {
  if (hook_lists_dirty_) {
    hook_lists_dirty_ = false;
    step_list_.clear();
    update_list_.clear();
    late_update_list_.clear();
    for (const auto& object : objects_) {
      for (const auto& c : object->components_) {
        if (!c->started_) continue;
        if (c->UsesHook(Component::kStepHook)) step_list_.push_back(c.get());
        if (c->UsesHook(Component::kUpdateHook)) update_list_.push_back(c.get());
        if (c->UsesHook(Component::kLateUpdateHook)) late_update_list_.push_back(c.get());
      }
    }
  } else if (hook_sleepers_) {
    // Those gone to sleep leave the lists in place; they keep their order.
    auto drop = [](std::vector<Component*>& list, Component::RepeatingHook which) {
      // This can only shrink a list; a component that should come back needs the full rebuild
      // above.
      std::erase_if(list, [&](const Component* c) { return !c->UsesHook(which); });
    };
    drop(step_list_, Component::kStepHook);
    drop(update_list_, Component::kUpdateHook);
    drop(late_update_list_, Component::kLateUpdateHook);
  }
  hook_sleepers_ = false;
  switch (hook) {
    case Component::kStepHook:
      return step_list_;
    case Component::kUpdateHook:
      return update_list_;
    case Component::kLateUpdateHook:
      break;
  }
  return late_update_list_;
}

void Scene::RemoveDestroyed() {
  if (!removals_pending_) return;
  // Cleared first, so a Destroy from a hook below asks for another pass.
  removals_pending_ = false;
  hook_lists_dirty_ = true;
  SceneObject::MarkTreeChanged();
  // Hooks first, while every object is still in place, then free.
  for (size_t i = 0; i < objects_.size(); ++i) {
    SceneObject& object = *objects_[i];
    for (size_t k = 0; k < object.components_.size(); ++k) {
      Component& c = *object.components_[k];
      if (!object.destroy_pending_ && !c.destroy_pending_) continue;
      DeactivateComponent(c);
      DestroyComponent(c);
    }
  }
  for (auto& object : objects_) {
    std::erase_if(object->components_, [&](const std::unique_ptr<Component>& c) {
      return object->destroy_pending_ || c->destroy_pending_;
    });
  }
  for (auto& object : objects_) {
    if (!object->destroy_pending_) continue;
    Unindex(*object);
    if (object->parent_ && !object->parent_->destroy_pending_) {
      std::erase(object->parent_->children_, object.get());
    }
  }
  std::erase_if(objects_,
                [](const std::unique_ptr<SceneObject>& o) { return o->destroy_pending_; });
}

// Needs a root without a parent, or the tree would span two scenes; MarkPersistent detaches it
// first. No hook runs.
void Scene::MoveTo(SceneObject& root, Scene& target) {
  if (&target == this) return;
  SceneObject::MarkTreeChanged();
  std::vector<SceneObject*> subtree{&root};
  for (size_t i = 0; i < subtree.size(); ++i) {
    for (SceneObject* child : subtree[i]->children_)
      subtree.push_back(child);
  }
  for (SceneObject* object : subtree) {
    const auto it = std::find_if(objects_.begin(), objects_.end(),
                                 [&](const auto& o) { return o.get() == object; });
    Unindex(*object);
    object->scene_ = &target;
    target.Index(*object);
    // With serials 2 and 8 in the target, 5 lands between them, keeping creation order.
    const auto at = std::upper_bound(
        target.objects_.begin(), target.objects_.end(), object,
        [](const SceneObject* a, const auto& b) { return a->serial_ < b->serial_; });
    target.objects_.insert(at, std::move(*it));
    objects_.erase(it);
  }
  // An object of the subtree may be waiting for removal, so the target must look too.
  if (removals_pending_) target.removals_pending_ = true;
  hook_lists_dirty_ = true;
  target.hook_lists_dirty_ = true;
}

}  // namespace sw
