/*
 * Builds small canvases of images, buttons, sliders and texts, has the batch builder turn them
 * into vertices, indices and runs, and reads those back as quads to compare shape, colour and
 * place. The fixture fixes the screen at 640x360, where one canvas unit comes out as half a pixel,
 * so the expected pixel positions follow from the sizes given. Simulated presses go through the
 * same fixture, and the batch has to be built again after each one before a tint can show.
 */
#include "platform/render/gl/ui_batch.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/core/log.h"
#include "platform/render/font.h"
#include "platform/render/glyph_atlas.h"
#include "platform/ui/button.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "tests/platform/ui/ui_fixture.h"

namespace sw::test {
namespace {

struct Quad {
  UiShape shape;
  Vec4 color;
  Rect rect;
};

// The batch read back as quads, in drawing order.
std::vector<Quad> Quads(const UiBatch& batch) {
  std::vector<Quad> out;
  for (const UiRun& run : batch.runs) {
    // A quad takes six indices. The first one's vertex gives the colour and the minimum corner,
    // the third one's the maximum corner; the other vertices are not looked at.
    for (uint32_t k = run.first_index; k < run.first_index + run.index_count; k += 6) {
      const UiVertex& v = batch.vertices[batch.indices[k]];
      out.push_back({run.shape,
                     Vec4(v.color[0], v.color[1], v.color[2], v.color[3]) / 255.0f,
                     {v.position, batch.vertices[batch.indices[k] + 2].position}});
    }
  }
  EXPECT_EQ(out.size(), batch.QuadCount());
  return out;
}

bool Near(Vec4 a, Vec4 b) {
  return glm::all(glm::lessThan(glm::abs(a - b), Vec4(0.01f)));
}

struct UiBatchFixture : UiFixture {
  UiBatchFixture() { input().SetScreenSize({640, 360}); }
  Image& AddImage(const std::string& name, SceneObject& parent, Vec2 position, Vec2 size,
                  const std::string& sprite, Vec4 color = Vec4(1.0f)) {
    Image& image = MakeRect(name, parent, position, size).Object().AddComponent<Image>(sprite);
    image.SetColor(color);
    return image;
  }
  // The same batch is filled again on each call, and the tests that build twice expect the new
  // content to replace the old, not to add to it. The quads returned are copies, so they stay
  // valid after the next build.
  std::vector<Quad> Build() {
    builder.Build(engine.Context(), batch);
    return Quads(batch);
  }
  UiBatchBuilder builder{nullptr};
  UiBatch batch;
};

// The canvases are made in the opposite order to their sort numbers, so creation order cannot pass
// for draw order. Four images must leave no quad, each for a different reason: a disabled
// component, an inactive object, zero alpha and a disabled canvas.
TEST(UiBatch, QuadsFollowTheDrawOrderAndSkipHiddenGraphics) {
  UiBatchFixture f;
  Canvas& top = f.MakeCanvas("Top", 5);
  Canvas& bottom = f.MakeCanvas("Bottom", 1);
  f.AddImage("Badge", top.Object(), {0, 0}, {50, 50}, "icon_star");
  Image& panel = f.AddImage("Panel", bottom.Object(), {0, 0}, {400, 200}, "rounded_panel");
  f.AddImage("Button", panel.Object(), {0, 0}, {100, 40}, "rounded_button");
  f.AddImage("Off", bottom.Object(), {0, 0}, {10, 10}, "").SetEnabled(false);
  f.AddImage("Gone", bottom.Object(), {0, 0}, {10, 10}, "").Object().SetActive(false);
  f.AddImage("Clear", bottom.Object(), {0, 0}, {10, 10}, "", {1, 1, 1, 0});
  Canvas& hidden = f.MakeCanvas("Hidden", 9);
  f.AddImage("Unseen", hidden.Object(), {0, 0}, {10, 10}, "");
  hidden.SetEnabled(false);

  const std::vector<Quad> quads = f.Build();
  ASSERT_EQ(quads.size(), 3u);
  EXPECT_EQ(quads[0].shape, UiShape::kRounded);  // the lower canvas first, parents first
  EXPECT_EQ(quads[1].shape, UiShape::kButton);
  EXPECT_EQ(quads[2].shape, UiShape::kIconStar);
  // Reference units scale to the 640x360 screen: the panel is 200x100 pixels, centred.
  EXPECT_EQ(quads[0].rect.min, Vec2(220, 130));
  // 400x200 units make 200x100 px, and centring gives (640 - 200) / 2 = 220 and (360 - 100) / 2 =
  // 130 for the lower corner, hence 420 and 230 here.
  EXPECT_EQ(quads[0].rect.max, Vec2(420, 230));
  EXPECT_EQ(f.batch.runs.size(), 3u);
}

TEST(UiBatch, HeldButtonsDarkenAndDisabledOnesFade) {
  UiBatchFixture f;
  Canvas& canvas = f.MakeCanvas("Canvas");
  Image& go = f.AddImage("Go", canvas.Object(), {0, 0}, {200, 100}, "rounded_button");
  go.Object().AddComponent<Button>();
  // The icon covers the middle of the button, where the press lands; since it is no raycast
  // target, the press goes to the button beneath.
  f.AddImage("GoIcon", go.Object(), {0, 0}, {50, 50}, "icon_play").SetRaycastTarget(false);
  Image& locked = f.AddImage("Locked", canvas.Object(), {400, 0}, {100, 100}, "rounded_button");
  locked.Object().AddComponent<Button>().SetInteractable(false);

  std::vector<Quad> quads = f.Build();
  ASSERT_EQ(quads.size(), 3u);
  EXPECT_TRUE(Near(quads[0].color, Vec4(1.0f)));
  // Index 2 because Go's icon, as its child, is drawn before the next sibling. The image is white,
  // so the quad's colour is the tint itself.
  EXPECT_TRUE(Near(quads[2].color, UiBatchBuilder::kDisabledTint));

  f.Press({320, 180});  // over Go
  quads = f.Build();
  EXPECT_TRUE(Near(quads[0].color, UiBatchBuilder::kPressedTint));
  EXPECT_TRUE(Near(quads[1].color, UiBatchBuilder::kPressedTint));  // its icon with it
  f.MoveTo({20, 20});                                               // slid off: no longer pressed
  EXPECT_TRUE(Near(f.Build()[0].color, Vec4(1.0f)));
  // Still the same press: Go covers x 270 to 370 and y 155 to 205, so coming back inside darkens
  // it again without a new touch.
  f.MoveTo({330, 185});
  EXPECT_TRUE(Near(f.Build()[0].color, UiBatchBuilder::kPressedTint));
  f.Lift({330, 185});
  EXPECT_TRUE(Near(f.Build()[0].color, Vec4(1.0f)));
}

TEST(UiBatch, AHeldSliderDarkensItsHandleNotItsTrack) {
  UiBatchFixture f;
  Canvas& canvas = f.MakeCanvas("Canvas");
  Image& track = f.AddImage("Throttle", canvas.Object(), {0, 0}, {400, 60}, "slider_track");
  Slider& slider = track.Object().AddComponent<Slider>();
  Image& handle = f.AddImage("ThrottleHandle", track.Object(), {0, 0}, {60, 80}, "slider_handle");
  // The slider has to be told which rect is its handle; that one alone takes the tint, unlike a
  // button, which darkens together with its child icon.
  slider.SetHandleRect(handle.Object().GetComponent<RectTransform>());
  f.Press({320, 180});
  // Asserted first, so that a press that missed the slider is not mistaken for a wrong tint.
  ASSERT_TRUE(slider.IsPressed());
  const std::vector<Quad> quads = f.Build();
  EXPECT_TRUE(Near(quads[0].color, Vec4(1.0f)));
  EXPECT_TRUE(Near(quads[1].color, UiBatchBuilder::kPressedTint));
}

TEST(UiBatch, UnknownSpritesDrawAsRectanglesAndAreLoggedOnce) {
  UiBatchFixture f;
  Canvas& canvas = f.MakeCanvas("Canvas");
  f.AddImage("A", canvas.Object(), {0, 0}, {10, 10}, "icon_teapot");
  f.AddImage("B", canvas.Object(), {50, 0}, {10, 10}, "icon_teapot");
  LogSink sink;
  f.Build();
  // Two images over two builds ask for the unknown sprite four times, and one log line has to
  // cover them all.
  const std::vector<Quad> quads = f.Build();
  ASSERT_EQ(quads.size(), 2u);
  EXPECT_EQ(quads[1].shape, UiShape::kRect);
  EXPECT_EQ(sink.Lines().size(), 1u);
  EXPECT_TRUE(sink.Contains("icon_teapot"));
}

TEST(UiBatch, TextsBecomeGlyphQuadsAtTheCanvasScale) {
  UiBatchFixture f;
  const std::unique_ptr<Font> font = Font::FromFile(STEELWAY_ASSETS_DIR "/fonts/DejaVuSans.ttf");
  GlyphAtlas atlas(*font);
  // The fixture's own builder was given no atlas, so text needs this one. It is declared after the
  // font and the atlas and is therefore destroyed before them.
  UiBatchBuilder builder(&atlas);
  Canvas& canvas = f.MakeCanvas("Canvas");
  SceneObject& label = f.MakeRect("Label", canvas.Object(), {0, 0}, {600, 200}).Object();
  label.AddComponent<Image>("rounded_panel");
  Text& text = label.AddComponent<Text>("Hi ★");
  text.SetFontSize(80);  // 40 px on a 640x360 screen
  text.SetColor({1, 0.5f, 0, 1});
  builder.Build(f.engine.Context(), f.batch);
  const std::vector<Quad> quads = Quads(f.batch);
  // The space in the text adds no quad. The panel's vertices come first in the batch, so vertex 4,
  // read at the end, is the first one of the H.
  ASSERT_EQ(quads.size(), 4u);  // the panel under H, i and ★
  EXPECT_EQ(quads[0].shape, UiShape::kRounded);
  // 600x200 units are 300x100 px, centred on the screen: x from 170 to 470, y from 130 to 230.
  const Rect label_rect{{170, 130}, {470, 230}};
  for (size_t i = 1; i < quads.size(); ++i) {
    EXPECT_EQ(quads[i].shape, UiShape::kGlyph);
    EXPECT_TRUE(Near(quads[i].color, {1, 0.5f, 0, 1}));
    EXPECT_GT(quads[i].rect.min.x, label_rect.min.x);
    EXPECT_LT(quads[i].rect.max.x, label_rect.max.x);
    EXPECT_LT(quads[i].rect.Size().y, 40 * 1.4f);
  }
  // Pixels per distance-field step follow the size on screen.
  EXPECT_FLOAT_EQ(f.batch.vertices[4].params.x,
                  40.0f / GlyphAtlas::kEm_px / GlyphAtlas::StepsPerPixel());
}

}  // namespace
}  // namespace sw::test
