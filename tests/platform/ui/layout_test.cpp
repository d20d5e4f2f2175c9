/*
 * Places rect transforms by anchors, pivot, size and offset, and compares the pixel rectangles
 * they give with ones worked out by hand. A rect's own setters show in ScreenRect at once, while a
 * new screen size or a resized parent is followed by a frame before object positions are read.
 * Offsets and sizes are in canvas units, which the canvas scale turns into pixels. Each test or
 * table row builds its own fixture, so no layout carries over.
 */
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "tests/platform/ui/ui_fixture.h"

namespace sw::test {
namespace {

// In pixels. Wide enough for float rounding and for table values cut to a few decimals, such as
// 1431.084.
constexpr float kEps = 1e-3f;

// Both components have to be within kEps on their own.
bool Near(Vec2 a, Vec2 b) {
  return glm::all(glm::epsilonEqual(a, b, kEps));
}

// Returns an AssertionResult instead of a bool so that a failing EXPECT_TRUE prints both
// rectangles.
testing::AssertionResult RectNear(const Rect& actual, const Rect& expected) {
  if (Near(actual.min, expected.min) && Near(actual.max, expected.max)) {
    return testing::AssertionSuccess();
  }
  return testing::AssertionFailure()
         << "rect (" << actual.min.x << ", " << actual.min.y << ")-(" << actual.max.x << ", "
         << actual.max.y << "), expected (" << expected.min.x << ", " << expected.min.y << ")-("
         << expected.max.x << ", " << expected.max.y << ")";
}

// Anchors are fractions of the parent's rect and the pivot is a fraction of the element's own. The
// size is added to the span between the anchors, so a negative size on stretched anchors leaves a
// margin.
struct Anchoring {
  const char* what;
  Vec2 anchor_min, anchor_max, pivot, position, size;
  Rect expected;  // at the reference resolution
};

TEST(RectTransformLayout, AnchorsPivotAndSizeAtTheReferenceResolution) {
  // Top right corner: the anchor is (1280, 720), the offset puts the pivot at (1270, 700), and
  // pivot (1, 1) makes the rect extend 100 left and 50 down from there. Stretched: the width is
  // 1280 - 40 = 1240 about x 640, so 20..1260.
  const std::vector<Anchoring> cases = {
      {"centre",
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {100, 50},
       {200, 100},
       {{640, 360}, {840, 460}}},
      {"top right corner",
       {1, 1},
       {1, 1},
       {1, 1},
       {-10, -20},
       {100, 50},
       {{1170, 650}, {1270, 700}}},
      {"bottom left pivot", {0, 0}, {0, 0}, {0, 0}, {5, 5}, {10, 10}, {{5, 5}, {15, 15}}},
      {"stretched with margins",
       {0, 0},
       {1, 1},
       {0.5f, 0.5f},
       {0, 0},
       {-40, -40},
       {{20, 20}, {1260, 700}}},
      {"bottom strip", {0, 0}, {1, 0}, {0.5f, 0}, {0, 10}, {0, 80}, {{0, 10}, {1280, 90}}},
  };
  for (const Anchoring& c : cases) {
    SCOPED_TRACE(c.what);
    UiFixture f;
    Canvas& canvas = f.MakeCanvas("Hud");
    auto& rect = f.Make("Element", &canvas.Object()).AddComponent<RectTransform>();
    rect.SetAnchors(c.anchor_min, c.anchor_max);
    rect.SetPivot(c.pivot);
    rect.SetSizeDelta(c.size);
    rect.SetAnchoredPosition(c.position);
    EXPECT_TRUE(RectNear(rect.ScreenRect(), c.expected));
    // The object's world position is its pivot, in pixels.
    const Vec2 pivot_px = glm::mix(c.expected.min, c.expected.max, c.pivot);
    EXPECT_TRUE(Near(Vec2(rect.Object().Position()), pivot_px));
    // The offset reads back unchanged, so laying the object out in the world does not alter it.
    EXPECT_TRUE(Near(rect.AnchoredPosition(), c.position));
  }
}

TEST(RectTransformLayout, ChildrenAreLaidOutInTheirParentsRect) {
  UiFixture f;
  Canvas& canvas = f.MakeCanvas("Hud");
  RectTransform& panel = f.MakeRect("Panel", canvas.Object(), {-340, -160}, {400, 200});
  RectTransform& icon = f.MakeRect("Icon", panel.Object(), {5, -5}, {20, 20});
  // The panel's top left is (100, 300). The offset moves the icon's own top left to (105, 295),
  // and its 20 x 20 size extends right and down from there.
  icon.SetAnchors({0, 1}, {0, 1});  // top left of the panel
  icon.SetPivot({0, 1});
  icon.SetAnchoredPosition({5, -5});
  // The panel spans (100, 100)-(500, 300).
  EXPECT_TRUE(RectNear(icon.ScreenRect(), {{105, 275}, {125, 295}}));

  // Scaling the panel (a show animation) scales its children about its pivot.
  panel.Object().SetLocalScale(Vec3(0.5f));
  EXPECT_TRUE(RectNear(panel.ScreenRect(), {{200, 150}, {400, 250}}));
  // Distances from the panel's pivot (300, 200) are halved: x 105 becomes 300 - 195 / 2 = 202.5,
  // and y 275 becomes 200 + 75 / 2 = 237.5.
  EXPECT_TRUE(RectNear(icon.ScreenRect(), {{202.5f, 237.5f}, {212.5f, 247.5f}}));
  panel.Object().SetLocalScale(Vec3(0.0f));
  // Compared exactly, so a NaN or infinity from the zero scale would fail.
  EXPECT_EQ(icon.ScreenRect().Size(), Vec2(0, 0));
}

// The scale is pixels per canvas unit, and canvas_size is the screen divided by it. A match of 0
// follows the width and 1 the height.
struct ScreenCase {
  Vec2 screen;
  float match;
  float scale;
  Vec2 canvas_size;
};

TEST(CanvasScaling, NonReferenceScreensKeepAnchoredElementsInPlace) {
  // For 2400 x 1080 the width ratio is 2400 / 1280 = 1.875 and the height ratio 1080 / 720 = 1.5.
  // The half-way blend is their geometric mean, sqrt(1.875 * 1.5) = 1.677051, not the average
  // 1.6875.
  const std::vector<ScreenCase> cases = {
      {{1280, 720}, 1.0f, 1.0f, {1280, 720}},
      {{2560, 1440}, 1.0f, 2.0f, {1280, 720}},
      {{2400, 1080}, 1.0f, 1.5f, {1600, 720}},                  // a wide phone, matched by height
      {{2400, 1080}, 0.0f, 1.875f, {1280, 576}},                // matched by width
      {{2400, 1080}, 0.5f, 1.677051f, {1431.084f, 643.9876f}},  // blended
      {{1024, 768}, 1.0f, 1.066667f, {960, 720}},               // a 4:3 tablet
  };
  for (const ScreenCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y << " match " << c.match);
    UiFixture f;
    Canvas& canvas = f.MakeCanvas("Hud");
    canvas.SetMatchWidthOrHeight(c.match);
    RectTransform& corner = f.MakeRect("Pause", canvas.Object(), {-10, -20}, {100, 50});
    corner.SetAnchors({1, 1}, {1, 1});
    corner.SetPivot({1, 1});
    RectTransform& centre = f.MakeRect("Title", canvas.Object(), {0, 100}, {300, 60});
    f.backend.RunFrames(1);

    // Built at the reference size; the screen changes and a frame carries the layout along.
    f.input().SetScreenSize(c.screen);
    f.backend.RunFrames(1);
    EXPECT_NEAR(canvas.ScaleFactor(), c.scale, 1e-4f);
    EXPECT_TRUE(Near(canvas.Size(), c.canvas_size));
    // At scale 1.5 on 2400 x 1080 the corner is (2400 - 15, 1080 - 30) = (2385, 1050).
    const Vec2 corner_px = c.screen - Vec2(10, 20) * c.scale;
    EXPECT_TRUE(
        Near(Vec2(corner.Object().Position()), corner_px));  // no sync call: the frame did it
    EXPECT_TRUE(RectNear(corner.ScreenRect(), {corner_px - Vec2(100, 50) * c.scale, corner_px}));
    const Vec2 title_px = c.screen * 0.5f + Vec2(0, 100) * c.scale;
    EXPECT_TRUE(RectNear(centre.ScreenRect(),
                         {title_px - Vec2(150, 30) * c.scale, title_px + Vec2(150, 30) * c.scale}));
    // Kept in canvas units, so the offset is the same at every scale.
    EXPECT_TRUE(Near(corner.AnchoredPosition(), {-10, -20}));
  }
}

TEST(RectTransformLayout, MovingTheObjectMovesTheAnchoredPosition) {
  UiFixture f;
  Canvas& canvas = f.MakeCanvas("Hud");
  RectTransform& warning = f.MakeRect("WarningText", canvas.Object(), {0, 0}, {400, 50});
  const float rest_y = warning.Object().Position().y;
  EXPECT_FLOAT_EQ(rest_y, 360.0f);

  // A tween raises it 400 pixels in world space.
  warning.Object().SetPosition({640, rest_y + 400, 0});
  // Writing the world position rewrites the offset: 760 - 360 = 400 at scale 1. That offset
  // survives the resize below, where scale 2 turns it into 800 pixels above the new centre, 720.
  EXPECT_TRUE(Near(warning.AnchoredPosition(), {0, 400}));
  f.input().SetScreenSize({2560, 1440});
  f.backend.RunFrames(1);
  EXPECT_TRUE(Near(Vec2(warning.Object().Position()), {1280, 720 + 800}));

  warning.SetAnchoredPosition({0, 0});  // back at rest at once
  EXPECT_TRUE(Near(Vec2(warning.Object().Position()), {1280, 720}));
}

// End is anchored to the bar's right edge. Widening the bar from 200 to 400 moves that edge from
// 640 + 100 to 640 + 200, although nothing is set on End itself.
TEST(RectTransformLayout, ParentResizeCarriesChildrenAlong) {
  UiFixture f;
  Canvas& canvas = f.MakeCanvas("Hud");
  RectTransform& bar = f.MakeRect("Bar", canvas.Object(), {0, 0}, {200, 40});
  RectTransform& end = f.MakeRect("End", bar.Object(), {0, 0}, {10, 10});
  end.SetAnchors({1, 0.5f}, {1, 0.5f});
  EXPECT_FLOAT_EQ(end.ScreenRect().Center().x, 740.0f);
  bar.SetSizeDelta({400, 40});
  f.backend.RunFrames(1);
  EXPECT_FLOAT_EQ(end.Object().Position().x, 840.0f);
}

}  // namespace
}  // namespace sw::test
