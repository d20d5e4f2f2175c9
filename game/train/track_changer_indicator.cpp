/*
 * Paints the lamps once in OnCreate and blinks the lit one in OnUpdate. The two meet in
 * _MaterialForEnabled, which is set only once the lit lamp's renderer is found; while it is empty,
 * OnUpdate returns before the timer advances.
 */
#include "game/train/track_changer_indicator.h"

#include <string>

#include "game/train/trigger_properties_for_train.h"
#include "platform/core/clock.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"

namespace game {
namespace {

// The result indexes both _PathIndicator and _GreenMaterial, so it must stay below 3.
size_t LampFor(eDIRECTION_TO_CHANGE direction) {
  switch (direction) {
    case eDIRECTION_TO_CHANGE::Left:
      return 1;
    case eDIRECTION_TO_CHANGE::Right:
      return 2;
    default:
      return 0;
  }
}

}  // namespace

void TrackChangerIndicator::OnCreate() {
  // Assigned only when found, so a reference set beforehand is kept otherwise.
  if (auto* own = Object().GetComponent<TriggerPropertiesForTrain>()) _script = own;
  for (size_t i = 0; i < _PathIndicator.size(); ++i) {
    const sw::SceneObject* lamp = _PathIndicator[i].Get();
    if (auto* face = lamp ? lamp->GetComponent<sw::MeshRenderer>() : nullptr) {
      face->SetMaterial(_RedMaterial[i]);
    }
  }
  const TriggerPropertiesForTrain* trigger = _script.Get();
  if (!trigger || trigger->mTriggerState != eTRIGGER_STATE::DirectionChangeEnable) return;
  const size_t lit = LampFor(trigger->mDirection);
  sw::SceneObject* lamp = _PathIndicator[lit].Get();
  sw::MeshRenderer* face = lamp ? lamp->GetComponent<sw::MeshRenderer>() : nullptr;
  if (!face) {
    sw::LogWarning("TrackChangerIndicator on \"" + Object().Name() + "\": no lamp " +
                   std::to_string(lit));
    return;
  }
  face->SetMaterial(_GreenMaterial[lit]);
  _MaterialForEnabled = face;
  sw::Vec3 place = lamp->LocalPosition();
  place.x = kLitLampX_m;
  lamp->SetLocalPosition(place);
}

void TrackChangerIndicator::OnUpdate() {
  sw::MeshRenderer* lit = _MaterialForEnabled.Get();
  if (!lit) return;
  f_timer += Time().DeltaTime();
  if (f_timer < f_Targettimer) return;
  colorTag = colorTag == 0 ? 1 : 0;
  lit->SetColor(colorTag == 1 ? _color2 : _color1);
  // The overshoot is dropped, not carried over: with 0.2 s frames and a 0.5 s target, each flip
  // comes after 0.6 s.
  f_timer = 0.0f;
}

}  // namespace game
