// The level map as the game registers it, over the shipped levels (with level 1 from the example
// file, and a level in the later groups of ten written for the test), stepped with real touches.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include <unistd.h>
#include <nlohmann/json.hpp>

#include "content/game_scenes.h"
#include "game/core/global_variables.h"
#include "game/frontend/level_details_in_level_selection.h"
#include "game/frontend/level_selection_handler.h"
#include "game/frontend/scene_flow.h"
#include "platform/backend/headless.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_world.h"
#include "platform/storage/save_store.h"
#include "platform/ui/canvas.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"

namespace sw::test {
namespace {

// Each test sets the saved progress and the current level, opens the map, lets its movement settle
// and then touches buttons or the map itself. The outcome is read from the handler's pop-up state,
// the canvases, the camera and the list of scenes loaded since. Progress has to be set before
// Open, because the map takes it up as it loads. Map buttons are objects in the world and are
// touched through the camera's projection, while interface buttons are touched at their screen
// rectangle.
const std::filesystem::path kAssetsDir = STEELWAY_ASSETS_DIR;
constexpr int32_t kLaterLevel = 21;

class RealLevelMapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name keep tests that run side by side out of each other's
    // files.
    folder_ = std::filesystem::temp_directory_path() /
              ("steelway_level_map_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder_);
    // The later level is the example with only its number and theme changed, so it stays a
    // complete level file.
    nlohmann::json later =
        nlohmann::json::parse(std::ifstream(kAssetsDir / "levels/example_level.json"));
    later["level_data"]["mi_Level"] = kLaterLevel;
    later["theme"] = "GreenIland_theme";
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // scenes are registered from it.
    std::ofstream(folder_ / "level21.json") << later.dump();
    const std::vector<std::filesystem::path> overrides{kAssetsDir / "levels/example_level.json",
                                                       folder_ / "level21.json"};
    RegisterGameScenes(engine, kAssetsDir, overrides);
    engine.SetSceneListener([this](const Scene& scene) { loaded.push_back(scene.Name()); });
    // These are static and would otherwise keep what an earlier test in the same process left.
    game::GlobalVariables::iCurrentLevel = 1;
    game::GlobalVariables::iNextLevelToUnlock = 0;
    game::GlobalVariables::i_CurrentTrainSelected = 0;
  }
  // Runs after a failed assertion too, so the folder does not stay behind.
  void TearDown() override { std::filesystem::remove_all(folder_); }

  void Open() {
    engine.LoadSceneNow("LevelSelection");
    backend.RunFrames(1);
    // Forgets the map's own arrival, so the list holds just the scenes that later input leads to.
    loaded.clear();
  }
  game::LevelSelectionHandler& Handler() { return *game::LevelSelectionHandler::Instance; }
  SceneObject& Named(const std::string& name) {
    SceneObject* found = engine.Find(name);
    EXPECT_NE(found, nullptr) << name;
    return *found;
  }
  // The press and the release each get a frame of their own, so the game sees the finger down
  // before it sees it lifted.
  void Touch(Vec2 at) {
    engine.GetInput().FeedTouch(1, TouchPhase::kBegan, at);
    backend.RunFrames(1);
    engine.GetInput().FeedTouch(1, TouchPhase::kEnded, at);
    backend.RunFrames(1);
  }
  // A hidden or missing button fails here, but the assertion leaves only this helper and the
  // calling test goes on.
  void TapButton(const std::string& name) {
    const auto element = engine.Ui().FindTopmost(name);
    ASSERT_TRUE(element && element->visible) << name;
    Touch(element->screen_rect.Center());
  }
  // The point is worked out from where the camera is at this moment, so the map has to be at rest
  // and the object in view.
  void TapOnMap(const std::string& name) {
    const Vec3 p = engine.Render().MainCamera()->WorldToScreenPoint(Named(name).Position(),
                                                                    engine.GetInput().ScreenSize());
    Touch({p.x, p.y});
  }
  bool Drawn(const std::string& panel) { return Named(panel).GetComponent<Canvas>()->Enabled(); }

  Engine engine;
  HeadlessBackend backend{engine};
  std::vector<std::string> loaded;

 private:
  std::filesystem::path folder_;
};

TEST_F(RealLevelMapTest, EveryLevelHasItsButtonStarsAndDetailsFromItsFile) {
  Open();
  for (int32_t level = 1; level <= 50; ++level) {
    SceneObject& button = Named("Level" + std::to_string(level));
    EXPECT_NE(button.GetComponent<Collider>(), nullptr) << level;
    EXPECT_GE(button.ChildCount(), 3u) << level;
  }
  // The gates stand at 6, 11, 16 and so on up to 46, nine in all.
  for (int32_t gate = 6; gate <= 46; gate += 5)
    EXPECT_NE(Named("Unlock" + std::to_string(gate)).GetComponent<Collider>(), nullptr) << gate;
  // Level 10 ships with two stops, segments of 140 and 125 s and 540 XP for three stars.
  const auto* details = Named("Level10").GetComponent<game::LevelDetailsInLevelSelection>();
  EXPECT_EQ(details->mi_StopsCount, 2);
  // The two segments added up: 140 + 125 = 265.
  EXPECT_EQ(details->mi_TimerCountinSec, 265);
  // The lower marks are shares of the 540 XP: 270 is half of it and 459 is 85 percent.
  EXPECT_EQ(details->mi_XP1, 270);
  EXPECT_EQ(details->mi_XP2, 459);
  EXPECT_EQ(details->mi_XP3, 540);
}

TEST_F(RealLevelMapTest, FirstLaunchOpensLevelOneAndPlayStartsTheDesert) {
  Open();
  // Nothing was saved before, so opening the map itself has to write the first unlocked level.
  EXPECT_EQ(engine.Store().GetInt("UnloackedLevelsCount"), 1);
  // The two checks bracket the moment the pop-up opens by itself: still closed at about 1.4 s,
  // open at about 1.6 s.
  backend.RunFor(1.4);
  EXPECT_FALSE(Drawn("LevelDetailsPopUp"));
  backend.RunFor(0.2);
  EXPECT_TRUE(Drawn("LevelDetailsPopUp"));
  backend.RunFor(1.0);
  TapButton("Play");
  backend.RunFor(0.6);
  // Only the loading screen has arrived so far. The theme scene is still a name waiting in
  // sSceneToBeLoaded.
  EXPECT_EQ(loaded, std::vector<std::string>{"LoadingScene"});
  EXPECT_EQ(game::GlobalVariables::sSceneToBeLoaded, "DesertTheme2_New");
}

// A level button dips under the finger and comes back, whether or not the tap opens it.
TEST_F(RealLevelMapTest, ALevelButtonGivesWayUnderTheFinger) {
  Open();
  SceneObject& button = Named("Level2");
  const Vec3 rest = button.LocalScale();
  const Vec3 p = engine.Render().MainCamera()->WorldToScreenPoint(button.Position(),
                                                                  engine.GetInput().ScreenSize());
  // Fed by hand and not through Touch, because the scale has to be read while the finger is still
  // down.
  engine.GetInput().FeedTouch(1, TouchPhase::kBegan, {p.x, p.y});
  backend.RunFrames(1);
  EXPECT_LT(button.LocalScale().x, 0.9f * rest.x);
  engine.GetInput().FeedTouch(1, TouchPhase::kEnded, {p.x, p.y});
  backend.RunFor(0.6);
  EXPECT_NEAR(button.LocalScale().x, rest.x, 1e-4f);
  EXPECT_NEAR(button.LocalScale().z, rest.z, 1e-4f);
}

// The top bar's More Games button pulses for attention, swelling by a tenth and back.
TEST_F(RealLevelMapTest, MoreGamesPulses) {
  Open();
  const SceneObject& more = Named("MoreGames");
  const float rest = more.LocalScale().x;
  float low = rest;
  float high = rest;
  // Forty samples 0.1 s apart cover four seconds. A sample can miss the exact peak, so the highest
  // may be 2 percent of the resting size off the expected 1.1.
  for (int sample = 0; sample < 40; ++sample) {
    backend.RunFor(0.1);
    low = std::min(low, more.LocalScale().x);
    high = std::max(high, more.LocalScale().x);
  }
  EXPECT_NEAR(low, rest, 0.02f * rest);
  EXPECT_NEAR(high, 1.1f * rest, 0.02f * rest);
}

TEST_F(RealLevelMapTest, ALaterLevelThatShipsStartsItsAssignedScene) {
  // With 30 levels unlocked, level 21 is open, and making it the current level brings its button
  // into view for the tap.
  engine.Store().SetInt("UnloackedLevelsCount", 30);
  game::GlobalVariables::iCurrentLevel = kLaterLevel;
  Open();
  backend.RunFor(0.7);
  // Open from level 21 on, a button keeps its own face: the face list's last entry is the lock.
  const Vec4 face = Named("Level21").GetComponent<MeshRenderer>()->Color();
  // Index 20 is the lock's entry, and at() throws if the list is shorter than that.
  EXPECT_NE(face, Handler()._sprites.at(20).color);
  EXPECT_NE(face, Handler()._ComingSoonSprite.color);
  TapOnMap("Level21");
  backend.RunFor(1.6);
  ASSERT_EQ(Handler().mPopUpState, game::e_POPUP_STATE::LevelDetails);
  TapButton("Play");
  backend.RunFor(0.6);
  EXPECT_EQ(game::LevelSelectionHandler::PlayingTheme, "GreenIland_theme");
  EXPECT_EQ(loaded, std::vector<std::string>{"LoadingScene"});
  // The theme decides the scene's name, so the test asks only that the chosen one is registered.
  EXPECT_TRUE(engine.HasScene(game::GlobalVariables::sSceneToBeLoaded));
}

// Every level ships; the details pop-up shows the chosen level's own title and objective.
TEST_F(RealLevelMapTest, TheDetailsOfALevelShowItsTitleAndObjective) {
  engine.Store().SetInt("UnloackedLevelsCount", 20);
  game::GlobalVariables::iCurrentLevel = 15;
  Open();
  backend.RunFor(0.7);
  const Vec4 coming_soon = Handler()._ComingSoonSprite.color;
  for (int level = 1; level <= 50; ++level) {
    EXPECT_NE(Named("Level" + std::to_string(level)).GetComponent<MeshRenderer>()->Color(),
              coming_soon)
        << level;
  }
  TapOnMap("Level15");
  backend.RunFor(1.6);
  ASSERT_EQ(Handler().mPopUpState, game::e_POPUP_STATE::LevelDetails);
  // The expected words come from the shipped file, so editing the level does not break the test.
  // Level 15 is not among the overrides, so the game reads this same file.
  const nlohmann::json level =
      nlohmann::json::parse(std::ifstream(kAssetsDir / "levels/level15.json"));
  for (const auto& [name, key] :
       {std::pair{"LevelTitle", "title"}, {"LevelObjective", "objective"}}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(Named(name).GetComponent<Text>()->IsVisible());
    // Without this, an empty title in the file would match an empty label.
    EXPECT_FALSE(level[key].get<std::string>().empty());
    EXPECT_EQ(Named(name).GetComponent<Text>()->String(), level[key].get<std::string>());
  }
}

TEST_F(RealLevelMapTest, AFingerScrollsTheMapButNotFromTheTopBar) {
  engine.Store().SetInt("UnloackedLevelsCount", 5);
  Open();
  backend.RunFor(0.7);
  const float start = Named("MainCamera").Position().x;
  // Drags left from x = 1000 to 300 in seven moves of 100, one a frame, then waits three seconds
  // for the camera to come to rest.
  auto drag = [&](float y) {
    Input& input = engine.GetInput();
    input.FeedTouch(1, TouchPhase::kBegan, {1000.0f, y});
    backend.RunFrames(1);
    for (float x = 900.0f; x >= 300.0f; x -= 100.0f) {
      input.FeedTouch(1, TouchPhase::kMoved, {x, y});
      backend.RunFrames(1);
    }
    input.FeedTouch(1, TouchPhase::kEnded, {300.0f, y});
    backend.RunFor(3.0);
  };
  // The top bar comes first, while the camera is still at its start. At y = 700 the finger is on
  // the bar and nothing may move; at y = 300 it is on the map, and dragging left takes the view
  // right.
  drag(700.0f);
  EXPECT_NEAR(Named("MainCamera").Position().x, start, 1e-3f);
  drag(300.0f);
  EXPECT_GT(Named("MainCamera").Position().x, start + 5.0f);
}

TEST_F(RealLevelMapTest, TheBackKeyClosesTheDetailsAndThenLeavesTheMap) {
  engine.Store().SetInt("UnloackedLevelsCount", 5);
  game::GlobalVariables::iCurrentLevel = 2;
  Open();
  backend.RunFor(0.7);
  TapOnMap("Level3");
  backend.RunFor(1.6);
  ASSERT_EQ(Handler().mPopUpState, game::e_POPUP_STATE::LevelDetails);
  engine.GetInput().FeedBack();
  backend.RunFor(1.1);
  EXPECT_EQ(Handler().mPopUpState, game::e_POPUP_STATE::Levels);
  // The first press may only close the pop-up. If it also left the map, a scene would be listed
  // here.
  EXPECT_TRUE(loaded.empty());
  engine.GetInput().FeedBack();
  backend.RunFor(0.6);
  EXPECT_EQ(loaded, std::vector<std::string>{"LoadingScene"});
  EXPECT_EQ(game::GlobalVariables::sSceneToBeLoaded, game::kTrainSelectionScene);
}

TEST_F(RealLevelMapTest, PagingArrowsTakeTheViewAPageEitherWay) {
  engine.Store().SetInt("UnloackedLevelsCount", 12);
  game::GlobalVariables::iCurrentLevel = 8;
  Open();
  backend.RunFor(0.7);
  // The arrows move this anchor and the camera follows it, so the two are checked at different
  // times.
  const float start = Named("DragAnchor").Position().x;
  TapButton("RightArrow");
  TapButton("RightArrow");  // still moving: ignored
  backend.RunFor(1.0);
  // One page is 20 units. Had the second tap counted, the anchor would be at start + 40.
  EXPECT_NEAR(Named("DragAnchor").Position().x, start + 20.0f, 1e-3f);
  backend.RunFor(3.0);
  // The camera trails the anchor and closes in gradually, hence three more seconds and a wider
  // tolerance, 0.05 against 0.001.
  EXPECT_NEAR(Named("MainCamera").Position().x, start + 20.0f, 0.05f);
  TapButton("LeftArrow");
  backend.RunFor(1.0);
  EXPECT_NEAR(Named("DragAnchor").Position().x, start, 1e-3f);
}

}  // namespace
}  // namespace sw::test
