// The long views of the shipped levels' camera zones, with the train running through them: the
// camera follows the engine, wherever the consist takes it, and keeps it inside the part of the
// screen the HUD leaves free, from the zone's first frame to the last frame of its way out.

#include <set>
#include <string>

#include <gtest/gtest.h>

#include "game/camera/smooth_follow_cs.h"
#include "game/core/global_variables.h"
#include "game/gameplay/game_play_manager.h"
#include "game/train/train_movement_script.h"
#include "platform/core/scene_object.h"
#include "platform/input/input.h"
#include "platform/physics/body.h"
#include "platform/physics/rail_consist.h"
#include "platform/render/camera.h"
#include "platform/render/render_world.h"
#include "platform/ui/slider.h"
#include "tests/content/scenes/scenes_fixture.h"

namespace sw::test {
namespace {

constexpr float kRunSpeed_mps = 25.0f;
// The HUD's strips: the top and bottom sixth of the screen, a tenth at either side.
constexpr float kSafeLeft = 0.1f, kSafeRight = 0.9f, kSafeBottom = 1.0f / 6.0f,
                kSafeTop = 5.0f / 6.0f;
// Half the engine's height above the rails: where it shows on the screen.
constexpr float kEngineMiddle_m = 2.0f;

struct LongViewRun : ThemeSceneFixture {
  // Keeps to the route where it takes a junction's branch, as a player swipes.
  static void SwipeAtJunctions(int level, float at_m) {
    game::GamePlayManager& manager = *game::GamePlayManager::Instance;
    float value = 0.0f;
    for (const JunctionEvent& junction : ShippedLevels().Find(level)->junctions) {
      if (junction.must_switch && manager.PathChanger_obj && at_m >= junction.ArmAt_m() &&
          at_m < junction.at_m)
        value = junction.ExpectedSwipe() == Side::kRight ? 1.0f : -1.0f;
    }
    if (Slider* slider = manager._gDirectionChangeSlider.Get()) slider->SetValue(value);
  }

  // Runs `level` from its start at a steady speed for `distance_m`, checking every frame that a
  // long view is on; returns the presets seen.
  std::set<int> Drive(int level, float distance_m) {
    Scene& scene = LoadLevel(level);
    // Running at speed past every stop, it would meet the buffer stops beyond the platforms.
    for (SceneObject* buffer : scene.FindAll("StationRoadBlocker"))
      buffer->SetActive(false);
    backend.RunFor(4.0);  // the opening tour
    EXPECT_NE(game::GlobalVariables::mGameState, game::eGAME_STATE::InitialDelay);
    const auto* train = game::TrainMovementScript::Instance.Get();
    const auto* follow = game::SmoothFollowCs::mee.Get();
    if (!train || !follow || !train->_EngineRigidBody) {
      ADD_FAILURE() << "no train or long-view camera in level " << level;
      return {};
    }
    auto* consist = train->Object().GetComponent<RailConsist>();
    const SceneObject& engine_car = train->_EngineRigidBody->Object();
    const Vec2 screen = engine.GetInput().ScreenSize();
    std::set<int> seen;
    const Vec3 start = engine_car.Position();
    float travelled = 0.0f;
    Vec3 last = start;
    while (travelled < distance_m) {
      consist->SetSpeed(kRunSpeed_mps);
      SwipeAtJunctions(level, travelled);
      backend.RunFrames(1);
      travelled += glm::distance(last, engine_car.Position());
      last = engine_car.Position();
      // Running past the stations, the clock may run out; a crash would end the run.
      if (game::GamePlayManager::Instance->mb_isCrashed) {
        ADD_FAILURE() << "level " << level << ": crashed at " << travelled << " m";
        break;
      }
      if (follow->Islongview == 0 || !follow->player) continue;
      seen.insert(follow->Islongview);
      const Camera* camera = engine.Render().MainCamera();
      if (!camera) {
        ADD_FAILURE() << "no main camera";
        break;
      }
      const Vec3 on_screen = camera->WorldToScreenPoint(
          engine_car.Position() + kEngineMiddle_m * engine_car.Up(), screen);
      const Vec2 at(on_screen.x / screen.x, on_screen.y / screen.y);
      const bool inside = on_screen.z > 0.0f && at.x > kSafeLeft && at.x < kSafeRight &&
                          at.y > kSafeBottom && at.y < kSafeTop;
      if (!inside) {
        ADD_FAILURE() << "level " << level << ", preset " << follow->Islongview << ", " << travelled
                      << " m: the engine shows at (" << at.x << ", " << at.y << "), depth "
                      << on_screen.z;
        break;
      }
    }
    EXPECT_GT(glm::distance(start, engine_car.Position()), 0.5f * distance_m) << "the train ran";
    return seen;
  }
};

TEST_F(LongViewRun, EveryPresetKeepsTheRunningEngineInTheFreePartOfTheScreen) {
  // Level 13's zones give presets 1, 3, 5 and 6 and each way out 4; level 11's gives 2; level
  // 14's is a zone of preset 4 itself.
  std::set<int> seen = Drive(13, 2800.0f);
  seen.merge(Drive(11, 1350.0f));
  seen.merge(Drive(14, 1800.0f));
  EXPECT_EQ(seen, (std::set<int>{1, 2, 3, 4, 5, 6}));
}

}  // namespace
}  // namespace sw::test
