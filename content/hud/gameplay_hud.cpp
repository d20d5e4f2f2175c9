#include "content/hud/gameplay_hud.h"

#include <string>

#include "content/hud/gameplay_bindings.h"
#include "content/hud/gameplay_popups.h"
#include "content/hud/hud_style.h"
#include "content/hud/stop_distance.h"
#include "content/hud/tutorial_hint.h"
#include "content/hud/ui_elements.h"
#include "game/gameplay/game_timer_handler.h"
#include "game/train/horn_check_script.h"
#include "game/train/train_break_script.h"
#include "game/train/train_direction_change_controller.h"
#include "platform/core/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"

namespace sw {
namespace {

using namespace hud_style;

constexpr Vec2 kTopLeft{0.0f, 1.0f};
constexpr Vec2 kTop{0.5f, 1.0f};
constexpr Vec2 kTopRight{1.0f, 1.0f};
constexpr Vec2 kBottomLeft{0.0f, 0.0f};
constexpr Vec2 kBottom{0.5f, 0.0f};
constexpr Vec2 kBottomRight{1.0f, 0.0f};

constexpr float kMargin = 20.0f;
constexpr Vec2 kSmallButton{88.0f, 88.0f};
constexpr float kSmallButtonPitch = 100.0f;
constexpr int kStarCount = 3;

SceneObject& AddDispatchedButton(Scene& scene, const char* name, SceneObject& parent,
                                 const UiPlace& place, const char* sprite) {
  Button& button = AddButton(scene, name, parent, place, sprite, kControl);
  BindToGameplayDispatcher(button);
  return button.Object();
}

// Pause, camera and lights along the top left.
void BuildTopLeftButtons(Scene& scene, SceneObject& hud) {
  const char* buttons[][2] = {
      {"PauseButton", "icon_pause"}, {"CameraButton", "icon_camera"}, {"Light", "icon_light"}};
  float x = kMargin;
  for (const auto& [name, sprite] : buttons) {
    AddDispatchedButton(scene, name, hud, PinnedAt(kTopLeft, {x, -kMargin}, kSmallButton), sprite);
    x += kSmallButtonPitch;
  }
}

// Timer, speed and speed limit, centred at the top.
void BuildReadOuts(Scene& scene, SceneObject& hud) {
  Image& timer_panel =
      AddImage(scene, "TimerPanel", hud, PinnedAt(kTop, {-195.0f, -24.0f}, {150.0f, 64.0f}),
               "rounded_panel", kPanel, false);
  // The timer's text must be there when its component is created.
  Text& timer = AddText(scene, "TimerText", timer_panel.Object(), Filling(), "00:00",
                        {kLabelSize, kWhite, TextAlignment::kMiddleCenter});
  timer.Object().AddComponent<game::GameTimerHandler>();

  Image& speed_panel =
      AddImage(scene, "SpeedPanel", hud, PinnedAt(kTop, {0.0f, -12.0f}, {210.0f, 96.0f}),
               "rounded_panel", kPanel, false);
  AddText(scene, "SpeedText", speed_panel.Object(), Filling(), "0",
          {kReadOutSize, kWhite, TextAlignment::kMiddleCenter});

  // A round limit sign: red ring, white face.
  Image& sign = AddImage(scene, "SpeedLimitSign", hud,
                         PinnedAt(kTop, {160.0f, -16.0f}, {88.0f, 88.0f}), "circle", kStop, false);
  AddImage(scene, "SpeedLimitFace", sign.Object(), Filling(9.0f), "circle", kWhite, false);
  AddText(scene, "MaxSpeedText", sign.Object(), Filling(14.0f), "10",
          {kLabelSize, kInk, TextAlignment::kMiddleCenter});

  // Shown by the reverse control while the train runs backwards.
  AddImage(scene, "ReverseIndication", hud, PinnedAt(kTop, {0.0f, -116.0f}, {120.0f, 36.0f}),
           "icon_reverse", kGold, false)
      .Object()
      .SetActive(false);
}

// XP counter and the three stars, top right. A star shows when its image is enabled.
void BuildScore(Scene& scene, SceneObject& hud) {
  Image& panel =
      AddImage(scene, "XPPanel", hud, PinnedAt(kTopRight, {-kMargin, -kMargin}, {300.0f, 96.0f}),
               "rounded_panel", kPanel, false);
  SceneObject& score = panel.Object();
  AddText(scene, "XPLabel", score, PinnedAt({0.0f, 1.0f}, {16.0f, -8.0f}, {110.0f, 28.0f}), "XP",
          {kSmallSize, kGold, TextAlignment::kMiddleLeft});
  AddText(scene, "XPGained", score, PinnedAt({0.0f, 0.0f}, {16.0f, 8.0f}, {120.0f, 52.0f}), "0",
          {kLabelSize + 6.0f, kWhite, TextAlignment::kMiddleLeft});
  for (int i = 0; i < kStarCount; ++i) {
    const std::string number = std::to_string(i + 1);
    const UiPlace place =
        PinnedAt({1.0f, 0.5f}, {-14.0f - 54.0f * static_cast<float>(2 - i), 0.0f}, {52.0f, 52.0f});
    AddImage(scene, "StarSlot" + number, score, place, "icon_star", kSlot, false);
    AddImage(scene, "Star" + number, score, place, "icon_star", kGold, false).SetEnabled(false);
  }
}

void BuildThumbControls(Scene& scene, SceneObject& hud) {
  // Held, the horn sounds and pays in a horn zone; tapped, its name goes to the dispatcher too.
  AddDispatchedButton(scene, "Horn", hud, PinnedAt(kBottomLeft, {30.0f, 30.0f}, {150.0f, 150.0f}),
                      "icon_horn")
      .AddComponent<game::HornCheckScript>();

  SliderLook throttle_look;
  throttle_look.fill_sprite = "slider_track";
  throttle_look.track_color = kPanel;
  throttle_look.fill_color = kGo;
  throttle_look.handle_overhang = 15.0f;
  BindThrottlePress(AddSlider(scene, "Accelerometer", hud,
                              PinnedAt(kBottomRight, {-30.0f, 60.0f}, {120.0f, 420.0f}),
                              SliderDirection::kBottomToTop, 0.0f, 1.0f, 0.0f, throttle_look));

  AddImage(scene, "Break", hud, PinnedAt(kBottomRight, {-180.0f, 30.0f}, {150.0f, 150.0f}),
           "icon_brake", kControl)
      .Object()
      .AddComponent<game::TrainBreakScript>();
  auto& reverse =
      AddImage(scene, "Reverse", hud, PinnedAt(kBottomRight, {-180.0f, 200.0f}, {110.0f, 110.0f}),
               "icon_reverse", kControl)
          .Object()
          .AddComponent<game::TrainBreakScript>(true);
  reverse.reverseIndication = hud.FindChild("ReverseIndication");

  // Its track shows the two branch arrows.
  SliderLook direction_look;
  direction_look.track_color = kPanel;
  direction_look.handle_length = 70.0f;
  direction_look.handle_overhang = 6.0f;
  Slider& direction = AddSlider(scene, "DirectionChangeSlider", hud,
                                PinnedAt(kBottom, {0.0f, 28.0f}, {360.0f, 72.0f}),
                                SliderDirection::kLeftToRight, -1.0f, 1.0f, 0.0f, direction_look);
  BindDirectionPress(direction);
  direction.Object().AddComponent<game::TrainDirectionChangeController>();
  AddImage(scene, "DirectionArrowLeft", direction.Object(),
           PinnedAt({0.0f, 0.5f}, {14.0f, 0.0f}, {44.0f, 44.0f}), "icon_arrow_left", kSlot, false);
  AddImage(scene, "DirectionArrowRight", direction.Object(),
           PinnedAt({1.0f, 0.5f}, {-14.0f, 0.0f}, {44.0f, 44.0f}), "icon_arrow_right", kSlot,
           false);
}

}  // namespace

SceneObject& BuildGameplayHud(Scene& scene) {
  SceneObject& hud = AddCanvas(scene, "GamePlayUICanvas", kHudSortOrder).Object();
  Image& tutorial_overlay = BuildTutorialOverlay(scene, hud);
  BuildTopLeftButtons(scene, hud);
  BuildReadOuts(scene, hud);
  AddStopDistanceReadout(scene, hud);
  BuildScore(scene, hud);
  BuildThumbControls(scene, hud);
  // Mid-screen, where a warning rests before it floats up; its anchored position stays 0.
  AddText(scene, "WarningText", hud,
          {{0.5f, 0.55f}, {0.5f, 0.55f}, Vec2(0.5f), Vec2(0.0f), {800.0f, 80.0f}}, "",
          {kTitleSize, kWhite, TextAlignment::kMiddleCenter});
  BuildTutorialHint(scene, hud, tutorial_overlay);
  BuildGameplayPopUps(scene, kPopUpSortOrder);
  return hud;
}

}  // namespace sw
