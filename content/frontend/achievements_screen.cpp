/*
 * Builds the achievements page as a canvas of its own, with a backdrop, a panel, a heading, one
 * text row per milestone and a close button, and puts the button that opens it on the menu page.
 * The AchievementsPage component holds the canvas and the rows, and both buttons are bound to that
 * component's instance. With no milestones the page still has its heading and close button.
 */
#include "content/frontend/achievements_screen.h"

#include <string>

#include "content/hud/click_binding.h"
#include "content/hud/hud_style.h"
#include "content/hud/ui_elements.h"
#include "game/services/achievements_handler.h"
#include "game/services/achievements_page.h"
#include "platform/core/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"

namespace sw {
namespace {

using namespace hud_style;

constexpr char kPage[] = "AchievementsPage";
constexpr char kPanelName[] = "AchievementsPanel";
constexpr char kHeading[] = "AchievementsTitle";
constexpr char kRowPrefix[] = "AchievementRow";
constexpr char kOpen[] = "Achievements";
constexpr char kClose[] = "AchievementsClose";
constexpr char kScreen[] = "MenuScene";
// Over the menu page, under the notice banner.
constexpr int kPageSortOrder = 15;
// Rows start 100 units below the panel's top and step down by this much, so a panel 620 high has
// room for about eleven; more milestones need a taller panel or smaller rows.
constexpr float kRowHeight = 44.0f;
constexpr Vec2 kPanelSize{900.0f, 620.0f};

}  // namespace

void AddAchievementsPage(Scene& scene, SceneObject& menu_page) {
  Canvas& canvas = AddCanvas(scene, kPage, kPageSortOrder);
  auto& page = canvas.Object().AddComponent<game::AchievementsPage>();
  page._Page = &canvas;
  AddImage(scene, "AchievementsBackdrop", canvas.Object(), Filling(), "",
           Vec4(0.0f, 0.0f, 0.0f, 0.55f));
  SceneObject& panel =
      AddImage(scene, kPanelName, canvas.Object(), PinnedAt(Vec2(0.5f), Vec2(0.0f), kPanelSize),
               "rounded_panel", kPopUpPanel)
          .Object();
  AddText(scene, kHeading, panel, PinnedAt({0.5f, 1.0f}, {0.0f, -20.0f}, {800.0f, 60.0f}),
          "ACHIEVEMENTS", {kTitleSize, kWhite, TextAlignment::kMiddleCenter});
  const auto milestones = game::Milestones();
  for (size_t i = 0; i < milestones.size(); ++i) {
    // Counted down from the panel's top edge: row 0 is at -100, row 3 at -232.
    const float y = -100.0f - kRowHeight * static_cast<float>(i);
    // Rows are stored in milestone order, so _Rows[i] belongs to milestones[i], although the
    // object names count from 1: _Rows[0] is "AchievementRow1".
    page._Rows.emplace_back(&AddText(scene, kRowPrefix + std::to_string(i + 1), panel,
                                     PinnedAt({0.5f, 1.0f}, {0.0f, y}, {820.0f, kRowHeight}),
                                     milestones[i].title,
                                     {kSmallSize, kWhite, TextAlignment::kMiddleLeft}));
  }
  Button& close = AddButton(scene, kClose, panel,
                            PinnedAt({1.0f, 1.0f}, {-16.0f, -16.0f}, {64.0f, 64.0f}), "icon_close");
  BindClicksTo(close, game::AchievementsPage::Instance, kScreen);

  // Parented to the menu page, not to the achievements canvas, so it does not share that canvas's
  // visibility.
  Button& open =
      AddButton(scene, kOpen, menu_page, PinnedAt({0.0f, 1.0f}, {36.0f, -36.0f}, {220.0f, 64.0f}),
                "rounded_button", hud_style::kPanel);
  AddText(scene, "AchievementsLabel", open.Object(), Filling(), "ACHIEVEMENTS",
          {kSmallSize, kWhite, TextAlignment::kMiddleCenter});
  // Bound with the same instance and screen as the close button, so the button itself is all that
  // tells opening from closing.
  BindClicksTo(open, game::AchievementsPage::Instance, kScreen);
}

}  // namespace sw
