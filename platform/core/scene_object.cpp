/*
 * Implements a node of the scene tree: its links, activity, world pose and components. A change to
 * a local value marks the world pose of the subtree dirty and tells the watchers; the next read
 * recomputes it, parents first. An object is active in the hierarchy when it and its parent are,
 * and a change of that runs component hooks through the scene. Destroy only marks the subtree, and
 * the scene frees it later.
 */
#include "platform/core/scene_object.h"

#include <algorithm>
#include <atomic>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/log.h"
#include "platform/core/scene.h"

namespace sw {

SceneObject::SceneObject(Scene& scene, std::string name, uint64_t serial, SlotId reserved)
    : Tracked(reserved), scene_(&scene), name_(std::move(name)), serial_(serial) {}

SceneObject::~SceneObject() = default;

namespace {
std::atomic<uint64_t> tree_version{0};
}

uint64_t SceneObject::TreeVersion() {
  return tree_version.load(std::memory_order_relaxed);
}

// Called when objects, components or parent links change, in whichever scene; the setters for
// pose, name and activity here do not call it.
void SceneObject::MarkTreeChanged() {
  tree_version.fetch_add(1, std::memory_order_relaxed);
}

Engine& SceneObject::GetEngine() const {
  return scene_->GetEngine();
}

const SceneContext& SceneObject::Context() const {
  return scene_->Context();
}

// Unindex needs the old name and Index the new one, so the order matters. The object keeps its
// place by age among its new namesakes.
void SceneObject::SetName(std::string name) {
  scene_->Unindex(*this);
  name_ = std::move(name);
  scene_->Index(*this);
}

void SceneObject::SetLayer(int layer) {
  if (layer < 0 || layer > 31) {
    ReportProgrammingError("SceneObject::SetLayer: layer " + std::to_string(layer) +
                           " outside 0..31 on \"" + name_ + "\"");
    return;
  }
  layer_ = layer;
}

void SceneObject::SetActive(bool active) {
  if (active_self_ == active) return;
  active_self_ = active;
  UpdateHierarchyActivity();
}

void SceneObject::UpdateHierarchyActivity() {
  const bool now = active_self_ && (!parent_ || parent_->active_in_hierarchy_);
  // An unchanged result ends the walk, since the children depend on nothing else above them.
  if (now == active_in_hierarchy_) return;
  active_in_hierarchy_ = now;
  if (!scene_->InBatch() && !destroy_pending_) {
    if (now) {
      scene_->ActivateComponents(*this);
    } else {
      for (size_t i = 0; i < components_.size(); ++i)
        scene_->DeactivateComponent(*components_[i]);
    }
  }
  // Children may be re-parented by a hook above; walk a copy.
  const auto children = children_;
  for (SceneObject* child : children)
    child->UpdateHierarchyActivity();
}

// Each watch gives one call, then stays silent until the listener watches again, which clears
// noted. The pointer is not owned, so a listener must stop watching before it goes away.
void SceneObject::WatchMoves(MoveListener* listener) {
  for (MoveWatch& watch : move_watches_) {
    if (watch.listener == listener) {
      watch.noted = false;
      return;
    }
  }
  move_watches_.push_back({listener, false});
}

void SceneObject::StopWatchingMoves(MoveListener* listener) {
  std::erase_if(move_watches_, [&](const MoveWatch& watch) { return watch.listener == listener; });
}

void SceneObject::MarkWorldDirty() {
  // A dirty object has only dirty descendants, because a refresh starts at the ancestors, so the
  // walk can stop here.
  if (world_dirty_) return;
  world_dirty_ = true;
  // A listener may start watching this object from its call; index, don't iterate.
  for (size_t i = 0; i < move_watches_.size(); ++i) {
    if (move_watches_[i].noted) continue;
    move_watches_[i].noted = true;
    move_watches_[i].listener->Moved(*this);
  }
  for (SceneObject* child : children_)
    child->MarkWorldDirty();
}

// Setting the value an object already has changes nothing, so a body at rest keeps its world
// version and sleeps.
void SceneObject::SetLocalPosition(Vec3 position) {
  if (position == local_position_) return;
  local_position_ = position;
  // Clears the flag so that MarkWorldDirty does not stop at once: a listener that watches again
  // must hear this move even if the pose was not read since the last one.
  world_dirty_ = false;
  MarkWorldDirty();
}

void SceneObject::SetLocalRotation(Quat rotation) {
  rotation = glm::normalize(rotation);
  if (rotation == local_rotation_) return;
  local_rotation_ = rotation;
  world_dirty_ = false;
  MarkWorldDirty();
}

void SceneObject::SetLocalScale(Vec3 scale) {
  if (scale == local_scale_) return;
  local_scale_ = scale;
  world_dirty_ = false;
  MarkWorldDirty();
}

void SceneObject::RefreshWorld() const {
  if (!world_dirty_) return;
  // Scales, then rotates, then moves: unrotated, with scale 2 and position (5, 0, 0), the local
  // point (1, 0, 0) lands on (7, 0, 0).
  const Mat4 local = glm::translate(Mat4(1.0f), local_position_) * glm::mat4_cast(local_rotation_) *
                     glm::scale(Mat4(1.0f), local_scale_);
  if (parent_) {
    parent_->RefreshWorld();
    world_matrix_ = parent_->world_matrix_ * local;
    world_rotation_ = glm::normalize(parent_->world_rotation_ * local_rotation_);
    // Multiplied axis by axis without regard to rotation: under a parent scaled (2, 1, 1), an
    // unscaled child turned 90 degrees about z still reports (2, 1, 1).
    world_scale_ = parent_->world_scale_ * local_scale_;
  } else {
    world_matrix_ = local;
    world_rotation_ = local_rotation_;
    world_scale_ = local_scale_;
  }
  ++world_version_;
  world_dirty_ = false;
}

const Mat4& SceneObject::WorldMatrix() const {
  RefreshWorld();
  return world_matrix_;
}

uint64_t SceneObject::WorldVersion() const {
  RefreshWorld();
  return world_version_;
}

Vec3 SceneObject::Position() const {
  return Vec3(WorldMatrix()[3]);
}

Quat SceneObject::Rotation() const {
  RefreshWorld();
  return world_rotation_;
}

Vec3 SceneObject::LossyScale() const {
  RefreshWorld();
  return world_scale_;
}

void SceneObject::SetPosition(Vec3 position) {
  // With an unrotated parent at (10, 0, 0) and scale 2, world (14, 0, 0) becomes local (2, 0, 0).
  SetLocalPosition(parent_ ? Vec3(glm::inverse(parent_->WorldMatrix()) * Vec4(position, 1.0f))
                           : position);
}

void SceneObject::SetRotation(Quat rotation) {
  SetLocalRotation(parent_ ? glm::inverse(parent_->Rotation()) * rotation : rotation);
}

void SceneObject::SetPositionAndRotation(Vec3 position, Quat rotation) {
  SetPosition(position);
  SetRotation(rotation);
}

Vec3 SceneObject::TransformPoint(Vec3 local) const {
  return Vec3(WorldMatrix() * Vec4(local, 1.0f));
}

Vec3 SceneObject::InverseTransformPoint(Vec3 world) const {
  return Vec3(glm::inverse(WorldMatrix()) * Vec4(world, 1.0f));
}

void SceneObject::LookAt(Vec3 target, Vec3 up) {
  const Vec3 direction = target - Position();
  // This is a squared length: closer than 1e-6 units the rotation stays, as there is no usable
  // direction.
  if (glm::dot(direction, direction) < 1e-12f) return;
  // quatLookAt looks down -z; our forward is +z.
  SetRotation(glm::quatLookAtLH(glm::normalize(direction), up));
}

SceneObject* SceneObject::Child(size_t index) const {
  return index < children_.size() ? children_[index] : nullptr;
}

void SceneObject::SetParent(SceneObject* parent, bool keep_world) {
  if (parent == parent_) return;
  if (parent && (parent == this || parent->IsChildOf(*this))) {
    ReportProgrammingError("SceneObject::SetParent: \"" + name_ + "\" would contain itself");
    return;
  }
  if (parent && &parent->GetScene() != scene_) {
    ReportProgrammingError("SceneObject::SetParent: \"" + name_ + "\" and its new parent \"" +
                           parent->name_ + "\" are in different scenes");
    return;
  }
  // The world pose is read before the links change and set again through the new parent's frame.
  // Without keep_world the local values stay, so the object may jump.
  const Vec3 position = Position();
  const Quat rotation = Rotation();
  const Vec3 scale = LossyScale();
  if (parent_) std::erase(parent_->children_, this);
  MarkTreeChanged();
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  // The new parent's frame counts even where the local values come out unchanged.
  world_dirty_ = false;
  MarkWorldDirty();
  if (keep_world) {
    SetPosition(position);
    SetRotation(rotation);
    const Vec3 parent_scale = parent_ ? parent_->LossyScale() : Vec3(1.0f);
    SetLocalScale(scale / parent_scale);
  }
  // Comes last, so hooks run with the new links and pose in place.
  UpdateHierarchyActivity();
}

SceneObject& SceneObject::Root() {
  SceneObject* o = this;
  while (o->parent_)
    o = o->parent_;
  return *o;
}

// Follows one name per level: "Arm/Hand" takes Arm, then Hand below it. The first child with the
// name is taken with no way back, so a second Arm that holds Hand is not tried. An empty path
// gives null.
SceneObject* SceneObject::FindChild(std::string_view path) const {
  const SceneObject* current = this;
  while (!path.empty()) {
    const size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    const auto it = std::find_if(current->children_.begin(), current->children_.end(),
                                 [&](const SceneObject* c) { return c->name_ == part; });
    if (it == current->children_.end()) return nullptr;
    current = *it;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return current == this ? nullptr : const_cast<SceneObject*>(current);
}

bool SceneObject::IsChildOf(const SceneObject& ancestor) const {
  for (const SceneObject* o = parent_; o; o = o->parent_) {
    if (o == &ancestor) return true;
  }
  return false;
}

// Takes ownership. In an inactive object or a batch, the create hook waits for ActivateComponents.
void SceneObject::Attach(std::unique_ptr<Component> component) {
  component->object_ = this;
  components_.push_back(std::move(component));
  MarkTreeChanged();
  scene_->hook_lists_dirty_ = true;
  if (active_in_hierarchy_ && !scene_->InBatch() && !destroy_pending_) {
    scene_->ActivateComponent(*components_.back());
  }
}

void SceneObject::SendMessage(std::string_view method, const MessageArg& arg) {
  // A receiver may add components; index, don't iterate.
  for (size_t i = 0; i < components_.size(); ++i) {
    Component& c = *components_[i];
    if (!c.destroy_pending_) c.InvokeMethod(method, arg);
  }
}

void SceneObject::Destroy() {
  if (destroy_pending_) return;
  destroy_pending_ = true;
  MarkTreeChanged();
  scene_->removals_pending_ = true;
  for (SceneObject* child : children_)
    child->Destroy();
}

void SceneObject::MarkPersistent() {
  // The old parent stays in its scene and links must not cross scenes, so the object becomes a
  // root first.
  if (parent_) SetParent(nullptr);
  scene_->MoveTo(*this, scene_->Context().PersistentScene());
}

}  // namespace sw
