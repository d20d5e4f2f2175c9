// Panels in and out: slides, fades, pops, the backdrop, and elements that are gone.

#include <gtest/gtest.h>

#include <functional>

#include "content/hud/ui_elements.h"
#include "game/effects/button_anims.h"
#include "game/effects/move_ui_base.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "tests/platform/core/fixture.h"

namespace game {
namespace {

using sw::Vec2;

// Builds and loads a one-panel scene, then runs its first frame, so a test body starts with every
// component already in its start state. Tests look objects up by name afterwards, because the
// references made in the builder stay inside its lambda.
struct PanelFixture : sw::test::EngineFixture {
  // `elements` places the panel's elements; the panel itself is "Panel" under a canvas.
  explicit PanelFixture(std::function<void(sw::Scene&, sw::SceneObject& panel)> elements) {
    engine.RegisterScene("Panels", [elements](sw::Scene& scene) {
      sw::Canvas& canvas = sw::AddCanvas(scene, "Canvas", 0);
      sw::RectTransform& panel = sw::AddElement(scene, "Panel", canvas.Object(), sw::Filling());
      elements(scene, panel.Object());
      // Added after `elements` has run, so the panel's children and their MoveUIBase settings are
      // in place by now.
      panel.Object().AddComponent<ButtonAnims>();
    });
    engine.LoadSceneNow("Panels");
    // Tests read start positions and opacity straight after this frame, before any animation has
    // been called.
    backend.RunFrames(1);
  }
  ButtonAnims& Panel() { return *engine.Find("Panel")->GetComponent<ButtonAnims>(); }
  Vec2 Anchored(const char* name) {
    return engine.Find(name)->GetComponent<sw::RectTransform>()->AnchoredPosition();
  }
  // Adding a half rounds to the nearest frame: 0.25 s gives 15.5, cut to 15 frames. Without it a
  // product just under a whole number would lose one.
  void Wait(float seconds) { backend.RunFrames(static_cast<int>(seconds * 60.0f + 0.5f)); }
};

MoveUIBase& Animate(sw::SceneObject& object) {
  return object.AddComponent<MoveUIBase>();
}

TEST(PanelAnimationsTest, ASlideEntersFromItsOffsetAndLeavesToOneUnitOff) {
  PanelFixture f([](sw::Scene& scene, sw::SceneObject& panel) {
    auto& button = sw::AddImage(scene, "Button", panel,
                                sw::PinnedAt({0.5f, 0.5f}, {100.0f, 40.0f}, {80.0f, 80.0f}), "");
    MoveUIBase& move = Animate(button.Object());
    move.xDir = move.left = true;
    // Sets how far out the way in starts: three canvas widths left of x = 100. The way out does
    // not use it.
    move.addValue = 3;
    move.time = 0.5f;
  });
  const float unit = f.engine.Find("Canvas")->GetComponent<sw::Canvas>()->Size().x;
  EXPECT_FLOAT_EQ(f.Anchored("Button").x, 100.0f - 3.0f * unit);
  EXPECT_FLOAT_EQ(f.Anchored("Button").y, 40.0f);

  f.Panel().CallAllAnims();
  f.Wait(0.25f);
  // The curve between the ends is left open: after 15 of the 30 frames the test asks just that the
  // button is strictly between start and rest.
  const float halfway = f.Anchored("Button").x;
  EXPECT_GT(halfway, 100.0f - 3.0f * unit);
  EXPECT_LT(halfway, 100.0f);
  f.Wait(0.3f);
  EXPECT_FLOAT_EQ(f.Anchored("Button").x, 100.0f);

  // Leaving stops one canvas width from rest, at 100 - unit, and not at the entry's 100 - 3 *
  // unit.
  f.Panel().ReverseAll();
  f.Wait(0.6f);
  EXPECT_FLOAT_EQ(f.Anchored("Button").x, 100.0f - unit);
  // Shown again, it comes back from where it stands.
  f.Panel().CallAllAnims();
  f.Wait(0.6f);
  EXPECT_FLOAT_EQ(f.Anchored("Button").x, 100.0f);
}

TEST(PanelAnimationsTest, AVerticalSlideKeepsItsOwnRestPlace) {
  PanelFixture f([](sw::Scene& scene, sw::SceneObject& panel) {
    auto& card = sw::AddImage(scene, "Card", panel,
                              sw::PinnedAt({0.5f, 0.5f}, {30.0f, -20.0f}, {80.0f, 80.0f}), "");
    MoveUIBase& move = Animate(card.Object());
    // Both axis flags are on while `up` is the one direction given. Whatever the path, the card
    // must end on both pinned coordinates.
    move.xDir = move.yDir = move.up = true;
    move.time = 0.2f;
  });
  f.Panel().CallAllAnims();
  f.Wait(0.3f);
  EXPECT_FLOAT_EQ(f.Anchored("Card").x, 30.0f);
  EXPECT_FLOAT_EQ(f.Anchored("Card").y, -20.0f);
}

TEST(PanelAnimationsTest, AFadingTextStartsInvisibleReachesItsOpacityAndFadesOut) {
  PanelFixture f([](sw::Scene& scene, sw::SceneObject& panel) {
    auto& label = sw::AddText(scene, "Label", panel, sw::Filling(), "Hello", {});
    label.SetColor({0.2f, 0.4f, 0.6f, 1.0f});
    MoveUIBase& move = Animate(label.Object());
    move.alphaFade = move.IsText = true;
    move.xDir = true;  // a fading element does not slide in
    move.alphaVal = 0.8f;
    move.time = 1.0f;
    // Replaces the label's own red, green and blue as soon as the scene runs. Its alpha of 1 does
    // not count, as the text still starts at 0.
    move._textColor = {1.0f, 0.5f, 0.0f, 1.0f};
  });
  auto alpha = [&] { return f.engine.Find("Label")->GetComponent<sw::Text>()->Alpha(); };
  EXPECT_FLOAT_EQ(alpha(), 0.0f);
  EXPECT_EQ(sw::Vec3(f.engine.Find("Label")->GetComponent<sw::Text>()->Color()),
            sw::Vec3(1.0f, 0.5f, 0.0f));

  f.Panel().CallAllAnims();
  f.Wait(0.5f);
  EXPECT_GT(alpha(), 0.0f);
  EXPECT_LT(alpha(), 0.8f);
  // This makes 57 frames, or 0.95 s, and the opacity must already be exactly 0.8, so the fade in
  // has to finish ahead of `time`.
  f.Wait(0.45f);
  EXPECT_FLOAT_EQ(alpha(), 0.8f);
  // It still stands where its slide would have started, one unit to the right.
  EXPECT_FLOAT_EQ(f.Anchored("Label").x,
                  f.engine.Find("Canvas")->GetComponent<sw::Canvas>()->Size().x);

  f.Panel().ReverseAll();
  f.Wait(1.1f);
  EXPECT_FLOAT_EQ(alpha(), 0.0f);
}

TEST(PanelAnimationsTest, APopWithNoStartScaleGrowsFromHalfAUnitBelowItsScale) {
  PanelFixture f([](sw::Scene& scene, sw::SceneObject& panel) {
    auto& badge = sw::AddImage(scene, "Badge", panel, sw::Filling(), "");
    // The popup settings give no start scale, so it is derived from this one: 1.2 - 0.5 = 0.7.
    badge.Object().SetLocalScale({1.2f, 1.2f, 1.0f});
    MoveUIBase& move = Animate(badge.Object());
    move.popup = true;
    move.time = 0.4f;
    move.delay = 0.2f;
  });
  sw::SceneObject& badge = *f.engine.Find("Badge");
  f.Panel().CallAllAnims();
  // No frame has run since the call, so CallAllAnims itself must set the start scale, before the
  // delay begins.
  EXPECT_FLOAT_EQ(badge.LocalScale().x, 0.7f);
  f.Wait(0.15f);
  EXPECT_FLOAT_EQ(badge.LocalScale().y, 0.7f);
  // Brings the total to 0.65 s, just past the 0.2 s delay plus the 0.4 s growth.
  f.Wait(0.5f);
  EXPECT_FLOAT_EQ(badge.LocalScale().x, 1.2f);
  EXPECT_FLOAT_EQ(badge.LocalScale().y, 1.2f);
}

TEST(PanelAnimationsTest, APanelWithADestroyedElementStillMovesTheOthersAndItsBackdrop) {
  PanelFixture f([](sw::Scene& scene, sw::SceneObject& panel) {
    sw::Image& backdrop = sw::AddImage(scene, "Backdrop", panel, sw::Filling(), "");
    // Starts hidden, so finding it enabled later proves that the panel switched it on.
    backdrop.SetEnabled(false);
    for (const char* name : {"First", "Second"}) {
      auto& image = sw::AddImage(scene, name, panel, sw::Filling(), "");
      MoveUIBase& move = Animate(image.Object());
      move.yDir = true;
      move.time = 0.2f;
    }
  });
  ButtonAnims& panel = f.Panel();
  // Set after the first frame, so the panel has to read both backdrop fields when the animation is
  // called, not when it starts.
  panel.blackScreen = true;
  panel._blackTexture = f.engine.Find("Backdrop");
  f.engine.Find("First")->Destroy();
  // Lets six frames pass, so First is gone before the panel is told to animate.
  f.Wait(0.1f);

  panel.CallAllAnims();
  f.Wait(0.3f);
  EXPECT_FLOAT_EQ(f.Anchored("Second").y, 0.0f);
  EXPECT_TRUE(f.engine.Find("Backdrop")->GetComponent<sw::Image>()->Enabled());
  panel.ReverseAll();
  f.Wait(0.3f);
  // With `up` unset the element leaves downwards. The bound is loose because the distance follows
  // the canvas size.
  EXPECT_LT(f.Anchored("Second").y, -100.0f);
  EXPECT_FALSE(f.engine.Find("Backdrop")->GetComponent<sw::Image>()->Enabled());
}

}  // namespace
}  // namespace game
