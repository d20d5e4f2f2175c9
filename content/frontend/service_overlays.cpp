/*
 * Builds two canvases that start disabled and hands them to GameConfigs: a full-screen card for an
 * ad and a strip near the top of the screen for a line of text. Each builder makes its canvas
 * first, hangs the elements below it, disables it and appends its object to _Overlays. The card
 * also fills _AdCard and _AdCardProvider, and its close button calls back into GameConfigs.
 */
#include "content/frontend/service_overlays.h"

#include <string>

#include "content/frontend/frontend_style.h"
#include "content/hud/hud_style.h"
#include "content/hud/ui_elements.h"
#include "game/services/game_configs.h"
#include "platform/core/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"

namespace sw {
namespace {

constexpr char kAdCard[] = "AdCard";
constexpr char kAdCardBackdrop[] = "AdCardBackdrop";
constexpr char kAdCardTitle[] = "AdCardTitle";
constexpr char kAdCardProvider[] = "AdCardProvider";
constexpr char kAdClose[] = "AdClose";
constexpr char kToast[] = "AchievementToast";
constexpr char kToastPanel[] = "AchievementToastPanel";
constexpr char kToastText[] = "AchievementToastText";
constexpr char kAdTitle[] = "Advertisement";
// Over everything the game draws but the frame-rate overlay; the toast over the card.
constexpr int kCardSortOrder = 900;
constexpr int kToastSortOrder = 950;
constexpr float kTitleSize = 72.0f;

void AddAdCard(Scene& scene, game::GameConfigs& configs) {
  Canvas& canvas = AddCanvas(scene, kAdCard, kCardSortOrder);
  SceneObject& card = canvas.Object();
  // The backdrop takes every touch, so nothing under the card is pressed while it shows.
  AddImage(scene, kAdCardBackdrop, card, Filling(), "", frontend_style::kBackdrop);
  AddText(scene, kAdCardTitle, card, PinnedAt(Vec2(0.5f), {0.0f, 60.0f}, {1000.0f, 120.0f}),
          kAdTitle, {kTitleSize, frontend_style::kTitle, TextAlignment::kMiddleCenter});
  // Starts empty; GameConfigs gets the text itself, so the line can be filled in later without a
  // search by name.
  configs._AdCardProvider =
      &AddText(scene, kAdCardProvider, card, PinnedAt(Vec2(0.5f), {0.0f, -30.0f}, {800.0f, 50.0f}),
               "", {hud_style::kSmallSize, frontend_style::kCaption, TextAlignment::kMiddleCenter});
  Button& close = AddButton(scene, kAdClose, card,
                            PinnedAt({1.0f, 1.0f}, {-24.0f, -24.0f}, {80.0f, 80.0f}), "icon_close");
  // The listener holds a Ref and tests it on each click, so a tap after GameConfigs is gone does
  // nothing instead of reaching a dead object.
  close.OnClick().Add([live = Ref<game::GameConfigs>(&configs)](const std::string&) {
    if (live) live->CloseInterstitial();
  });
  canvas.SetEnabled(false);
  configs._AdCard = &canvas;
  configs._Overlays.emplace_back(&card);
}

// Unlike the card, the toast gets no field of its own in GameConfigs: only its canvas object is
// handed over, so code that fills the text has to look it up.
void AddAchievementToast(Scene& scene, game::GameConfigs& configs) {
  Canvas& canvas = AddCanvas(scene, kToast, kToastSortOrder);
  // The last argument is false, unlike for the card's backdrop: the panel leaves touches to what
  // lies under it.
  SceneObject& panel = AddImage(scene, kToastPanel, canvas.Object(),
                                PinnedAt({0.5f, 1.0f}, {0.0f, -40.0f}, {640.0f, 80.0f}),
                                "rounded_panel", hud_style::kPopUpPanel, false)
                           .Object();
  AddText(scene, kToastText, panel, Filling(12.0f), "",
          {hud_style::kSmallSize * 1.4f, frontend_style::kTitle, TextAlignment::kMiddleCenter});
  canvas.SetEnabled(false);
  configs._Overlays.emplace_back(&canvas.Object());
}

}  // namespace

void AddServiceOverlays(Scene& scene, game::GameConfigs& configs) {
  AddAdCard(scene, configs);
  AddAchievementToast(scene, configs);
}

}  // namespace sw
