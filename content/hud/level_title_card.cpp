/*
 * Builds a level's title card on a canvas of its own, then hands the panel and its two texts to
 * one component that fades them.
 */
#include "content/hud/level_title_card.h"

#include "content/hud/gameplay_hud.h"
#include "content/hud/hud_style.h"
#include "content/hud/ui_elements.h"
#include "game/gameplay/level_title_card.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"

namespace sw {

using namespace hud_style;

namespace {

// Halfway between 10 and 20 is 15. The division drops fractions, so the two orders must stay at
// least 2 apart: 10 and 11 would give 10, level with the HUD.
constexpr int kTitleCardSortOrder = (kHudSortOrder + kPopUpSortOrder) / 2;

}  // namespace

void BuildLevelTitleCard(Scene& scene, const std::string& title, const std::string& objective) {
  // One empty text is not enough to skip the card; it is then built with that line blank.
  if (title.empty() && objective.empty()) return;
  // Scaled as the HUD is, so the place kept for it stays clear on every screen.
  Canvas& canvas = AddCanvas(scene, "LevelTitleCanvas", kTitleCardSortOrder);
  canvas.SetShrinkToFit(true);
  SceneObject& root = canvas.Object();
  Image& card =
      AddImage(scene, "LevelTitleCard", root, TitleCardPlace(), "rounded_panel", kPanel, false);
  Text& heading = AddText(scene, "LevelTitle", card.Object(),
                          PinnedAt({0.5f, 1.0f}, {0.0f, -4.0f}, {580.0f, 46.0f}), title,
                          {kLabelSize + 8.0f, kGold, TextAlignment::kMiddleCenter});
  Text& line = AddText(scene, "LevelObjective", card.Object(),
                       PinnedAt({0.5f, 0.0f}, {0.0f, 4.0f}, {580.0f, 48.0f}), objective,
                       {kSmallSize, kWhite, TextAlignment::kMiddleCenter});
  auto& fade = root.AddComponent<game::LevelTitleCard>();
  fade._Parts = {&card, &heading, &line};
}

}  // namespace sw
