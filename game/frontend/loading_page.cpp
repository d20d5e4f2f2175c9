/*
 * Picks the next tip when the scene starts and, after a delay, runs a coroutine that loads the
 * scene named in a global variable. OnStart schedules LoadNextScene by its bound name, and that
 * starts LoadRoutine, which settles the target and then waits frame by frame. The tip counter is
 * static, so it carries over from one visit to the next.
 */
#include "game/frontend/loading_page.h"

#include "game/core/global_variables.h"
#include "game/frontend/scene_flow.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/storage/save_store.h"
#include "platform/ui/text.h"

namespace game {
namespace {
constexpr char kIsFromLoadingPage[] = "ISFromLoadingPage";
}  // namespace

// The array's size comes from kFactCount, so the two must change together: with fewer entries the
// rest would be empty strings and show as blank tips.
const std::array<std::string, LoadingPage::kFactCount> LoadingPage::Facts = {
    "It is possible to travel from Portugal to Vietnam solely by train. At 17,000 km, this is the "
    "longest train journey in the world",
    "In parts of Cambodia people have made their own trains out of bamboo after regular services "
    "stopped running.",
    "The longest train station in England is little over 600 meters long. That\u2019s as large as "
    "6 football fields.",
    "Current speed record for trains is held by French TGV bullet train. He reached the speed of "
    "584km per hour and then braked for 16 kilometers before it managed to stop.",
    "The railroads also gave us standardized time zones.",
    "Today\u2019s bullet trains can top 300 mph.",
    "Ore trains in Sweden traveling down to the coast generate five times the amount of "
    "electricity they use, powering nearby towns and the return trip for other trains.",
    "America\u2019s first steam locomotive lost a race to a horse.",
    "Hogwarts Express Train used in the Harry Potter movies is an actually train that runs even "
    "today in Scotland.",
    "In Moscow, stray dogs have learned to commute from the suburbs to the city. They reach the "
    "city, scavenge for food, then catch the train home in the evening.",
    "Most train horns are based on musical chords.",
    "There is a device known as a derailer. It is used to intentionally derail trains that enter "
    "into unauthorized areas.",
    "In 1869, Chinese and Irish laborers working on the Central Pacific Railway managed to lay "
    "down 10 miles of tracks in just one day. This accomplishment has not been matched even in "
    "modern times.",
};

void LoadingPage::BindMethods(sw::MethodTable<LoadingPage>& table) {
  table.Add("LoadNextScene", &LoadingPage::LoadNextScene);
}

void LoadingPage::OnStart() {
  CallLater("LoadNextScene", kLoadDelay_s);
  if (IsRestMenuAnimation) GetEngine().Store().SetInt(kIsFromLoadingPage, 0);
  // The wrap comes before the step, so a counter of 13 becomes 0 and then 1, and the tip is read
  // with the counter in 1..13.
  if (FactNum >= kFactCount) FactNum = 0;
  ++FactNum;
  if (sw::Text* text = FactText.Get()) text->SetString(CurrentFact());
}

void LoadingPage::LoadNextScene() {
  StartRoutine(LoadRoutine());
}

const std::string& LoadingPage::CurrentFact() {
  // Turns the counter, which starts at 1, into an index: 1 gives 13 % 13 = 0 and 13 gives 25 % 13
  // = 12. Before the first visit the counter is 0, which gives 12, the last tip, and not a
  // negative index.
  return Facts[(FactNum + kFactCount - 1) % kFactCount];
}

sw::Routine LoadingPage::LoadRoutine() {
  // A copy, so falling back to the menu leaves the global unchanged.
  std::string target = GlobalVariables::sSceneToBeLoaded;
  if (target.empty()) co_return;
  sw::Engine& engine = GetEngine();
  if (!engine.HasScene(target)) {
    sw::LogError("LoadingPage: no scene named \"" + target + "\" to load; going to \"" +
                 kMenuScene + "\" instead");
    target = kMenuScene;
  }
  _async = engine.LoadSceneAsync(target);
  if (!_async) co_return;
  _async->allow_activation = true;
  // The engine switches scenes once the load is done, which ends this routine with its scene.
  while (!_async->IsDone())
    co_await sw::NextFrame();
}

}  // namespace game
