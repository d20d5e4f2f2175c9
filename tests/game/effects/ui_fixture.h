/*
 * Loads a one-canvas scene and runs its first frame on construction, so a test can add a picture,
 * attach an effect and touch it by name.
 */
#pragma once
// A scene with one screen canvas, for effects on interface elements, and touches fed at an
// element's centre.

#include <string>

#include "content/hud/ui_elements.h"
#include "platform/core/scene.h"
#include "platform/input/input.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"
#include "tests/platform/core/fixture.h"

namespace game {

struct UiFixture : sw::test::EngineFixture {
  UiFixture() {
    engine.RegisterScene("Ui", [](sw::Scene& scene) { sw::AddCanvas(scene, "Canvas", 0); });
    engine.LoadSceneNow("Ui");
    backend.RunFrames(1);
  }
  sw::SceneObject& Canvas() { return *engine.Find("Canvas"); }
  sw::Image& AddPicture(const std::string& name) {
    return sw::AddImage(scene(), name, Canvas(), sw::PinnedAt({0.5f, 0.5f}, {}, {100.0f, 100.0f}),
                        "circle");
  }
  // The centre is read anew on each call, so a scaled or moved element is still hit. The fixed
  // finger id joins a press and its release into one touch.
  void Touch(const std::string& name, sw::TouchPhase phase) {
    const sw::Vec2 at = engine.Find(name)->GetComponent<sw::RectTransform>()->ScreenRect().Center();
    engine.GetInput().FeedTouch(1, phase, at);
    backend.RunFrames(1);
  }
};

}  // namespace game
