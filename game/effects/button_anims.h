#pragma once
// A panel's show and hide: CallAllAnims plays the entry of every MoveUIBase found on the panel
// and its active children when the panel starts, ReverseAll their exit, each optionally with a
// dark backdrop switched on or off. Elements destroyed since are skipped.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace game {

class MoveUIBase;

class ButtonAnims : public sw::Behaviour<ButtonAnims> {
 public:
  std::vector<sw::Ref<MoveUIBase>> _buttons;
  bool firstTime = false;
  bool blackScreen = false;
  bool mb_IsOnStart = false;  // show the panel as it starts
  sw::Ref<sw::SceneObject> _blackTexture;

  static void BindMethods(sw::MethodTable<ButtonAnims>& table);

  void OnStart() override;

  void CallAllAnims();
  void ReverseAll();

 private:
  // A panel may be shown before its first frame: the elements are collected on first need.
  void Collect();
  void ShowBackdrop(bool shown);

  bool collected_ = false;
};

}  // namespace game
