/*
 * Builds the menu scene by hand on a headless engine, so a test calls StartMenu, moves time on
 * with RunUntil and then reads the globals, the store and the two recorded lists. Build runs again
 * on each load of kMenuFixture and restarts the clock that RunUntil counts from. The store is made
 * once per test, so saved values last through a second StartMenu.
 */
#pragma once
// A small menu scene built in code: the intro camera and its resting pose, the menu controller
// with its page (a canvas with the page's ButtonAnims) and sound icons, the sound controller and
// the back-key check; and a stand-in "LoadingScene". The fixture records sounds and service
// requests.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/audio/sound_controller.h"
#include "game/core/global_variables.h"
#include "game/effects/button_anims.h"
#include "game/frontend/gui_click_event.h"
#include "game/frontend/menu_page_camera.h"
#include "game/frontend/menu_page_handler.h"
#include "game/frontend/scene_flow.h"
#include "game/services/external_interface_handler.h"
#include "platform/audio/audio_system.h"
#include "platform/backend/headless.h"
#include "platform/core/scene.h"
#include "platform/engine/engine.h"
#include "platform/render/camera.h"
#include "platform/storage/memory_store.h"
#include "platform/ui/canvas.h"

namespace game::test {

inline constexpr char kMenuFixture[] = "MenuFixture";
inline constexpr sw::Vec3 kIntroFrom{0.0f, 50.0f, -100.0f};
inline constexpr sw::Vec3 kRestAt{0.0f, 20.0f, -40.0f};

class MenuTest : public ::testing::Test {
 protected:
  MenuTest() {
    engine.SetStore(std::make_unique<sw::MemoryStore>());
    engine.RegisterScene(kMenuFixture, [this](sw::Scene& scene) { Build(scene); });
    engine.RegisterScene(kLoadingScene, [](sw::Scene&) {});
  }

  void SetUp() override {
    // These starting values differ from what the menu sets, so a test that later reads Menu as the
    // current scene or the intro as the state knows that the controller wrote it.
    GlobalVariables::mMenuState = eMENU_STATE::Menu;
    GlobalVariables::mCurrentScene = eCURRENT_SCENE::GamePlay;
    GlobalVariables::sSceneToBeLoaded = kMenuScene;
    SoundController::OnSoundOperation = [this](std::string_view op) { sounds.emplace_back(op); };
    ExternalInterfaceHandler::OnServiceRequest = [this](eBUTTON_CALL_STATE kind, eADS_STATE,
                                                        eACHIEVEMENTS_STATE,
                                                        std::string) { services.push_back(kind); };
  }

  // The hooks are static and capture this fixture, so they must be cleared before it is destroyed.
  void TearDown() override {
    SoundController::OnSoundOperation = nullptr;
    ExternalInterfaceHandler::OnServiceRequest = nullptr;
  }

  // Builds the menu and runs its first frame; sounds and requests start empty after it.
  void StartMenu() {
    engine.LoadSceneNow(kMenuFixture);
    backend.RunFrames(1);
    sounds.clear();
    services.clear();
  }

  // Seconds since the menu's first frame.
  void RunUntil(double seconds) {
    // The target is absolute, so only the remainder is run: RunUntil(5.3) after RunUntil(5.0)
    // advances about 0.3 s. Targets must not go down within one load.
    backend.RunFor(seconds - (engine.Time().UnscaledTime() - start_s_));
  }

  bool IconShown(const char* name) {
    // An object of that name must exist in the scene, because front() is taken without a check.
    sw::SceneObject* icon = engine.ActiveScene().FindAll(name).front();
    return icon->IsActiveSelf();
  }

  MenuPageHandler& menu() { return *MenuPageHandler::Instance; }
  sw::SaveStore& Store() { return engine.Store(); }

  sw::Engine engine;
  // Holds a reference to the engine, so it has to be declared after it.
  sw::HeadlessBackend backend{engine};
  std::vector<std::string> sounds;
  std::vector<eBUTTON_CALL_STATE> services;

 private:
  void Build(sw::Scene& scene) {
    sw::SceneObject& pose = scene.CreateObject("MenuCameraPos");
    pose.SetPosition(kRestAt);
    pose.SetRotation(sw::EulerDegrees({30.0f, 10.0f, 0.0f}));
    sw::SceneObject& camera = scene.CreateObject("MainCamera");
    camera.SetPosition(kIntroFrom);
    camera.AddComponent<sw::Camera>();
    auto& intro = camera.AddComponent<MenuPageCamera>();
    intro._MenuposTransform = &pose;

    scene.CreateObject("SoundController").AddComponent<SoundController>();
    auto& handler = scene.CreateObject("MenuPageHandler").AddComponent<MenuPageHandler>();
    handler._cameraScr = &intro;
    sw::SceneObject& page = scene.CreateObject("MenuPage");
    // Starts disabled, so a canvas found enabled after the first frame shows that the controller
    // opened the page.
    page.AddComponent<sw::Canvas>().SetEnabled(false);
    handler._MenuPage = &page.AddComponent<ButtonAnims>();
    handler._Soundon = &scene.CreateObject("SoundOn", &page);
    handler.soundoff = &scene.CreateObject("SoundOff", &page);
    scene.CreateObject("GUIClickEvent").AddComponent<GUIClickEvent>();
    start_s_ = engine.Time().UnscaledTime();
  }

  double start_s_ = 0.0;
};

}  // namespace game::test
