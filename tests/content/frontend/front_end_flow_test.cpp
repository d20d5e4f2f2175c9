// The start-up and loading scenes as the game registers them, from the shipped assets: the
// start-up scene hands over to the menu (a stand-in where the menu is not registered), and a
// theme scene loaded through the loading screen arrives and plays, with nothing of it drawn,
// lit or heard while it waits to be switched to.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/game_scenes.h"
#include "game/core/global_variables.h"
#include "game/frontend/level_selection_handler.h"
#include "game/frontend/loading_page.h"
#include "game/frontend/scene_flow.h"
#include "game/gameplay/game_play_manager.h"
#include "game/services/game_configs.h"
#include "game/train/train_movement_script.h"
#include "platform/audio/audio_system.h"
#include "platform/backend/headless.h"
#include "platform/core/scene.h"
#include "platform/engine/engine.h"
#include "platform/physics/body.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_library.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_environment.h"
#include "platform/render/render_world.h"
#include "platform/storage/save_store.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"

namespace game {
namespace {

using sw::Scene;

// The tests run the registered scenes on a headless engine, frame by frame, and read the outcome
// from the engine, the store and the game's static variables. The scene listener notes each
// arrival with its time, and RunUntilScene steps until a named scene is active. For the loading
// screen, a draw callback passes each frame to CheckLoadingFrame, which gathers anything out of
// place in a FrameCheck that the test examines once the theme scene has arrived. Static variables
// outlive the engine, so TearDown puts back the ones that steer scene loading.
class FrontEndFlow : public testing::Test {
 protected:
  void SetUp() override {
    sw::RegisterGameScenes(engine, STEELWAY_ASSETS_DIR, {});
    // Asked after the game's own registration, so a real menu scene is kept where there is one.
    if (!engine.HasScene(kMenuScene))
      engine.RegisterScene(kMenuScene, [](Scene& scene) { scene.CreateObject("Menu"); });
    engine.SetSceneListener([this](const Scene& scene) {
      arrivals.push_back({scene.Name(), engine.Time().UnscaledTime()});
    });
  }
  void TearDown() override {
    GlobalVariables::sSceneToBeLoaded = kMenuScene;
    GlobalVariables::iCurrentLevel = 1;
    LevelSelectionHandler::PlayingTheme.clear();
  }

  // Steps one frame at a time and stops at the first one with the scene active, so the caller sees
  // it as it arrives. The limit is in unscaled engine time, not real time, and running out of it
  // returns false. If the scene is already active no frame is run.
  bool RunUntilScene(const std::string& name, double limit_s) {
    const double until_s = engine.Time().UnscaledTime() + limit_s;
    while (engine.ActiveScene().Name() != name && engine.Time().UnscaledTime() < until_s)
      backend.RunFrames(1);
    return engine.ActiveScene().Name() == name;
  }

  struct Arrival {
    std::string scene;
    double at_s;
  };
  sw::Engine engine;
  sw::HeadlessBackend backend{engine};
  std::vector<Arrival> arrivals;
};

TEST_F(FrontEndFlow, TheLoadingCaptionSweepsInFromTheLeft) {
  GlobalVariables::sSceneToBeLoaded = "";
  engine.LoadSceneNow("LoadingScene");
  backend.RunFrames(1);
  sw::RectTransform& caption = *engine.Find("LoadingText")->GetComponent<sw::RectTransform>();
  // A screen's width off, at the start of its 0.6 s.
  EXPECT_LT(caption.AnchoredPosition().x, -1000.0f);
  // This outlasts the 0.6 s sweep by 0.1 s, so the caption has to be at rest by now.
  backend.RunFor(0.7);
  EXPECT_NEAR(caption.AnchoredPosition().x, 0.0f, 1e-3f);
}

TEST_F(FrontEndFlow, TheStartUpSceneReachesTheMenuAfterOneSecondAndStays) {
  struct Case {
    bool first_time_saved;
    int32_t expected;
  };
  // With nothing saved the start-up writes 1. A saved 7 has to stay 7, a value the start-up would
  // not write itself, so an overwrite would show.
  for (const Case& c : {Case{false, 1}, Case{true, 7}}) {
    SCOPED_TRACE(c.first_time_saved);
    // Hides the fixture's engine, so each case has its own store and its own GameConfigs, both
    // gone at the end of the pass.
    sw::Engine engine;
    sw::HeadlessBackend backend(engine);
    sw::RegisterGameScenes(engine, STEELWAY_ASSETS_DIR, {});
    if (!engine.HasScene(kMenuScene))
      engine.RegisterScene(kMenuScene, [](Scene& scene) { scene.CreateObject("Menu"); });
    // Saved before the scene loads, because the start-up has dealt with the key by the end of its
    // first frame.
    if (c.first_time_saved) engine.Store().SetInt("isFirstTime", 7);
    // A menu that never arrives leaves -1, which fails the time check below. A second arrival
    // would overwrite the time and fail it too.
    double menu_at_s = -1.0;
    engine.SetSceneListener([&](const Scene& scene) {
      if (scene.Name() == kMenuScene) menu_at_s = engine.Time().UnscaledTime();
    });
    engine.LoadSceneNow(kStartUpScene);
    backend.RunFrames(1);
    EXPECT_EQ(engine.Find("GameTitle")->GetComponent<sw::Text>()->String(), "Steelway");
    EXPECT_EQ(engine.Store().GetInt("isFirstTime"), c.expected);
    backend.RunFor(1.5);
    EXPECT_EQ(engine.ActiveScene().Name(), kMenuScene);
    // Three frames of slack at 60 a second, or 0.05 s.
    EXPECT_NEAR(menu_at_s, GameConfigs::kLoadMenuDelay_s, 3.0 / 60.0);
    GameConfigs* configs = GameConfigs::mee.Get();
    ASSERT_NE(configs, nullptr);
    // Living in the persistent scene is what carries the object past the switch to the menu.
    EXPECT_EQ(&configs->Object().GetScene(), &engine.PersistentScene());
    EXPECT_EQ(engine.Store().GetInt("isFirstTime"), c.expected);
  }
  // The last pass destroyed its engine, and the static reference has to read as empty afterwards
  // instead of pointing at the dead component.
  EXPECT_FALSE(GameConfigs::mee);
}

TEST_F(FrontEndFlow, ASecondGameConfigsLeavesTheLiveOneAndLoadsNothing) {
  engine.LoadSceneNow(kStartUpScene);
  backend.RunFor(1.5);
  ASSERT_EQ(engine.ActiveScene().Name(), kMenuScene);
  GameConfigs* live = GameConfigs::mee.Get();
  ASSERT_NE(live, nullptr);
  engine.CreateObject("AnotherConfigs").AddComponent<GameConfigs>();
  // Longer than the menu delay, so a second load of the menu would have happened by now and made
  // the arrivals three.
  backend.RunFor(2.0);
  EXPECT_EQ(GameConfigs::mee.Get(), live);
  // The whole object has to go, not only its component.
  EXPECT_EQ(engine.Find("AnotherConfigs"), nullptr);
  EXPECT_EQ(arrivals.size(), 2u);  // the start-up scene, then the menu once
}

// What the frame shows and plays while the loading screen is up: every camera, renderer, light,
// environment and canvas in force belongs to the loading scene (or the persistent set).
struct FrameCheck {
  int frames = 0;
  // Frames in which the theme scene was already loading behind the screen. Without at least one of
  // these, an empty list of strays would prove nothing.
  int staged_frames = 0;
  std::vector<std::string> strays;
};

void CheckLoadingFrame(sw::Engine& engine, FrameCheck& check) {
  const Scene& active = engine.ActiveScene();
  // A null component is accepted, since a frame may have no sun or environment, and a renderer
  // reference can be empty. The scenes are compared by address, not by name.
  const auto stray = [&](const sw::Component* component, const char* what) {
    if (!component) return;
    const Scene& scene = component->Object().GetScene();
    if (&scene != &active && &scene != &engine.PersistentScene())
      check.strays.push_back(std::string(what) + " \"" + component->Object().Name() + "\"");
  };
  ++check.frames;
  const auto* page = engine.Find("LoadingPage")->GetComponent<LoadingPage>();
  // The load operation is null until the page starts it.
  if (page->_async && page->_async->progress > 0.0f) ++check.staged_frames;
  stray(engine.Render().MainCamera(), "main camera");
  for (const sw::Camera* camera : engine.Render().Cameras())
    stray(camera, "camera");
  for (const sw::Ref<sw::MeshRenderer>& renderer : engine.Render().Renderers())
    stray(renderer.Get(), "renderer");
  stray(engine.Render().Sun(), "sun");
  for (const sw::Light* light : engine.Render().PointLights())
    stray(light, "light");
  stray(engine.Render().Environment(), "environment");
  for (const sw::Canvas* canvas : engine.Ui().Canvases())
    stray(canvas, "canvas");
  // The spinner's mesh is still there to draw, whatever the staged scene registers or releases.
  const sw::MeshRenderer* spinner = engine.Find("Spinner")->GetComponent<sw::MeshRenderer>();
  // Both ways of losing the mesh are covered: the name no longer resolves, or the id still does
  // but its data has been emptied. The order matters, as kNoMesh is not to be looked up.
  const sw::MeshId mesh = spinner->ResolveMesh(sw::MeshLibrary::Shared());
  if (mesh == sw::kNoMesh || sw::MeshLibrary::Shared().Data(mesh).VertexCount() == 0)
    check.strays.push_back("spinner mesh gone");
  // These static references are set once the components come alive, which must wait until the
  // theme scene is switched to.
  if (GamePlayManager::Instance || TrainMovementScript::Instance)
    check.strays.push_back("a gameplay component is live");
}

TEST_F(FrontEndFlow, AThemeSceneLoadedThroughTheLoadingScreenArrivesAndPlays) {
  constexpr int kLevel = 3;
  const auto theme = LevelSelectionHandler::ThemeSceneOfLevel(kLevel);
  ASSERT_TRUE(theme && engine.HasScene(*theme));
  GlobalVariables::iCurrentLevel = kLevel;
  GlobalVariables::i_CurrentTrainSelected = 0;
  LevelSelectionHandler::PlayingTheme = *theme;

  FrameCheck check;
  std::vector<std::string> heard_while_loading;
  // The check is limited to the loading scene because it looks up the page and the spinner, which
  // exist only there, and because the theme's own objects are rightly in force after the switch.
  engine.SetDrawCallback([&](sw::Engine& e) {
    if (e.ActiveScene().Name() == kLoadingScene) CheckLoadingFrame(e, check);
  });
  const int listening = engine.Audio().AddObserver([&](const sw::AudioEvent& event) {
    // The loading screen's own music plays; nothing else may.
    if (engine.ActiveScene().Name() == kLoadingScene && !engine.ActiveScene().Find(event.source))
      heard_while_loading.push_back(event.source);
  });

  engine.LoadSceneNow(kStartUpScene);
  LoadThroughLoadingScene(engine, *theme);
  ASSERT_TRUE(RunUntilScene(*theme, 5.0));
  // At 60 frames a second this is two seconds of loading screen.
  EXPECT_GE(check.frames, 120);
  EXPECT_GE(check.staged_frames, 1);
  EXPECT_TRUE(check.strays.empty()) << check.strays.front();
  EXPECT_TRUE(heard_while_loading.empty()) << heard_while_loading.front();
  // Removed while the list it writes to still exists: the fixture's engine outlives this test's
  // local variables and can still report stops when it goes.
  engine.Audio().RemoveObserver(listening);

  // It plays: the opening tour ends in driving, and the throttle moves the train.
  for (int i = 0; i < 60 * 30 && GlobalVariables::mGameState != eGAME_STATE::GamePlay; ++i)
    backend.RunFrames(1);
  // The loop above gives up after 1800 frames, 30 s of play, and this turns giving up into a
  // failure.
  ASSERT_EQ(GlobalVariables::mGameState, eGAME_STATE::GamePlay);
  ASSERT_TRUE(TrainMovementScript::Instance);
  const sw::SceneObject& engine_car = TrainMovementScript::Instance->_EngineRigidBody->Object();
  const sw::Vec3 start = engine_car.Position();
  // The speed is asked for through the slider, so the whole way from the control to the train is
  // tested.
  engine.Find("Accelerometer")->GetComponent<sw::Slider>()->SetValue(0.6f);
  backend.RunFor(5.0);
  EXPECT_GT(TrainMovementScript::Instance->m_fTrainSpeed, 0.0f);
  // Distance is checked as well as speed, since the speed could rise while the body stays where it
  // is.
  EXPECT_GT(glm::distance(engine_car.Position(), start), 1.0f);
  EXPECT_EQ(GlobalVariables::iCurrentLevel, kLevel);
}

}  // namespace
}  // namespace game
