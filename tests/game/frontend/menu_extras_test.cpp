// The menu's optional pieces: the one-purpose button actions, the three-button slide-in and the
// exit overlay.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/core/global_variables.h"
#include "game/frontend/button_actions.h"
#include "game/frontend/exit_page.h"
#include "game/frontend/menu_anims.h"
#include "game/frontend/scene_flow.h"
#include "game/services/game_configs.h"
#include "platform/audio/audio_system.h"
#include "platform/backend/headless.h"
#include "platform/core/scene.h"
#include "platform/engine/engine.h"
#include "platform/services/services.h"
#include "platform/ui/text.h"

namespace game {
namespace {

// Registers an empty loading scene, so a hand-over stops there and can be inspected, and collects
// ad placements through the global hook.
class MenuExtrasTest : public ::testing::Test {
 protected:
  MenuExtrasTest() {
    engine.RegisterScene(kLoadingScene, [](sw::Scene&) {});
    GameConfigs::OnAdRequested = [this](std::string_view placement) {
      ads.emplace_back(placement);
    };
  }
  // The hook captures this fixture, so it must be cleared before the fixture is gone or a later ad
  // request would call into a dead object.
  ~MenuExtrasTest() override { GameConfigs::OnAdRequested = nullptr; }

  // Builds `scene` with `build` and runs its first frame.
  template <class Build>
  void Start(const char* name, Build build) {
    engine.RegisterScene(name, build);
    engine.LoadSceneNow(name);
    backend.RunFrames(1);
  }

  sw::Engine engine;
  sw::HeadlessBackend backend{engine};
  std::vector<std::string> ads;
};

// Starts at 0.4 to show that turning the sound back on gives full volume, not the earlier level.
// The label names the next action: at any volume above zero it reads "Sound Off".
TEST_F(MenuExtrasTest, SoundFlipsTheMasterVolumeAndItsLabelSaysWhatItWillDo) {
  sw::Ref<ButtonActions> actions;
  sw::Ref<sw::Text> label;
  engine.Audio().SetMasterVolume(0.4f);
  Start("Actions", [&](sw::Scene& scene) {
    label = &scene.CreateObject("SoundBtnText").AddComponent<sw::Text>();
    actions = &scene.CreateObject("Actions").AddComponent<ButtonActions>();
    // Set while the scene is being built, so the label is already linked when the first frame
    // fills in its wording.
    actions->SoundBtnText = label;
  });
  EXPECT_EQ(label->String(), "Sound Off");
  actions->Sound();
  EXPECT_EQ(engine.Audio().MasterVolume(), 0.0f);
  EXPECT_EQ(label->String(), "Sound On");
  actions->Sound();
  EXPECT_EQ(engine.Audio().MasterVolume(), 1.0f);
  EXPECT_EQ(label->String(), "Sound Off");
}

TEST_F(MenuExtrasTest, PlayAndHomeLeaveThroughTheLoadingScreen) {
  struct Case {
    // A pointer to the member function, so one loop can press either button on the freshly made
    // component.
    void (ButtonActions::*action)();
    const char* target;
    std::vector<std::string> ads;
  };
  for (const Case& c : {Case{&ButtonActions::MenuPlay, kTrainSelectionScene, {"menu"}},
                        Case{&ButtonActions::Home, kMenuScene, {}}}) {
    SCOPED_TRACE(c.target);
    ads.clear();
    // Cleared so that a target left by the previous case cannot pass for this one's.
    GlobalVariables::sSceneToBeLoaded.clear();
    sw::Ref<ButtonActions> actions;
    Start(c.target, [&](sw::Scene& scene) {
      actions = &scene.CreateObject("Actions").AddComponent<ButtonActions>();
    });
    ((*actions).*c.action)();
    backend.RunFrames(1);
    EXPECT_EQ(engine.ActiveScene().Name(), kLoadingScene);
    EXPECT_EQ(GlobalVariables::sSceneToBeLoaded, c.target);
    EXPECT_EQ(ads, c.ads);
  }
}

// Each button must wait at the shared start x, already at its own height, until its delay is
// nearly over, and end where the scene placed it.
TEST_F(MenuExtrasTest, TheButtonsSlideInFromTheRightOneAfterAnother) {
  std::vector<sw::Ref<sw::SceneObject>> buttons;
  const std::vector<sw::Vec3> placed{
      {640.0f, 300.0f, 0.0f}, {200.0f, 100.0f, 0.0f}, {1080.0f, 100.0f, 0.0f}};
  Start("Anims", [&](sw::Scene& scene) {
    for (const sw::Vec3& at : placed) {
      sw::SceneObject& button = scene.CreateObject("Button");
      button.SetPosition(at);
      buttons.emplace_back(&button);
    }
    auto& anims = scene.CreateObject("MenuAnims").AddComponent<MenuAnims>();
    anims.PlayBtn = buttons[0];
    anims.SoundBtn = buttons[1];
    anims.MoreBtn = buttons[2];
  });
  const float delays[] = {MenuAnims::kPlayDelay_s, MenuAnims::kSoundDelay_s,
                          MenuAnims::kMoreDelay_s};
  double now = 0.0;
  for (size_t i = 0; i < buttons.size(); ++i) {
    SCOPED_TRACE(i);
    // Runs to 0.05 seconds before this button's delay, with now holding the time already spent.
    // This needs the delays to be in rising order, or the wait would turn negative. The margin
    // also covers the first frame, which Start has already run.
    const double waiting = delays[i] - 0.05 - now;
    backend.RunFor(waiting);
    now += waiting;
    EXPECT_EQ(buttons[i]->Position(), sw::Vec3(MenuAnims::kStartX_px, placed[i].y, placed[i].z));
  }
  // Covers the last button's delay and full slide plus a tenth of a second, by which time the
  // earlier ones have landed too.
  backend.RunFor(MenuAnims::kMoreDelay_s + MenuAnims::kSlide_s + 0.1 - now);
  for (size_t i = 0; i < buttons.size(); ++i)
    EXPECT_LT(glm::length(buttons[i]->Position() - placed[i]), 1e-3f) << i;
}

// Two scenes each build an overlay; the first must stay the only one, and its show and hide calls
// must switch the right parts.
TEST_F(MenuExtrasTest, TheExitOverlayIsOneForTheRunAndShowsAndHidesItsParts) {
  auto build = [](sw::Scene& scene) {
    sw::SceneObject& root = scene.CreateObject("ExitPage");
    auto& page = root.AddComponent<ExitPage>();
    auto part = [&](const char* name) {
      // Parts are children of the root, so they go along when the overlay moves to the persistent
      // scene.
      return sw::Ref<sw::SceneObject>(&scene.CreateObject(name, &root));
    };
    page._ExitCamera = part("ExitCamera");
    page._NewExitBG = part("NewExitBG");
    page.ExitImg = part("ExitImg");
    // Switched off here because the later checks expect the page's calls to turn these parts on.
    // The camera and background are left on, since the page itself must hide them at start.
    page.ExitImg->SetActive(false);
    page.Close = part("Close");
    page.Close->SetActive(false);
    page.Tint = part("Tint");
    page.Tint->SetActive(false);
  };
  Start("First", build);
  ExitPage* page = ExitPage::Obj.Get();
  ASSERT_NE(page, nullptr);
  EXPECT_FALSE(page->_ExitCamera->IsActiveSelf());
  EXPECT_FALSE(page->_NewExitBG->IsActiveSelf());

  page->showNewExitU5();
  EXPECT_TRUE(page->_ExitCamera->IsActiveSelf());
  EXPECT_TRUE(page->_NewExitBG->IsActiveSelf());
  page->ShowBGAskLives();
  EXPECT_TRUE(page->Close->IsActiveSelf());
  EXPECT_TRUE(page->Tint->IsActiveSelf());
  // Swaps one part for another: the new background goes off and ExitImg comes on.
  page->HideInviteOnly();
  EXPECT_FALSE(page->_NewExitBG->IsActiveSelf());
  EXPECT_TRUE(page->ExitImg->IsActiveSelf());

  // The overlay outlives its scene, and a second one made later gives way to it.
  Start("Second", build);
  // Gives the second overlay one more frame to be removed before the scenes are searched.
  backend.RunFrames(1);
  EXPECT_EQ(ExitPage::Obj.Get(), page);
  EXPECT_EQ(engine.PersistentScene().FindAll("ExitPage").size(), 1u);
  // The new scene must hold no overlay of its own, and the first one is found only among the
  // persistent objects.
  EXPECT_TRUE(engine.ActiveScene().FindAll("ExitPage").empty());
}

}  // namespace
}  // namespace game
