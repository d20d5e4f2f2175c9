#pragma once
// One per gameplay scene: activates only the root of the chosen level ("Level" + N) at creation,
// resets the driving direction, and offers the gameplay pop-ups' second button dispatcher.

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace game {

class LevelEnabler : public sw::Behaviour<LevelEnabler> {
 public:
  static inline sw::Ref<LevelEnabler> mee;
  static inline int32_t TrainDirection = 1;  // +1 forward, -1 reverse
  static inline bool ReverseDone = false;

  std::vector<sw::Ref<sw::SceneObject>> levels_all;
  sw::Ref<sw::SceneObject> Camera_manager;
  std::string LevelName;

  static void BindMethods(sw::MethodTable<LevelEnabler>& table);

  void OnCreate() override;
  void OnStart() override;

  void SetDataObjects();
  void AccelClick();
  void OnButtonClick(const std::string& name);
};

}  // namespace game
