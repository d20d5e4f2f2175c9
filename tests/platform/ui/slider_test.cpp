/*
 * Drives a slider by direct sets and by touches, and checks its value, the notices it sends and
 * where its fill and handle land. A touch becomes a fraction along the slider's rect, 0 at the
 * starting end and 1 at the other, which is then mapped into the range. The scene records press,
 * release and value notices in order, so a test can also show that one was not sent.
 */
#include "platform/ui/slider.h"

#include <gtest/gtest.h>

#include "tests/platform/ui/ui_fixture.h"

namespace sw::test {
namespace {

// The listeners capture this, so a scene has to stay where it was constructed.
struct SliderScene : UiFixture {
  // A slider of 400 x 40 at the centre of the screen: x 440..840, y 340..380; or turned upright.
  explicit SliderScene(SliderDirection direction = SliderDirection::kLeftToRight) {
    Canvas& hud = MakeCanvas("Hud");
    // Swapping the sides keeps 400 pixels of travel along the sliding axis in both layouts.
    const bool upright =
        direction == SliderDirection::kBottomToTop || direction == SliderDirection::kTopToBottom;
    RectTransform& rect =
        MakeRect("Accelerometer", hud.Object(), {0, 0}, upright ? Vec2(40, 400) : Vec2(400, 40));
    slider = &rect.Object().AddComponent<Slider>();
    slider->SetDirection(direction);
    // The slider's object is given no image of its own, so this child is what a touch hits, and
    // the press goes up to the slider.
    MakeImage("Background", rect.Object(), {0, 0}, upright ? Vec2(40, 400) : Vec2(400, 40));
    slider->OnPress().Add([this] { events.push_back("press"); });
    slider->OnRelease().Add([this] { events.push_back("release"); });
    slider->OnValueChanged().Add([this](float v) { values.push_back(v); });
  }
  Slider* slider;
  std::vector<std::string> events;
  std::vector<float> values;
};

TEST(UiSlider, ValuesAreClampedIntoTheRange) {
  SliderScene s;
  s.slider->SetRange(0, 3);
  struct Case {
    float set, expected;
  };
  for (const Case c : std::vector<Case>{{5, 3}, {-1, 0}, {1.25f, 1.25f}, {0.1f, 0.1f}}) {
    s.slider->SetValue(c.set);
    EXPECT_FLOAT_EQ(s.slider->Value(), c.expected) << c.set;
  }
  s.slider->SetValue(3);
  s.slider->SetRange(-1, 1);  // narrowing the range pulls the value in
  EXPECT_FLOAT_EQ(s.slider->Value(), 1);
  s.slider->SetWholeNumbers(true);
  s.slider->SetValue(0.4f);
  EXPECT_FLOAT_EQ(s.slider->Value(), 0);
  s.slider->SetValue(0.2f);  // rounds to the same value: no change, no notice
  s.slider->SetValueWithoutNotify(-1);
  EXPECT_FLOAT_EQ(s.slider->Value(), -1);
  // The table gives 3, 0, 1.25 and 0.1, then come SetValue(3), the narrowed range (1) and 0.4
  // rounded to 0. Turning on whole numbers adds nothing because 1 is already whole.
  EXPECT_EQ(s.values, (std::vector<float>{3, 0, 1.25f, 0.1f, 3, 1, 0}));
}

// x 540 is (540 - 440) / 400 = 0.25 along, and -1 + 0.25 * 2 = -0.5. Beyond the end the fraction
// stops at 1, and lifting there sends no further value notice.
TEST(UiSlider, DraggingMapsTheTouchAlongTheRect) {
  SliderScene s;
  s.slider->SetRange(-1, 1);
  s.Press({540, 360});  // a quarter along
  EXPECT_TRUE(s.slider->IsPressed());
  EXPECT_FLOAT_EQ(s.slider->Value(), -0.5f);
  s.MoveTo({740, 500});  // three quarters; leaving the rect sideways still drags
  EXPECT_FLOAT_EQ(s.slider->Value(), 0.5f);
  s.MoveTo({2000, 360});  // past the end
  EXPECT_FLOAT_EQ(s.slider->Value(), 1.0f);
  s.Lift({2000, 360});
  EXPECT_FALSE(s.slider->IsPressed());
  EXPECT_EQ(s.events, (std::vector<std::string>{"press", "release"}));
  EXPECT_EQ(s.values, (std::vector<float>{-0.5f, 0.5f, 1.0f}));
}

// At y 460 the touch is (460 - 160) / 400 = 0.75 up the rect. The reversed directions take one
// minus the fraction, hence 0.25 from the top.
TEST(UiSlider, DirectionDecidesTheAxisAndTheEnd) {
  struct Case {
    SliderDirection direction;
    Vec2 touch;
    float expected;
  };
  // Upright sliders span y 160..560.
  const std::vector<Case> cases = {
      {SliderDirection::kLeftToRight, {540, 360}, 0.25f},
      {SliderDirection::kRightToLeft, {540, 360}, 0.75f},
      {SliderDirection::kBottomToTop, {640, 460}, 0.75f},
      {SliderDirection::kTopToBottom, {640, 460}, 0.25f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.direction));
    SliderScene s(c.direction);
    s.Press(c.touch);
    EXPECT_FLOAT_EQ(s.slider->Value(), c.expected);
    // Where automation drags to for a value gives that value.
    s.slider->SetRange(0, 3);
    // The press above is still held, so each move is a drag. 1.2 of 3 is 0.4 along: x 600 from the
    // left, or 680 from the right.
    for (const float value : {3.0f, 0.0f, 1.2f}) {
      s.MoveTo(s.slider->ScreenPointForValue(value));
      EXPECT_NEAR(s.slider->Value(), value, 1e-5f);
    }
  }
}

// x 740 would give 0.75, so a value still at 0 shows the touch was ignored.
TEST(UiSlider, NotInteractableIgnoresTouches) {
  SliderScene s;
  s.slider->SetInteractable(false);
  s.Press({740, 360});
  s.Lift({740, 360});
  EXPECT_FLOAT_EQ(s.slider->Value(), 0);
  EXPECT_TRUE(s.events.empty());
}

// The value's fraction, 1 / 4, goes into the anchors, so both rects have to be children of the
// slider. Fill has zero size and matches its anchor span: y 160 up to 160 + 0.25 * 400 = 260.
TEST(UiSlider, FillAndHandleFollowTheValue) {
  SliderScene s(SliderDirection::kBottomToTop);
  RectTransform& fill = s.MakeRect("Fill", s.slider->Object(), {0, 0}, {0, 0});
  RectTransform& handle = s.MakeRect("Handle", s.slider->Object(), {0, 0}, {40, 20});
  s.slider->SetFillRect(&fill);
  s.slider->SetHandleRect(&handle);
  s.slider->SetRange(0, 4);
  s.slider->SetValue(1);
  EXPECT_EQ(fill.AnchorMin(), Vec2(0, 0));
  EXPECT_EQ(fill.AnchorMax(), Vec2(1, 0.25f));
  EXPECT_EQ(fill.ScreenRect(), (Rect{{620, 160}, {660, 260}}));
  EXPECT_EQ(handle.ScreenRect().Center(), Vec2(640, 260));
}

}  // namespace
}  // namespace sw::test
