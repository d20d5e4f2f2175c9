// The registered "MenuScene" with the game's own assets: the diorama's train runs round its loop
// on its own, the page's buttons work from a finger, the back key changes nothing on the page,
// Quit asks before the game is left, and the platform's notices show in the banner until
// dismissed.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <set>
#include <string>

#include "content/frontend/menu_diorama.h"
#include "content/game_scenes.h"
#include "game/audio/sound_controller.h"
#include "game/core/global_variables.h"
#include "game/frontend/scene_flow.h"
#include "game/gameplay/character_animator.h"
#include "game/services/external_interface_handler.h"
#include "platform/anim/animator.h"
#include "platform/backend/headless.h"
#include "platform/core/scene.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/physics/rail_consist.h"
#include "platform/physics/track_segment.h"
#include "platform/render/mesh_renderer.h"
#include "platform/services/services.h"
#include "platform/storage/memory_store.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace {

using game::GlobalVariables;

class MenuSceneTest : public ::testing::Test {
 protected:
  MenuSceneTest() {
    engine.SetStore(std::make_unique<sw::MemoryStore>());
    sw::RegisterGameScenes(engine, STEELWAY_ASSETS_DIR, {});
    if (!engine.HasScene(game::kLoadingScene)) {
      engine.RegisterScene(game::kLoadingScene, [](sw::Scene&) {});
    }
    game::SoundController::OnSoundOperation = [this](std::string_view op) {
      sounds.emplace_back(op);
    };
    game::ExternalInterfaceHandler::OnServiceRequest =
        [this](game::eBUTTON_CALL_STATE kind, game::eADS_STATE, game::eACHIEVEMENTS_STATE,
               std::string) { services.push_back(kind); };
  }
  ~MenuSceneTest() override {
    game::SoundController::OnSoundOperation = nullptr;
    game::ExternalInterfaceHandler::OnServiceRequest = nullptr;
  }

  void StartMenu() {
    engine.LoadSceneNow(game::kMenuScene);
    backend.RunFrames(1);
  }

  // A finger down and up on the middle of the element, as a player taps it.
  void Tap(const std::string& name) {
    sw::SceneObject* element = engine.Find(name);
    ASSERT_NE(element, nullptr) << name;
    const sw::Vec2 at = element->GetComponent<sw::RectTransform>()->ScreenRect().Center();
    engine.GetInput().FeedTouch(1, sw::TouchPhase::kBegan, at);
    backend.RunFrames(1);
    engine.GetInput().FeedTouch(1, sw::TouchPhase::kEnded, at);
    backend.RunFrames(1);
  }

  bool Shown(const std::string& name) {
    const sw::SceneObject* object = engine.Find(name);
    return object && object->IsActiveInHierarchy();
  }

  sw::Engine engine;
  sw::HeadlessBackend backend{engine};
  std::vector<std::string> sounds;
  std::vector<game::eBUTTON_CALL_STATE> services;
};

// Distance from `position` to the nearest point of the loop's rails, and the segment there.
std::pair<float, const sw::TrackSegment*> OffTrack(sw::Scene& scene, sw::Vec3 position) {
  float nearest = std::numeric_limits<float>::infinity();
  const sw::TrackSegment* on = nullptr;
  for (int i = 0; i < 4; ++i) {
    sw::SceneObject* object = scene.Find("MenuTrack" + std::to_string(i));
    EXPECT_NE(object, nullptr) << i;
    if (!object) continue;
    const auto* segment = object->GetComponent<sw::TrackSegment>();
    const sw::Vec3 at = segment->PointAt(segment->NearestDistance(position)).position;
    const float off = glm::length(sw::Vec2(at.x - position.x, at.z - position.z));
    if (off < nearest) {
      nearest = off;
      on = segment;
    }
  }
  return {nearest, on};
}

TEST_F(MenuSceneTest, TheTrainWaitsForTheIntroThenRunsRoundItsLoopOnTheRails) {
  StartMenu();
  // The bogies ride on the rails; a car's middle cuts inside the curves.
  sw::SceneObject* bogie = engine.Find(sw::kMenuTrain)->FindChild("Engine/FrontBogie");
  ASSERT_NE(bogie, nullptr);
  const sw::Vec3 start = bogie->Position();
  backend.RunFor(3.3);
  EXPECT_LT(glm::length(bogie->Position() - start), 0.01f) << "moving before the intro ends";

  std::set<const sw::TrackSegment*> visited;
  float worst = 0.0f;
  float travelled = 0.0f;
  sw::Vec3 last = bogie->Position();
  for (int sample = 0; sample < 80; ++sample) {
    backend.RunFor(0.5);
    const sw::Vec3 now = bogie->Position();
    travelled += glm::length(now - last);
    last = now;
    const auto [off, segment] = OffTrack(engine.ActiveScene(), now);
    worst = std::max(worst, off);
    visited.insert(segment);
  }
  EXPECT_LT(worst, 0.05f) << "the engine left the rails";
  EXPECT_EQ(visited.size(), 4u) << "not all the way round";
  const float lap = 2.0f * sw::kMenuLoopStraight_m + 2.0f * 3.14159f * sw::kMenuLoopRadius_m;
  EXPECT_GT(travelled, lap);
  const float speed = engine.Find(sw::kMenuTrain)->GetComponent<sw::RailConsist>()->Speed();
  EXPECT_GT(speed, 3.0f);
  EXPECT_LT(speed, 12.0f);
}

// The toy boat drifts from one side of the pond to the other and back, afloat all the way.
TEST_F(MenuSceneTest, TheBoatDriftsToAndFroAcrossThePond) {
  StartMenu();
  const sw::SceneObject* boat = engine.Find("MenuBoat");
  ASSERT_NE(boat, nullptr);
  const sw::Vec3 middle = boat->Position();
  float low = middle.x;
  float high = middle.x;
  for (int sample = 0; sample < 64; ++sample) {
    backend.RunFor(0.25);
    const sw::Vec3 at = boat->Position();
    EXPECT_NEAR(at.y, middle.y, 1e-4f);
    EXPECT_NEAR(at.z, middle.z, 1e-4f);
    low = std::min(low, at.x);
    high = std::max(high, at.x);
  }
  EXPECT_NEAR(middle.x - low, 3.0f, 0.1f);
  EXPECT_NEAR(high - middle.x, 3.0f, 0.1f);
}

// The station master's walk is asked for by request and he paces the platform; the weather vane
// keeps turning on its cottage.
TEST_F(MenuSceneTest, TheStationMasterPacesThePlatformAndTheVaneTurns) {
  StartMenu();
  sw::SceneObject* master = engine.Find(sw::kMenuStationMaster);
  sw::SceneObject* vane = engine.Find(sw::kMenuWeatherVane);
  ASSERT_NE(master, nullptr);
  ASSERT_NE(vane, nullptr);
  backend.RunFrames(1);
  const auto* animator = master->GetComponent<sw::Animator>();
  EXPECT_EQ(animator->CurrentState(), "walk");
  EXPECT_TRUE(animator->GetBool("Walk"));
  EXPECT_FALSE(animator->GetBool("Idle"));
  EXPECT_FALSE(master->GetComponent<game::CharacterAnimator>()->changeState);

  const sw::Vec3 start = master->Position();
  float low = start.x;
  float high = start.x;
  std::set<int> headings;
  for (int sample = 0; sample < 48; ++sample) {
    backend.RunFor(0.25);
    low = std::min(low, master->Position().x);
    high = std::max(high, master->Position().x);
    EXPECT_NEAR(master->Position().z, start.z, 1e-4f);
    const sw::Vec3 arrow = vane->Rotation() * sw::Vec3(1.0f, 0.0f, 0.0f);
    headings.insert(static_cast<int>(std::floor(std::atan2(arrow.z, arrow.x) * 2.0f)));
  }
  EXPECT_GT(high - low, 10.0f) << "he stood still";
  EXPECT_GE(headings.size(), 10u) << "the vane did not come round";
  EXPECT_EQ(animator->CurrentState(), "walk");
}

// Once the train runs the birds keep up with it round the loop, a little behind, at their height.
TEST_F(MenuSceneTest, TheBirdsTrailTheTrainRoundTheLoop) {
  StartMenu();
  const sw::SceneObject* birds = engine.Find(sw::kMenuBirds);
  const sw::SceneObject* car = engine.Find(sw::kMenuTrain)->FindChild("Engine");
  ASSERT_NE(birds, nullptr);
  ASSERT_NE(car, nullptr);
  const float height = birds->Position().y;
  backend.RunFor(8.0);
  float travelled = 0.0f;
  sw::Vec3 last = birds->Position();
  for (int sample = 0; sample < 40; ++sample) {
    backend.RunFor(0.5);
    const sw::Vec3 at = birds->Position();
    travelled += glm::length(at - last);
    last = at;
    EXPECT_NEAR(at.y, height, 1e-3f);
    const sw::Vec3 trail = car->Position() - sw::Vec3(0.0f, 0.0f, 10.0f);
    EXPECT_LT(glm::length(sw::Vec2(at.x - trail.x, at.z - trail.z)), 3.0f) << sample;
  }
  EXPECT_GT(travelled, 60.0f) << "the birds stayed behind";
}

// The semaphore shows clear until the engine passes it on the right-hand curve, then danger
// until the engine reaches the far straight, lap after lap.
TEST_F(MenuSceneTest, TheSignalFallsBehindTheTrainAndClearsOnTheFarStraight) {
  StartMenu();
  const sw::SceneObject* car = engine.Find(sw::kMenuTrain)->FindChild("Engine");
  const sw::SceneObject* clear = engine.Find(sw::kMenuSignalClear);
  ASSERT_NE(car, nullptr);
  ASSERT_NE(clear, nullptr);
  const sw::SceneObject* danger = clear->Parent()->FindChild(sw::kMenuSignalDanger);
  ASSERT_NE(danger, nullptr);
  EXPECT_TRUE(clear->IsActiveSelf());
  EXPECT_FALSE(danger->IsActiveSelf());
  int dangers = 0;
  int clears = 0;
  for (int sample = 0; sample < 240; ++sample) {
    backend.RunFor(0.25);
    ASSERT_NE(clear->IsActiveSelf(), danger->IsActiveSelf()) << "both arms or none";
    const sw::Vec3 at = car->Position();
    // Well past the signal on the curve's far half, and well along the far straight.
    if (at.x > 22.0f && at.z > 14.0f) {
      EXPECT_TRUE(danger->IsActiveSelf()) << sample;
      ++dangers;
    }
    if (at.x < -8.0f && at.z > 14.0f) {
      EXPECT_TRUE(clear->IsActiveSelf()) << sample;
      ++clears;
    }
  }
  EXPECT_GT(dangers, 0) << "never seen past the signal";
  EXPECT_GT(clears, 0) << "never seen on the far straight";
}

TEST_F(MenuSceneTest, ThePagesButtonsWorkFromAFingerOnceThePageHasSettled) {
  StartMenu();
  backend.RunFor(4.0);
  Tap("Sounds");
  EXPECT_FALSE(engine.Store().HasKey(GlobalVariables::sSoundsString)) << "taken during the intro";

  backend.RunFor(1.5);
  ASSERT_EQ(GlobalVariables::mMenuState, game::eMENU_STATE::Menu);
  EXPECT_TRUE(Shown("SoundOn"));
  Tap("Sounds");
  EXPECT_EQ(engine.Store().GetInt(GlobalVariables::sSoundsString), 1);
  EXPECT_TRUE(Shown("SoundOff"));
  EXPECT_FALSE(Shown("SoundOn"));

  Tap("MoreGames");
  EXPECT_EQ(std::count(services.begin(), services.end(), game::eBUTTON_CALL_STATE::MoreGames), 1);

  engine.GetInput().FeedBack();
  backend.RunFor(1.0);
  EXPECT_EQ(engine.ActiveScene().Name(), game::kMenuScene);
  EXPECT_EQ(GlobalVariables::mMenuState, game::eMENU_STATE::Menu);

  sounds.clear();
  Tap("Play");
  EXPECT_EQ(sounds, std::vector<std::string>{"OnButtonClick"});
  backend.RunFor(0.6);
  EXPECT_EQ(engine.ActiveScene().Name(), game::kLoadingScene);
  EXPECT_EQ(GlobalVariables::sSceneToBeLoaded, game::kTrainSelectionScene);
}

TEST_F(MenuSceneTest, ComingBackToTheMenuStartsItAfresh) {
  StartMenu();
  backend.RunFor(8.0);
  Tap("Play");
  backend.RunFor(0.6);
  ASSERT_EQ(engine.ActiveScene().Name(), game::kLoadingScene);

  engine.LoadScene(game::kMenuScene);
  backend.RunFrames(2);
  EXPECT_EQ(GlobalVariables::mMenuState, game::eMENU_STATE::InititalAniamtion);
  EXPECT_EQ(GlobalVariables::mCurrentScene, game::eCURRENT_SCENE::Menu);
  auto* consist = engine.Find(sw::kMenuTrain)->GetComponent<sw::RailConsist>();
  backend.RunFor(3.0);
  EXPECT_EQ(consist->Speed(), 0.0f) << "the train left before the intro ended";
  backend.RunFor(3.0);
  EXPECT_GT(consist->Speed(), 0.0f);
  sounds.clear();
  Tap("Play");
  EXPECT_EQ(sounds, std::vector<std::string>{"OnButtonClick"});
}

// Quit does nothing in the intro; once the page takes taps it asks, and while it asks neither the
// page behind nor the back key does anything. No puts the question away and hands the page back.
// The question outlives the menu, so a menu built again asks with the same one, and Yes asks the
// platform to quit.
// Quit waits off the right of the screen, then bounces in to its place during the intro.
TEST_F(MenuSceneTest, QuitSlidesInFromTheRight) {
  StartMenu();
  sw::SceneObject* quit = engine.Find("Quit");
  ASSERT_NE(quit, nullptr);
  const float width = engine.GetInput().ScreenSize().x;
  backend.RunFor(1.0);
  EXPECT_GT(quit->GetComponent<sw::RectTransform>()->ScreenRect().min.x, width);
  backend.RunFor(1.5);
  const sw::Rect placed = quit->GetComponent<sw::RectTransform>()->ScreenRect();
  EXPECT_LT(placed.max.x, width);
  EXPECT_GT(placed.min.x, 0.5f * width);
}

TEST_F(MenuSceneTest, QuitAsksBeforeTheGameIsLeft) {
  const auto exits = [this] {
    return std::count(services.begin(), services.end(), game::eBUTTON_CALL_STATE::Exit);
  };
  StartMenu();
  EXPECT_FALSE(Shown("ExitQuestion"));
  backend.RunFor(4.5);
  Tap("Quit");
  EXPECT_FALSE(Shown("ExitQuestion")) << "taken during the intro";

  backend.RunFor(1.0);
  ASSERT_EQ(GlobalVariables::mMenuState, game::eMENU_STATE::Menu);
  Tap("Quit");
  ASSERT_TRUE(Shown("ExitQuestion"));
  Tap("Sounds");
  EXPECT_FALSE(engine.Store().HasKey(GlobalVariables::sSoundsString)) << "tapped through";
  engine.GetInput().FeedBack();
  backend.RunFrames(2);
  EXPECT_TRUE(Shown("ExitQuestion")) << "the back key answered";
  Tap("ExitNo");
  EXPECT_FALSE(Shown("ExitQuestion"));
  EXPECT_EQ(GlobalVariables::mMenuState, game::eMENU_STATE::Menu);
  Tap("Sounds");
  EXPECT_EQ(engine.Store().GetInt(GlobalVariables::sSoundsString), 1);
  EXPECT_EQ(exits(), 0);

  Tap("Play");
  Tap("Quit");
  EXPECT_FALSE(Shown("ExitQuestion")) << "taken while leaving";

  StartMenu();
  backend.RunFor(5.5);
  EXPECT_EQ(engine.PersistentScene().FindAll("ExitPage").size(), 1u);
  Tap("Quit");
  Tap("ExitYes");
  EXPECT_EQ(exits(), 1);
  EXPECT_TRUE(engine.Platform().QuitRequested());
}

TEST_F(MenuSceneTest, TheBannerShowsThePlatformsNoticesUntilDismissed) {
  StartMenu();
  EXPECT_FALSE(Shown("NoticeBanner")) << "nothing to say";

  engine.Platform().PostNotice("Your saves were damaged and moved aside to /tmp/a.db");
  engine.Platform().PostNotice("A fresh store was started");
  StartMenu();
  ASSERT_TRUE(Shown("NoticeBanner"));
  EXPECT_EQ(engine.Find("NoticeText")->GetComponent<sw::Text>()->String(),
            "Your saves were damaged and moved aside to /tmp/a.db\nA fresh store was started");
  Tap("NoticeClose");
  EXPECT_FALSE(Shown("NoticeBanner"));
  EXPECT_TRUE(engine.Platform().TakeNotices().empty());
}

}  // namespace

TEST_F(MenuSceneTest, PlayBlinksAndTheButtonsGiveWayUnderTheFinger) {
  StartMenu();
  backend.RunFor(5.5);
  const sw::Image& play = *engine.Find("Play")->GetComponent<sw::Image>();
  std::set<std::array<float, 4>> colours;
  for (int i = 0; i < 4; ++i) {
    backend.RunFor(0.5);
    const sw::Vec4 c = play.Color();
    colours.insert({c.r, c.g, c.b, c.a});
  }
  EXPECT_EQ(colours.size(), 2u) << "the Play button blinks between two colours";
  const float label = engine.Find("PlayLabel")->LocalScale().x;
  EXPECT_GE(label, 1.0f);
  EXPECT_LE(label, 1.1f + 1e-4f);

  sw::SceneObject& sounds = *engine.Find("Sounds");
  const float rest = sounds.LocalScale().x;
  const sw::Vec2 at = sounds.GetComponent<sw::RectTransform>()->ScreenRect().Center();
  engine.GetInput().FeedTouch(1, sw::TouchPhase::kBegan, at);
  backend.RunFrames(1);
  EXPECT_NEAR(sounds.LocalScale().x, rest - 0.2f, 1e-4f);
  engine.GetInput().FeedTouch(1, sw::TouchPhase::kEnded, at);
  backend.RunFor(0.4);
  EXPECT_NEAR(sounds.LocalScale().x, rest, 1e-4f);
}

TEST_F(MenuSceneTest, ThePondsRipplesDrift) {
  StartMenu();
  const sw::MeshRenderer& pond = *engine.Find("MenuPond")->GetComponent<sw::MeshRenderer>();
  EXPECT_FALSE(pond.GetMaterial().texture.empty());
  const sw::Vec2 before = pond.GetMaterial().texture_offset;
  backend.RunFor(1.0);
  EXPECT_GT(glm::length(pond.GetMaterial().texture_offset - before), 0.01f);
}
