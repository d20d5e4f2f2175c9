#pragma once
// A scene holding the gameplay HUD, built the way a gameplay scene builds it, and taps fed
// through the input at an element's centre.

#include <gtest/gtest.h>

#include <string>

#include "content/hud/gameplay_hud.h"
#include "platform/input/input.h"
#include "platform/ui/ui_system.h"
#include "tests/platform/core/fixture.h"

namespace sw::test {

struct HudFixture : EngineFixture {
  // `extra` adds more objects to the scene after the HUD.
  template <class Extra>
  explicit HudFixture(Extra extra) {
    engine.RegisterScene("Gameplay", [extra](Scene& scene) {
      BuildGameplayHud(scene);
      extra(scene);
    });
    engine.LoadSceneNow("Gameplay");
  }
  HudFixture() : HudFixture([](Scene&) {}) {}

  // Presses and lifts a touch at the centre of the top-most visible element of that name.
  void Tap(const std::string& name) {
    const auto element = engine.Ui().FindTopmost(name);
    ASSERT_TRUE(element) << "no visible element \"" << name << "\"";
    const Vec2 centre = element->screen_rect.Center();
    engine.GetInput().FeedTouch(0, TouchPhase::kBegan, centre);
    backend.RunFrames(1);
    engine.GetInput().FeedTouch(0, TouchPhase::kEnded, centre);
    backend.RunFrames(1);
  }
};

}  // namespace sw::test
