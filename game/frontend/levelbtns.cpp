/*
 * Slides the level board sideways by one page per arrow press. Both arrow methods pass a direction
 * to Page, which keeps no page number of its own but reads the current page back from the board's
 * local x, so that position is the only state.
 */
#include "game/frontend/levelbtns.h"

#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/engine/engine.h"
#include "platform/tween/tween_system.h"

namespace game {

namespace {
constexpr char kBoard[] = "Levels";
constexpr int kFirstPage = 0;
constexpr int kLastPage = 4;
}  // namespace

void Levelbtns::BindMethods(sw::MethodTable<Levelbtns>& table) {
  table.Add("RightArrow", &Levelbtns::RightArrow);
  table.Add("LeftArrow", &Levelbtns::LeftArrow);
}

void Levelbtns::RightArrow() {
  Page(-1.0f);
}

void Levelbtns::LeftArrow() {
  Page(1.0f);
}

void Levelbtns::Page(float direction) {
  sw::SceneObject* board = GetEngine().Find(kBoard);
  if (!board) {
    sw::LogWarning(std::string("Levelbtns: no object named \"") + kBoard + "\"");
    return;
  }
  const sw::Vec3 local = board->LocalPosition();
  // Pages rest at exact multiples of -20; anything else is a move still running.
  for (int page = kFirstPage; page <= kLastPage; ++page) {
    if (local.x != -kPage * static_cast<float>(page)) continue;
    // The sign flips because the pages run towards negative x: at x = -20 (page 1) the right
    // arrow's -1 gives page 2, so the target is x = -40.
    const int next = page - static_cast<int>(direction);
    if (next < kFirstPage || next > kLastPage) return;
    sw::TweenOptions options;
    options.duration_s = kPageMove_s;
    options.ease = sw::EaseType::kLinear;
    GetEngine().Tweens().MoveToLocal(
        *board, sw::Vec3(-kPage * static_cast<float>(next), local.y, local.z), options);
    return;
  }
}

}  // namespace game
