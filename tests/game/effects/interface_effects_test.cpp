// Interface effects over real frames: press feedback on a tapped 3D object, the "more games"
// sparkle, sprite-frame and texture cycling, a banner's slide, and a progress bar.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/effects/gui_progress_bar.h"
#include "game/effects/on_mouse_down_effect.h"
#include "game/effects/texture_change_aniamtion.h"
#include "game/effects/type3_script.h"
#include "game/effects/ui_animation.h"
#include "game/effects/ui_animation_for_between.h"
#include "platform/core/clock.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "tests/game/effects/ui_fixture.h"

namespace game {
namespace {

using sw::Vec2;
using sw::Vec3;

const std::string& SpriteOf(const sw::Image& image) {
  return image.Sprite();
}

// A camera 10 m back looking at a 2 m marker in the middle of the screen.
struct TapFixture : UiFixture {
  TapFixture() {
    sw::SceneObject& camera = scene().CreateObject("MainCamera");
    camera.SetTag("MainCamera");
    camera.SetPosition({0.0f, 0.0f, -10.0f});
    camera.AddComponent<sw::Camera>();
    sw::SceneObject& marker = scene().CreateObject("Marker");
    marker.AddComponent<sw::Collider>(Vec3(2.0f, 2.0f, 0.2f));
    effect = &marker.AddComponent<OnMouseDownEffect>();
    // Both effects are switched on, so a press shows in the scale and in the height.
    effect->scale = true;
    effect->posY = true;
    backend.RunFrames(1);
  }
  sw::SceneObject& Marker() { return *engine.Find("Marker"); }
  // Begins and ends a touch on two successive frames, so two frames have passed when it returns.
  // Tests that need the state right after the press feed the touch themselves.
  void PressAt(Vec2 pixel) {
    engine.GetInput().FeedTouch(0, sw::TouchPhase::kBegan, pixel);
    backend.RunFrames(1);
    engine.GetInput().FeedTouch(0, sw::TouchPhase::kEnded, pixel);
    backend.RunFrames(1);
  }
  // Half of 1280 by 720 pixels, where the marker at the origin appears to a camera looking
  // straight at it.
  static constexpr Vec2 kMiddle{640.0f, 360.0f};
  OnMouseDownEffect* effect = nullptr;
};

TEST(OnMouseDownEffect, APressOnTheColliderDipsTheObjectAndItComesBackInHalfASecond) {
  TapFixture f;
  f.engine.GetInput().FeedTouch(0, sw::TouchPhase::kBegan, TapFixture::kMiddle);
  f.backend.RunFrames(1);
  // One frame on the way back already.
  const Vec3 dipped = f.Marker().LocalScale();
  // The checks are limits, not exact values, because the return has already begun to undo the dip.
  EXPECT_LT(dipped.x, 0.9f);
  EXPECT_LT(dipped.z, 0.75f);
  EXPECT_LT(f.Marker().LocalPosition().y, -0.03f);
  f.engine.GetInput().FeedTouch(0, sw::TouchPhase::kEnded, TapFixture::kMiddle);
  f.backend.RunFrames(1);
  // A second press while it comes back does not start it over.
  f.backend.RunFor(0.2);
  // Taken part of the way back. A restart would dip the object again and bring the scale below
  // this value two frames later. The checks at the end could not reveal that, since a restarted
  // return would be over by then too.
  const float coming_back = f.Marker().LocalScale().x;
  f.PressAt(TapFixture::kMiddle);
  EXPECT_GE(f.Marker().LocalScale().x, coming_back);
  f.backend.RunFor(0.5);
  EXPECT_NEAR(f.Marker().LocalScale().x, 1.0f, 1e-4f);
  EXPECT_NEAR(f.Marker().LocalScale().z, 1.0f, 1e-4f);
  EXPECT_NEAR(f.Marker().LocalPosition().y, 0.0f, 1e-4f);
}

TEST(OnMouseDownEffect, PressesBesideTheObjectOrOnTheInterfaceOverItDoNothing) {
  TapFixture f;
  // Far from the marker in the middle, so the touch misses the collider.
  f.PressAt({100.0f, 100.0f});
  EXPECT_EQ(f.Marker().LocalScale(), Vec3(1.0f));
  f.AddPicture("Over");
  f.backend.RunFrames(1);
  // The press that dips the marker in the test above; with a picture in front of it nothing may
  // move.
  f.PressAt(TapFixture::kMiddle);
  EXPECT_EQ(f.Marker().LocalScale(), Vec3(1.0f));
}

TEST(type3Script, TheIconBreathesAndTheSparksCircleIt) {
  struct Case {
    const char* name;
    bool on_canvas;
    float unit;  // what one of the script's units is here
  };
  // The same motion is checked at two scales. On the canvas a unit is 50, so 1.18 units are 59,
  // while for the world object they stay 1.18.
  for (const Case& c : {Case{"interface", true, 50.0f}, Case{"world", false, 1.0f}}) {
    SCOPED_TRACE(c.name);
    UiFixture f;
    sw::SceneObject* icon = nullptr;
    std::vector<sw::SceneObject*> sparks;
    if (c.on_canvas) {
      icon = &f.AddPicture("MoreGames").Object();
      for (const char* name : {"Spark1", "Spark2"})
        sparks.push_back(&sw::AddImage(f.scene(), name, f.Canvas(),
                                       sw::PinnedAt({0.5f, 0.5f}, {}, {10.0f, 10.0f}), "icon_star")
                              .Object());
    } else {
      icon = &f.scene().CreateObject("MoreGames");
      icon->SetPosition({5.0f, 3.0f, 0.0f});
      for (const char* name : {"Spark1", "Spark2"})
        sparks.push_back(&f.scene().CreateObject(name));
    }
    f.backend.RunFrames(1);
    // The icon and sparks are assigned after the component is added and before the next frame
    // runs, so they are in place for the script's first frame.
    auto& script = icon->AddComponent<type3Script>();
    script.MGIcon = icon;
    script.type3Spark1 = sparks[0];
    script.type3Spark2 = sparks[1];
    const Vec3 at = icon->Position();
    // The sparks' heights are measured from 0.9 units below the icon, which is 45 on the canvas.
    // The icon's place is read before the script has run a frame.
    const Vec2 rest{at.x, at.y - 0.9f * c.unit};
    f.backend.RunFrames(1);
    EXPECT_FLOAT_EQ(script.sparkMoveSpeed, 1.0f);

    // Each step starts the next by a timed call, so a step may start a frame early or late.
    const float tolerance = 0.06f * c.unit;
    // Halfway through one breath: the icon shrinks to 0.7 in half a second and is back at 1 after
    // a full one.
    f.backend.RunFor(0.5);
    EXPECT_NEAR(icon->LocalScale().x, 0.7f, 0.02f);
    f.backend.RunFor(0.5);  // 1 s: across, at their first height
    EXPECT_NEAR(icon->LocalScale().x, 1.0f, 0.02f);
    // The two sparks cross in opposite directions but share the same ends, 1.18 units to the left
    // and 1.13 to the right. The ends are not symmetric, so each check has to use the number for
    // its side.
    EXPECT_NEAR(sparks[0]->Position().x, rest.x - 1.18f * c.unit, tolerance);
    EXPECT_NEAR(sparks[1]->Position().x, rest.x + 1.13f * c.unit, tolerance);
    f.backend.RunFor(0.5);  // 1.5 s: up
    // The climb changes the height alone: x must still be at the left end reached at 1 s.
    EXPECT_NEAR(sparks[0]->Position().y, rest.y + 0.48f * c.unit, tolerance);
    EXPECT_NEAR(sparks[0]->Position().x, rest.x - 1.18f * c.unit, tolerance);
    f.backend.RunFor(1.0);  // 2.5 s: across the other way
    EXPECT_NEAR(sparks[0]->Position().x, rest.x + 1.13f * c.unit, tolerance);
    EXPECT_NEAR(sparks[1]->Position().x, rest.x - 1.18f * c.unit, tolerance);
    f.backend.RunFor(0.5);  // 3 s: higher, then round again
    EXPECT_NEAR(sparks[1]->Position().y, rest.y + 1.25f * c.unit, tolerance);
    f.backend.RunFor(1.0);
    // At 4 s the first crossing has been made again, but 1.25 units up: a new round starts from
    // the height the last one reached.
    EXPECT_NEAR(sparks[0]->Position().x, rest.x - 1.18f * c.unit, tolerance);
    EXPECT_NEAR(sparks[0]->Position().y, rest.y + 1.25f * c.unit, tolerance);
  }
}

TEST(UIAnimation, ShowsEachSpriteForItsDelayAndLoopsOnlyWhenAskedTo) {
  struct Case {
    const char* name;
    bool loop;
    bool sprites;  // on a picture of its own rather than the object's
    const char* at_last;
  };
  // After the third sprite's delay a single run stays on "c" and a loop is back at "a". The third
  // row sends the frames to another picture.
  for (const Case& c : {Case{"once", false, false, "c"}, Case{"looping", true, false, "a"},
                        Case{"own picture", true, true, "a"}}) {
    SCOPED_TRACE(c.name);
    UiFixture f;
    sw::Image& picture = f.AddPicture("Frames");
    sw::Image& other = f.AddPicture("Other");
    auto& animation = picture.Object().AddComponent<UIAnimation>();
    animation._loading = {"a", "b", "c"};
    animation.loop = c.loop;
    // Makes the run begin by itself; the next test leaves it unset and has to call
    // AnimateTexture().
    animation.fromStart = true;
    animation.sprites = c.sprites;
    if (c.sprites) animation._spriteTarget = &other;
    const sw::Image& shown = c.sprites ? other : picture;
    f.backend.RunFrames(1);
    EXPECT_EQ(SpriteOf(shown), "a");
    // Each sprite lasts about 0.1 s. The extra hundredth, with the frame already run, puts the
    // checks near 0.13, 0.23 and 0.33 s, clear of the changes.
    f.backend.RunFor(0.11);
    EXPECT_EQ(SpriteOf(shown), "b");
    f.backend.RunFor(0.1);
    EXPECT_EQ(SpriteOf(shown), "c");
    f.backend.RunFor(0.1);
    EXPECT_EQ(SpriteOf(shown), c.at_last);
    if (c.sprites) {
      // The object's own picture keeps the sprite it was made with.
      EXPECT_EQ(SpriteOf(picture), "circle");
    }
  }
}

TEST(UIAnimation, DisabledItStopsAndAnimateTextureStartsOverFromTheFirst) {
  UiFixture f;
  sw::Image& picture = f.AddPicture("Frames");
  auto& animation = picture.Object().AddComponent<UIAnimation>();
  animation._loading = {"a", "b", "c"};
  animation.loop = true;
  f.backend.RunFor(0.5);
  EXPECT_EQ(picture.Sprite(), "circle") << "waits for a call";
  animation.AnimateTexture();
  f.backend.RunFor(0.15);
  EXPECT_EQ(picture.Sprite(), "b");
  animation.SetEnabled(false);
  // Five more changes would fit in this half second and take "b" round to "a", so a run that went
  // on would not land on "b" by chance.
  f.backend.RunFor(0.5);
  EXPECT_EQ(picture.Sprite(), "b");
  animation.SetEnabled(true);
  // Called with "b" still showing, so an "a" one frame later means the run starts over and does
  // not resume.
  animation.AnimateTexture();
  f.backend.RunFrames(1);
  EXPECT_EQ(picture.Sprite(), "a");
}

TEST(UIAnimationForBetween, SlidesInFromAUnitOffAndOutToOneUnitEvenWhilePaused) {
  UiFixture f;
  sw::Image& banner = f.AddPicture("Banner");
  f.backend.RunFrames(1);
  auto& slide = banner.Object().AddComponent<UIAnimationForBetween>();
  slide.xDir = true;
  slide.left = true;
  // Zero for both addValue and time stands for "not set": CallStart() replaces each with 1, giving
  // a slide of one canvas width in one second.
  slide.addValue = 0;
  slide.time = 0.0f;
  slide.alphaFade = true;
  auto* rect = banner.Object().GetComponent<sw::RectTransform>();
  const float width = f.Canvas().GetComponent<sw::Canvas>()->Size().x;
  // With time scale 0, scaled time stands still, so the slide can finish only if it runs on
  // unscaled time.
  f.engine.Time().SetTimeScale(0.0f);
  slide.CallStart();
  EXPECT_EQ(slide.addValue, 1);
  EXPECT_FLOAT_EQ(slide.time, 1.0f);
  // No frame has run since CallStart(), so the call itself moves the banner out and makes it
  // transparent. Nothing flashes at the rest place first.
  EXPECT_NEAR(rect->AnchoredPosition().x, -width, 1e-3f);
  EXPECT_FLOAT_EQ(banner.Alpha(), 0.0f);
  // The fade is done by about half the slide's time, while the position still has half a second to
  // go.
  f.backend.RunFor(0.55);
  EXPECT_NEAR(banner.Alpha(), 1.0f, 1e-4f);
  f.backend.RunFor(0.5);
  EXPECT_NEAR(rect->AnchoredPosition().x, 0.0f, 1e-3f);
  slide.ReverseAnimate();
  // The way out ends where the way in began, one canvas width to the left.
  f.backend.RunFor(1.05);
  EXPECT_NEAR(rect->AnchoredPosition().x, -width, 1e-3f);
  // Called again, it comes in to the same rest place.
  slide.CallStart();
  f.backend.RunFor(1.05);
  EXPECT_NEAR(rect->AnchoredPosition().x, 0.0f, 1e-3f);
  f.engine.Time().SetTimeScale(1.0f);
}

TEST(TextureChangeAniamtion, StepsThroughItsTexturesOnceASecondAndRoundAgain) {
  UiFixture f;
  sw::Image& picture = f.AddPicture("Cycle");
  auto& cycle = picture.Object().AddComponent<TextureChangeAniamtion>();
  cycle._textures = {"a", "b", "c"};
  // Puts the later checks in the middle of each one-second step, at 1.5, 2.5, 3.5 and 4.5 s, where
  // a frame more or less does not matter.
  f.backend.RunFor(0.5);
  EXPECT_EQ(picture.Sprite(), "circle");
  // The first change goes to "b": the cycle counts the first texture as already shown, so "a"
  // appears only once it comes round.
  for (const char* expected : {"b", "c", "a", "b"}) {
    f.backend.RunFor(1.0);
    EXPECT_EQ(picture.Sprite(), expected);
  }
}

TEST(GUIProgressBar, ItsWidthIsThePercentageOfTheFullWidthKeptWithinTheBar) {
  UiFixture f;
  sw::Image& bar = f.AddPicture("Bar");
  auto& progress = bar.Object().AddComponent<GUIProgressBar>();
  f.backend.RunFrames(1);
  auto* rect = bar.Object().GetComponent<sw::RectTransform>();
  // The bar is 100 wide, so percentage and width are the same number within range. The order
  // matters: going from 50 to 100, and from 0 to 12.5, works only if the width is taken from the
  // full width and not from the current one.
  for (const auto& [percent, width] : std::vector<std::pair<float, float>>{
           {50.0f, 50.0f}, {100.0f, 100.0f}, {150.0f, 100.0f}, {-10.0f, 0.0f}, {12.5f, 12.5f}}) {
    SCOPED_TRACE(percent);
    progress.mf_Percentage = percent;
    f.backend.RunFrames(1);
    EXPECT_FLOAT_EQ(rect->SizeDelta().x, width);
    EXPECT_FLOAT_EQ(rect->SizeDelta().y, 100.0f);
    EXPECT_FLOAT_EQ(progress._TextureCurrentRect.Size().x, width);
    // The percentage is kept as given and only the width is limited: 150 draws a bar of 100 but
    // still reads 150 here.
    EXPECT_FLOAT_EQ(progress.f_PercentageVisible, percent);
  }
}

}  // namespace
}  // namespace game
