/*
 * Asks which element lies topmost at a pixel, and which pointer events reach a handler as touches
 * begin, move and end. The hit tests call ElementAt straight after a change with no frame run in
 * between, so the change has to count at once. The event tests feed touches through the fixture,
 * one frame per step, and compare a journal of strings or a list of clicks with the exact order
 * expected. Pixels count from the bottom left of a 1280 x 720 screen, and element positions from
 * the centre of their parent.
 */
#include <gtest/gtest.h>

#include "platform/ui/button.h"
#include "platform/ui/event_trigger.h"
#include "platform/ui/text.h"
#include "tests/platform/ui/ui_fixture.h"

namespace sw::test {
namespace {

using Journal = std::vector<std::string>;

// An element made at {0, 0} on a canvas is centred here: 1280 / 2 = 640 and 720 / 2 = 360.
const Vec2 kCentre{640, 360};

// Both images cover the same pixels, so only the canvases' sort order and enabled state can
// decide. The popup is created first and still wins with 5 against 0, then loses with -1 against
// 0.
TEST(UiHitTest, HigherSortOrderCanvasWinsWhateverTheCreationOrder) {
  UiFixture f;
  Canvas& popup = f.MakeCanvas("Popup", 5);
  Canvas& hud = f.MakeCanvas("Hud", 0);
  SceneObject& high = f.MakeImage("High", popup.Object(), {0, 0}, {100, 100});
  SceneObject& low = f.MakeImage("Low", hud.Object(), {0, 0}, {100, 100});
  EXPECT_EQ(f.ui().ElementAt(kCentre), &high);
  popup.SetSortOrder(-1);
  EXPECT_EQ(f.ui().ElementAt(kCentre), &low);
  hud.SetEnabled(false);  // a hidden canvas takes no touches
  EXPECT_EQ(f.ui().ElementAt(kCentre), &high);
  popup.SetEnabled(false);
  EXPECT_EQ(f.ui().ElementAt(kCentre), nullptr);
}

// Offsets are taken from the parent's centre. Panel spans x 340..940; Back is centred at 640 - 50
// = 590, and Inner at 590 - 80 = 510.
TEST(UiHitTest, LaterSiblingsAndDeeperChildrenAreOnTop) {
  UiFixture f;
  Canvas& canvas = f.MakeCanvas("Hud");
  SceneObject& panel = f.MakeImage("Panel", canvas.Object(), {0, 0}, {600, 400});
  SceneObject& back = f.MakeImage("Back", panel, {-50, 0}, {200, 200});    // x 490..690
  SceneObject& inner = f.MakeImage("Inner", back, {-80, 0}, {20, 20});     // x 500..520
  SceneObject& front = f.MakeImage("Front", panel, {100, 0}, {200, 200});  // x 640..840
  struct Probe {
    float x;
    SceneObject* expected;
  };
  // 510 lies in both Inner and its parent Back, and the child wins. 660 lies where Back and Front
  // overlap (640..690), and the later sibling wins. 1000 is past Panel's right edge at 940, so
  // nothing is hit.
  for (const Probe& p : std::vector<Probe>{{400, &panel},
                                           {495, &back},
                                           {510, &inner},
                                           {600, &back},
                                           {660, &front},
                                           {1000, nullptr}}) {
    SCOPED_TRACE(p.x);
    EXPECT_EQ(f.ui().ElementAt({p.x, 360}), p.expected);
  }
}

TEST(UiHitTest, SkipsWhatIsNotAVisibleRaycastTarget) {
  UiFixture f;
  Canvas& canvas = f.MakeCanvas("Hud");
  SceneObject& under = f.MakeImage("Under", canvas.Object(), {0, 0}, {300, 300});
  // Built by hand because MakeImage would add an Image, which takes touches by default and would
  // hide what the Text does.
  SceneObject& label = f.Make("Label", &under);
  label.AddComponent<RectTransform>().SetSizeDelta({300, 300});
  label.AddComponent<Text>("SPEED");  // texts let touches through by default
  EXPECT_EQ(f.ui().ElementAt(kCentre), &under);

  SceneObject& cover = f.MakeImage("Cover", canvas.Object(), {0, 0}, {300, 300});
  EXPECT_EQ(f.ui().ElementAt(kCentre), &cover);
  // Each flag is put back before the next one is changed, so each of the three ways to drop out of
  // hit testing is seen alone.
  cover.GetComponent<Image>()->SetRaycastTarget(false);
  EXPECT_EQ(f.ui().ElementAt(kCentre), &under);
  cover.GetComponent<Image>()->SetRaycastTarget(true);
  cover.GetComponent<Image>()->SetEnabled(false);
  EXPECT_EQ(f.ui().ElementAt(kCentre), &under);
  cover.GetComponent<Image>()->SetEnabled(true);
  cover.SetActive(false);
  EXPECT_EQ(f.ui().ElementAt(kCentre), &under);
  // Cover is still inactive here, so Label, a child drawn over Under, becomes the topmost target
  // as soon as it accepts touches.
  label.GetComponent<Text>()->SetRaycastTarget(true);
  EXPECT_EQ(f.ui().ElementAt(kCentre), &label);
}

// A button and a PointerLog share one object, so a single touch shows both the click notice and
// the raw events. The click listener captures this, so a scene has to stay where it was
// constructed.
struct ButtonScene : UiFixture {
  ButtonScene() {
    Canvas& canvas = MakeCanvas("Menu");
    SceneObject& play = MakeImage("PlayButton", canvas.Object(), {0, 0}, {200, 80});
    button = &play.AddComponent<Button>();
    play.AddComponent<PointerLog>(&journal, "play");
    // The icon takes touches but has no handler of its own.
    MakeImage("Icon", play, {-60, 0}, {40, 40});  // x 560..600, a child image
    button->OnClick().Add([this](const std::string& name) { clicks.push_back(name); });
  }
  Button* button;
  Journal journal;
  std::vector<std::string> clicks;
};

TEST(UiButton, ATapClicksWithTheButtonsName) {
  ButtonScene s;
  s.Tap(kCentre);
  EXPECT_EQ(s.clicks, (std::vector<std::string>{"PlayButton"}));
  EXPECT_EQ(s.journal, (Journal{"play.down", "play.up", "play.click"}));

  s.Tap({580, 360});  // on the child icon: the press goes up to the button
  EXPECT_EQ(s.clicks.size(), 2u);
  EXPECT_EQ(s.clicks.back(), "PlayButton");
}

// The handler that took the press keeps the touch: it gets the drag and the release although the
// finger is then at {100, 100}, outside the button's 540..740 by 320..400.
TEST(UiButton, NoClickWhenReleasedElsewhereCancelledOrNotInteractable) {
  ButtonScene s;
  s.Press(kCentre);
  s.MoveTo({100, 100});
  s.Lift({100, 100});  // released off the button: a release but no click
  EXPECT_EQ(s.journal, (Journal{"play.down", "play.drag", "play.up"}));

  s.Press({100, 100});  // pressed elsewhere, released over it: nothing at all
  s.Lift(kCentre);
  s.Press(kCentre);
  // The touch ends over the button it started on, so only the cancelled phase keeps this from
  // being a click.
  s.Lift(kCentre, 0, TouchPhase::kCancelled);
  s.button->SetInteractable(false);
  s.Tap(kCentre);
  // clicks is never cleared, so this one check covers all the stages above.
  EXPECT_TRUE(s.clicks.empty());
  // A non-interactable button still takes the touch; listeners still see it.
  EXPECT_EQ(s.journal.back(), "play.click");
}

// Removing by token has to drop that one listener only: other stops at 1 while the scene's own
// listener counts both taps.
TEST(UiButton, SubscriptionsCanBeRemoved) {
  ButtonScene s;
  int other = 0;
  const Subscription token = s.button->OnClick().Add([&](const std::string&) { ++other; });
  s.Tap(kCentre);
  s.button->OnClick().Remove(token);
  s.Tap(kCentre);
  EXPECT_EQ(other, 1);
  EXPECT_EQ(s.clicks.size(), 2u);
}

// Brake spans x 290..390 and Horn 890..990. The two fingers use ids 1 and 2, so lifting the first
// must end the brake's press and leave the horn held.
TEST(UiHoldButton, DownAndUpFollowTheTouchAcrossFrames) {
  UiFixture f;
  Canvas& hud = f.MakeCanvas("Hud");
  Journal journal;
  f.MakeImage("Brake", hud.Object(), {-300, 0}, {100, 100})
      .AddComponent<PointerLog>(&journal, "brake");
  f.MakeImage("Horn", hud.Object(), {300, 0}, {100, 100})
      .AddComponent<PointerLog>(&journal, "horn");

  f.Press({340, 360}, 1);
  f.backend.RunFrames(10);  // held still: nothing more
  EXPECT_EQ(journal, (Journal{"brake.down"}));
  f.Press({940, 360}, 2);  // a second finger on the horn
  f.Lift({340, 360}, 1);
  EXPECT_EQ(journal, (Journal{"brake.down", "horn.down", "brake.up", "brake.click"}));

  // Hidden while held: the release still arrives (without a click), whether the canvas is
  // disabled or the button's object deactivated.
  journal.clear();
  f.Press({340, 360}, 1);
  hud.SetEnabled(false);
  f.Lift({340, 360}, 1);
  // Enabled again so that the horn's release depends on its own object's state alone.
  hud.SetEnabled(true);
  f.engine.Find("Horn")->SetActive(false);
  f.Lift({940, 360}, 2);
  // Touch 2 has held the horn since before the journal was cleared, which is why horn.up has no
  // horn.down before it here.
  EXPECT_EQ(journal, (Journal{"brake.down", "brake.up", "horn.up"}));
}

// A frame runs between the destruction and the lift, so the touch outlasts the object it pressed.
// Its end must then reach nobody: neither an up nor a click.
TEST(UiHoldButton, ADestroyedHandlerGetsNoRelease) {
  UiFixture f;
  Canvas& hud = f.MakeCanvas("Hud");
  Journal journal;
  SceneObject& brake = f.MakeImage("Brake", hud.Object(), {0, 0}, {100, 100});
  brake.AddComponent<PointerLog>(&journal, "brake");
  f.Press(kCentre);
  brake.Destroy();
  f.backend.RunFrames(1);
  f.Lift(kCentre);
  EXPECT_EQ(journal, (Journal{"brake.down"}));
}

TEST(UiEventTrigger, BindsPointerEventsWithoutAComponent) {
  UiFixture f;
  Canvas& hud = f.MakeCanvas("Hud");
  auto& trigger =
      f.MakeImage("Reverse", hud.Object(), {0, 0}, {100, 100}).AddComponent<EventTrigger>();
  Journal journal;
  trigger.PointerDown().Add([&](const PointerEvent& e) {
    journal.push_back("down at " + std::to_string(int(e.position.x)));
  });
  // The release happens at 660, yet the event still carries the pixel where the touch began, 650.
  trigger.PointerUp().Add([&](const PointerEvent& e) {
    journal.push_back("up, pressed at " + std::to_string(int(e.press_position.x)));
  });
  f.Press({650, 360});
  f.Lift({660, 360});
  EXPECT_EQ(journal, (Journal{"down at 650", "up, pressed at 650"}));
}

// Two elements share a name, and the hidden one sits on the higher canvas (10 against 5), so
// picking by sort order alone would return the wrong one.
TEST(UiElements, FindTopmostPicksTheVisibleOneATapWouldHit) {
  UiFixture f;
  Canvas& pause = f.MakeCanvas("PausePopup", 10);
  Canvas& complete = f.MakeCanvas("CompletePopup", 5);
  SceneObject& hidden_retry = f.MakeImage("Retry", pause.Object(), {0, 0}, {100, 50});
  SceneObject& retry = f.MakeImage("Retry", complete.Object(), {200, -100}, {100, 50});
  pause.SetEnabled(false);
  auto& button = retry.AddComponent<Button>();
  std::vector<std::string> clicks;
  button.OnClick().Add([&](const std::string& name) { clicks.push_back(name); });

  const auto found = f.ui().FindTopmost("Retry");
  ASSERT_TRUE(found.has_value());
  EXPECT_EQ(found->object, &retry);
  // 640 + 200 = 840 and 360 - 100 = 260.
  EXPECT_EQ(found->screen_rect.Center(), Vec2(840, 260));
  f.Tap(found->screen_rect.Center());
  EXPECT_EQ(clicks, (std::vector<std::string>{"Retry"}));

  // Both are listed, in draw order, with their visibility.
  std::vector<std::pair<SceneObject*, bool>> listed;
  for (const UiElement& e : f.ui().Elements()) {
    if (e.object->Name() == "Retry") listed.emplace_back(e.object, e.visible);
  }
  // The lowest canvas comes first, the reverse of the creation order here, and hidden elements
  // stay in the list.
  EXPECT_EQ(listed,
            (std::vector<std::pair<SceneObject*, bool>>{{&retry, true}, {&hidden_retry, false}}));
  EXPECT_FALSE(f.ui().FindTopmost("Missing").has_value());
}

}  // namespace
}  // namespace sw::test
