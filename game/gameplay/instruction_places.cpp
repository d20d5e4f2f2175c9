/*
 * Recomputes, on each late update, the hand positions that InstructionHandler uses from the
 * current screen rectangles of named controls, once Add has registered them.
 */
#include "game/gameplay/instruction_places.h"

#include "platform/core/scene_object.h"
#include "platform/engine/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

namespace game {

void InstructionPlaces::Add(sw::Vec3 InstructionHandler::*place, std::string control,
                            sw::Vec2 offset) {
  places_.push_back({place, std::move(control), offset});
}

void InstructionPlaces::OnLateUpdate() {
  InstructionHandler* hint = Object().GetComponent<InstructionHandler>();
  const auto* hand = Object().GetComponent<sw::RectTransform>();
  const sw::Canvas* canvas = hand ? hand->GetCanvas() : nullptr;
  // The scale factor is a divisor below, so a canvas without a positive one is skipped for this
  // frame.
  if (!hint || !canvas || canvas->ScaleFactor() <= 0.0f) return;
  const sw::Vec2 screen = canvas->ScreenSize();
  const float pixels_per_unit = canvas->ScaleFactor();
  for (const Place& p : places_) {
    const sw::SceneObject* control = GetEngine().Find(p.control);
    auto* rect = control ? control->GetComponent<sw::RectTransform>() : nullptr;
    if (!rect) continue;
    // On a screen 1600 pixels wide at scale 2, a control centred at x = 1500 gives (1500 - 800) /
    // 2 = 350 units, plus the offset.
    const sw::Vec2 at = (rect->ScreenRect().Center() - 0.5f * screen) / pixels_per_unit + p.offset;
    hint->*p.place = {at.x, at.y, 0.0f};
  }
}

}  // namespace game
