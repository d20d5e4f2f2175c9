/*
 * Remembers a camera anchor's local position at creation and writes it back on request, undoing
 * moves made in between.
 */
#include "game/frontend/selection_train_script.h"

#include "platform/core/log.h"
#include "platform/core/scene_object.h"

namespace game {

void SelectionTrainScript::BindMethods(sw::MethodTable<SelectionTrainScript>& table) {
  table.Add("ResetToOriginalPos", &SelectionTrainScript::ResetToOriginalPos);
}

void SelectionTrainScript::OnCreate() {
  if (sw::SceneObject* anchor = TrainFrontViewCameraPos.Get()) _startPos = anchor->LocalPosition();
}

void SelectionTrainScript::ResetToOriginalPos() {
  sw::SceneObject* anchor = TrainFrontViewCameraPos.Get();
  if (!anchor) {
    sw::LogWarning("SelectionTrainScript: no camera anchor on " + Object().Name());
    return;
  }
  // Local, as it was saved, so the anchor returns to the same place under its parent.
  anchor->SetLocalPosition(_startPos);
}

}  // namespace game
