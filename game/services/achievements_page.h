#pragma once
// The achievements page over the menu: one row per milestone, showing what it asks for and
// whether the saved progress has reached it. "Achievements" opens it (refreshing the rows from
// the store), "AchievementsClose" or the platform back key closes it; the page's backdrop takes
// the touches meant for the menu beneath while it shows.

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace sw {
class Canvas;
class Text;
}  // namespace sw

namespace game {

class AchievementsPage : public sw::Behaviour<AchievementsPage> {
 public:
  static inline sw::Ref<AchievementsPage> Instance;

  sw::Ref<sw::Canvas> _Page;
  std::vector<sw::Ref<sw::Text>> _Rows;  // one per milestone, in tag order

  void OnCreate() override;
  void OnUpdate() override;
  void OnButtonClick(const std::string& name);

 private:
  void Refresh();
};

}  // namespace game
