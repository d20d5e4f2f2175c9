/*
 * Assembles three hidden pop-ups from a few shared helpers. AddPopUp makes the canvas, dimmer and
 * card, and the button helpers put a control on that card and bind it to the level dispatcher. The
 * three builders then place their own texts, pictures and buttons, measured from the card's
 * centre, top or bottom. Texts that carry results start as placeholders such as "1", "0" or
 * nothing and are looked up by object name, so the names matter as much as the layout.
 */
#include "content/hud/gameplay_popups.h"

#include <string>

#include "content/hud/gameplay_bindings.h"
#include "content/hud/hud_style.h"
#include "content/hud/panel_motion.h"
#include "content/hud/settings_page_builder.h"
#include "content/hud/ui_elements.h"
#include "game/audio/sound_texture_changer.h"
#include "game/effects/btn_effect.h"
#include "game/effects/button_anims.h"
#include "game/effects/texture_change_aniamtion.h"
#include "game/effects/type2_script.h"
#include "game/effects/type3_script.h"
#include "game/gameplay/timer_for_levels.h"
#include "platform/core/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"

namespace sw {
namespace {

using namespace hud_style;

// Anchors are fractions of the card with y growing upwards, so offsets from kCardTop are negative
// and those from kCardBottom positive to stay inside the card.
constexpr Vec2 kCentre{0.5f, 0.5f};
constexpr Vec2 kCardTop{0.5f, 1.0f};
constexpr Vec2 kCardBottom{0.5f, 0.0f};
constexpr Vec2 kIconButton{110.0f, 110.0f};
constexpr Vec2 kWideButton{220.0f, 100.0f};
constexpr float kButtonRowY = 28.0f;
constexpr Vec4 kNextGlow{0.55f, 0.95f, 0.6f, 1.0f};
constexpr Vec2 kSparkSize{26.0f, 26.0f};
constexpr char kDrivingTime[] = "DrivingTime";

// A hidden pop-up: its own canvas, a dimmer that keeps touches off what lies behind, and a card.
// Shown, the dimmer fades in and the card pops up; hidden, the dimmer fades out. Returns the
// card.
SceneObject& AddPopUp(Scene& scene, const std::string& name, int sort_order, Vec2 card_size) {
  Canvas& canvas = AddCanvas(scene, name, sort_order);
  canvas.SetEnabled(false);
  SceneObject& root = canvas.Object();
  // Plays the motions given to the dimmer and the card below, so it has to sit on the root they
  // share.
  root.AddComponent<game::ButtonAnims>();
  Image& dimmer = AddImage(scene, name + "Dimmer", root, Filling(), "", kDimmer);
  // Starts transparent because the fade supplies the visible strength, kDimmer.a, which is 0.6.
  // The dimmer is a sibling of the card, so the card's pop does not scale it.
  dimmer.SetAlpha(0.0f);
  FadeInAndOut(dimmer.Object(), kDimmer.a);
  SceneObject& card = AddImage(scene, name + "Card", root, PinnedAt(kCentre, Vec2(0.0f), card_size),
                               "rounded_panel", kPopUpPanel)
                          .Object();
  PopIn(card);
  return card;
}

// The 600 unit width fits the narrowest cards, which are 640 wide, with 20 to spare on either
// side.
void AddTitle(Scene& scene, const char* name, SceneObject& card, const char* text, Vec4 color) {
  AddText(scene, name, card, PinnedAt(kCardTop, {0.0f, -26.0f}, {600.0f, 60.0f}), text,
          {kTitleSize, color, TextAlignment::kMiddleCenter});
}

// `x` counts from the card's middle. Icons are 110 wide, so neighbours need more than 110 between
// them: the pause row at -210, -70, 70 and 210 leaves gaps of 30.
Button& AddIconButton(Scene& scene, const char* name, SceneObject& card, float x,
                      const char* sprite) {
  Button& button =
      AddButton(scene, name, card, PinnedAt(kCardBottom, {x, kButtonRowY}, kIconButton), sprite);
  // The object name doubles as the command the dispatcher receives, so renaming a button changes
  // what its click means.
  BindToLevelDispatcher(button);
  return button;
}

// The maker's other games, breathing with two sparks circling it. Its sparks take no touches.
void AddMoreGames(Scene& scene, SceneObject& card, float x) {
  SceneObject& button = AddIconButton(scene, "MoreGames", card, x, "icon_more_games").Object();
  auto& sparkle = button.AddComponent<game::type3Script>();
  sparkle.MGIcon = &button;
  // The sparks start from the button's own offset but are children of the card, so changes to the
  // button's scale do not carry over to them.
  const UiPlace spark = PinnedAt(kCardBottom, {x, kButtonRowY}, kSparkSize);
  // Handed over as objects, since two cards have sparks of the same names and a lookup by name
  // could not tell them apart.
  sparkle.type3Spark1 =
      &AddImage(scene, "MoreGamesSpark1", card, spark, "icon_star", kGold, false).Object();
  sparkle.type3Spark2 =
      &AddImage(scene, "MoreGamesSpark2", card, spark, "icon_star", kGold, false).Object();
}

// The anchor is a parameter because RESUME stands in the middle of its card while the other wide
// buttons join the bottom row.
Button& AddWideButton(Scene& scene, const char* name, SceneObject& card, Vec2 anchor, Vec2 position,
                      const char* label) {
  Button& button =
      AddButton(scene, name, card, PinnedAt(anchor, position, kWideButton), "rounded_button", kGo);
  AddText(scene, std::string(name) + "Label", button.Object(), Filling(), label,
          {kLabelSize + 4.0f, kWhite, TextAlignment::kMiddleCenter});
  BindToLevelDispatcher(button);
  return button;
}

void BuildLevelComplete(Scene& scene, int sort_order) {
  SceneObject& card = AddPopUp(scene, "LevelComplete", sort_order, {720.0f, 540.0f});
  AddTitle(scene, "LC_Title", card, "LEVEL COMPLETE", kGold);
  // Label and number are separate texts that meet at a fixed gap: this box ends at -50 + 80 = 30
  // and the number's begins at 82 - 40 = 42, however many digits it has.
  AddText(scene, "LC_LevelLabel", card, PinnedAt(kCardTop, {-50.0f, -92.0f}, {160.0f, 40.0f}),
          "LEVEL", {kLabelSize, kWhite, TextAlignment::kMiddleRight});
  AddText(scene, "LC_LevleNo", card, PinnedAt(kCardTop, {82.0f, -92.0f}, {80.0f, 40.0f}), "1",
          {kLabelSize, kWhite, TextAlignment::kMiddleLeft});

  // Stars stand at x -140, 0 and 140, the middle one larger and higher. It reaches to 65 and the
  // right one begins at 140 - 55 = 85, which leaves 20 between them. Object names count from 1,
  // not 0.
  for (int i = 0; i < 3; ++i) {
    const std::string number = std::to_string(i + 1);
    const bool middle = i == 1;
    const float x = 140.0f * static_cast<float>(i - 1);
    const float y = middle ? 86.0f : 70.0f;
    const float size = middle ? 130.0f : 110.0f;
    const UiPlace star = PinnedAt(kCentre, {x, y}, {size, size});
    // The faint slot shares the gold star's place exactly, so an empty star remains to be seen
    // where the gold one is not shown.
    AddImage(scene, "LC_StarSlot" + number, card, star, "icon_star", kSlot, false);
    AddImage(scene, "LC_Star" + number, card, star, "icon_star", kGold, false);
    // The box is 28 high about y 0, so its top edge at 14 stays just below the side stars, which
    // end at 70 - 55 = 15.
    AddText(scene, "LC_XP" + number, card, PinnedAt(kCentre, {x, 0.0f}, {130.0f, 28.0f}), "",
            {kSmallSize, kWhite, TextAlignment::kMiddleCenter});
  }

  AddText(scene, "LC_XPLabel", card, PinnedAt(kCentre, {-90.0f, -44.0f}, {220.0f, 44.0f}),
          "XP EARNED", {kLabelSize, kWhite, TextAlignment::kMiddleRight});
  AddText(scene, "LC_XPEarned", card, PinnedAt(kCentre, {124.0f, -44.0f}, {180.0f, 44.0f}), "0",
          {kLabelSize, kGold, TextAlignment::kMiddleLeft});
  AddText(scene, "LC_RewardLabel", card, PinnedAt(kCentre, {-90.0f, -96.0f}, {220.0f, 44.0f}),
          "REWARD", {kLabelSize, kWhite, TextAlignment::kMiddleRight});
  // The reward coin keeps flipping.
  AddImage(scene, "LC_Coin", card, PinnedAt(kCentre, {44.0f, -96.0f}, {40.0f, 40.0f}), "icon_coin",
           kGold, false)
      .Object()
      .AddComponent<game::type2script>();
  // Starts further right than the XP value to make room for the coin: the coin covers 24 to 64 and
  // this box begins at 150 - 75 = 75.
  AddText(scene, "LC_RewardEarned", card, PinnedAt(kCentre, {150.0f, -96.0f}, {150.0f, 44.0f}), "",
          {kLabelSize, kGold, TextAlignment::kMiddleLeft});

  AddIconButton(scene, "Home", card, -250.0f, "icon_home");
  AddIconButton(scene, "Retry", card, -120.0f, "icon_retry");
  // Off centre because three icons share the row: it spans -55 to 165, between Retry's edge at -65
  // and MoreGames' at 195.
  Button& next = AddWideButton(scene, "NextLevel", card, kCardBottom, {55.0f, kButtonRowY}, "NEXT");
  // The way on glows, so the eye finds it first.
  auto& glow = next.Object().AddComponent<game::BtnEffect>();
  glow.mb_IsStartOnAwake = glow.mb_colorEffect = true;
  glow._color = kNextGlow;
  AddMoreGames(scene, card, 250.0f);
}

void BuildLevelFailed(Scene& scene, int sort_order) {
  SceneObject& card = AddPopUp(scene, "LevelFailed", sort_order, {640.0f, 460.0f});
  AddTitle(scene, "LF_Title", card, "LEVEL FAILED", kStop);
  AddText(scene, "LF_LevelNo", card, PinnedAt(kCardTop, {0.0f, -100.0f}, {300.0f, 44.0f}),
          "Level 1", {kLabelSize, kWhite, TextAlignment::kMiddleCenter});
  // The failure, and every other second the way out of it.
  AddImage(scene, "LF_Icon", card, PinnedAt(kCentre, {0.0f, 20.0f}, {120.0f, 120.0f}),
           "icon_level_failed", kStop, false)
      .Object()
      .AddComponent<game::TextureChangeAniamtion>()
      ._textures = {"icon_level_failed", "icon_retry"};
  AddIconButton(scene, "Home", card, -190.0f, "icon_home");
  // Carries the same name as the icon buttons on the other cards, so the dispatcher gets the same
  // string from either shape.
  AddWideButton(scene, "Retry", card, kCardBottom, {0.0f, kButtonRowY}, "RETRY");
  AddMoreGames(scene, card, 190.0f);
}

void BuildPause(Scene& scene, int sort_order) {
  SceneObject& card = AddPopUp(scene, "PausePopUp", sort_order, {640.0f, 520.0f});
  AddTitle(scene, "PauseTitle", card, "PAUSED", kWhite);
  AddText(scene, "CurrentLevel", card, PinnedAt(kCardTop, {0.0f, -96.0f}, {300.0f, 44.0f}),
          "Level 1", {kLabelSize, kWhite, TextAlignment::kMiddleCenter});
  // How long this run has been driven, stations and pauses left out.
  AddText(scene, kDrivingTime, card, PinnedAt(kCardTop, {0.0f, -142.0f}, {300.0f, 32.0f}),
          "Time - 00 : 00", {kSmallSize, kGold, TextAlignment::kMiddleCenter})
      .Object()
      .AddComponent<game::TimerForLevels>();
  // Centred on y 20 and 100 high, so its lower edge is at -30.
  AddWideButton(scene, "Resume", card, kCentre, {0.0f, 20.0f}, "RESUME");
  AddIconButton(scene, "Home", card, -210.0f, "icon_home");
  AddIconButton(scene, "Retry", card, -70.0f, "icon_retry");
  // Shows "icon_sound_off" while the saved switch is off: from the start by its picture
  // changer, and after each press by the controller.
  SceneObject& sound = AddIconButton(scene, "Sound", card, 70.0f, "icon_sound_on").Object();
  auto& pictures = sound.AddComponent<game::SoundTextureChanger>();
  pictures._soundON = "icon_sound_off";
  pictures._soundOFF = "icon_sound_on";
  // The button's own picture is the one swapped, so no second icon lies over it.
  pictures._target = sound.GetComponent<Image>();
  // Made with AddIconButton rather than AddMoreGames, so on this card it has no sparks or motion.
  AddIconButton(scene, "MoreGames", card, 210.0f, "icon_more_games");
  // Its top edge is at -60 + 28 = -32, only 2 units under RESUME, so moving or enlarging either
  // one makes them overlap.
  AddSettingsButton(scene, card, PinnedAt(kCentre, {0.0f, -60.0f}, {240.0f, 56.0f}));
}

}  // namespace

// The three share one sort order, so nothing ranks one above another if two canvases were enabled
// together.
void BuildGameplayPopUps(Scene& scene, int sort_order) {
  BuildLevelComplete(scene, sort_order);
  BuildLevelFailed(scene, sort_order);
  BuildPause(scene, sort_order);
}

}  // namespace sw
