#pragma once
// The engine: one clock, the scenes, and the subsystems, run in the frame order written once in
// RunFrame. A backend (headless or desktop) feeds input, calls RunFrame and draws. Scenes and
// their components reach the engine's parts through its SceneContext.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/core/clock.h"
#include "platform/core/routine.h"
#include "platform/core/scene.h"
#include "platform/core/scene_context.h"
#include "platform/core/timed_calls.h"

namespace sw {

class PhysicsWorld;
class TweenSystem;
class Input;
class UiSystem;
class AudioSystem;
class SaveStore;
class Services;
class RenderWorld;

using SceneBuilder = std::function<void(Scene&)>;

// An asynchronous scene load: the scene's builder runs in the frame after the request and its
// build steps (Scene::AddBuildStep) one per frame after that; once built it is switched to in
// the next frame, when activation is allowed.
struct SceneLoadOperation {
  std::string name;
  float progress = 0.0f;  // rises as the build goes; 0.9 once built, 1 once switched to
  bool allow_activation = true;
  bool IsDone() const { return progress >= 1.0f; }
};

class Engine {
 public:
  Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;
  ~Engine();

  Clock& Time() { return clock_; }
  const Clock& Time() const { return clock_; }
  TimedCalls& Calls() { return calls_; }
  RoutineScheduler& Routines() { return routines_; }
  PhysicsWorld& Physics() { return *physics_; }
  TweenSystem& Tweens() { return *tweens_; }
  Input& GetInput() { return *input_; }
  UiSystem& Ui() { return *ui_; }
  AudioSystem& Audio() { return *audio_; }
  RenderWorld& Render() { return *render_; }
  const RenderWorld& Render() const { return *render_; }
  SaveStore& Store() { return *store_; }
  void SetStore(std::unique_ptr<SaveStore> store);
  Services& Platform() { return *services_; }
  void SetServices(std::unique_ptr<Services> services);
  const SceneContext& Context() const { return context_; }

  // Scenes. A builder registered twice under one name is a programming error.
  void RegisterScene(std::string name, SceneBuilder builder);
  bool HasScene(std::string_view name) const;
  // Carried out at the start of the next frame. An unknown name logs and keeps the scene.
  void LoadScene(std::string_view name);
  std::shared_ptr<SceneLoadOperation> LoadSceneAsync(std::string_view name);
  // Builds a scene now, outside the frame loop (start-up, tests).
  void LoadSceneNow(std::string_view name);
  Scene& ActiveScene() { return *active_; }
  Scene& PersistentScene() { return *persistent_; }

  // Lookups and creation across the active and the persistent scene.
  SceneObject* Find(std::string_view name) const;
  SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
  SceneObject& Instantiate(const SceneObject& original, SceneObject* parent = nullptr);
  SceneObject& Instantiate(const SceneObject& original, Vec3 position, Quat rotation,
                           SceneObject* parent = nullptr);

  // One frame of `unscaled_delta_s` real seconds.
  void RunFrame(float unscaled_delta_s);
  // Called at the end of each frame to draw it.
  void SetDrawCallback(std::function<void(Engine&)> draw) { draw_ = std::move(draw); }
  // Called each time a scene has been switched to, before its create hooks, so that what they
  // do follows the switch.
  void SetSceneListener(std::function<void(const Scene&)> listener) {
    scene_listener_ = std::move(listener);
  }

 private:
  void CarryOutSceneChange();
  void SwitchTo(std::unique_ptr<Scene> scene);
  // The builder only; BuildWhole runs its steps too.
  std::unique_ptr<Scene> Build(const std::string& name);
  std::unique_ptr<Scene> BuildWhole(const std::string& name);
  template <class Hook>
  void ForEachStarted(Component::RepeatingHook which, Hook hook);
  void RunStartHooks();

  Clock clock_;
  TimedCalls calls_;
  RoutineScheduler routines_;
  std::unique_ptr<PhysicsWorld> physics_;
  std::unique_ptr<TweenSystem> tweens_;
  std::unique_ptr<Input> input_;
  std::unique_ptr<UiSystem> ui_;
  std::unique_ptr<AudioSystem> audio_;
  std::unique_ptr<RenderWorld> render_;
  std::unique_ptr<SaveStore> store_;
  std::unique_ptr<Services> services_;
  SceneContext context_;

  std::unordered_map<std::string, SceneBuilder> builders_;
  std::unique_ptr<Scene> persistent_;
  std::unique_ptr<Scene> active_;
  std::string pending_load_;
  std::shared_ptr<SceneLoadOperation> pending_async_;
  std::unique_ptr<Scene> staged_;
  std::function<void(Engine&)> draw_;
  std::function<void(const Scene&)> scene_listener_;
};

}  // namespace sw
