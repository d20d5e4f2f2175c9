/*
 * Swipes the HUD's junction slider with a simulated touch and checks that its value holds while
 * the finger is down and returns to zero when the touch ends or is cancelled.
 */
#include "game/train/train_direction_change_controller.h"

#include <gtest/gtest.h>

#include "platform/core/scene_object.h"
#include "platform/ui/slider.h"
#include "tests/content/hud/hud_fixture.h"

namespace game::test {
namespace {

using sw::TouchPhase;

// A swipe on the HUD's junction slider, then the touch lifting or being cancelled.
class SpringBackTest : public testing::TestWithParam<TouchPhase> {};

TEST_P(SpringBackTest, TheJunctionSliderReturnsToZeroWhenTheTouchLifts) {
  sw::test::HudFixture f;
  sw::SceneObject* object = f.engine.Find("DirectionChangeSlider");
  ASSERT_NE(object, nullptr);
  ASSERT_NE(object->GetComponent<TrainDirectionChangeController>(), nullptr);
  sw::Slider& slider = *object->GetComponent<sw::Slider>();
  sw::Input& input = f.engine.GetInput();

  // The touch begins at the zero position, so the later move is what brings the value to 0.6.
  input.FeedTouch(0, TouchPhase::kBegan, slider.ScreenPointForValue(0.0f));
  f.backend.RunFrames(1);
  const sw::Vec2 swiped = slider.ScreenPointForValue(0.6f);
  input.FeedTouch(0, TouchPhase::kMoved, swiped);
  f.backend.RunFrames(1);
  EXPECT_NEAR(slider.Value(), 0.6f, 0.02f);  // held: the value stays where the finger is
  // Ten frames without new touch events show that a resting finger doesn't trigger the return.
  f.backend.RunFrames(10);
  EXPECT_NEAR(slider.Value(), 0.6f, 0.02f);

  // The release is reported at the swiped point, so the zero can't come from the touch position.
  // One frame must suffice, with no gradual return.
  input.FeedTouch(0, GetParam(), swiped);
  f.backend.RunFrames(1);
  EXPECT_EQ(slider.Value(), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(JunctionSlider, SpringBackTest,
                         testing::Values(TouchPhase::kEnded, TouchPhase::kCancelled),
                         [](const auto& info) {
                           return info.param == TouchPhase::kEnded ? "Lifted" : "Cancelled";
                         });

}  // namespace
}  // namespace game::test
