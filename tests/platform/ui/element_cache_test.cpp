// The UI keeps what its canvas trees hold between hit tests: whatever a handler adds, removes,
// re-parents or reorders in the middle of a frame must be what the next touch of that frame
// meets.

#include <gtest/gtest.h>

#include <functional>

#include "tests/platform/ui/ui_fixture.h"

namespace sw::test {
namespace {

// Runs `action` when pressed.
class OnPress : public Behaviour<OnPress>, public PointerHandler {
 public:
  explicit OnPress(std::function<void()> action) : action_(std::move(action)) {}
  void OnPointerDown(const PointerEvent&) override { action_(); }

 private:
  std::function<void()> action_;
};

// A trigger button at the left; a target image at the right, over a backdrop on another canvas.
struct MidFrameScene : UiFixture {
  static constexpr Vec2 kTrigger{200, 360};
  static constexpr Vec2 kTarget{1000, 360};
  Canvas& hud = MakeCanvas("Hud", 0);
  Canvas& popup = MakeCanvas("Popup", 1);
  SceneObject& backdrop = MakeImage("Backdrop", hud.Object(), {0, 0}, {1280, 720});
  SceneObject& target = MakeImage("Target", hud.Object(), {360, 0}, {100, 100});
  SceneObject& trigger = MakeImage("Trigger", popup.Object(), {-440, 0}, {100, 100});

  MidFrameScene() {
    backdrop.AddComponent<PointerLog>(&journal, "backdrop");
    target.AddComponent<PointerLog>(&journal, "target");
    backend.RunFrames(1);
  }
  // Presses the trigger and the target with two touches in one frame.
  void PressBoth(std::function<void()> on_trigger) {
    trigger.AddComponent<OnPress>(std::move(on_trigger));
    input().FeedTouch(1, TouchPhase::kBegan, kTrigger);
    input().FeedTouch(2, TouchPhase::kBegan, kTarget);
    backend.RunFrames(1);
  }
};

struct MidFrameCase {
  const char* name;
  void (*change)(MidFrameScene&);
  const char* pressed;  // the journal's line for the second touch
};

class MidFrameTest : public testing::TestWithParam<MidFrameCase> {};

TEST_P(MidFrameTest, TheSecondTouchOfTheFrameMeetsTheChange) {
  MidFrameScene s;
  s.PressBoth([&s] { GetParam().change(s); });
  EXPECT_EQ(s.journal, (Journal{GetParam().pressed}));
  EXPECT_EQ(s.ui().ElementAt(MidFrameScene::kTarget) == &s.target,
            std::string(GetParam().pressed) == "target.down");
}

INSTANTIATE_TEST_SUITE_P(
    UiElementCache, MidFrameTest,
    testing::Values(
        MidFrameCase{"NothingChanged", [](MidFrameScene&) {}, "target.down"},
        MidFrameCase{"TargetDestroyed", [](MidFrameScene& s) { s.target.Destroy(); },
                     "backdrop.down"},
        MidFrameCase{
            "CoverAdded",
            [](MidFrameScene& s) {
              SceneObject& cover = s.MakeImage("Cover", s.popup.Object(), {360, 0}, {300, 300});
              cover.AddComponent<PointerLog>(&s.journal, "cover");
            },
            "cover.down"},
        MidFrameCase{"CoverAddedUnderIt",
                     [](MidFrameScene& s) {
                       SceneObject& cover = s.MakeImage("Cover", s.target, {0, 0}, {50, 50});
                       cover.AddComponent<PointerLog>(&s.journal, "cover");
                     },
                     "cover.down"},
        MidFrameCase{"TargetMovedUnderAnotherParent",
                     [](MidFrameScene& s) { s.target.SetParent(&s.trigger, false); },
                     "backdrop.down"},
        MidFrameCase{"BackdropRaisedOverIt",
                     [](MidFrameScene& s) { s.backdrop.SetParent(&s.popup.Object(), false); },
                     "backdrop.down"},
        MidFrameCase{"CanvasesReordered",
                     [](MidFrameScene& s) {
                       s.MakeImage("Sheet", s.popup.Object(), {0, 0}, {1280, 720})
                           .AddComponent<PointerLog>(&s.journal, "sheet");
                       s.ui().ElementAt(MidFrameScene::kTarget);  // read with the sheet on top
                       s.popup.SetSortOrder(-1);
                     },
                     "target.down"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sw::test
