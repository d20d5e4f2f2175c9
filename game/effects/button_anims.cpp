/*
 * Gathers the MoveUIBase components under the object once, as references that may go empty, and
 * passes each show or hide on to them in the order collected. The backdrop is switched before the
 * elements move, in both directions.
 */
#include "game/effects/button_anims.h"

#include "game/effects/move_ui_base.h"
#include "platform/core/scene_object.h"
#include "platform/ui/image.h"

namespace game {

void ButtonAnims::BindMethods(sw::MethodTable<ButtonAnims>& table) {
  table.Add("CallAllAnims", &ButtonAnims::CallAllAnims);
  table.Add("ReverseAll", &ButtonAnims::ReverseAll);
}

void ButtonAnims::OnStart() {
  Collect();
  if (mb_IsOnStart) CallAllAnims();
}

void ButtonAnims::Collect() {
  // Both OnStart and the public calls come through here; the flag keeps a second pass from listing
  // every element twice. Elements added later are not picked up.
  if (collected_) return;
  collected_ = true;
  for (MoveUIBase* element : Object().GetComponentsInChildren<MoveUIBase>())
    _buttons.emplace_back(element);
}

void ButtonAnims::ShowBackdrop(bool shown) {
  if (!blackScreen || !_blackTexture) return;
  // Switches the picture alone, so the backdrop's object stays as active as it was.
  if (sw::Image* backdrop = _blackTexture->GetComponent<sw::Image>()) backdrop->SetEnabled(shown);
}

void ButtonAnims::CallAllAnims() {
  Collect();
  ShowBackdrop(true);
  for (const sw::Ref<MoveUIBase>& element : _buttons) {
    if (MoveUIBase* e = element.Get()) e->CallStart();
  }
}

void ButtonAnims::ReverseAll() {
  Collect();
  ShowBackdrop(false);
  for (const sw::Ref<MoveUIBase>& element : _buttons) {
    if (MoveUIBase* e = element.Get()) e->Reverse();
  }
}

}  // namespace game
