#pragma once
// The shipped showroom on a fresh headless engine with the game's scenes registered, a memory
// store seeded per test, and helpers to click, tap and drag as a player would. Scenes the
// showroom leads to stand in as empty ones when this build does not register them.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "content/game_scenes.h"
#include "game/audio/sound_controller.h"
#include "game/core/global_variables.h"
#include "game/frontend/scene_flow.h"
#include "game/frontend/selection_train_script.h"
#include "game/frontend/train_selection_camera.h"
#include "game/frontend/train_selection_handler.h"
#include "platform/backend/headless.h"
#include "platform/core/scene.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/storage/memory_store.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"

namespace game::test {

class ShowroomTest : public ::testing::Test {
 protected:
  ShowroomTest() {
    auto store = std::make_unique<sw::MemoryStore>();
    store_ = store.get();
    engine.SetStore(std::move(store));
    sw::RegisterGameScenes(engine, STEELWAY_ASSETS_DIR, {});
    for (const char* name : {kLevelSelectionScene, kLoadingScene, kMenuScene}) {
      if (!engine.HasScene(name)) engine.RegisterScene(name, [](sw::Scene&) {});
    }
    SoundController::OnSoundOperation = [this](std::string_view operation) {
      sounds.emplace_back(operation);
    };
    GlobalVariables::i_CurrentTrainSelected = 0;
    GlobalVariables::mMenuState = eMENU_STATE::Menu;
  }

  ~ShowroomTest() override {
    SoundController::OnSoundOperation = nullptr;
    GlobalVariables::i_CurrentTrainSelected = saved_train_;
    GlobalVariables::mMenuState = saved_menu_state_;
    GlobalVariables::mCurrentScene = saved_scene_;
    GlobalVariables::sSceneToBeLoaded = saved_target_;
    GlobalVariables::iCurrentLevel = saved_level_;
    GlobalVariables::mGameState = saved_game_state_;
  }

  // Opens the showroom on train index `shown` and waits until it takes clicks.
  void Open(int32_t shown = 0) {
    GlobalVariables::i_CurrentTrainSelected = shown;
    engine.LoadSceneNow(kTrainSelectionScene);
    backend.RunFor(kReady_s);
  }

  TrainSelectionHandler& Handler() { return *TrainSelectionHandler::Instance.Get(); }
  TrainSelectionCamera& Camera() { return *Handler()._cameraScr.Get(); }
  std::string SceneName() { return engine.ActiveScene().Name(); }

  std::string TextOf(const char* name) {
    sw::SceneObject* object = engine.Find(name);
    return object ? object->GetComponent<sw::Text>()->String()
                  : "<missing " + std::string(name) + ">";
  }
  // The control shows and takes clicks.
  bool On(const char* name) {
    const auto element = engine.Ui().FindTopmost(name);
    sw::SceneObject* object = engine.Find(name);
    return element && element->visible && object->GetComponent<sw::Button>()->Interactable();
  }
  bool Shown(const char* name) {
    const auto element = engine.Ui().FindTopmost(name);
    return element && element->visible;
  }

  // A finger down and up on the button, as a player taps it.
  void Tap(const char* name) {
    const auto element = engine.Ui().FindTopmost(name);
    ASSERT_TRUE(element) << name;
    const sw::Vec2 at = element->screen_rect.Center();
    engine.GetInput().FeedTouch(1, sw::TouchPhase::kBegan, at);
    backend.RunFrames(1);
    engine.GetInput().FeedTouch(1, sw::TouchPhase::kEnded, at);
    backend.RunFrames(1);
  }

  // A finger from `from` to `to` in `steps` frames, then lifted.
  void Drag(sw::Vec2 from, sw::Vec2 to, int steps = 10) {
    sw::Input& input = engine.GetInput();
    input.FeedTouch(2, sw::TouchPhase::kBegan, from);
    backend.RunFrames(1);
    for (int i = 1; i <= steps; ++i) {
      input.FeedTouch(2, sw::TouchPhase::kMoved, from + (to - from) * (float(i) / float(steps)));
      backend.RunFrames(1);
    }
    input.FeedTouch(2, sw::TouchPhase::kEnded, to);
    backend.RunFrames(2);
  }

  sw::MemoryStore& store() { return *store_; }

  // Clicks count from 1.75 s after the showroom starts, look-around from 2 s.
  static constexpr double kReady_s = 2.1;
  // A step to another train keeps clicks out for this long.
  static constexpr double kStepBusy_s = 2.25;

  sw::Engine engine;
  sw::HeadlessBackend backend{engine};
  std::vector<std::string> sounds;

 private:
  sw::MemoryStore* store_ = nullptr;
  int32_t saved_train_ = GlobalVariables::i_CurrentTrainSelected;
  eMENU_STATE saved_menu_state_ = GlobalVariables::mMenuState;
  eCURRENT_SCENE saved_scene_ = GlobalVariables::mCurrentScene;
  std::string saved_target_ = GlobalVariables::sSceneToBeLoaded;
  int32_t saved_level_ = GlobalVariables::iCurrentLevel;
  eGAME_STATE saved_game_state_ = GlobalVariables::mGameState;
};

}  // namespace game::test
