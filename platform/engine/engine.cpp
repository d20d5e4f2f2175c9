#include "platform/engine/engine.h"

#include "platform/audio/audio_system.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/physics/physics_world.h"
#include "platform/render/render_world.h"
#include "platform/services/services.h"
#include "platform/storage/memory_store.h"
#include "platform/tween/tween_system.h"
#include "platform/ui/ui_system.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace sw {
namespace {

// A level is built from large short-lived arrays (its meshes before they are packed, its
// geometry); the heap keeps their pages after they are freed, for the whole of the level. Once
// the old scene is gone too, hand them back.
void ReturnFreedMemory() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

constexpr float kBuiltProgress = 0.9f;
}  // namespace

Engine::Engine()
    : physics_(std::make_unique<PhysicsWorld>(clock_)),
      tweens_(std::make_unique<TweenSystem>()),
      input_(std::make_unique<Input>()),
      ui_(std::make_unique<UiSystem>(*input_)),
      audio_(std::make_unique<AudioSystem>()),
      render_(std::make_unique<RenderWorld>()),
      store_(std::make_unique<MemoryStore>()),
      services_(std::make_unique<Services>()) {
  audio_->SetClock(&clock_);
  context_.clock_ = &clock_;
  context_.calls_ = &calls_;
  context_.routines_ = &routines_;
  context_.physics_ = physics_.get();
  context_.ui_ = ui_.get();
  context_.input_ = input_.get();
  context_.audio_ = audio_.get();
  context_.render_ = render_.get();
  context_.store_ = store_.get();
  context_.engine_ = this;
  persistent_ = std::make_unique<Scene>(context_, "Persistent");
  active_ = std::make_unique<Scene>(context_, "");
  context_.persistent_ = persistent_.get();
}

Engine::~Engine() {
  // Scenes first: their destroy hooks may still reach every subsystem.
  staged_.reset();
  active_.reset();
  persistent_.reset();
}

void Engine::SetStore(std::unique_ptr<SaveStore> store) {
  store_ = std::move(store);
  context_.store_ = store_.get();
}

void Engine::SetServices(std::unique_ptr<Services> services) {
  services_ = std::move(services);
}

void Engine::RegisterScene(std::string name, SceneBuilder builder) {
  if (builders_.contains(name)) {
    ReportProgrammingError("Engine::RegisterScene: scene \"" + name + "\" registered twice");
    return;
  }
  builders_.emplace(std::move(name), std::move(builder));
}

bool Engine::HasScene(std::string_view name) const {
  return builders_.contains(std::string(name));
}

void Engine::LoadScene(std::string_view name) {
  if (!HasScene(name)) {
    LogError("Engine::LoadScene: no scene named \"" + std::string(name) + "\"; staying in \"" +
             active_->Name() + "\"");
    return;
  }
  pending_load_ = name;
}

std::shared_ptr<SceneLoadOperation> Engine::LoadSceneAsync(std::string_view name) {
  if (!HasScene(name)) {
    LogError("Engine::LoadSceneAsync: no scene named \"" + std::string(name) + "\"; staying in \"" +
             active_->Name() + "\"");
    return nullptr;
  }
  staged_.reset();
  pending_async_ = std::make_shared<SceneLoadOperation>();
  pending_async_->name = name;
  return pending_async_;
}

void Engine::LoadSceneNow(std::string_view name) {
  if (!HasScene(name)) {
    LogError("Engine::LoadSceneNow: no scene named \"" + std::string(name) + "\"");
    return;
  }
  SwitchTo(BuildWhole(std::string(name)));
}

std::unique_ptr<Scene> Engine::Build(const std::string& name) {
  auto scene = std::make_unique<Scene>(context_, name);
  // The batch stays open until the switch, so no hook of the new scene runs before then.
  scene->BeginBatch();
  builders_.at(name)(*scene);
  return scene;
}

std::unique_ptr<Scene> Engine::BuildWhole(const std::string& name) {
  std::unique_ptr<Scene> scene = Build(name);
  while (scene->BuildStepsLeft() > 0)
    scene->RunBuildStep();
  return scene;
}

void Engine::SwitchTo(std::unique_ptr<Scene> scene) {
  std::unique_ptr<Scene> old = std::move(active_);
  active_ = std::move(scene);
  old.reset();
  ReturnFreedMemory();
  if (scene_listener_) scene_listener_(*active_);
  active_->EndBatch();
}

void Engine::CarryOutSceneChange() {
  if (!pending_load_.empty()) {
    const std::string name = std::move(pending_load_);
    pending_load_.clear();
    pending_async_.reset();
    staged_.reset();
    SwitchTo(BuildWhole(name));
    return;
  }
  if (!pending_async_) return;
  if (!staged_) {
    staged_ = Build(pending_async_->name);
  } else if (staged_->BuildStepsLeft() > 0) {
    staged_->RunBuildStep();
  } else if (pending_async_->allow_activation) {
    SwitchTo(std::move(staged_));
    pending_async_->progress = 1.0f;
    pending_async_.reset();
    return;
  } else {
    return;
  }
  // The builder counts as one part of the build, each step as another.
  const auto done = static_cast<float>(staged_->BuildStepsRun() + 1);
  const auto parts = done + static_cast<float>(staged_->BuildStepsLeft());
  pending_async_->progress = kBuiltProgress * done / parts;
}

SceneObject* Engine::Find(std::string_view name) const {
  if (SceneObject* found = active_->Find(name)) return found;
  return persistent_->Find(name);
}

SceneObject& Engine::CreateObject(std::string name, SceneObject* parent) {
  Scene& scene = parent ? parent->GetScene() : *active_;
  return scene.CreateObject(std::move(name), parent);
}

SceneObject& Engine::Instantiate(const SceneObject& original, SceneObject* parent) {
  Scene& scene = parent ? parent->GetScene() : *active_;
  return scene.Instantiate(original, parent);
}

SceneObject& Engine::Instantiate(const SceneObject& original, Vec3 position, Quat rotation,
                                 SceneObject* parent) {
  Scene& scene = parent ? parent->GetScene() : *active_;
  scene.BeginBatch();
  SceneObject& copy = scene.Instantiate(original, parent);
  copy.SetPositionAndRotation(position, rotation);
  scene.EndBatch();
  return copy;
}

template <class Hook>
void Engine::ForEachStarted(Component::RepeatingHook which, Hook hook) {
  for (Scene* scene : {persistent_.get(), active_.get()}) {
    // Components added by a hook join in the next frame: the list is rebuilt only at the start
    // of a pass, and its entries live until destroyed objects are removed at the end of the frame.
    const std::vector<Component*>& components = scene->HookList(which);
    for (Component* c : components) {
      if (c->IsStarted() && c->IsActiveAndEnabled() && c->UsesHook(which)) hook(*c);
    }
  }
}

void Engine::RunStartHooks() {
  for (Scene* scene : {persistent_.get(), active_.get()}) {
    // A start hook may enable more components; they start in this phase too.
    for (auto pending = scene->TakePendingStarts(); !pending.empty();
         pending = scene->TakePendingStarts()) {
      for (const Ref<Component>& ref : pending) {
        Component* c = ref.Get();
        if (!c || c->started_ || !c->created_ || !c->on_enable_called_ || c->destroy_pending_) {
          continue;
        }
        c->started_ = true;
        scene->InvalidateHookLists();
        c->OnStart();
      }
    }
  }
}

void Engine::RunFrame(float unscaled_delta_s) {
  const int steps = clock_.BeginFrame(unscaled_delta_s);
  routines_.SetClocks(clock_.GameTime(), clock_.UnscaledTime(), clock_.Frame());

  // 1. Input for this frame, and the UI events it makes.
  input_->BeginFrame();
  ui_->ProcessInput();

  // 2. A pending scene change; the new scene's create hooks run as it is switched to.
  CarryOutSceneChange();

  // 3. Start hooks of components that have not started.
  RunStartHooks();

  // 4. Physics, in whole steps of game time.
  for (int i = 0; i < steps; ++i) {
    clock_.BeginStep();
    ForEachStarted(Component::kStepHook, [](Component& c) { c.OnStep(); });
    physics_->Step(Clock::kPhysicsStep_s);
    routines_.ResumeStep();
    clock_.EndStep();
  }

  // 5. Update hooks.
  ForEachStarted(Component::kUpdateHook, [](Component& c) { c.OnUpdate(); });

  // 6. Timed calls and routines that are due.
  calls_.Fire(clock_.GameTime());
  routines_.ResumeFrame();

  // 7. Tweens.
  tweens_->Advance(clock_.DeltaTime(), clock_.UnscaledDeltaTime());

  // 8. Late-update hooks.
  ForEachStarted(Component::kLateUpdateHook, [](Component& c) { c.OnLateUpdate(); });

  // 9. Removal of destroyed objects, drawing, audio.
  persistent_->RemoveDestroyed();
  active_->RemoveDestroyed();
  if (draw_) draw_(*this);
  audio_->Update();
}

}  // namespace sw
