// The exit overlay: one for the whole run, showing and hiding its parts.

#include <gtest/gtest.h>

#include "game/frontend/exit_page.h"
#include "platform/backend/headless.h"
#include "platform/core/scene.h"
#include "platform/engine/engine.h"

namespace game {
namespace {

class MenuExtrasTest : public ::testing::Test {
 protected:
  // Builds `scene` with `build` and runs its first frame.
  template <class Build>
  void Start(const char* name, Build build) {
    engine.RegisterScene(name, build);
    engine.LoadSceneNow(name);
    backend.RunFrames(1);
  }

  sw::Engine engine;
  sw::HeadlessBackend backend{engine};
};

TEST_F(MenuExtrasTest, TheExitOverlayIsOneForTheRunAndShowsAndHidesItsParts) {
  auto build = [](sw::Scene& scene) {
    sw::SceneObject& root = scene.CreateObject("ExitPage");
    auto& page = root.AddComponent<ExitPage>();
    auto part = [&](const char* name) {
      return sw::Ref<sw::SceneObject>(&scene.CreateObject(name, &root));
    };
    page._ExitCamera = part("ExitCamera");
    page._NewExitBG = part("NewExitBG");
    page.ExitImg = part("ExitImg");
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
  page->HideInviteOnly();
  EXPECT_FALSE(page->_NewExitBG->IsActiveSelf());
  EXPECT_TRUE(page->ExitImg->IsActiveSelf());

  // The overlay outlives its scene, and a second one made later gives way to it.
  Start("Second", build);
  backend.RunFrames(1);
  EXPECT_EQ(ExitPage::Obj.Get(), page);
  EXPECT_EQ(engine.PersistentScene().FindAll("ExitPage").size(), 1u);
  EXPECT_TRUE(engine.ActiveScene().FindAll("ExitPage").empty());
}

}  // namespace
}  // namespace game
