/*
 * Opens and closes a page that lists the milestones with their reached state. OnButtonClick reacts
 * to two button names and calls Refresh before it enables the canvas, so the rows are up to date
 * when they appear. The back input closes the page as well, but only while it is enabled.
 */
#include "game/services/achievements_page.h"

#include <string_view>

#include "game/audio/sound_controller.h"
#include "game/services/achievements_handler.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/ui/canvas.h"
#include "platform/ui/text.h"

namespace game {
namespace {

constexpr std::string_view kOpen = "Achievements";
constexpr std::string_view kClose = "AchievementsClose";
constexpr sw::Vec4 kReachedColor{0.96f, 0.8f, 0.32f, 1.0f};
constexpr sw::Vec4 kOpenColor{0.62f, 0.66f, 0.74f, 1.0f};

std::string RowText(bool reached, const char* title, const char* goal) {
  return std::string(title) + "  -  " + goal + (reached ? "  (reached)" : "");
}

}  // namespace

void AchievementsPage::OnCreate() {
  Instance = this;
  if (sw::Canvas* page = _Page.Get()) page->SetEnabled(false);
}

void AchievementsPage::OnUpdate() {
  sw::Canvas* page = _Page.Get();
  if (page && page->Enabled() && GetEngine().GetInput().BackPressed()) page->SetEnabled(false);
}

void AchievementsPage::OnButtonClick(const std::string& name) {
  sw::Canvas* page = _Page.Get();
  if (!page) {
    sw::LogWarning("AchievementsPage: no page to show");
    return;
  }
  // Other names are dropped before the click sound, so they have no effect at all.
  if (name != kOpen && name != kClose) return;
  if (SoundController* sound = SoundController::Instance.Get()) sound->OnButtonClick();
  if (name == kOpen) Refresh();
  page->SetEnabled(name == kOpen);
}

void AchievementsPage::Refresh() {
  const auto milestones = Milestones();
  const sw::SaveStore& store = GetEngine().Store();
  // The shorter of the two lists sets the end: spare rows keep their text, and milestones without
  // a row are not shown.
  for (size_t i = 0; i < milestones.size() && i < _Rows.size(); ++i) {
    sw::Text* row = _Rows[i].Get();
    if (!row) continue;
    const Milestone& milestone = milestones[i];
    // Either test is enough. With 50 stars saved but no check made yet, the row already reads as
    // reached, while the stored mark and the toast still wait for CheckForAchievements.
    const bool reached = AchievementsHandler::WasReached(milestone, store) ||
                         AchievementsHandler::IsReached(milestone, store);
    row->SetString(RowText(reached, milestone.title, milestone.goal));
    row->SetColor(reached ? kReachedColor : kOpenColor);
  }
}

}  // namespace game
