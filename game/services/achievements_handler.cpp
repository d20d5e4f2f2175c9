/*
 * Tests saved progress against a fixed table of milestones and announces the ones that are met.
 * CheckForAchievements finds the row for a tag, measures it with IsReached, reports it through the
 * hook and the external interface, and on the first time stores a mark and queues a toast. The
 * queue toasts_ is shared by Toast, which fills it, and the ShowToasts routine, which empties it
 * over several frames. At most one such routine is started at a time, so toasts do not overlap.
 */
#include "game/services/achievements_handler.h"

#include <algorithm>
#include <array>

#include "game/core/global_variables.h"
#include "game/services/external_interface_handler.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/engine/engine.h"
#include "platform/storage/save_store.h"
#include "platform/ui/canvas.h"
#include "platform/ui/text.h"

namespace game {

namespace {

using Measure = Milestone::Measure;

constexpr char kAchievementsObject[] = "AchievementsHandler";
constexpr char kToast[] = "AchievementToast";
constexpr char kToastText[] = "AchievementToastPanel/AchievementToastText";
// The milestones reached are kept under this prefix and the tag's name.
constexpr char kReachedPrefix[] = "AchievementReached_";
constexpr char kToastLead[] = "Achievement: ";

// The order matters beyond this table: AchievementsPage puts the entry at index i into its row i.
constexpr std::array<Milestone, 10> kMilestones{{
    {eACHIEVEMENTSTAG::Unlock_Level_6, eACHIEVEMENTS_STATE::Achievement1, Measure::kUnlockedLevels,
     6, "Gate of Six", "Open level 6"},
    {eACHIEVEMENTSTAG::Unlock_Level_11, eACHIEVEMENTS_STATE::Achievement2, Measure::kUnlockedLevels,
     11, "Gate of Eleven", "Open level 11"},
    {eACHIEVEMENTSTAG::Unlock_Level_16, eACHIEVEMENTS_STATE::Achievement3, Measure::kUnlockedLevels,
     16, "Gate of Sixteen", "Open level 16"},
    {eACHIEVEMENTSTAG::Unlock_Level_21, eACHIEVEMENTS_STATE::Achievement4, Measure::kUnlockedLevels,
     21, "Gate of Twenty-One", "Open level 21"},
    {eACHIEVEMENTSTAG::Unlock_Level_26, eACHIEVEMENTS_STATE::Achievement5, Measure::kUnlockedLevels,
     26, "Gate of Twenty-Six", "Open level 26"},
    {eACHIEVEMENTSTAG::Unlock_Level_31, eACHIEVEMENTS_STATE::Achievement6, Measure::kUnlockedLevels,
     31, "Gate of Thirty-One", "Open level 31"},
    {eACHIEVEMENTSTAG::Unlock_AllTrains, eACHIEVEMENTS_STATE::Achievement7,
     Measure::kUnlockedTrains, 10, "Full Shed", "Own every train"},
    {eACHIEVEMENTSTAG::Complete_All_Levels_With_3_Stars, eACHIEVEMENTS_STATE::Achievement10,
     Measure::kStars, 105, "Star Driver", "Collect 105 stars"},
    {eACHIEVEMENTSTAG::Collect_50_Stars, eACHIEVEMENTS_STATE::Achievement8, Measure::kStars, 50,
     "Fifty Stars", "Collect 50 stars"},
    {eACHIEVEMENTSTAG::Collect_100_Stars, eACHIEVEMENTS_STATE::Achievement9, Measure::kStars, 100,
     "A Hundred Stars", "Collect 100 stars"},
}};

// The key depends on what EnumName returns for the tag; if that text changes, marks already saved
// are no longer found.
std::string ReachedKey(const Milestone& milestone) {
  return kReachedPrefix + std::string(EnumName(milestone.tag));
}

}  // namespace

std::span<const Milestone> Milestones() {
  return kMilestones;
}

AchievementsHandler& AchievementsHandler::Instance(sw::Engine& engine) {
  if (!mInstance) {
    sw::SceneObject& object = engine.PersistentScene().CreateObject(kAchievementsObject);
    mInstance = &object.AddComponent<AchievementsHandler>();
  }
  return *mInstance;
}

bool AchievementsHandler::IsReached(const Milestone& milestone, const sw::SaveStore& store) {
  switch (milestone.measure) {
    case Measure::kUnlockedLevels:
      return store.GetInt(GlobalVariables::sTotalUnlockedLevels) >= milestone.threshold;
    case Measure::kUnlockedTrains:
      return store.GetInt(GlobalVariables::sTotalTrainsUnlocked) >=
             GlobalVariables::iTotalTrainsAvalaiable;
    case Measure::kStars:
      return store.GetInt(GlobalVariables::sTotalStarsGained) >= milestone.threshold;
  }
  // Reached only by a measure outside the cases above, which then counts as not reached.
  return false;
}

bool AchievementsHandler::WasReached(const Milestone& milestone, const sw::SaveStore& store) {
  return store.GetInt(ReachedKey(milestone)) == 1;
}

void AchievementsHandler::CheckForAchievements(eACHIEVEMENTSTAG tag) {
  // The hook runs before the lookup, so it also hears of tags that have no row or are not reached
  // yet.
  if (OnCheck) OnCheck(tag);
  const auto milestone = std::find_if(kMilestones.begin(), kMilestones.end(),
                                      [tag](const Milestone& m) { return m.tag == tag; });
  sw::SaveStore& store = GetEngine().Store();
  if (milestone == kMilestones.end() || !IsReached(*milestone, store)) return;
  // Read before the mark is written below; afterwards this would be false even on the first time.
  const bool first = !WasReached(*milestone, store);
  if (OnReached) OnReached(tag, milestone->slot, first);
  ExternalInterfaceHandler::Instance(GetEngine())
      .OnExternalCallFromGame(eBUTTON_CALL_STATE::SubmitAchievement, "", nullptr, milestone->slot,
                              eADS_STATE::None);
  // The submission above has already gone out, so a repeated check still submits but neither
  // writes the mark again nor queues a toast.
  if (!first) return;
  store.SetInt(ReachedKey(*milestone), 1);
  Toast(*milestone);
}

// A running routine picks up the new entry by itself. Two milestones reached together start one
// routine, and the second text follows after the first has had its 2.5 s.
void AchievementsHandler::Toast(const Milestone& milestone) {
  toasts_.push_back(kToastLead + std::string(milestone.title));
  if (!GetEngine().Routines().IsRunning(toasting_)) toasting_ = StartRoutine(ShowToasts());
}

// The queue must not be empty at the start, as the failure branch reads its front; Toast pushes
// before it starts the routine.
sw::Routine AchievementsHandler::ShowToasts() {
  sw::SceneObject* toast = GetEngine().Find(kToast);
  sw::Canvas* canvas = toast ? toast->GetComponent<sw::Canvas>() : nullptr;
  sw::SceneObject* line = toast ? toast->FindChild(kToastText) : nullptr;
  sw::Text* text = line ? line->GetComponent<sw::Text>() : nullptr;
  if (!canvas || !text) {
    sw::LogInfo("AchievementsHandler: no toast to show \"" + toasts_.front() + "\" on");
    toasts_.clear();
    co_return;
  }
  // One at a time, in the order reached; the canvas lives for the run with the start-up scene.
  const sw::Ref<sw::Canvas> shown(canvas);
  const sw::Ref<sw::Text> said(text);
  // Both references are tested again after each wait, because the objects may be destroyed while
  // the routine is suspended.
  while (!toasts_.empty() && shown && said) {
    said->SetString(toasts_.front());
    shown->SetEnabled(true);
    co_await sw::WaitUnscaled(kToastShown_s);
    // The entry is removed only after its time is up. Texts added during the wait go to the back,
    // so the front is still the one just shown.
    toasts_.erase(toasts_.begin());
  }
  if (shown) shown->SetEnabled(false);
  // Drops what is left when the loop ended because the canvas or the text was gone.
  toasts_.clear();
}

}  // namespace game
