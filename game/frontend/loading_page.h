#pragma once
// The loading scene's hand-over: two seconds after the scene starts it loads
// GlobalVariables::sSceneToBeLoaded asynchronously and lets the engine switch once it is built.
// An empty target keeps the player on the loading screen; a target that names no scene is logged
// by name and the menu is loaded instead, so the game never hangs here. Each visit shows the next
// of the 13 tips (FactNum runs 1..13 and round again, across visits) on FactText when set.

#include <array>
#include <memory>
#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace sw {
class Text;
struct SceneLoadOperation;
}  // namespace sw

namespace game {

class LoadingPage : public sw::Behaviour<LoadingPage> {
 public:
  static constexpr float kLoadDelay_s = 2.0f;
  static constexpr int kFactCount = 13;

  static const std::array<std::string, kFactCount> Facts;
  static inline int FactNum = 0;

  // Scene settings.
  bool IsRestMenuAnimation = false;
  sw::Ref<sw::Text> FactText;

  std::shared_ptr<sw::SceneLoadOperation> _async;

  static void BindMethods(sw::MethodTable<LoadingPage>& table);

  void OnStart() override;

  // Starts the load routine.
  void LoadNextScene();
  // The tip of the current visit.
  static const std::string& CurrentFact();

 private:
  sw::Routine LoadRoutine();
};

}  // namespace game
