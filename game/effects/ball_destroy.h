#pragma once
// A ball worth points: 20 on level 2, else 10. ScoreOnDestroy adds them to ScoreManager's score
// and to the saved "Score".

#include "platform/core/component.h"

namespace game {

class ballDestroy : public sw::Behaviour<ballDestroy> {
 public:
  int level = 0;
  int giveScore = 0;
  int score = 0;

  static void BindMethods(sw::MethodTable<ballDestroy>& table);

  void OnStart() override;
  void ScoreOnDestroy();
};

}  // namespace game
