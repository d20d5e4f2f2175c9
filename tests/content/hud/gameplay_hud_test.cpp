/*
 * Checks the gameplay HUD and its three pop-ups: that the names other code looks up exist, what is
 * hidden at the start, how the controls are set up, how everything fits on different screens, and
 * how the buttons and the coin move. Two tables hold the expected names, one for names that must
 * be unique and one for buttons repeated on several pop-ups. Whether a canvas is enabled decides
 * what is visible, so tests switch canvases and run a frame before they read the interface's
 * elements.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "content/hud/ui_elements.h"
#include "game/effects/ui_button_click_animation.h"
#include "game/gameplay/game_timer_handler.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "tests/content/hud/hud_fixture.h"

namespace sw::test {
namespace {

// The components a listed name must carry; HasKind gives each value its meaning.
enum class Kind { kCanvas, kText, kImage, kButton, kSlider };

// One expected object. For a canvas, name and root are the same, because it is its own root.
struct Named {
  const char* name;
  const char* root;  // the canvas object it belongs to
  Kind kind;
};

// Every name the gameplay controller, the timer and the hold controls look up or dispatch on.
const std::vector<Named> kUniqueNames = {
    {"GamePlayUICanvas", "GamePlayUICanvas", Kind::kCanvas},
    {"Accelerometer", "GamePlayUICanvas", Kind::kSlider},
    {"DirectionChangeSlider", "GamePlayUICanvas", Kind::kSlider},
    {"SpeedText", "GamePlayUICanvas", Kind::kText},
    {"MaxSpeedText", "GamePlayUICanvas", Kind::kText},
    {"WarningText", "GamePlayUICanvas", Kind::kText},
    {"XPGained", "GamePlayUICanvas", Kind::kText},
    {"TimerText", "GamePlayUICanvas", Kind::kText},
    {"Star1", "GamePlayUICanvas", Kind::kImage},
    {"Star2", "GamePlayUICanvas", Kind::kImage},
    {"Star3", "GamePlayUICanvas", Kind::kImage},
    {"CameraButton", "GamePlayUICanvas", Kind::kButton},
    {"Horn", "GamePlayUICanvas", Kind::kButton},
    {"Light", "GamePlayUICanvas", Kind::kButton},
    {"PauseButton", "GamePlayUICanvas", Kind::kButton},
    {"Break", "GamePlayUICanvas", Kind::kImage},
    {"Reverse", "GamePlayUICanvas", Kind::kImage},
    {"LevelComplete", "LevelComplete", Kind::kCanvas},
    {"LC_Star1", "LevelComplete", Kind::kImage},
    {"LC_Star2", "LevelComplete", Kind::kImage},
    {"LC_Star3", "LevelComplete", Kind::kImage},
    {"LC_XP1", "LevelComplete", Kind::kText},
    {"LC_XP2", "LevelComplete", Kind::kText},
    {"LC_XP3", "LevelComplete", Kind::kText},
    {"LC_XPEarned", "LevelComplete", Kind::kText},
    {"LC_RewardEarned", "LevelComplete", Kind::kText},
    {"LC_LevleNo", "LevelComplete", Kind::kText},
    {"NextLevel", "LevelComplete", Kind::kButton},
    {"LevelFailed", "LevelFailed", Kind::kCanvas},
    {"LF_LevelNo", "LevelFailed", Kind::kText},
    {"LF_Title", "LevelFailed", Kind::kText},
    {"PausePopUp", "PausePopUp", Kind::kCanvas},
    {"CurrentLevel", "PausePopUp", Kind::kText},
    {"Resume", "PausePopUp", Kind::kButton},
    {"Sound", "PausePopUp", Kind::kButton},
};

// Buttons on several pop-ups: the dispatcher tells them apart by the game state.
const std::vector<std::pair<const char*, std::set<std::string>>> kSharedButtons = {
    {"Retry", {"LevelComplete", "LevelFailed", "PausePopUp"}},
    {"Home", {"LevelComplete", "LevelFailed", "PausePopUp"}},
    {"MoreGames", {"LevelComplete", "LevelFailed", "PausePopUp"}},
};

// Asks for at least these components and does not rule out others, so an object listed as an image
// may also be a button. Buttons and sliders need an Image on the same object.
bool HasKind(const SceneObject& object, Kind kind) {
  switch (kind) {
    case Kind::kCanvas:
      return object.GetComponent<Canvas>() != nullptr;
    case Kind::kText:
      return object.GetComponent<Text>() != nullptr;
    case Kind::kImage:
      return object.GetComponent<Image>() != nullptr;
    case Kind::kButton:
      return object.GetComponent<Button>() && object.GetComponent<Image>();
    case Kind::kSlider:
      return object.GetComponent<Slider>() && object.GetComponent<Image>();
  }
  // Reached only by a value outside the enumeration, as each case returns.
  return false;
}

TEST(GameplayHud, EveryLookedUpNameExistsOnceOnItsCanvasAndIsActive) {
  HudFixture f;
  for (const Named& n : kUniqueNames) {
    SCOPED_TRACE(n.name);
    const std::vector<SceneObject*> found = f.scene().FindAll(n.name);
    // Fatal, because the first match is read straight afterwards.
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]->Root().Name(), n.root);
    EXPECT_TRUE(HasKind(*found[0], n.kind));
    // Pop-ups are hidden by their canvas, never by deactivating, so lookups find them.
    EXPECT_EQ(f.engine.Find(n.name), found[0]);
  }
  for (const auto& [name, roots] : kSharedButtons) {
    SCOPED_TRACE(name);
    std::set<std::string> on;
    for (SceneObject* object : f.scene().FindAll(name)) {
      EXPECT_TRUE(HasKind(*object, Kind::kButton));
      on.insert(object->Root().Name());
    }
    EXPECT_EQ(on, roots);
    // The set alone would hide a duplicate: two Retry buttons on LevelFailed still give three
    // roots, but four objects.
    EXPECT_EQ(f.scene().FindAll(name).size(), roots.size());
  }
}

TEST(GameplayHud, PopUpsStartHiddenAboveTheHud) {
  HudFixture f;
  f.backend.RunFrames(1);
  const Canvas* hud = f.engine.Find("GamePlayUICanvas")->GetComponent<Canvas>();
  EXPECT_TRUE(hud->Enabled());
  for (const char* name : {"LevelComplete", "LevelFailed", "PausePopUp"}) {
    SCOPED_TRACE(name);
    const Canvas* canvas = f.engine.Find(name)->GetComponent<Canvas>();
    EXPECT_FALSE(canvas->Enabled());
    // Strictly greater, as an equal order would not place the pop-up above the HUD.
    EXPECT_GT(canvas->SortOrder(), hud->SortOrder());
  }
  // Nothing of a hidden pop-up shows or takes a tap.
  for (const UiElement& element : f.engine.Ui().Elements()) {
    if (element.object->Root().Name() == "GamePlayUICanvas") continue;
    EXPECT_FALSE(element.visible) << element.object->Name();
  }
  EXPECT_FALSE(f.engine.Ui().FindTopmost("Resume"));
}

TEST(GameplayHud, ControlsAreSetUpForDriving) {
  HudFixture f;
  const Slider& throttle = *f.engine.Find("Accelerometer")->GetComponent<Slider>();
  EXPECT_EQ(throttle.Direction(), SliderDirection::kBottomToTop);
  EXPECT_EQ(throttle.MinValue(), 0.0f);
  EXPECT_EQ(throttle.MaxValue(), 1.0f);
  EXPECT_EQ(throttle.Value(), 0.0f);
  const Slider& junction = *f.engine.Find("DirectionChangeSlider")->GetComponent<Slider>();
  EXPECT_EQ(junction.Direction(), SliderDirection::kLeftToRight);
  EXPECT_EQ(junction.MinValue(), -1.0f);
  EXPECT_EQ(junction.MaxValue(), 1.0f);
  // Rests midway between -1 and 1, so it starts out leaning to neither side.
  EXPECT_EQ(junction.Value(), 0.0f);
  // The hold buttons take touches even before their own component arrives.
  for (const char* name : {"Break", "Reverse"}) {
    EXPECT_TRUE(f.engine.Find(name)->GetComponent<Image>()->RaycastTarget()) << name;
  }
  f.backend.RunFrames(1);
  // Compares the shared instance with the component on TimerText itself, so a timer on another
  // object holding that place would fail.
  EXPECT_EQ(game::GameTimerHandler::Instance.Get(),
            f.engine.Find("TimerText")->GetComponent<game::GameTimerHandler>());
  // Stars show once earned; the HUD starts with none.
  for (const char* star : {"Star1", "Star2", "Star3"}) {
    EXPECT_FALSE(f.engine.Find(star)->GetComponent<Image>()->IsVisible()) << star;
  }
}

// Half a pixel of slack absorbs rounding: on a screen 1280 wide, a right edge at 1280.4 passes and
// one at 1280.6 fails.
bool Inside(const Rect& inner, const Rect& outer) {
  constexpr float kSlack_px = 0.5f;
  return inner.min.x >= outer.min.x - kSlack_px && inner.min.y >= outer.min.y - kSlack_px &&
         inner.max.x <= outer.max.x + kSlack_px && inner.max.y <= outer.max.y + kSlack_px;
}

// The gap widens the test on all sides, and both axes must meet. If a ends at x = 100 and b starts
// at 105, they are apart with no gap but overlap with a gap of 8, since 105 < 108. Edges exactly
// the gap apart do not count as overlapping.
bool Overlap(const Rect& a, const Rect& b, float gap = 0.0f) {
  return a.min.x < b.max.x + gap && b.min.x < a.max.x + gap && a.min.y < b.max.y + gap &&
         b.min.y < a.max.y + gap;
}

// The groups on the HUD keep at least this far apart, in reference units.
constexpr float kMinGap = 8.0f;

// What a finger presses: buttons, sliders and the hold buttons.
bool IsControl(const SceneObject& object) {
  // The two hold buttons are known by name, since the table above asks only for an Image on them.
  const std::string& name = object.Name();
  return object.GetComponent<Button>() || object.GetComponent<Slider>() || name == "Break" ||
         name == "Reverse";
}

// Tablets at 4:3, the 16:9 reference, phones up to 20:9. The horn is used first, so that it
// stands at its grown size; the places kept for the distance read-out and the title card are
// filled as their builders will fill them.
TEST(GameplayHud, FitsEveryScreenWithNothingOverlappingAndEveryControlCanBeTapped) {
  const std::vector<Vec2> screens = {{1024, 768},  {1280, 720},  {800, 480},
                                     {2400, 1080}, {1920, 1080}, {1600, 1200}};
  for (const Vec2 screen : screens) {
    SCOPED_TRACE(std::to_string(int(screen.x)) + "x" + std::to_string(int(screen.y)));
    HudFixture f([](Scene& scene) {
      SceneObject& hud = *scene.Find("GamePlayUICanvas");
      // Parented directly to the HUD canvas, so that the card's place is compared with the other
      // groups.
      AddElement(scene, "TitleCardSlot", hud, TitleCardPlace());
    });
    f.engine.GetInput().SetScreenSize(screen);
    f.backend.RunFrames(1);
    f.Tap("Horn");
    f.backend.RunFor(0.4);
    // Stops here if the horn has not grown, since the layout checks would then measure the smaller
    // button.
    ASSERT_NEAR(f.engine.Find("Horn")->LocalScale().x, 1.5f, 1e-3f);
    // Turns reference units into pixels for this screen: at a scale factor of 1.5, the gap of 8
    // becomes 12 pixels. The factor is read after a frame has run at the new size.
    const float gap_px =
        kMinGap * f.engine.Find("GamePlayUICanvas")->GetComponent<Canvas>()->ScaleFactor();
    // The HUD, then each pop-up in its place, as the gameplay controller shows them.
    for (const char* shown : {"GamePlayUICanvas", "LevelComplete", "LevelFailed", "PausePopUp"}) {
      SCOPED_TRACE(shown);
      for (const char* canvas :
           {"GamePlayUICanvas", "LevelComplete", "LevelFailed", "PausePopUp"}) {
        // Exactly one of the four canvases is enabled in each pass.
        f.engine.Find(canvas)->GetComponent<Canvas>()->SetEnabled(std::string(canvas) == shown);
      }
      f.backend.RunFrames(1);
      const Rect whole{Vec2(0.0f), screen};
      std::vector<UiElement> controls;
      std::vector<std::pair<std::string, Rect>> hud_groups;  // directly on the HUD canvas
      for (const UiElement& element : f.engine.Ui().Elements()) {
        // Canvases are left out because they enclose their own elements, and because a root has no
        // parent for the name check below.
        if (!element.visible || element.object->GetComponent<Canvas>()) continue;
        EXPECT_TRUE(Inside(element.screen_rect, whole)) << element.object->Name();
        if (IsControl(*element.object)) controls.push_back(element);
        // Only direct children count as groups; a label inside a button overlaps it by design. In
        // the pop-up passes the HUD is hidden, so this list stays empty and the gap check applies
        // to the HUD alone.
        if (element.object->Parent()->Name() == "GamePlayUICanvas")
          hud_groups.emplace_back(element.object->Name(), element.screen_rect);
      }
      for (size_t i = 0; i < hud_groups.size(); ++i) {
        for (size_t j = i + 1; j < hud_groups.size(); ++j) {
          EXPECT_FALSE(Overlap(hud_groups[i].second, hud_groups[j].second, gap_px))
              << hud_groups[i].first << " and " << hud_groups[j].first;
        }
      }
      // With no controls the loops below would pass without checking anything.
      ASSERT_FALSE(controls.empty());
      for (size_t i = 0; i < controls.size(); ++i) {
        const UiElement& c = controls[i];
        for (size_t j = i + 1; j < controls.size(); ++j) {
          // Only controls with the same sort order are compared; the centre test below still
          // catches one covered by something above it.
          if (controls[j].sort_order != c.sort_order) continue;
          EXPECT_FALSE(Overlap(c.screen_rect, controls[j].screen_rect))
              << c.object->Name() << " and " << controls[j].object->Name();
        }
        // Nothing drawn over a control swallows a tap at its centre.
        SceneObject* hit = f.engine.Ui().ElementAt(c.screen_rect.Center());
        ASSERT_NE(hit, nullptr) << c.object->Name();
        // A child, such as a button's label, may be what is hit; that still counts as the control.
        EXPECT_TRUE(hit == c.object || hit->IsChildOf(*c.object))
            << c.object->Name() << " is covered by " << hit->Name();
      }
    }
  }
}

TEST(GameplayHud, EveryButtonGivesWayAndTheHornStaysLargeOnceUsed) {
  HudFixture f;
  f.backend.RunFrames(1);
  size_t buttons = 0;
  for (const char* canvas : {"GamePlayUICanvas", "LevelComplete", "LevelFailed", "PausePopUp"}) {
    for (const Button* button : f.engine.Find(canvas)->GetComponentsInChildren<Button>(true)) {
      ++buttons;
      EXPECT_NE(button->Object().GetComponent<game::UIButtonClickAnimation>(), nullptr)
          << button->Object().Name();
    }
  }
  // Guards against a search that finds no buttons, which would let the loop pass untested.
  EXPECT_GT(buttons, 0u);

  SceneObject& horn = *f.engine.Find("Horn");
  EXPECT_FLOAT_EQ(horn.LocalScale().x, 1.0f);
  f.Tap("Horn");
  f.backend.RunFor(0.4);
  // Scale 1 has become 1.5 and must still be so 0.4 seconds after the tap, rather than back at
  // rest.
  EXPECT_NEAR(horn.LocalScale().x, 1.5f, 1e-4f);
}

TEST(GameplayHud, TheCompletionCardsWayOnGlowsAndItsRewardCoinFlips) {
  HudFixture f;
  // The pop-up starts hidden, so it is switched on by hand.
  f.engine.Find("LevelComplete")->GetComponent<Canvas>()->SetEnabled(true);
  const Image& next = *f.engine.Find("NextLevel")->GetComponent<Image>();
  const SceneObject& coin = *f.engine.Find("LC_Coin");
  f.backend.RunFrames(1);
  const Vec4 rest = next.Color();
  // The sampling times depend on the animation's pace: the coin must be edge on 0.55 seconds after
  // the resting colour is read, and face on at 1.15. A change to the length of the flip needs new
  // times here.
  f.backend.RunFor(0.55);
  EXPECT_NE(next.Color(), rest);
  EXPECT_NEAR(coin.LocalScale().y, 0.0f, 1e-4f) << "edge on";
  f.backend.RunFor(0.6);
  EXPECT_NEAR(coin.LocalScale().y, 1.0f, 1e-4f) << "face on";
}

}  // namespace
}  // namespace sw::test
