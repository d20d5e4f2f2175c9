#pragma once
// A hint card's animation: the arrow slides right to x 0.9 over and over, and every 1.2 s the
// card's picture shows the next sprite of type1SpirteList, starting with the second
// (1, 2, 3, 0, 1, ...).

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace game {

class type1Script : public sw::Behaviour<type1Script> {
 public:
  sw::Ref<sw::SceneObject> arrowImg;
  std::vector<std::string> type1SpirteList;
  int textureCount = 0;

  static void BindMethods(sw::MethodTable<type1Script>& table);

  void OnStart() override;

  void changeTexture();
  // Puts the arrow back at its start and slides it again.
  void arrowInitialPos();

 private:
  void SlideArrow();
};

}  // namespace game
