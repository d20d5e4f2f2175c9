#pragma once
// A five-frame card animation: every 0.5 s the object's picture shows the next sprite of
// type4SpirteList, starting with the second (1, 2, 3, 4, 0, 1, ...).

#include <string>
#include <vector>

#include "platform/core/component.h"

namespace game {

class type4Script : public sw::Behaviour<type4Script> {
 public:
  std::vector<std::string> type4SpirteList;
  int textureCount = 0;

  static void BindMethods(sw::MethodTable<type4Script>& table);

  void OnStart() override;
  void changeTexture();
};

}  // namespace game
