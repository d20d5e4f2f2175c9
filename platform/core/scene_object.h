#pragma once
// A scene object: name, tag, layer, active flag, transform and components. Objects are made and
// owned by a Scene (Scene::CreateObject, Engine::Instantiate) and removed at the end of the frame
// in which they are destroyed. Activity is inherited: an object is active in the hierarchy when
// it and all its parents are active.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/message.h"
#include "platform/core/tracked.h"

namespace sw {

class Scene;
class Engine;
class SceneContext;
class SceneObject;

// Told when a watched object's world pose may have changed: once, until it watches again. An
// object has few listeners (the render world's grid, the physics world's broadphase).
class MoveListener {
 public:
  virtual void Moved(SceneObject& object) = 0;

 protected:
  ~MoveListener() = default;
};

class SceneObject : public Tracked {
 public:
  SceneObject(const SceneObject&) = delete;
  ~SceneObject() override;

  const std::string& Name() const { return name_; }
  void SetName(std::string name);
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int Layer() const { return layer_; }
  void SetLayer(int layer);  // 0..31

  bool IsActiveSelf() const { return active_self_; }
  bool IsActiveInHierarchy() const { return active_in_hierarchy_; }
  void SetActive(bool active);
  bool IsDestroyed() const { return destroy_pending_; }

  Scene& GetScene() const { return *scene_; }
  Engine& GetEngine() const;
  const SceneContext& Context() const;

  // Transform. Local values are relative to the parent; world values to the scene.
  Vec3 LocalPosition() const { return local_position_; }
  Quat LocalRotation() const { return local_rotation_; }
  Vec3 LocalScale() const { return local_scale_; }
  void SetLocalPosition(Vec3 position);
  void SetLocalRotation(Quat rotation);
  void SetLocalScale(Vec3 scale);
  Vec3 Position() const;
  Quat Rotation() const;
  Vec3 LossyScale() const;
  void SetPosition(Vec3 position);
  void SetRotation(Quat rotation);
  void SetPositionAndRotation(Vec3 position, Quat rotation);
  const Mat4& WorldMatrix() const;
  // Changes whenever the world pose may have changed (this object's or a parent's transform was
  // set to a different value); equal numbers mean an unchanged WorldMatrix.
  uint64_t WorldVersion() const;
  // Tells `listener` the next time this object's world pose may change (it or a parent is
  // moved), once; watching again re-arms it. Each listener is told on its own.
  void WatchMoves(MoveListener* listener);
  void StopWatchingMoves(MoveListener* listener);
  Vec3 Forward() const { return Rotation() * kForward; }
  Vec3 Right() const { return Rotation() * kRight; }
  Vec3 Up() const { return Rotation() * kUp; }
  Vec3 TransformPoint(Vec3 local) const;
  Vec3 InverseTransformPoint(Vec3 world) const;
  void Translate(Vec3 delta_world) { SetPosition(Position() + delta_world); }
  void LookAt(Vec3 target, Vec3 up = kUp);

  // Hierarchy. SetParent keeps the world pose unless keep_world is false.
  SceneObject* Parent() const { return parent_; }
  const std::vector<SceneObject*>& Children() const { return children_; }
  SceneObject* Child(size_t index) const;
  size_t ChildCount() const { return children_.size(); }
  void SetParent(SceneObject* parent, bool keep_world = true);
  SceneObject& Root();
  // A descendant by path of names ("Body/Door_L"), active or not; nullptr when absent.
  SceneObject* FindChild(std::string_view path) const;
  bool IsChildOf(const SceneObject& ancestor) const;

  // Components.
  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *component;
    Attach(std::move(component));
    return ref;
  }
  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_) {
      if (c->destroy_pending_) continue;
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_) {
      if (c->destroy_pending_) continue;
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    return out;
  }
  // This object first, then its descendants depth first; inactive ones only when asked.
  template <class T>
  T* GetComponentInChildren(bool include_inactive = false) const {
    if (!include_inactive && !active_in_hierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (SceneObject* child : children_) {
      if (T* t = child->GetComponentInChildren<T>(include_inactive)) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool include_inactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, include_inactive);
    return out;
  }
  // This object first, then its parents.
  template <class T>
  T* GetComponentInParent() const {
    for (const SceneObject* o = this; o; o = o->parent_) {
      if (T* t = o->GetComponent<T>()) return t;
    }
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

  // Calls `method` on every component of this object that binds it; no receiver is required.
  void SendMessage(std::string_view method, const MessageArg& arg = {});

  // Removes the object and its subtree at the end of the frame.
  void Destroy();

  // Changes whenever any object or component anywhere is made, destroyed, freed or moved in a
  // hierarchy: caches of what trees hold compare it to know they are stale.
  static uint64_t TreeVersion();
  static void MarkTreeChanged();
  // Survives scene changes (a root object only; a child is made root first).
  void MarkPersistent();

 private:
  friend class Scene;
  // `reserved` is a slot reserved for this object, or empty for a fresh one.
  SceneObject(Scene& scene, std::string name, uint64_t serial, SlotId reserved);

  void Attach(std::unique_ptr<Component> component);
  void MarkWorldDirty();
  // Brings the cached world matrix, rotation and scale up to date.
  void RefreshWorld() const;
  void UpdateHierarchyActivity();
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool include_inactive) const {
    if (!include_inactive && !active_in_hierarchy_) return;
    for (T* t : GetComponents<T>())
      out.push_back(t);
    for (SceneObject* child : children_)
      child->CollectInChildren<T>(out, include_inactive);
  }

  Scene* scene_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  uint64_t serial_;  // creation order across the engine
  bool active_self_ = true;
  bool active_in_hierarchy_ = false;
  bool destroy_pending_ = false;

  Vec3 local_position_{0.0f};
  Quat local_rotation_{1.0f, 0.0f, 0.0f, 0.0f};
  Vec3 local_scale_{1.0f};
  mutable Mat4 world_matrix_{1.0f};
  mutable Quat world_rotation_{1.0f, 0.0f, 0.0f, 0.0f};
  mutable Vec3 world_scale_{1.0f};
  mutable uint64_t world_version_ = 0;
  mutable bool world_dirty_ = true;
  struct MoveWatch {
    MoveListener* listener;
    bool noted;
  };
  std::vector<MoveWatch> move_watches_;

  SceneObject* parent_ = nullptr;
  std::vector<SceneObject*> children_;
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace sw
